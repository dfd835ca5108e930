/*
 * Draws a figure's quads on the canvas, scaled from figure units to canvas pixels and tinted by
 * the graphic's colour.
 */
#include "engine/skeletal/SkeletonGraphic.h"

namespace tp::skeletal {

// The player base starts fresh instead of being copied; only the shared skeleton data is handed
// over.
SkeletonGraphic::SkeletonGraphic(const SkeletonGraphic& other) : Graphic(other), FigurePlayer() {
  if (const Skeleton* sk = const_cast<SkeletonGraphic&>(other).GetSkeleton()) SetData(sk->DataPtr());
}

void SkeletonGraphic::DrawUI(const UIDrawContext& ctx) {
  Skeleton* sk = GetSkeleton();
  if (!sk) return;
  // Guards the division below; 0.01 gives a scale of 100.
  float unitsPerPixel = sk->Data().unitsPerPixel > 0 ? sk->Data().unitsPerPixel : 0.01f;
  Affine2 m = ctx.toScreen * Affine2::Scale({1 / unitsPerPixel, 1 / unitsPerPixel});
  Color tint = color.WithAlpha(color.a * ctx.alpha);
  ForEachQuad([&](const DrawQuad& q, const Sprite& sprite) {
    if (sprite.Empty()) return;
    Vec2 corners[4] = {m.Apply(q.corners[3]), m.Apply(q.corners[2]), m.Apply(q.corners[1]), m.Apply(q.corners[0])};
    ctx.renderer.DrawQuad(sprite.texture.get(), sprite.rect, corners, q.color * tint);
  });
}

}  // namespace tp::skeletal
