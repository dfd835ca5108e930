/*
 * Turns anchors, pivot and size plus the node's local transform into a map to the parent's plane
 * and a rectangle in the node's own. Place handles one level, and its rectangle can serve as the
 * parent rectangle for the next.
 */
#include "engine/gfx/RectTransform.h"

#include "engine/scene/Node.h"

namespace tp {

Vec2 RectTransform::AnchoredPosition() const { return GetNode() ? GetNode()->LocalPosition().xy() : Vec2{}; }

// Keeps z, so moving an element leaves its depth alone.
void RectTransform::SetAnchoredPosition(Vec2 p) {
  if (Node* n = GetNode()) n->SetLocalPosition({p, n->LocalPosition().z});
}

// Anchors 0 and 1 with a sizeDelta of -20 in a parent 300 wide give 280; equal anchors give
// sizeDelta itself.
Vec2 RectTransform::SizeIn(Vec2 parentSize) const {
  return {(anchorMax.x - anchorMin.x) * parentSize.x + sizeDelta.x,
          (anchorMax.y - anchorMin.y) * parentSize.y + sizeDelta.y};
}

void RectTransform::Place(const Node& node, const Rect& parentRect, Affine2& outLocal, Rect& outRect) {
  // Rotation and scale as seen from the front: a turn about the vertical axis narrows the element.
  Quat q = node.LocalRotation();
  Vec3 s = node.LocalScale();
  Vec3 ex = q.Rotate({s.x, 0, 0}), ey = q.Rotate({0, s.y, 0});
  Vec2 pos = node.LocalPosition().xy();
  const RectTransform* rt = node.GetComponent<RectTransform>();
  if (!rt) {
    outLocal = {ex.x, ex.y, ey.x, ey.y, pos.x, pos.y};
    outRect = parentRect;
    return;
  }
  Vec2 psize{parentRect.w, parentRect.h};
  Vec2 size = rt->SizeIn(psize);
  Vec2 ref{parentRect.x + Lerp(rt->anchorMin.x, rt->anchorMax.x, rt->pivot.x) * psize.x,
           parentRect.y + Lerp(rt->anchorMin.y, rt->anchorMax.y, rt->pivot.y) * psize.y};
  outLocal = {ex.x, ex.y, ey.x, ey.y, ref.x + pos.x, ref.y + pos.y};
  // Puts the pivot at the origin: width 100 with pivot 0.25 spans -25 to 75.
  outRect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
}

}  // namespace tp
