/*
 * Turns a label's string into glyph images at output pixel size and draws them as quads through
 * the canvas transform. DrawUI asks Layout for the images and their place in element units, then
 * draws the outline and the fill. Layout is const but stores the size it settled on in fit_, so
 * repeated calls with the same inputs skip the search.
 */
#include "engine/gfx/Text.h"

#include <algorithm>
#include <cmath>

namespace tp {

TextImage Text::Layout(const Rect& r, float px, Rect& drawn) const {
  // Set before the early returns, so a caller gets an empty rectangle at the centre when nothing
  // is drawn.
  drawn = {r.x + r.w / 2, r.y + r.h / 2, 0, 0};
  if (text.empty() || px <= 0) return {};
  const int full = int(std::lround(fontSize * px));
  if (full < 1) return {};
  const int outlineFull = outlineColor.a > 0 ? std::max(1, int(std::lround(outlineWidth * px))) : 0;
  const int wrapPx = wrap && r.w > 0 ? int(r.w * px) : 0;
  const bool memo = fit_.text == text && fit_.w == r.w && fit_.h == r.h && fit_.px == px && fit_.fontSize == fontSize &&
                    fit_.wrap == wrap && fit_.shrink == shrinkToFit && fit_.font == font;
  int size = memo ? fit_.pixelSize : full;
  auto render = [&](int s) {
    // The outline thins with the glyphs but keeps at least one pixel: 4 at full size 36 becomes 2
    // at 18.
    const int outline = outlineFull > 0 ? std::max(1, outlineFull * s / full) : 0;
    return FontLibrary::Render(font, s, text, wrapPx, align, outline);
  };
  TextImage img = render(size);
  if (!memo && shrinkToFit && img.fill && r.w > 0 && r.h > 0) {
    const int smallest = std::max(1, full / 3);
    for (int tries = 0; tries < 8 && size > smallest; ++tries) {
      const float fits = std::min(r.w * px / float(img.fill->Width()), r.h * px / float(img.fill->Height()));
      // The upper bound size - 1 makes every try smaller, even when rounding would stall; the loop
      // condition keeps it no lower than smallest. From 36, a fit of 0.4 counts as 0.5 and gives
      // 18.
      if (fits >= 1) break;
      // Wrapping again at the smaller size may need fewer lines, so step and look again.
      size = std::clamp(int(float(size) * std::max(fits, 0.5f)), smallest, size - 1);
      img = render(size);
    }
  }
  if (!memo) fit_ = {text, r.w, r.h, px, fontSize, wrap, shrinkToFit, font, size};
  if (!img.fill) return img;
  const float w = img.fill->Width() / px, h = img.fill->Height() / px;
  const float x = align == TextAlign::Left ? r.x : align == TextAlign::Right ? r.x + r.w - w : r.x + (r.w - w) / 2;
  drawn = {x, r.y + (r.h - h) / 2, w, h};
  return img;
}

void Text::DrawUI(const UIDrawContext& ctx) {
  Color c = color;
  c.a *= ctx.alpha;
  if (text.empty() || c.a <= 0 || ctx.pixelScale <= 0) return;
  const float px = ctx.pixelScale;
  Rect at;
  TextImage img = Layout(ctx.rect, px, at);
  if (!img.fill) return;
  auto draw = [&](Texture* tex, float x0, float y0, float tw, float th, Color col) {
    // Corners start at the image's top-left, which is y0 + th because y runs up here.
    Vec2 corners[4] = {ctx.toScreen.Apply({x0, y0 + th}), ctx.toScreen.Apply({x0 + tw, y0 + th}),
                       ctx.toScreen.Apply({x0 + tw, y0}), ctx.toScreen.Apply({x0, y0})};
    ctx.renderer.DrawQuad(tex, {0, 0, float(tex->Width()), float(tex->Height())}, corners, col);
  };
  if (img.outline) {
    Color oc = outlineColor;
    oc.a *= ctx.alpha;
    // Shifts the outline image out by its margin, converted from pixels to units, so it lines up
    // around the fill drawn over it.
    const float o = img.outlinePx / px;
    draw(img.outline.get(), at.x - o, at.y - o, img.outline->Width() / px, img.outline->Height() / px, oc);
  }
  draw(img.fill.get(), at.x, at.y, at.w, at.h, c);
}

}  // namespace tp
