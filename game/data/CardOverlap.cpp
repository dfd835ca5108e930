/*
 * Tests two tilted cards for overlap by projecting their corners onto the side directions of both
 * rectangles. One direction with too little shared length is enough to call them apart.
 */
#include "game/data/CardOverlap.h"
#include "engine/core/Math.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {
namespace {

using tp::kPi;
using Corners = std::array<std::array<float, 2>, 4>;

Corners CornersOf(const CardFootprint& c) {
  float a = c.angle * kPi / 180, cs = std::cos(a), sn = std::sin(a);
  Corners out;
  int i = 0;
  // Corner order does not matter, as only the smallest and largest projections are used.
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f}) {
      float px = sx * kCoverCardW / 2, py = sy * kCoverCardH / 2;
      out[size_t(i++)] = {c.x + px * cs - py * sn, c.y + px * sn + py * cs};
    }
  return out;
}

}  // namespace

// Separating axes of two rectangles; they overlap when every axis shows more than a sliver.
bool CardsOverlap(const CardFootprint& a, const CardFootprint& b) {
  if (std::abs(a.x - b.x) > kCoverCardH || std::abs(a.y - b.y) > kCoverCardH) return false;
  Corners ca = CornersOf(a), cb = CornersOf(b);
  // Opposite sides are parallel, so two directions per card are enough.
  for (const CardFootprint* c : {&a, &b}) {
    float ang = c->angle * kPi / 180;
    for (auto axis :
         {std::array<float, 2>{std::cos(ang), std::sin(ang)}, std::array<float, 2>{-std::sin(ang), std::cos(ang)}}) {
      auto range = [&](const Corners& pts) {
        float lo = 1e9f, hi = -1e9f;
        for (auto& p : pts) {
          float v = p[0] * axis[0] + p[1] * axis[1];
          lo = std::min(lo, v), hi = std::max(hi, v);
        }
        return std::array<float, 2>{lo, hi};
      };
      auto ra = range(ca), rb = range(cb);
      // Upright cards 0.45 apart in x share 0.47 - 0.45 = 0.02, under 0.04, and count as apart; at
      // 0.40 they share 0.07 and pass this axis.
      if (std::min(ra[1], rb[1]) - std::max(ra[0], rb[0]) < 0.04f) return false;
    }
  }
  return true;
}

}  // namespace game
