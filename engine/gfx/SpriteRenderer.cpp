#include "engine/gfx/SpriteRenderer.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace tp {

bool SpriteRenderer::FacesFront(const Quat& worldRotation) {
  // The sprite's normal points at the camera (-z) when not turned; its z after the turn is -cos.
  return worldRotation.Rotate({0, 0, 1}).z > 0;
}

const Sprite& SpriteRenderer::VisibleSprite() const {
  if (backSprite.Empty() || !GetNode()) return sprite;
  return FacesFront(GetNode()->Rotation()) ? sprite : backSprite;
}

void SpriteRenderer::Draw(const WorldDrawContext& ctx) {
  Node* node = GetNode();
  if (!node) return;
  bool front = backSprite.Empty() || FacesFront(node->Rotation());
  // Seen from behind the plane is mirrored; the back is mirrored again so it reads the right way.
  bool mirror = flipX != !front;
  ctx.DrawSprite(front ? sprite : backSprite, ctx.NodeToScreen(*node), color, mirror, flipY);
}

Rect SpriteRenderer::WorldBounds() const {
  const Sprite& s = VisibleSprite();
  if (!GetNode() || s.Empty()) return {};
  Affine2 m = WorldDrawContext::NodeToWorld(*GetNode());
  Vec2 size = s.WorldSize();
  float x0 = -s.pivot.x * size.x, y0 = -s.pivot.y * size.y;
  Vec2 pts[4] = {m.Apply({x0, y0}), m.Apply({x0 + size.x, y0}), m.Apply({x0, y0 + size.y}),
                 m.Apply({x0 + size.x, y0 + size.y})};
  float minX = pts[0].x, maxX = minX, minY = pts[0].y, maxY = minY;
  for (auto& p : pts) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace tp
