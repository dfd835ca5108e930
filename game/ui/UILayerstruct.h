// The manager object's handles: the window camera and the four layer parents.
#pragma once
#include "engine/gfx/Camera.h"
#include "engine/scene/NodeRef.h"

namespace game {

struct UILayerstruct {
  // Kept disabled: the window canvas draws in screen space, so this camera only carries the
  // fitted size, which converts world distances into canvas units for the windows.
  tp::ComponentRef<tp::Camera> _Camera;
  tp::NodeRef _meun;
  tp::NodeRef _nor;
  tp::NodeRef _multiple;
  tp::NodeRef _mul;
};

}  // namespace game
