// One pointer event: a mouse button or a finger going down, up, or moving.
#pragma once
#include "engine/core/Math.h"

namespace tp {

enum class PointerPhase { Down, Up, Move, Scroll };

struct PointerEvent {
  PointerPhase phase = PointerPhase::Down;
  Vec2 position;       // output pixels, origin top-left, y downwards
  Vec2 delta;          // movement since the previous event of this pointer; wheel steps for Scroll
  int pointerId = 0;   // 0 = mouse or first finger
  Vec2 pressPosition;  // where this pointer went down (set by Input)
};

}  // namespace tp
