// Something that takes pointer presses: canvas buttons and scroll views, world tap areas.
#pragma once
#include "engine/input/PointerEvent.h"

namespace tp {

class IPointerTarget {
 public:
  virtual ~IPointerTarget() = default;
  // A hit goes up the tree to the nearest target that takes presses, and separately to the
  // nearest that takes drags (a scroll view above a button takes the drag, the button the tap).
  virtual bool TakesPress() const { return true; }
  virtual bool TakesDrag() const { return false; }
  virtual void OnPointerDown(const PointerEvent&) {}
  // Sent to the target that took the press; over tells whether the release was over it (a click).
  // A press taken away by a drag ends with over = false.
  virtual void OnPointerUp(const PointerEvent&, bool /*over*/) {}
  // Movement while this target holds a drag.
  virtual void OnPointerDrag(const PointerEvent&) {}
  virtual void OnDragBegin(const PointerEvent&) {}
  virtual void OnDragEnd(const PointerEvent&) {}
  // A mouse wheel turned over it (delivered to the drag target: scroll views).
  virtual void OnScroll(const PointerEvent&) {}
};

}  // namespace tp
