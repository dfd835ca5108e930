// Base of drawn canvas elements (images, texts). raycastTarget makes the element catch the
// pointer: a press on it goes to the nearest button above it in the tree, or nowhere, but never
// through to what lies below. Outside any canvas a graphic is drawn in the world with the world
// sprites: its node's RectTransform gives its size in world units (1 x 1 without one) and
// sortingOrder places it among the sprites.
#pragma once
#include "engine/gfx/UIDrawContext.h"
#include "engine/scene/Component.h"
#include "engine/scene/Targets.h"

namespace tp {

class Graphic : public Component, public IAlphaTarget, public IColorTarget {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  int sortingOrder = 0;  // outside canvases only

  virtual void DrawUI(const UIDrawContext& ctx) = 0;

  float GetAlpha() const override { return color.a; }
  void SetAlpha(float alpha) override { color.a = alpha; }
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }

 protected:
  Graphic() = default;
  Graphic(const Graphic&) = default;
};

}  // namespace tp
