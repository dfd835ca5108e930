// The triangles of an image in a rectangle: simple, nine-sliced, filled horizontally or radially.
// Positions come out in the rectangle's own space (y up); the caller maps them to the screen.
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Sprite.h"

namespace tp {

enum class FillMethod { None, Horizontal, Radial360 };

// Origins as the game's templates number them: horizontal 0 = left, 1 = right; radial
// 0 = bottom, 1 = right, 2 = top, 3 = left. Radial fills run clockwise.
struct FillSettings {
  FillMethod method = FillMethod::None;
  int origin = 0;
  float amount = 1;
};

class SpriteMesh {
 public:
  // Triangle-list vertices (every three make one) of the sprite in rect (x, y lower-left, y up).
  // An empty sprite gives a solid mesh (uv unused).
  static std::vector<Vertex> Build(const Sprite& sprite, const Rect& rect, Color color, bool sliced,
                                   const FillSettings& fill = {});

  // Area covered by a triangle list, for tests and checks.
  static float Area(const std::vector<Vertex>& triangles);
};

}  // namespace tp
