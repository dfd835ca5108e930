/*
 * Turns shapes, masks and images into blended pixels and moves them to and from 8-bit data, SDL
 * surfaces and PNG bytes. Fill, Shadow and FillMask work out a coverage per pixel and hand it to
 * Cover, which does the blending; Stroke goes through Fill. Colours stay straight until Cover
 * multiplies them by alpha, so the pixel store is premultiplied throughout. ToRgba8 and FromRgba8
 * are the two crossings between that store and straight bytes, and the surface and PNG loading
 * helpers build on them.
 */
#include "tools/art/Canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tools::art {
namespace {
float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
// Smoothstep: 0 at or below e0, 1 at or above e1, flat at both ends. The edges must differ because
// their gap is the divisor.
float Smooth(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// The length check decides how many pairs the loop reads: 7 characters give i = 0..2 and leave
// alpha at 1, 9 characters also fill v[3]. "#FF8000" becomes 1, 128/255 (about 0.502), 0, 1.
Rgba ParseColor(const std::string& hex) {
  if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') throw std::runtime_error("bad colour '" + hex + "'");
  float v[4] = {0, 0, 0, 1};
  for (size_t i = 0; i * 2 + 1 < hex.size(); ++i) {
    int hi = HexDigit(hex[1 + i * 2]), lo = HexDigit(hex[2 + i * 2]);
    if (hi < 0 || lo < 0) throw std::runtime_error("bad colour '" + hex + "'");
    v[i] = (hi * 16 + lo) / 255.f;
  }
  return {v[0], v[1], v[2], v[3]};
}

// Interpolates straight values, alpha included. t is not clamped here, so the gradient paints
// clamp it before calling.
Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }
// The white target borrows c's alpha, so only the colour moves and the transparency stays as it
// was.
Rgba Lighten(Rgba c, float t) { return Mix(c, {1, 1, 1, c.a}, t); }
Rgba Darken(Rgba c, float t) { return Mix(c, {0, 0, 0, c.a}, t); }

Paint Solid(Rgba c) {
  return [c](float, float) { return c; };
}
// Projects the point on the line between the two ends. From (0, 0) to (0, 100), y = 25 gives 25 *
// 100 / 10000 = 0.25. Clamping holds the end colours beyond the ends, and the floor on l2 prevents
// a division by zero when both ends coincide, which then yields c0 everywhere.
Paint Linear(float x0, float y0, Rgba c0, float x1, float y1, Rgba c1) {
  float dx = x1 - x0, dy = y1 - y0, l2 = std::max(dx * dx + dy * dy, 1e-6f);
  return [=](float x, float y) { return Mix(c0, c1, Clamp01(((x - x0) * dx + (y - y0) * dy) / l2)); };
}
Paint Radial(float cx, float cy, float radius, Rgba inner, Rgba outer) {
  return [=](float x, float y) { return Mix(inner, outer, Clamp01(std::hypot(x - cx, y - cy) / radius)); };
}

Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 0.f) {}

// Source-over blending of a straight colour on a premultiplied pixel. Half-transparent white over
// opaque black gives 0.5 + 0 * 0.5 = 0.5 with alpha 0.5 + 1 * 0.5 = 1. There is no bounds check,
// so callers must clip x and y first.
void Canvas::Cover(int x, int y, float coverage, Rgba c) {
  float a = Clamp01(c.a * coverage);
  if (a <= 0) return;
  float* p = Pixel(x, y);
  float k = 1 - a;
  p[0] = c.r * a + p[0] * k;
  p[1] = c.g * a + p[1] * k;
  p[2] = c.b * a + p[2] * k;
  p[3] = a + p[3] * k;
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float opacity) {
  // One extra pixel around the box keeps the soft edge, and clamping to the canvas makes a shape
  // that lies wholly outside loop zero times.
  int x0 = std::max(0, int(std::floor(shape.box.x0 - 1))), y0 = std::max(0, int(std::floor(shape.box.y0 - 1)));
  int x1 = std::min(w_, int(std::ceil(shape.box.x1 + 1))), y1 = std::min(h_, int(std::ceil(shape.box.y1 + 1)));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      float cx = x + 0.5f, cy = y + 0.5f;
      // The distance is taken at the pixel centre: -0.5 or less is full coverage, 0 is half, 0.5
      // or more is none.
      float cov = Clamp01(0.5f - shape(cx, cy));
      if (cov > 0) Cover(x, y, cov * opacity, paint(cx, cy));
    }
}

