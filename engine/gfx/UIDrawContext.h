// What a canvas element gets when drawn: its rectangle in its own plane, the map from that plane
// to screen pixels, the opacity of the canvas groups above it, and how many output pixels one
// of its units covers vertically (the size its text is rasterised at).
#pragma once
#include "engine/gfx/Affine2.h"
#include "engine/gfx/Renderer.h"

namespace tp {

struct UIDrawContext {
  Renderer& renderer;
  Affine2 toScreen;
  Rect rect;
  float alpha = 1;
  float pixelScale = 1;
};

}  // namespace tp
