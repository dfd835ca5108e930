/*
 * Renders text into coverage masks and paints them on a canvas. DrawText gets a trimmed mask from
 * TextMask, squeezes it if it is too wide, paints a thickened copy as the outline and then the
 * text over it. Opened fonts stay in one cache for the whole process. A single mutex in TextMask
 * guards that cache and the SDL_ttf calls, while squeezing, thickening and painting run outside
 * it.
 */
#include "tools/art/ArtText.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "engine/gfx/FontLibrary.h"

namespace tools::art {
namespace {
// Font and Cache take no lock themselves, so whoever calls them must hold this one.
std::mutex gTtfMutex;

// Owns the open fonts: they close before the process ends, so a leak check sees none.
struct FontCache {
  std::map<std::pair<FontStyle, int>, TTF_Font*> fonts;
  bool started = false;  // this cache's own TTF_Init, matched by its TTF_Quit
  // The fonts must be closed before TTF_Quit shuts the library down.
  ~FontCache() {
    for (auto& [key, f] : fonts) TTF_CloseFont(f);
    if (started) TTF_Quit();
  }
};
FontCache& Cache() {
  static FontCache cache;
  return cache;
}

const char* FileName(FontStyle s) {
  switch (s) {
    case FontStyle::Sans: return "DejaVuSans.ttf";
    case FontStyle::SansBold: return "DejaVuSans-Bold.ttf";
    case FontStyle::CondensedBold: return "DejaVuSansCondensed-Bold.ttf";
    case FontStyle::SerifBold: return "DejaVuSerif-Bold.ttf";
  }
  return "DejaVuSans.ttf";
}

// The cache keeps ownership of the returned font, so callers must not close it. A failed open is
// not stored, and the next call tries again.
TTF_Font* Font(FontStyle style, int size) {
  auto& cache = Cache();
  auto key = std::make_pair(style, size);
  if (auto it = cache.fonts.find(key); it != cache.fonts.end()) return it->second;
  // SDL_ttf counts its starts, so the engine's font library and this cache each hold their own.
  if (!cache.started) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    cache.started = true;
  }
  // The DejaVu family lives in one folder; the engine knows where the book face is.
  auto book = tp::FontLibrary::FontFile(tp::FontFace::Sans);
  if (!book) throw std::runtime_error("DejaVuSans.ttf: not found in the font folders");
  auto path = book->parent_path() / FileName(style);
  TTF_Font* f = TTF_OpenFont(path.string().c_str(), size);
  if (!f) throw std::runtime_error(path.string() + ": cannot open the font (" + TTF_GetError() + ")");
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  cache.fonts[key] = f;
  return f;
}
}  // namespace

// Returns a mask of width 0 for an empty string and for text without ink, such as a single space.
Mask TextMask(FontStyle style, int pixelSize, const std::string& utf8) {
  Mask m;
  if (utf8.empty()) return m;
  std::lock_guard<std::mutex> lock(gTtfMutex);
  SDL_Surface* raw = TTF_RenderUTF8_Blended(Font(style, pixelSize), utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!raw) throw std::runtime_error(std::string("text rendering failed: ") + TTF_GetError());
  // RGBA32 fixes the byte order in memory as R, G, B, A on every platform, which is why alphaAt
  // can read the fourth byte.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) throw std::runtime_error("text rendering failed");
  // The box starts inside out, so x1 is still -1 after the scan if no pixel had any alpha. Ink in
  // columns 3 to 10 gives a width of 8.
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  auto alphaAt = [&](int x, int y) {
    return static_cast<const unsigned char*>(s->pixels)[static_cast<size_t>(y) * s->pitch + x * 4 + 3];
  };
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if (alphaAt(x, y)) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  if (x1 >= 0) {
    m.w = x1 - x0 + 1;
    m.h = y1 - y0 + 1;
    m.alpha.resize(static_cast<size_t>(m.w) * m.h);
    for (int y = 0; y < m.h; ++y)
      for (int x = 0; x < m.w; ++x) m.alpha[static_cast<size_t>(y) * m.w + x] = alphaAt(x0 + x, y0 + y) / 255.f;
  }
  SDL_FreeSurface(s);
  return m;
}

namespace {
// Horizontal squeeze by area averaging, so condensed labels stay smooth.
Mask Squeeze(const Mask& m, int w) {
  Mask out;
  out.w = w;
  out.h = m.h;
  out.alpha.assign(static_cast<size_t>(w) * m.h, 0.f);
  float s = float(m.w) / w;
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < w; ++x) {
      // Output column x covers source columns f0 to f1, and partly covered ones count by their
      // share. Squeezing 5 columns to 2 makes s = 2.5: the first output column sums columns 0 and
      // 1 and half of column 2, then divides by 2.5.
      float f0 = x * s, f1 = (x + 1) * s, acc = 0;
      for (int xx = int(f0); xx < std::min(m.w, int(std::ceil(f1))); ++xx)
        acc += m.alpha[static_cast<size_t>(y) * m.w + xx] * (std::min(f1, xx + 1.f) - std::max(f0, float(xx)));
      out.alpha[static_cast<size_t>(y) * w + x] = acc / s;
    }
  return out;
}

// Thickens the mask by r: each output pixel takes the strongest nearby coverage, weighted by
// distance. The result is ceil(r) larger on every side, so callers must shift it back by that
// much.
Mask Dilate(const Mask& m, float r) {
  int ri = int(std::ceil(r));
  Mask out;
  out.w = m.w + 2 * ri;
  out.h = m.h + 2 * ri;
  out.alpha.assign(static_cast<size_t>(out.w) * out.h, 0.f);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) {
      float best = 0;
      for (int dy = -ri; dy <= ri; ++dy)
        for (int dx = -ri; dx <= ri; ++dx) {
          int sx = x - ri + dx, sy = y - ri + dy;
          if (sx < 0 || sy < 0 || sx >= m.w || sy >= m.h) continue;
          float d = std::sqrt(float(dx * dx + dy * dy));
          // Full weight up to r - 0.5, fading to nothing at r + 0.5, which keeps the outline's
          // edge smooth: with r = 2, a pixel at distance 2 counts half.
          float w = std::clamp(r + 0.5f - d, 0.f, 1.f);
          best = std::max(best, m.alpha[static_cast<size_t>(sy) * m.w + sx] * w);
        }
      out.alpha[static_cast<size_t>(y) * out.w + x] = best;
    }
  return out;
}
}  // namespace

void DrawText(Canvas& c, FontStyle style, int pixelSize, const std::string& utf8, float cx, float cy,
              const Paint& paint, float maxWidth, float outlineWidth, Rgba outline) {
  Mask m = TextMask(style, pixelSize, utf8);
  if (m.w == 0) return;
  // The lower limit of 1 matters for a maxWidth below 1, which would truncate to 0 and make
  // Squeeze divide by zero. The height is left as it is.
  if (maxWidth > 0 && m.w > maxWidth) m = Squeeze(m, std::max(1, int(maxWidth)));
  int x = int(std::lround(cx - m.w / 2.f)), y = int(std::lround(cy - m.h / 2.f));
  if (outlineWidth > 0) {
    Mask o = Dilate(m, outlineWidth);
    // Must round the same way as Dilate, or the outline would sit off-centre behind the text.
    int ri = int(std::ceil(outlineWidth));
    c.FillMask(o, x - ri, y - ri, Solid(outline));
  }
  c.FillMask(m, x, y, paint);
}

}  // namespace tools::art
