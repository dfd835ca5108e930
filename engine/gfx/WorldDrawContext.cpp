/*
 * Flattens a node's 3D transform to a 2D affine map and uses such maps to place sprite quads
 * around their pivot.
 */
#include "engine/gfx/WorldDrawContext.h"

#include "engine/scene/Node.h"

namespace tp {

Affine2 WorldDrawContext::NodeToWorld(const Node& node) {
  // Subtracting the transformed origin removes the translation, leaving the images of the two unit
  // axes as the map's columns.
  Vec3 o = node.TransformPoint({0, 0, 0});
  Vec3 ex = node.TransformPoint({1, 0, 0}) - o;
  Vec3 ey = node.TransformPoint({0, 1, 0}) - o;
  return {ex.x, ex.y, ey.x, ey.y, o.x, o.y};
}

void WorldDrawContext::DrawSprite(const Sprite& sprite, const Affine2& m, Color color, bool mirrorX,
                                  bool mirrorY) const {
  if (sprite.Empty() || color.a <= 0) return;
  Vec2 size = sprite.WorldSize();
  float x0 = -sprite.pivot.x * size.x, y0 = -sprite.pivot.y * size.y;
  float x1 = x0 + size.x, y1 = y0 + size.y;
  // Mirrors about the pivot, not the centre: width 4 with pivot 0.25 spans -1 to 3 and becomes 1
  // to -3. The corner order stays, so the image flips.
  if (mirrorX) {
    x0 = -x0;
    x1 = -x1;
  }
  if (mirrorY) {
    y0 = -y0;
    y1 = -y1;
  }
  Vec2 corners[4] = {m.Apply({x0, y1}), m.Apply({x1, y1}), m.Apply({x1, y0}), m.Apply({x0, y0})};
  renderer.DrawQuad(sprite.texture.get(), sprite.rect, corners, color);
}

}  // namespace tp
