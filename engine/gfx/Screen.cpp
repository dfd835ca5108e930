/*
 * Derives the viewport afresh from the output size at each call; only the override is stored, and
 * it wins over the current renderer when both its sides are positive.
 */
#include "engine/gfx/Screen.h"

#include <cmath>

#include "engine/gfx/Renderer.h"

namespace tp {
namespace {
Vec2 gOverride{0, 0};
}

Vec2 Screen::OutputSize() {
  if (gOverride.x > 0 && gOverride.y > 0) return gOverride;
  if (Renderer* r = Renderer::Current()) return r->OutputSize();
  return {1280, 720};
}

Rect Screen::ViewportOf(Vec2 output) {
  if (output.x <= 0 || output.y <= 0) return {0, 0, output.x, output.y};
  const float aspect = output.x / output.y;
  float w = output.x, h = output.y;
  // Whole pixels, so the bars and the picture meet on a pixel edge.
  if (aspect > kMaxAspect) w = std::round(h * kMaxAspect);
  // A 1000 x 1000 output has aspect 1, below 4:3, so h becomes 750 and the view starts at y 125.
  if (aspect < kMinAspect) h = std::round(w / kMinAspect);
  return {std::floor((output.x - w) / 2), std::floor((output.y - h) / 2), w, h};
}

Rect Screen::Viewport() { return ViewportOf(OutputSize()); }

Vec2 Screen::Size() {
  const Rect v = Viewport();
  return {v.w, v.h};
}

Vec2 Screen::ToViewport(Vec2 p) {
  const Rect v = Viewport();
  return {p.x - v.x, p.y - v.y};
}

void Screen::SetOverride(Vec2 size) { gOverride = size; }

}  // namespace tp