void Canvas::Stroke(const Shape& shape, float width, Rgba c, float opacity) { Fill(Outline(shape, width), c, opacity); }

void Canvas::Shadow(const Shape& shape, float dx, float dy, float blur, Rgba c) {
  // The falloff reaches blur pixels beyond the edge, so the scanned box must grow by at least that
  // much.
  Box b = shape.box.Grown(blur + 1);
  int x0 = std::max(0, int(std::floor(b.x0 + dx))), y0 = std::max(0, int(std::floor(b.y0 + dy)));
  int x1 = std::min(w_, int(std::ceil(b.x1 + dx))), y1 = std::min(h_, int(std::ceil(b.y1 + dy)));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      // Sampling at the position moved back by (dx, dy) shifts the shape forward. Coverage is 0.5
      // on its edge; with blur 8, a point 4 outside gets 1 - Smooth(-8, 8, 4), about 0.16.
      float d = shape(x + 0.5f - dx, y + 0.5f - dy);
      float cov = 1 - Smooth(-blur, blur, d);
      if (cov > 0) Cover(x, y, cov, c);
    }
}

void Canvas::FillMask(const Mask& mask, int ox, int oy, const Paint& paint, float opacity) {
  for (int y = 0; y < mask.h; ++y) {
    int py = oy + y;
    if (py < 0 || py >= h_) continue;
    for (int x = 0; x < mask.w; ++x) {
      int px = ox + x;
      if (px < 0 || px >= w_) continue;
      float a = mask.alpha[static_cast<size_t>(y) * mask.w + x];
      // The paint receives canvas coordinates, not mask ones, so a gradient lines up with shapes
      // filled from the same paint.
      if (a > 0) Cover(px, py, a * opacity, paint(px + 0.5f, py + 0.5f));
    }
  }
}

void Canvas::Draw(const Canvas& src, int ox, int oy, float opacity) {
  for (int y = 0; y < src.h_; ++y) {
    int py = oy + y;
    if (py < 0 || py >= h_) continue;
    for (int x = 0; x < src.w_; ++x) {
      int px = ox + x;
      if (px < 0 || px >= w_) continue;
      const float* s = src.Pixel(x, y);
      float* d = Pixel(px, py);
      // The source is already premultiplied, so opacity scales all four channels alike and colour
      // is not multiplied by alpha again. Alpha 0.5 at opacity 0.5 leaves 0.75 of the destination.
      float k = 1 - s[3] * opacity;
      for (int i = 0; i < 4; ++i) d[i] = s[i] * opacity + d[i] * k;
    }
  }
}

Canvas Canvas::Resized(int w, int h) const {
  Canvas out(w, h);
  // Source pixels per target pixel. Going from 200 to 80 wide gives 2.5, so target 0 takes source
  // pixels 0 and 1 whole and half of pixel 2. Both target sizes must be non-zero.
  float sx = float(w_) / w, sy = float(h_) / h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Exact area average over the source footprint of the target pixel.
      float fx0 = x * sx, fx1 = (x + 1) * sx, fy0 = y * sy, fy1 = (y + 1) * sy;
      float acc[4] = {0, 0, 0, 0}, area = 0;
      for (int yy = int(fy0); yy < std::min(h_, int(std::ceil(fy1))); ++yy) {
        float wy = std::min(fy1, yy + 1.f) - std::max(fy0, float(yy));
        for (int xx = int(fx0); xx < std::min(w_, int(std::ceil(fx1))); ++xx) {
          float wgt = wy * (std::min(fx1, xx + 1.f) - std::max(fx0, float(xx)));
          const float* p = Pixel(xx, yy);
          for (int i = 0; i < 4; ++i) acc[i] += p[i] * wgt;
          area += wgt;
        }
      }
      float* d = out.Pixel(x, y);
      // Dividing by the weight actually gathered keeps the average right where the footprint is
      // cut at the canvas edge.
      for (int i = 0; i < 4; ++i) d[i] = area > 0 ? acc[i] / area : 0;
    }
  return out;
}

