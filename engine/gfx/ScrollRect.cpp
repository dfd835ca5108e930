#include "engine/gfx/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/Canvas.h"
#include "engine/gfx/RectTransform.h"
#include "engine/scene/Node.h"

namespace tp {

void ScrollRect::RemapReferences(const CloneMap& map) {
  if (Node* c = content.Get()) content = map.Map(c);
}

float ScrollRect::ScreenScale() const {
  auto* canvas = GetNode()->GetComponentInParent<Canvas>();
  Affine2 m;
  Rect r;
  if (!canvas || !canvas->Layout(*GetNode(), m, r)) return 1;
  float s = std::sqrt(std::fabs(m.Determinant()));
  return s > 0 ? s : 1;
}

bool ScrollRect::Bounds(Vec2& minOffset, Vec2& maxOffset) const {
  Node* c = content.Get();
  auto* canvas = GetNode()->GetComponentInParent<Canvas>();
  if (!c || !canvas || c->Parent() != GetNode()) return false;
  Affine2 m;
  Rect view;
  if (!canvas->Layout(*GetNode(), m, view)) return false;
  Affine2 local;
  Rect cr;
  RectTransform::Place(*c, view, local, cr);
  Vec2 a = local.Apply({cr.x, cr.y}), b = local.Apply({cr.x + cr.w, cr.y + cr.h});
  float cx0 = std::min(a.x, b.x), cx1 = std::max(a.x, b.x), cy0 = std::min(a.y, b.y), cy1 = std::max(a.y, b.y);
  float vx0 = view.x, vx1 = view.x + view.w, vy0 = view.y, vy1 = view.y + view.h;
  // Offsets to add to the content's position. Content shorter than the view stays at the top
  // (or the left); longer content may move as long as it covers the view.
  if (cy1 - cy0 >= vy1 - vy0) {
    minOffset.y = vy1 - cy1;
    maxOffset.y = vy0 - cy0;
  } else {
    minOffset.y = maxOffset.y = vy1 - cy1;
  }
  if (cx1 - cx0 >= vx1 - vx0) {
    minOffset.x = vx1 - cx1;
    maxOffset.x = vx0 - cx0;
  } else {
    minOffset.x = maxOffset.x = vx0 - cx0;
  }
  return true;
}

void ScrollRect::Clamp() {
  Vec2 lo, hi;
  if (!Bounds(lo, hi)) return;
  Node* c = content.Get();
  Vec3 p = c->LocalPosition();
  p.x += horizontal ? std::clamp(0.0f, lo.x, hi.x) : 0;
  p.y += vertical ? std::clamp(0.0f, lo.y, hi.y) : 0;
  c->SetLocalPosition(p);
}

void ScrollRect::ScrollBy(Vec2 offset) {
  Node* c = content.Get();
  if (!c) return;
  Vec3 p = c->LocalPosition();
  if (horizontal) p.x += offset.x;
  if (vertical) p.y += offset.y;
  c->SetLocalPosition(p);
  Clamp();
}

void ScrollRect::OnDragBegin(const PointerEvent&) {
  dragging_ = true;
  velocity_ = {};
}

void ScrollRect::OnPointerDrag(const PointerEvent& ev) {
  float s = ScreenScale();
  // Screen y runs down, canvas y up.
  Vec2 d{ev.delta.x / s, -ev.delta.y / s};
  ScrollBy(d);
  // Frame-rate independent enough for a list: remember the last step as the flick speed (per
  // 1/30 s frame).
  velocity_ = d * 30.0f;
}

void ScrollRect::OnDragEnd(const PointerEvent& ev) {
  OnPointerDrag(ev);
  dragging_ = false;
}

void ScrollRect::OnScroll(const PointerEvent& ev) {
  velocity_ = {};
  // Wheel away from the user shows what lies above: the content moves down.
  ScrollBy({-ev.delta.x * wheelStep, -ev.delta.y * wheelStep});
}

void ScrollRect::Update(float dt) {
  if (dragging_ || (velocity_.x == 0 && velocity_.y == 0)) return;
  ScrollBy(velocity_ * dt);
  velocity_ = velocity_ * std::pow(decelerationRate, dt);
  if (velocity_.Length() < 1) velocity_ = {};
}

float ScrollRect::VerticalPosition() const {
  Vec2 lo, hi;
  if (!Bounds(lo, hi) || hi.y - lo.y <= 0) return 1;
  return 1 - Clamp01(-lo.y / (hi.y - lo.y));
}

void ScrollRect::SetVerticalPosition(float t) {
  Vec2 lo, hi;
  if (!Bounds(lo, hi)) return;
  // lo.y (<= 0) moves the content back to the top, hi.y to the bottom.
  float target = Lerp(hi.y, lo.y, Clamp01(t));
  Node* c = content.Get();
  Vec3 p = c->LocalPosition();
  p.y += target;
  c->SetLocalPosition(p);
}

}  // namespace tp
