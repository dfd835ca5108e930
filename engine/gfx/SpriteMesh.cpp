#include "engine/gfx/SpriteMesh.h"

#include <algorithm>
#include <cmath>

namespace tp {
namespace {
struct UvMap {
  Rect rect;             // target rectangle
  float u0, v0, u1, v1;  // uv of its lower-left and upper-right corners
  Vec2 Uv(Vec2 p) const {
    float fx = rect.w != 0 ? (p.x - rect.x) / rect.w : 0;
    float fy = rect.h != 0 ? (p.y - rect.y) / rect.h : 0;
    return {u0 + (u1 - u0) * fx, v0 + (v1 - v0) * fy};
  }
};

void Tri(std::vector<Vertex>& out, const UvMap& m, Color c, Vec2 a, Vec2 b, Vec2 d) {
  out.push_back({a, m.Uv(a), c});
  out.push_back({b, m.Uv(b), c});
  out.push_back({d, m.Uv(d), c});
}

void Quad(std::vector<Vertex>& out, const UvMap& m, Color c, const Rect& r) {
  if (r.w <= 0 || r.h <= 0) return;
  Vec2 p0{r.x, r.y}, p1{r.x + r.w, r.y}, p2{r.x + r.w, r.y + r.h}, p3{r.x, r.y + r.h};
  Tri(out, m, c, p0, p1, p2);
  Tri(out, m, c, p0, p2, p3);
}

UvMap MapFor(const Sprite& s, const Rect& rect) {
  if (s.Empty()) return {rect, 0, 0, 1, 1};
  float tw = float(s.texture->Width()), th = float(s.texture->Height());
  // v runs down the image, y runs up: the rectangle's bottom is the sprite's last row.
  return {rect, s.rect.x / tw, (s.rect.y + s.rect.h) / th, (s.rect.x + s.rect.w) / tw, s.rect.y / th};
}

// Point on the rectangle's edge in the direction of angle (radians, 0 = right, counter-clockwise).
Vec2 EdgePoint(const Rect& r, float angle) {
  Vec2 c = r.Center();
  float dx = std::cos(angle), dy = std::sin(angle);
  float hx = r.w / 2, hy = r.h / 2;
  float tx = std::fabs(dx) > 1e-6f ? hx / std::fabs(dx) : 1e30f;
  float ty = std::fabs(dy) > 1e-6f ? hy / std::fabs(dy) : 1e30f;
  float t = std::min(tx, ty);
  return {c.x + dx * t, c.y + dy * t};
}
// How much a nine-slice's borders shrink in a rectangle: one factor for both axes, so that a
// rounded corner or a bar's round cap stays round however thin the rectangle is.
float BorderScale(const Sprite& sprite, const Rect& rect) {
  const float l = sprite.border[0], b = sprite.border[1], r = sprite.border[2], t = sprite.border[3];
  float k = 1;
  if (l + r > rect.w) k = std::min(k, rect.w / (l + r));
  if (b + t > rect.h) k = std::min(k, rect.h / (b + t));
  return k;
}

void Sliced(std::vector<Vertex>& out, const Sprite& sprite, const Rect& rect, Color color, float k) {
  const float l = sprite.border[0] * k, b = sprite.border[1] * k, r = sprite.border[2] * k, t = sprite.border[3] * k;
  float xs[4] = {rect.x, rect.x + l, rect.x + rect.w - r, rect.x + rect.w};
  float ys[4] = {rect.y, rect.y + b, rect.y + rect.h - t, rect.y + rect.h};
  float tw = float(sprite.texture->Width()), th = float(sprite.texture->Height());
  const TextureRect& s = sprite.rect;
  const float* px = sprite.border;
  float us[4] = {s.x / tw, (s.x + px[0]) / tw, (s.x + s.w - px[2]) / tw, (s.x + s.w) / tw};
  float vs[4] = {(s.y + s.h) / th, (s.y + s.h - px[1]) / th, (s.y + px[3]) / th, s.y / th};
  for (int iy = 0; iy < 3; ++iy)
    for (int ix = 0; ix < 3; ++ix) {
      Rect cell{xs[ix], ys[iy], xs[ix + 1] - xs[ix], ys[iy + 1] - ys[iy]};
      Quad(out, {cell, us[ix], vs[iy], us[ix + 1], vs[iy + 1]}, color, cell);
    }
}
}  // namespace

std::vector<Vertex> SpriteMesh::Build(const Sprite& sprite, const Rect& rect, Color color, bool sliced,
                                      const FillSettings& fill) {
  std::vector<Vertex> out;
  if (rect.w <= 0 || rect.h <= 0) return out;
  UvMap whole = MapFor(sprite, rect);
  float amount = Clamp01(fill.amount);

  const bool nine = sliced && sprite.HasBorder() && !sprite.Empty();
  if (fill.method == FillMethod::Horizontal) {
    Rect part = rect;
    part.w = rect.w * amount;
    if (nine && amount > 0) {
      // A sliced bar fills as a shorter bar: both caps whole at every amount (at least the caps'
      // width shows), never the image cut off or squeezed.
      const float k = BorderScale(sprite, rect);
      part.w = std::min(rect.w, std::max(part.w, (sprite.border[0] + sprite.border[2]) * k));
      if (fill.origin == 1) part.x = rect.x + rect.w - part.w;
      Sliced(out, sprite, part, color, k);
      return out;
    }
    if (fill.origin == 1) part.x = rect.x + rect.w - part.w;
    Quad(out, whole, color, part);
    return out;
  }
  if (fill.method == FillMethod::Radial360) {
    if (amount <= 0) return out;
    // Start angle of each origin (bottom, right, top, left), sweeping clockwise.
    static const float kStart[4] = {-90, 0, 90, 180};
    float start = kStart[std::clamp(fill.origin, 0, 3)] * kDeg2Rad;
    float sweep = amount * 2 * kPi;
    // Break the sweep at the rectangle's corners so every piece lies on one edge.
    std::vector<float> cuts{0, sweep};
    float cornerAngles[4] = {std::atan2(rect.h, rect.w), std::atan2(rect.h, -rect.w), std::atan2(-rect.h, -rect.w),
                             std::atan2(-rect.h, rect.w)};
    for (float ca : cornerAngles) {
      float off = std::fmod(start - ca, 2 * kPi);  // clockwise distance from start to this corner
      if (off < 0) off += 2 * kPi;
      if (off > 0 && off < sweep) cuts.push_back(off);
    }
    std::sort(cuts.begin(), cuts.end());
    Vec2 centre = rect.Center();
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
      if (cuts[i + 1] - cuts[i] < 1e-7f) continue;
      Tri(out, whole, color, centre, EdgePoint(rect, start - cuts[i]), EdgePoint(rect, start - cuts[i + 1]));
    }
    return out;
  }
  if (nine) {
    // Borders keep their pixel size in the rectangle's units (shrunk alike when it is smaller).
    Sliced(out, sprite, rect, color, BorderScale(sprite, rect));
    return out;
  }
  Quad(out, whole, color, rect);
  return out;
}

float SpriteMesh::Area(const std::vector<Vertex>& tris) {
  float area = 0;
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    Vec2 a = tris[i].position, b = tris[i + 1].position, c = tris[i + 2].position;
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  return area;
}

}  // namespace tp
