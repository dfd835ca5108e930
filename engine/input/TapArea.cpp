#include "engine/input/TapArea.h"

#include "engine/scene/Node.h"

namespace tp {

void TapArea::OnPointerDown(const PointerEvent&) {
  held_ = true;
  if (onPress) onPress();
}

void TapArea::OnPointerUp(const PointerEvent&, bool over) {
  if (!held_) return;
  held_ = false;
  // The press callback may have destroyed the object; the release still tells its owner.
  NodeRef self = GetNode()->Ref();
  if (onRelease) onRelease(over);
  if (over && self.Alive() && onClick) onClick();
}

}  // namespace tp
