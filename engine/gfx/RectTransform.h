// Layout of a canvas element in its parent's rectangle, in canvas units (reference pixels).
// The node's local position is the anchored position: the offset of the element's pivot from the
// anchor reference point (the anchors' point interpolated at the pivot), so moves and tweens of
// the local position move the element. Rotation and scale of the node turn and scale it about
// its pivot. A node without a RectTransform under a canvas takes its parent's rectangle.
#pragma once
#include "engine/core/Math.h"
#include "engine/gfx/Affine2.h"
#include "engine/scene/Component.h"

namespace tp {

class Node;

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};

  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);

  // The element's size inside a parent rectangle of this size.
  Vec2 SizeIn(Vec2 parentSize) const;
  // Where a node sits in its parent: outLocal maps the node's local plane (origin at its pivot)
  // to the parent's; outRect is the node's rectangle in its own plane. parentRect is the parent's
  // rectangle in the parent's plane. Works for nodes without a RectTransform too.
  static void Place(const Node& node, const Rect& parentRect, Affine2& outLocal, Rect& outRect);

  std::unique_ptr<Component> Clone() const override { return std::make_unique<RectTransform>(*this); }
  std::string TypeName() const override { return "RectTransform"; }
};

}  // namespace tp
