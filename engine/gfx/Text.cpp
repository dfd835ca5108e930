/*
 * Turns a label into at most two quads: FontLibrary rasterises the fill and outline in output
 * pixels, dividing by pixelScale brings their sizes back to canvas units, and toScreen carries the
 * corners to the renderer.
 */
#include "engine/gfx/Text.h"

#include <cmath>

namespace tp {

void Text::DrawUI(const UIDrawContext& ctx) {
  Color c = color;
  c.a *= ctx.alpha;
  if (text.empty() || c.a <= 0 || ctx.pixelScale <= 0) return;
  float px = ctx.pixelScale;
  int pixelSize = int(std::lround(fontSize * px));
  if (pixelSize < 1) return;
  // A visible outline gets at least one pixel: width 2 at scale 0.2 rounds to 0 and becomes 1.
  int outlinePx = outlineColor.a > 0 ? std::max(1, int(std::lround(outlineWidth * px))) : 0;
  int wrapPx = wrap && ctx.rect.w > 0 ? int(ctx.rect.w * px) : 0;
  TextImage img = FontLibrary::Render(font, pixelSize, text, wrapPx, align, outlinePx);
  if (!img.fill) return;
  // Size of the picture in the element's units, placed in its rectangle.
  float w = img.fill->Width() / px, h = img.fill->Height() / px;
  const Rect& r = ctx.rect;
  // A 150-unit picture in a 200-unit rectangle starts at 0, 50 or 25 for left, right or centre.
  float x = align == TextAlign::Left ? r.x : align == TextAlign::Right ? r.x + r.w - w : r.x + (r.w - w) / 2;
  float y = r.y + (r.h - h) / 2;
  auto draw = [&](Texture* tex, float x0, float y0, float tw, float th, Color col) {
    Vec2 corners[4] = {ctx.toScreen.Apply({x0, y0 + th}), ctx.toScreen.Apply({x0 + tw, y0 + th}),
                       ctx.toScreen.Apply({x0 + tw, y0}), ctx.toScreen.Apply({x0, y0})};
    ctx.renderer.DrawQuad(tex, {0, 0, float(tex->Width()), float(tex->Height())}, corners, col);
  };
  // Goes first, so the fill lands on top of it.
  if (img.outline) {
    Color oc = outlineColor;
    oc.a *= ctx.alpha;
    float o = img.outlinePx / px;
    draw(img.outline.get(), x - o, y - o, img.outline->Width() / px, img.outline->Height() / px, oc);
  }
  draw(img.fill.get(), x, y, w, h, c);
}

}  // namespace tp
