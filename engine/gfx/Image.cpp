#include "engine/gfx/Image.h"

namespace tp {

void Image::DrawUI(const UIDrawContext& ctx) {
  Color c = color;
  c.a *= ctx.alpha;
  // A sprite that was asked for but is missing draws nothing rather than a solid box.
  if (c.a <= 0 || (sprite.Empty() && !sprite.name.empty())) return;
  Rect r = ctx.rect;
  if (preserveAspect && !sprite.Empty() && sprite.rect.h > 0 && r.h > 0) {
    float aspect = sprite.rect.w / sprite.rect.h;
    if (r.w / r.h > aspect) {
      float w = r.h * aspect;
      r.x += (r.w - w) / 2;
      r.w = w;
    } else {
      float h = r.w / aspect;
      r.y += (r.h - h) / 2;
      r.h = h;
    }
  }
  auto mesh = SpriteMesh::Build(sprite, r, c, sliced, fill);
  for (auto& v : mesh) v.position = ctx.toScreen.Apply(v.position);
  if (sprite.Empty()) ctx.renderer.DrawMesh(nullptr, mesh);
  else ctx.renderer.DrawMesh(sprite.texture.get(), mesh);
}

}  // namespace tp
