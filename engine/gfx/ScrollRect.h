// A scrolling list: dragging inside the element moves its content node (its child) vertically
// and/or horizontally, kept so the content never leaves a gap at either end, and the content is
// clipped to the element's rectangle. Flicks keep gliding and slow down.
#pragma once
#include "engine/core/Math.h"
#include "engine/input/IPointerTarget.h"
#include "engine/scene/Component.h"

namespace tp {

class ScrollRect : public Component, public IPointerTarget {
 public:
  NodeRef content;
  bool horizontal = false, vertical = true;
  bool clip = true;
  float decelerationRate = 0.135f;  // velocity left after one second

  bool TakesPress() const override { return false; }
  bool TakesDrag() const override { return true; }
  void OnDragBegin(const PointerEvent& ev) override;
  void OnPointerDrag(const PointerEvent& ev) override;
  void OnDragEnd(const PointerEvent& ev) override;
  void OnScroll(const PointerEvent& ev) override;
  float wheelStep = 60;  // canvas units per wheel step

  // Moves the content by a canvas-unit offset, then keeps it in bounds.
  void ScrollBy(Vec2 offset);
  // 1 = top (or left) end, 0 = bottom (or right) end.
  float VerticalPosition() const;
  void SetVerticalPosition(float t);
  Vec2 Velocity() const { return velocity_; }

  std::unique_ptr<Component> Clone() const override { return std::make_unique<ScrollRect>(*this); }
  void RemapReferences(const CloneMap& map) override;
  std::string TypeName() const override { return "ScrollRect"; }

 protected:
  void Update(float dt) override;

 private:
  // Range of the content's offset along each axis that keeps the viewport covered.
  bool Bounds(Vec2& minOffset, Vec2& maxOffset) const;
  void Clamp();
  float ScreenScale() const;
  Vec2 velocity_;
  bool dragging_ = false;
};

}  // namespace tp
