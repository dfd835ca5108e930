// The art tool's drawing surface: a premultiplied float RGBA canvas with anti-aliased filling of
// signed-distance shapes (see Shape.h), colour paints, soft shadows and text masks. Everything is
// plain arithmetic on the pixel grid, so the same recipe always gives the same bytes.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tools/art/Shape.h"

struct SDL_Surface;

namespace tools::art {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;  // straight (not premultiplied) colour, 0..1
};
inline constexpr Rgba kWhite{1, 1, 1, 1};
// "#RRGGBB" or "#RRGGBBAA"; throws std::runtime_error on anything else.
Rgba ParseColor(const std::string& hex);
Rgba Mix(Rgba a, Rgba b, float t);
Rgba WithAlpha(Rgba c, float a);
Rgba Lighten(Rgba c, float t);  // towards white
Rgba Darken(Rgba c, float t);   // towards black

// A colour per pixel position.
using Paint = std::function<Rgba(float x, float y)>;
Paint Solid(Rgba c);
Paint Linear(float x0, float y0, Rgba c0, float x1, float y1, Rgba c1);
Paint Radial(float cx, float cy, float radius, Rgba inner, Rgba outer);

// An 8-bit coverage mask (text), placed with its top-left at (x, y) on the canvas.
struct Mask {
  int w = 0, h = 0;
  std::vector<float> alpha;
};

class Canvas {
 public:
  Canvas(int w, int h);
  int Width() const { return w_; }
  int Height() const { return h_; }

  // Paint where the shape is (distance < 0), edges anti-aliased over one pixel.
  void Fill(const Shape& shape, const Paint& paint, float opacity = 1);
  void Fill(const Shape& shape, Rgba c, float opacity = 1) { Fill(shape, Solid(c), opacity); }
  // A centred stroke of the shape's outline.
  void Stroke(const Shape& shape, float width, Rgba c, float opacity = 1);
  // A blurred copy of the shape, moved by (dx, dy): soft drop shadows and glows.
  void Shadow(const Shape& shape, float dx, float dy, float blur, Rgba c);
  void FillMask(const Mask& mask, int x, int y, const Paint& paint, float opacity = 1);
  // Composite another canvas over this one at an integer offset.
  void Draw(const Canvas& src, int x, int y, float opacity = 1);
  // Area-averaged resize (premultiplied, so edges keep their colour).
  Canvas Resized(int w, int h) const;

  // Premultiplied pixel access, 4 floats per pixel.
  const float* Pixel(int x, int y) const { return &px_[(static_cast<size_t>(y) * w_ + x) * 4]; }
  float* Pixel(int x, int y) { return &px_[(static_cast<size_t>(y) * w_ + x) * 4]; }

  // 8-bit straight RGBA, rows top to bottom.
  std::vector<unsigned char> ToRgba8() const;
  static Canvas FromRgba8(const unsigned char* rgba, int w, int h, int pitch);

 private:
  void Cover(int x, int y, float coverage, Rgba c);
  int w_, h_;
  std::vector<float> px_;
};

// SDL surface (RGBA32) of the canvas; the caller frees it.
SDL_Surface* ToSurface(const Canvas& c);
// PNG bytes of an 8-bit straight RGBA image; throws when encoding fails.
std::string EncodePng(const std::vector<unsigned char>& rgba, int w, int h);
// Reads a PNG file into a canvas; throws naming the file when it cannot.
Canvas LoadPng(const std::string& path);

}  // namespace tools::art
