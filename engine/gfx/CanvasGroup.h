// Opacity and input switch of a canvas subtree: alpha multiplies every element below;
// blocksRaycasts = false lets presses pass through the subtree to what lies beneath;
// interactable = false keeps the subtree's buttons from firing (they still block).
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Targets.h"

namespace tp {

class CanvasGroup : public Component, public IAlphaTarget {
 public:
  float alpha = 1;
  bool blocksRaycasts = true;
  bool interactable = true;

  float GetAlpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }

  std::unique_ptr<Component> Clone() const override { return std::make_unique<CanvasGroup>(*this); }
  std::string TypeName() const override { return "CanvasGroup"; }
};

}  // namespace tp
