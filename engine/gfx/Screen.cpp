#include "engine/gfx/Screen.h"

#include "engine/gfx/Renderer.h"

namespace tp {
namespace {
Vec2 gOverride{0, 0};
}

Vec2 Screen::Size() {
  if (gOverride.x > 0 && gOverride.y > 0) return gOverride;
  if (Renderer* r = Renderer::Current()) return r->OutputSize();
  return {1280, 720};
}

void Screen::SetOverride(Vec2 size) { gOverride = size; }

}  // namespace tp
