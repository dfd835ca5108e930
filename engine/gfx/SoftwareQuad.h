// The off-screen renderer's quad rasteriser. SDL's software renderer draws turned textured
// triangles several times slower than we need (a table of turned cards took over 20 ms), so
// headless drawing of parallelogram quads (every sprite, card and text) comes here: one pass per
// row over the covered span, nearest-texel sampling, colour tint and alpha blending like
// SDL_BLENDMODE_BLEND. Both surfaces must be ARGB8888.
#pragma once
#include <SDL.h>

#include "engine/core/Math.h"
#include "engine/gfx/Texture.h"

namespace tp {

class SoftwareQuad {
 public:
  // source none draws a solid quad. Returns false when the corners do not form a parallelogram
  // (the caller then lets SDL draw it). part, when given, limits the pixels written without
  // changing any of them: a frame redrawn part by part is the same picture as one drawn whole.
  static bool Draw(SDL_Surface* target, const SDL_Rect* clip, SDL_Surface* source, const TextureRect& src,
                   const Vec2 corners[4], Color color, const SDL_Rect* part = nullptr);
};

}  // namespace tp
