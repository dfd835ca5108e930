// A 2D affine map (linear part plus translation), the transform of canvas elements and the
// world-to-screen projection of flat sprites.
#pragma once
#include <cmath>

#include "engine/core/Math.h"

namespace tp {

struct Affine2 {
  // x' = a x + c y + tx, y' = b x + d y + ty
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static constexpr Affine2 Identity() { return {}; }
  static constexpr Affine2 Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static constexpr Affine2 Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static Affine2 Rotation(float degrees) {
    float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
  constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // this after o: (this * o)(p) = this(o(p)).
  constexpr Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  constexpr float Determinant() const { return a * d - b * c; }
  // How many output units one unit up the local y axis covers: the size text is rasterised at.
  // (A turn about the vertical axis narrows x only, so a flipping label keeps its glyph size.)
  float VerticalScale() const { return std::sqrt(c * c + d * d); }
  // The inverse; a singular map (a card seen edge-on) gives none through ok = false.
  Affine2 Inverse(bool* ok = nullptr) const {
    float det = Determinant();
    if (std::fabs(det) < 1e-12f) {
      if (ok) *ok = false;
      return {};
    }
    if (ok) *ok = true;
    float id = 1.0f / det;
    Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
  }
};

}  // namespace tp