std::vector<unsigned char> Canvas::ToRgba8() const {
  std::vector<unsigned char> out(static_cast<size_t>(w_) * h_ * 4);
  for (size_t i = 0; i < static_cast<size_t>(w_) * h_; ++i) {
    const float* p = &px_[i * 4];
    float a = Clamp01(p[3]);
    auto q = [](float v) { return static_cast<unsigned char>(std::lround(Clamp01(v) * 255)); };
    unsigned char a8 = q(a);
    // Alpha that rounds to 0 writes a fully zero pixel, which also keeps the divisions below away
    // from a zero alpha.
    if (a8 == 0) {
      out[i * 4] = out[i * 4 + 1] = out[i * 4 + 2] = out[i * 4 + 3] = 0;
      continue;
    }
    out[i * 4] = q(p[0] / a);
    out[i * 4 + 1] = q(p[1] / a);
    out[i * 4 + 2] = q(p[2] / a);
    out[i * 4 + 3] = a8;
  }
  return out;
}

Canvas Canvas::FromRgba8(const unsigned char* rgba, int w, int h, int pitch) {
  Canvas c(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // pitch is the row length in bytes and may exceed w * 4, so rows are found through it.
      const unsigned char* s = rgba + static_cast<size_t>(y) * pitch + x * 4;
      float a = s[3] / 255.f;
      float* d = c.Pixel(x, y);
      d[0] = s[0] / 255.f * a;
      d[1] = s[1] / 255.f * a;
      d[2] = s[2] / 255.f * a;
      d[3] = a;
    }
  return c;
}

SDL_Surface* ToSurface(const Canvas& c) {
  auto bytes = c.ToRgba8();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.Width(), c.Height(), 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) throw std::runtime_error(std::string("cannot create a surface: ") + SDL_GetError());
  // Copied row by row because SDL may pad its rows, while the byte vector is tightly packed.
  for (int y = 0; y < c.Height(); ++y)
    std::copy_n(bytes.data() + static_cast<size_t>(y) * c.Width() * 4, c.Width() * 4,
                static_cast<unsigned char*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
  return s;
}

namespace {
// Returns the object count, not bytes; SDL reads a value below num as a failed write.
size_t SDLCALL WriteToString(SDL_RWops* rw, const void* data, size_t size, size_t num) {
  auto* out = static_cast<std::string*>(rw->hidden.unknown.data1);
  out->append(static_cast<const char*>(data), size * num);
  return num;
}
Sint64 SDLCALL StringSize(SDL_RWops* rw) {
  return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
}
Sint64 SDLCALL StringSeek(SDL_RWops* rw, Sint64, int) { return StringSize(rw); }
// Frees only the stream object. The string belongs to EncodePng.
int SDLCALL StringClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}
}  // namespace

std::string EncodePng(const std::vector<unsigned char>& rgba, int w, int h) {
  // The surface borrows the pixels of rgba without copying, so the vector must stay alive and
  // unchanged until SDL_FreeSurface.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba.data()), w, h, 32, w * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!s) throw std::runtime_error(std::string("cannot create a surface: ") + SDL_GetError());
  std::string out;
  SDL_RWops* rw = SDL_AllocRW();
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->write = WriteToString;
  rw->size = StringSize;
  rw->seek = StringSeek;
  rw->close = StringClose;
  // The final 1 makes SDL_image close the stream, which frees rw through StringClose; freeing it
  // again here would be a double free.
  int rc = IMG_SavePNG_RW(s, rw, 1);
  SDL_FreeSurface(s);
  if (rc != 0 || out.empty()) throw std::runtime_error(std::string("PNG encoding failed: ") + IMG_GetError());
  return out;
}

Canvas LoadPng(const std::string& path) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) throw std::runtime_error(path + ": cannot read the image (" + IMG_GetError() + ")");
  // Conversion gives FromRgba8 one known byte order whatever pixel format the image was decoded
  // to.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) throw std::runtime_error(path + ": cannot convert the image");
  Canvas c = Canvas::FromRgba8(static_cast<const unsigned char*>(s->pixels), s->w, s->h, s->pitch);
  SDL_FreeSurface(s);
  return c;
}

}  // namespace tools::art
