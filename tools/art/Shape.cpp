/*
 * Describes 2D shapes as functions that give a signed distance, negative inside and positive
 * outside, each paired with a box that bounds it. Basic shapes compute the distance from a formula
 * or from a list of points; the combining functions capture copies of their operands and merge the
 * results with min, max or an offset. Evaluating a shape therefore walks down a tree of nested
 * calls. Code that builds a new shape must keep the box large enough, since Union relies on it to
 * skip distant parts.
 */
#include "tools/art/Shape.h"
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace tools::art {
namespace {
using tp::kPi;

float Len(float x, float y) { return std::sqrt(x * x + y * y); }

// Starts from an inverted box so that the first point sets all four sides. An empty list returns
// that inverted box.
Box BoxOf(const std::vector<Pt>& p) {
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (auto& q : p) {
    b.x0 = std::min(b.x0, q.x);
    b.y0 = std::min(b.y0, q.y);
    b.x1 = std::max(b.x1, q.x);
    b.y1 = std::max(b.y1, q.y);
  }
  return b;
}
Box Join(Box a, Box b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
// Boxes that do not overlap give an inverted result: spans 0 to 10 and 20 to 30 yield x0 = 20 and
// x1 = 10.
Box Meet(Box a, Box b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}
}  // namespace

Shape Circle(float cx, float cy, float r) {
  return {[=](float x, float y) { return Len(x - cx, y - cy) - r; }, {cx - r, cy - r, cx + r, cy + r}};
}

Shape Ellipse(float cx, float cy, float rx, float ry) {
  // Scaled-circle distance: exact on the axes, close enough elsewhere for a one-pixel edge.
  float m = std::min(rx, ry);
  // Both radii must be nonzero, as they are divisors. Multiplying by the smaller one brings the
  // unit-circle value back to pixels without exceeding the true distance.
  return {[=](float x, float y) { return (Len((x - cx) / rx, (y - cy) / ry) - 1) * m; },
          {cx - rx, cy - ry, cx + rx, cy + ry}};
}

Shape RoundRect(float x, float y, float w, float h, float radius) {
  float hx = w / 2, hy = h / 2, cx = x + hx, cy = y + hy;
  // The radius is capped at half the shorter side: a 100 by 20 box asked for 30 gets 10 and
  // becomes a pill.
  float r = std::min({radius, hx, hy});
  return {[=](float px, float py) {
            float qx = std::fabs(px - cx) - hx + r, qy = std::fabs(py - cy) - hy + r;
            // The first term measures outside the inner corner points, the second handles the
            // interior. At the centre of a 20 by 10 box with r = 2, q is (-8, -3), giving 0 - 3 -
            // 2 = -5, the distance to the nearest side.
            return Len(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
          },
          {x, y, x + w, y + h}};
}

Shape Capsule(Pt a, Pt b, float radius) {
  return {[=](float x, float y) {
            float px = x - a.x, py = y - a.y, bx = b.x - a.x, by = b.y - a.y;
            float l2 = bx * bx + by * by;
            // Clamping t to the segment makes the round ends. When a equals b the length is zero,
            // and t = 0 gives a plain circle without a division by zero.
            float t = l2 > 0 ? std::clamp((px * bx + py * by) / l2, 0.f, 1.f) : 0.f;
            return Len(px - bx * t, py - by * t) - radius;
          },
          BoxOf({a, b}).Grown(radius)};
}

Shape Polygon(std::vector<Pt> points) {
  // The points are held through a shared pointer, so copying the shape into Union or Grow does not
  // copy the list.
  auto pts = std::make_shared<std::vector<Pt>>(std::move(points));
  Box box = BoxOf(*pts);
  return {[pts](float x, float y) {
            const auto& p = *pts;
            float best = 1e30f;
            bool inside = false;
            // Starting j at the last point closes the outline. An empty list never enters the loop
            // and counts as far outside everywhere.
            for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
              float ex = p[i].x - p[j].x, ey = p[i].y - p[j].y;
              float wx = x - p[j].x, wy = y - p[j].y;
              float l2 = ex * ex + ey * ey;
              float t = l2 > 0 ? std::clamp((wx * ex + wy * ey) / l2, 0.f, 1.f) : 0.f;
              float dx = wx - ex * t, dy = wy - ey * t;
              best = std::min(best, dx * dx + dy * dy);
              // Each edge crossed to the right of the point flips inside, so winding direction
              // does not matter and doubly covered areas become holes. The first test also rejects
              // horizontal edges, which keeps the divisor nonzero.
              if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
                inside = !inside;
            }
            float d = std::sqrt(best);
            return inside ? -d : d;
          },
          box};
}

// Runs a closed Catmull-Rom curve through every given point, then hands n * steps points to
// Polygon. The curve can swing outside the straight outline, so clip it where a hard limit
// matters.
Shape SmoothPolygon(const std::vector<Pt>& p, int steps) {
  std::vector<Pt> out;
  size_t n = p.size();
  for (size_t i = 0; i < n; ++i) {
    Pt p0 = p[(i + n - 1) % n], p1 = p[i], p2 = p[(i + 1) % n], p3 = p[(i + 2) % n];
    for (int s = 0; s < steps; ++s) {
      // t stops short of 1 because the next segment begins with that same point.
      float t = float(s) / steps, t2 = t * t, t3 = t2 * t;
      auto cr = [&](float a, float b, float c, float d) {
        return 0.5f * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
      };
      out.push_back({cr(p0.x, p1.x, p2.x, p3.x), cr(p0.y, p1.y, p2.y, p3.y)});
    }
  }
  return Polygon(std::move(out));
}

Shape Ring(float cx, float cy, float r, float width) {
  // The width is centred on r: r = 10 with width 4 covers 8 to 12.
  float o = r + width / 2;
  return {[=](float x, float y) { return std::fabs(Len(x - cx, y - cy) - r) - width / 2; },
          {cx - o, cy - o, cx + o, cy + o}};
}

Shape Star(float cx, float cy, float outer, float inner, int points, float rotationDeg) {
  std::vector<Pt> p;
  for (int i = 0; i < points * 2; ++i) {
    // Outer and inner points alternate, starting with an outer one at rotationDeg; five points
    // give steps of 36 degrees.
    float a = (rotationDeg + 180.f * i / points) * kPi / 180;
    float r = i % 2 ? inner : outer;
    p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return Polygon(std::move(p));
}

Shape Pie(float cx, float cy, float r, float a0, float a1) {
  std::vector<Pt> p{{cx, cy}};
  // About one chord per 4 degrees, and at least two: 200 to 300 degrees gives 25. The chords cut
  // slightly inside r.
  int n = std::max(2, int(std::fabs(a1 - a0) / 4));
  for (int i = 0; i <= n; ++i) {
    float a = (a0 + (a1 - a0) * i / n) * kPi / 180;
    p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return Polygon(std::move(p));
}

Shape Union(const Shape& a, const Shape& b) {
  return {[a, b](float x, float y) { return std::min(a(x, y), b(x, y)); }, Join(a.box, b.box)};
}

Shape Union(const std::vector<Shape>& shapes) {
  auto v = std::make_shared<std::vector<Shape>>(shapes);
  // Seeded from the first shape, because a default box could stretch the result to cover an area
  // no shape occupies.
  Box box = shapes.empty() ? Box{} : shapes.front().box;
  for (auto& s : shapes) box = Join(box, s.box);
  return {[v](float x, float y) {
            float d = 1e30f;
            for (auto& s : *v) {
              // Far from a part, the distance to its box is a cheap lower bound of the real one.
              float bx = std::max({s.box.x0 - x, x - s.box.x1, 0.f}), by = std::max({s.box.y0 - y, y - s.box.y1, 0.f});
              float boxDist = Len(bx, by);
              // Beyond 24 units the part itself is not evaluated, which matters for a web of over
              // 150 threads. The value is then too small, so growing a union by 24 or more could
              // fill areas outside its parts.
              d = std::min(d, boxDist > 24 ? boxDist : s(x, y));
            }
            return d;
          },
          box};
}

Shape Subtract(const Shape& a, const Shape& b) {
  return {[a, b](float x, float y) { return std::max(a(x, y), -b(x, y)); }, a.box};
}

Shape Intersect(const Shape& a, const Shape& b) {
  return {[a, b](float x, float y) { return std::max(a(x, y), b(x, y)); }, Meet(a.box, b.box)};
}

Shape Grow(const Shape& a, float d) {
  // A negative d shrinks the shape but leaves the box as it was, which is still large enough.
  return {[a, d](float x, float y) { return a(x, y) - d; }, a.box.Grown(std::max(d, 0.f))};
}

Shape Outline(const Shape& a, float width) {
  return {[a, width](float x, float y) { return std::fabs(a(x, y)) - width / 2; }, a.box.Grown(width / 2)};
}

Shape Transform(const Shape& a, float scale, float deg, float tx, float ty) {
  float r = deg * kPi / 180, c = std::cos(r), s = std::sin(r);
  std::vector<Pt> corners;
  // All four corners are turned, since any of them may become an extreme: a square of half side
  // 0.5 turned by 45 degrees needs about 0.71.
  for (Pt q : {Pt{a.box.x0, a.box.y0}, Pt{a.box.x1, a.box.y0}, Pt{a.box.x0, a.box.y1}, Pt{a.box.x1, a.box.y1}})
    corners.push_back({(q.x * c - q.y * s) * scale + tx, (q.x * s + q.y * c) * scale + ty});
  return {[=](float x, float y) {
            // The sample point is moved back into the original shape's space by undoing shift,
            // scale and turn. The final multiplication returns the distance to pixels: at scale
            // 50, 0.02 becomes 1. Scale must be positive.
            float ux = (x - tx) / scale, uy = (y - ty) / scale;
            return a(ux * c + uy * s, -ux * s + uy * c) * scale;
          },
          BoxOf(corners)};
}

Shape SuitShape(int suit, float cx, float cy, float size) {
  // Drawn in a unit square centred on the origin, y down, then scaled into place.
  Shape unit;
  switch (suit) {
    case 1: {  // heart: two lobes over a point
      // The triangle's upper corners sit on the lobes' outer edges, since 0.235 + sqrt(0.255² -
      // 0.06²) is about 0.483, so the outline has no step there.
      unit = Union({Circle(-0.235f, -0.17f, 0.255f), Circle(0.235f, -0.17f, 0.255f),
                    Polygon({{-0.482f, -0.11f}, {0.482f, -0.11f}, {0.0f, 0.47f}})});
      break;
    }
    case 0: {  // spade: an upturned heart on a flared stem
      Shape body = Union({Circle(-0.225f, 0.07f, 0.235f), Circle(0.225f, 0.07f, 0.235f),
                          Polygon({{-0.452f, 0.11f}, {0.452f, 0.11f}, {0.0f, -0.47f}})});
      Shape stem =
          Polygon({{-0.05f, 0.1f}, {0.05f, 0.1f}, {0.1f, 0.36f}, {0.2f, 0.47f}, {-0.2f, 0.47f}, {-0.1f, 0.36f}});
      unit = Union(body, stem);
      break;
    }
    case 2: {  // club: three balls and a stem
      // The small fourth circle reaches into all three balls and closes the gap between them.
      Shape balls = Union({Circle(0.0f, -0.24f, 0.205f), Circle(-0.245f, 0.09f, 0.205f), Circle(0.245f, 0.09f, 0.205f),
                           Circle(0.0f, 0.02f, 0.12f)});
      Shape stem =
          Polygon({{-0.05f, 0.0f}, {0.05f, 0.0f}, {0.1f, 0.36f}, {0.2f, 0.47f}, {-0.2f, 0.47f}, {-0.1f, 0.36f}});
      unit = Union(balls, stem);
      break;
    }
    // Any suit other than 0, 1 or 2 lands here, negative numbers included.
    default: {  // diamond with gently curved sides
      std::vector<Pt> p;
      for (int i = 0; i < 4; ++i) {
        Pt a = i == 0 ? Pt{0, -0.49f} : i == 1 ? Pt{0.37f, 0} : i == 2 ? Pt{0, 0.49f} : Pt{-0.37f, 0};
        Pt b = i == 0 ? Pt{0.37f, 0} : i == 1 ? Pt{0, 0.49f} : i == 2 ? Pt{-0.37f, 0} : Pt{0, -0.49f};
        for (int s = 0; s < 10; ++s) {
          // The bow is zero at the corners and 0.045 halfway, pulling both coordinates toward the
          // axes: (0.185, -0.245) becomes (0.14, -0.2), so the sides curve inward.
          float t = s / 10.f, bow = 0.045f * std::sin(t * kPi);
          float mx = a.x + (b.x - a.x) * t, my = a.y + (b.y - a.y) * t;
          p.push_back({mx - (mx > 0 ? bow : -bow) * (std::fabs(mx) > 1e-4f),
                       my - (my > 0 ? bow : -bow) * (std::fabs(my) > 1e-4f)});
        }
      }
      unit = Polygon(std::move(p));
      break;
    }
  }
  return Transform(unit, size, 0, cx, cy);
}

}  // namespace tools::art
