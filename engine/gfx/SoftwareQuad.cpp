#include "engine/gfx/SoftwareQuad.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tp {
namespace {
inline uint32_t Blend(uint32_t d, uint32_t sr, uint32_t sg, uint32_t sb, uint32_t sa) {
  if (sa == 0) return d;
  if (sa == 255) return 0xFF000000u | (sr << 16) | (sg << 8) | sb;
  uint32_t ia = 255 - sa;
  uint32_t dr = (d >> 16) & 255, dg = (d >> 8) & 255, db = d & 255, da = d >> 24;
  // x / 255 as (x + 128 + ((x + 128) >> 8)) >> 8, exact for 0..65025.
  auto div = [](uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
  };
  uint32_t r = div(sr * sa + dr * ia), g = div(sg * sa + dg * ia), b = div(sb * sa + db * ia);
  uint32_t a = sa + div(da * ia);
  return (a << 24) | (r << 16) | (g << 8) | b;
}
}  // namespace

bool SoftwareQuad::Draw(SDL_Surface* target, const SDL_Rect* clip, SDL_Surface* source, const TextureRect& src,
                        const Vec2 corners[4], Color color, const SDL_Rect* part) {
  const Vec2 c0 = corners[0], ex = corners[1] - corners[0], ey = corners[3] - corners[0];
  Vec2 off = corners[0] + corners[2] - corners[1] - corners[3];
  if (std::fabs(off.x) > 0.05f || std::fabs(off.y) > 0.05f) return false;
  float det = ex.x * ey.y - ey.x * ex.y;
  if (std::fabs(det) < 1e-6f) return true;  // seen edge-on: nothing covers a pixel
  // (a, b) in [0, 1)^2 across the quad: a along the source's width, b along its height.
  const float iax = ey.y / det, iay = -ey.x / det, ibx = -ex.y / det, iby = ex.x / det;

  float minX = std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
  float maxX = std::max({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
  float minY = std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
  float maxY = std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
  int x0 = 0, y0 = 0, x1 = target->w, y1 = target->h;
  if (clip) {
    x0 = std::max(x0, clip->x);
    y0 = std::max(y0, clip->y);
    x1 = std::min(x1, clip->x + clip->w);
    y1 = std::min(y1, clip->y + clip->h);
  }
  x0 = std::max(x0, int(std::floor(minX)));
  x1 = std::min(x1, int(std::ceil(maxX)));
  y0 = std::max(y0, int(std::floor(minY)));
  y1 = std::min(y1, int(std::ceil(maxY)));
  if (x0 >= x1 || y0 >= y1) return true;
  // Rows and columns written; x0 .. x1 stay the span every row's texel stepping starts from.
  int wy0 = y0, wy1 = y1, wx0 = x0, wx1 = x1;
  if (part) {
    wy0 = std::max(wy0, part->y);
    wy1 = std::min(wy1, part->y + part->h);
    wx0 = std::max(wx0, part->x);
    wx1 = std::min(wx1, part->x + part->w);
    if (wx0 >= wx1 || wy0 >= wy1) return true;
  }

  const uint32_t cr = uint32_t(std::lround(Clamp01(color.r) * 256)), cg = uint32_t(std::lround(Clamp01(color.g) * 256));
  const uint32_t cb = uint32_t(std::lround(Clamp01(color.b) * 256)), ca = uint32_t(std::lround(Clamp01(color.a) * 256));
  const bool tinted = cr != 256 || cg != 256 || cb != 256 || ca != 256;

  const uint32_t* texels = source ? static_cast<const uint32_t*>(source->pixels) : nullptr;
  const int texPitch = source ? source->pitch / 4 : 0;
  const int sx0 = int(src.x), sy0 = int(src.y);
  const int sxMax = source ? std::max(sx0, std::min(source->w, int(std::ceil(src.x + src.w))) - 1) : 0;
  const int syMax = source ? std::max(sy0, std::min(source->h, int(std::ceil(src.y + src.h))) - 1) : 0;
  uint32_t* rows = static_cast<uint32_t*>(target->pixels);
  const int pitch = target->pitch / 4;

  // Coverage by edge functions in 24.8 fixed point: exact, so two quads sharing an edge agree on
  // every pixel along it, and the tie rule gives each such pixel to exactly one of them.
  int64_t fx[4], fy[4];
  for (int i = 0; i < 4; ++i) {
    fx[i] = std::llround(double(corners[i].x) * 256.0);
    fy[i] = std::llround(double(corners[i].y) * 256.0);
  }
  int64_t area2 = 0;
  for (int i = 0; i < 4; ++i) area2 += fx[i] * fy[(i + 1) % 4] - fx[(i + 1) % 4] * fy[i];
  if (area2 == 0) return true;
  int order[4] = {0, 1, 2, 3};
  if (area2 < 0) std::swap(order[1], order[3]);  // one winding for every quad

  for (int y = wy0; y < wy1; ++y) {
    const int64_t py = int64_t(y) * 256 + 128;
    int64_t xs = x0, xe = x1 - 1;
    for (int e = 0; e < 4 && xs <= xe; ++e) {
      const int64_t ax = fx[order[e]], ay = fy[order[e]], bx = fx[order[(e + 1) % 4]], by = fy[order[(e + 1) % 4]];
      const int64_t dx = bx - ax, dy = by - ay;
      // Inside: E(x) = dx (py - ay) - dy (px - ax) > 0, px = 256 x + 128; E == 0 counts on
      // edges going down, or going left when level.
      const bool tie = dy > 0 || (dy == 0 && dx < 0);
      const int64_t c = dx * (py - ay) - dy * (128 - ax);  // E(x) = c - 256 dy x
      if (dy == 0) {
        if (c < 0 || (c == 0 && !tie)) xs = xe + 1;
        continue;
      }
      const int64_t den = 256 * dy;
      auto floorDiv = [](int64_t a, int64_t b) {
        int64_t q = a / b;
        return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
      };
      if (dy > 0) {
        // c - den x > 0 (or >= 0 on a tie): x < c / den (x <= c / den).
        int64_t q = floorDiv(c, den);
        bool exact = q * den == c;
        xe = std::min(xe, exact && !tie ? q - 1 : q);
      } else {
        // den < 0: c - den x > 0  <=>  x > c / den.
        int64_t q = floorDiv(c, den);
        bool exact = q * den == c;
        xs = std::max(xs, exact && tie ? q : q + 1);
      }
    }
    if (xs > xe || xs >= wx1 || xe < wx0) continue;
    const float py0 = float(y) + 0.5f - c0.y;
    const float a0 = iay * py0 - iax * c0.x, b0 = iby * py0 - ibx * c0.x;
    uint32_t* row = rows + y * pitch;
    const float a = a0 + iax * (float(xs) + 0.5f), b = b0 + ibx * (float(xs) + 0.5f);
    const int ws = std::max(int(xs), wx0), we = std::min(int(xe), wx1 - 1);
    if (!texels) {
      uint32_t sr = (255 * cr) >> 8, sg = (255 * cg) >> 8, sb = (255 * cb) >> 8, sa = (255 * ca) >> 8;
      for (int x = ws; x <= we; ++x) row[x] = Blend(row[x], sr, sg, sb, sa);
      continue;
    }
    // Texel coordinates in 16.16 fixed point, stepped along the row.
    // (Textures are far below 32768 pixels, so 16.16 fits in 32 bits.)
    int32_t u = int32_t((src.x + a * src.w) * 65536.0f), du = int32_t(iax * src.w * 65536.0f);
    int32_t v = int32_t((src.y + b * src.h) * 65536.0f), dv = int32_t(ibx * src.h * 65536.0f);
    const int32_t uLo = sx0 << 16, uHi = sxMax << 16, vLo = sy0 << 16, vHi = syMax << 16;
    // Skipped columns step as the whole row would have (in unsigned arithmetic, as the sum wraps).
    u = int32_t(uint32_t(u) + uint32_t(ws - xs) * uint32_t(du));
    v = int32_t(uint32_t(v) + uint32_t(ws - xs) * uint32_t(dv));
    // Linear along the row: when both ends sample inside the source, every texel between does.
    const int32_t uEnd = int32_t(uint32_t(u) + uint32_t(we - ws) * uint32_t(du));
    const int32_t vEnd = int32_t(uint32_t(v) + uint32_t(we - ws) * uint32_t(dv));
    const int64_t uLast = int64_t(u) + int64_t(we - ws) * du, vLast = int64_t(v) + int64_t(we - ws) * dv;
    const bool inside = !tinted && uLast == uEnd && vLast == vEnd && std::min(u, uEnd) >= uLo &&
                        std::max(u, uEnd) <= uHi && std::min(v, vEnd) >= vLo && std::max(v, vEnd) <= vHi;
    if (inside) {
      for (int x = ws; x <= we; ++x, u += du, v += dv) {
        const uint32_t t = texels[(v >> 16) * texPitch + (u >> 16)];
        const uint32_t sa = t >> 24;
        if (sa == 255) row[x] = t;
        else if (sa != 0) row[x] = Blend(row[x], (t >> 16) & 255, (t >> 8) & 255, t & 255, sa);
      }
      continue;
    }
    for (int x = ws; x <= we; ++x, u += du, v += dv) {
      int32_t cu = u < uLo ? uLo : (u > uHi ? uHi : u), cv = v < vLo ? vLo : (v > vHi ? vHi : v);
      uint32_t t = texels[(cv >> 16) * texPitch + (cu >> 16)];
      uint32_t sa = t >> 24;
      if (!tinted) {
        if (sa == 255) {
          row[x] = t;
        } else if (sa != 0) {
          row[x] = Blend(row[x], (t >> 16) & 255, (t >> 8) & 255, t & 255, sa);
        }
        continue;
      }
      uint32_t sr = (((t >> 16) & 255) * cr) >> 8, sg = (((t >> 8) & 255) * cg) >> 8, sb = ((t & 255) * cb) >> 8;
      row[x] = Blend(row[x], sr, sg, sb, (sa * ca) >> 8);
    }
  }
  return true;
}

}  // namespace tp
