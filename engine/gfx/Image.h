// A sprite stretched over a canvas element's rectangle: plain, nine-sliced, or filled
// (horizontally or radially, the fill amount being tweenable). No sprite (none asked for) draws a solid colour;
// a missing sprite draws nothing.
#pragma once
#include "engine/gfx/Graphic.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteMesh.h"

namespace tp {

class Image : public Graphic, public IFillTarget {
 public:
  Sprite sprite;
  bool sliced = false;
  FillSettings fill;
  bool preserveAspect = false;

  void DrawUI(const UIDrawContext& ctx) override;

  float GetFillAmount() const override { return fill.amount; }
  void SetFillAmount(float amount) override { fill.amount = Clamp01(amount); }

  std::unique_ptr<Component> Clone() const override { return std::make_unique<Image>(*this); }
  std::string TypeName() const override { return "Image"; }
};

}  // namespace tp
