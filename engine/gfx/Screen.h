// The size of the picture being drawn, in output pixels: the current renderer's, or the default
// window size before any renderer exists (so layout code and tests work without one).
#pragma once
#include "engine/core/Math.h"

namespace tp {

class Screen {
 public:
  static Vec2 Size();
  // Forces a size (tests of layout at several aspect ratios); {0, 0} returns to the renderer's.
  static void SetOverride(Vec2 size);
};

}  // namespace tp
