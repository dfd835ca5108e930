/*
 * Paints each picture as a stack of filled shapes on the caller's canvas, back to front, so later
 * fills cover earlier ones and the order of the calls matters. Most measures are fractions of one
 * size argument, which lets a picture scale as a whole; y runs down, so an angle of -90 degrees
 * points up. Shapes come from the distance-based helpers in Shape.h, some built at unit size
 * around the origin and then put in place with Transform. The fish and the half-turned copy also
 * work on canvases of their own, because they move whole pixels about.
 */
#include "tools/art/Motifs.h"
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

#include "tools/art/ArtText.h"

namespace tools::art {
namespace {
using tp::kPi;
}

void DrawCoin(Canvas& c, const Palette& p, float cx, float cy, float r) {
  Rgba gold = p.Get("gold"), dark = p.Get("goldDark"), light = p.Get("goldLight");
  c.Shadow(Circle(cx, cy, r), 0, r * 0.08f, r * 0.12f, p.Get("shadow"));
  c.Fill(Circle(cx, cy, r), Linear(cx, cy - r, light, cx, cy + r, dark));
  // This gradient runs dark to light where the rim's runs light to dark; the reversal makes the
  // face look sunk below the rim.
  c.Fill(Circle(cx, cy, r * 0.8f), Linear(cx, cy - r, dark, cx, cy + r, gold));
  c.Fill(Circle(cx, cy - r * 0.03f, r * 0.74f), Linear(cx, cy - r, Lighten(gold, 0.35f), cx, cy + r, gold));
  // A scallop shell embossed on the face.
  float s = r * 0.5f;
  std::vector<Shape> ribs;
  // The circle's top is at cy - 0.5s and the rectangle ends at cy + 0.5s, so the shell is the
  // circle's upper part with a flat cut below.
  Shape shell =
      Intersect(Circle(cx, cy + s * 0.55f, s * 1.05f), RoundRect(cx - s * 1.1f, cy - s * 0.7f, s * 2.2f, s * 1.2f, 0));
  // The hinge starts at 0.45s, just above the cut at 0.5s, so the two parts overlap and leave no
  // gap.
  shell = Union(shell, Polygon({{cx - s * 0.35f, cy + s * 0.45f},
                                {cx + s * 0.35f, cy + s * 0.45f},
                                {cx + s * 0.2f, cy + s * 0.75f},
                                {cx - s * 0.2f, cy + s * 0.75f}}));
  // The grown dark copy must go down first; what the next fill leaves uncovered is the outline,
  // 0.04r wide.
  c.Fill(Grow(shell, r * 0.04f), WithAlpha(dark, 0.9f));
  c.Fill(shell, Linear(cx, cy - s, light, cx, cy + s, gold));
  for (int i = -2; i <= 2; ++i) {
    // Five ribs fan out at -146, -118, -90, -62 and -34 degrees. Each ends at 0.95s plus a cap of
    // 0.05s, inside the shell's radius of 1.05s.
    float a = (-90 + i * 28) * kPi / 180;
    Pt base{cx, cy + s * 0.55f};
    c.Fill(Capsule(base, {base.x + std::cos(a) * s * 0.95f, base.y + std::sin(a) * s * 0.95f}, r * 0.025f),
           WithAlpha(dark, 0.8f));
  }
  // The glint is centred in the rim, which shows from 0.8r to r: the ring covers 0.87r to 0.93r,
  // and the pie keeps the arc from left over the top.
  c.Fill(Intersect(Ring(cx, cy, r * 0.9f, r * 0.06f), Pie(cx, cy, r, 200, 300)), WithAlpha(light, 0.9f));
}

void DrawStar(Canvas& c, float cx, float cy, float r, Rgba fill, Rgba edge) {
  Shape outer = Transform(Star(0, 0, 1, 0.5f, 5), r, 0, cx, cy);
  // Grow comes after Transform so that its amount is in pixels. Tips at 0.86r grown by 0.06r end
  // rounded at about 0.92r, inside the edge colour that reaches about 1.02r.
  Shape star = Grow(Transform(Star(0, 0, 0.86f, 0.43f, 5), r, 0, cx, cy), r * 0.06f);
  c.Fill(Grow(outer, r * 0.02f), edge);
  c.Fill(star, Linear(cx, cy - r, Lighten(fill, 0.35f), cx, cy + r, fill));
  // The upper-left facets catch the light.
  c.Fill(Intersect(star,
                   Polygon(
                       {{cx, cy}, {cx - r, cy - r * 0.4f}, {cx - r, cy - r * 1.2f}, {cx + r * 0.1f, cy - r * 1.2f}})),
         WithAlpha({1, 1, 1, 1}, 0.25f));
}

void DrawSun(Canvas& c, const Palette& p, float cx, float cy, float r) {
  Rgba sun = p.Get("sun"), dark = p.Get("sunDark");
  // The notches between rays lie at 0.72r, outside the 0.66r disc painted next, so the rays appear
  // to rise from behind it.
  c.Fill(Transform(Star(0, 0, 1, 0.72f, 12), r, 0, cx, cy), Radial(cx, cy, r, Lighten(sun, 0.2f), dark));
  c.Fill(Circle(cx, cy, r * 0.66f), Radial(cx - r * 0.2f, cy - r * 0.2f, r * 0.9f, Lighten(sun, 0.5f), sun));
  c.Stroke(Circle(cx, cy, r * 0.66f), r * 0.05f, WithAlpha(dark, 0.8f));
}

void DrawFish(Canvas& c, const Palette& p, float cx, float cy, float len, Rgba body, bool faceRight) {
  // The fish gets its own canvas so that it can be mirrored before it reaches the target. Around
  // the centre the points span -0.5 to 0.55 of len across and at most 0.4 up, and the half sizes
  // of 0.65 and 0.45 leave room for the outline.
  Canvas f(int(len * 1.3f) + 4, int(len * 0.9f) + 4);
  float ox = f.Width() / 2.f, oy = f.Height() / 2.f, L = len;
  Shape bodyShape = SmoothPolygon({{ox - L * 0.5f, oy},
                                   {ox - L * 0.25f, oy - L * 0.26f},
                                   {ox + L * 0.12f, oy - L * 0.24f},
                                   {ox + L * 0.34f, oy},
                                   {ox + L * 0.12f, oy + L * 0.24f},
                                   {ox - L * 0.25f, oy + L * 0.26f}});
  Shape tail = SmoothPolygon(
      {{ox + L * 0.28f, oy}, {ox + L * 0.55f, oy - L * 0.25f}, {ox + L * 0.5f, oy}, {ox + L * 0.55f, oy + L * 0.25f}},
      6);
  Shape fin = SmoothPolygon(
      {{ox - L * 0.12f, oy - L * 0.22f}, {ox + L * 0.05f, oy - L * 0.4f}, {ox + L * 0.18f, oy - L * 0.2f}}, 6);
  Rgba dark = Darken(body, 0.3f);
  // One dark, grown union under everything gives a single outline, with no dark line where tail
  // and fin meet the body.
  f.Fill(Grow(Union({bodyShape, tail, fin}), L * 0.025f), dark);
  f.Fill(Union(tail, fin), Linear(ox, oy - L * 0.3f, Lighten(body, 0.2f), ox, oy + L * 0.3f, body));
  f.Fill(bodyShape, Linear(ox, oy - L * 0.28f, Lighten(body, 0.35f), ox, oy + L * 0.28f, Darken(body, 0.1f)));
  // Belly, stripes, gill and eye.
  f.Fill(Intersect(bodyShape, Ellipse(ox - L * 0.05f, oy + L * 0.2f, L * 0.35f, L * 0.12f)),
         WithAlpha({1, 1, 1, 1}, 0.35f));
  // Only the right arcs of these rings show as stripes, at ox - 0.05L and ox + 0.09L; the left
  // arcs fall at the nose or beyond it, where the body clips them.
  for (float sx : {0.0f, 0.14f})
    f.Fill(Intersect(bodyShape, Ring(ox + L * (sx - 0.35f), oy, L * 0.3f, L * 0.05f)), WithAlpha({1, 1, 1, 1}, 0.8f));
  f.Fill(Circle(ox - L * 0.32f, oy - L * 0.05f, L * 0.075f), {1, 1, 1, 1});
  // Pupil and glint are each shifted a little further left than the white, so the eye looks the
  // way the fish swims.
  f.Fill(Circle(ox - L * 0.335f, oy - L * 0.05f, L * 0.045f), p.Get("ink"));
  f.Fill(Circle(ox - L * 0.345f, oy - L * 0.065f, L * 0.015f), {1, 1, 1, 1});
  f.Stroke(Intersect(Ring(ox - L * 0.5f, oy + L * 0.05f, L * 0.07f, 1),
                     Pie(ox - L * 0.5f, oy + L * 0.05f, L * 0.1f, -30, 60)),
           L * 0.02f, dark);
  if (faceRight) {
    // A second canvas is needed because writing into f would overwrite pixels still to be read.
    // With a width of 134, column 0 reads column 133.
    Canvas m(f.Width(), f.Height());
    for (int y = 0; y < f.Height(); ++y)
      for (int x = 0; x < f.Width(); ++x) std::copy_n(f.Pixel(f.Width() - 1 - x, y), 4, m.Pixel(x, y));
    f = std::move(m);
  }
  // The mirrored canvas has the same size, so ox and oy still mark its centre. The position is
  // rounded to whole pixels.
  c.Draw(f, int(std::lround(cx - ox)), int(std::lround(cy - oy)));
}

void DrawBomb(Canvas& c, const Palette& p, float cx, float cy, float r) {
  // The body is smaller than r and sits low to make room for the fuse: its bottom is at cy +
  // 0.92r, while the spark reaches up to about cy - 0.86r.
  float br = r * 0.72f, by = cy + r * 0.2f;
  Rgba ink = p.Get("bombBody");
  c.Shadow(Circle(cx, by, br), 0, r * 0.06f, r * 0.1f, p.Get("shadow"));
  // Fuse and neck are painted before the body, which then hides their lower ends.
  c.Fill(Capsule({cx + br * 0.45f, by - br * 0.8f}, {cx + br * 0.75f, by - br * 1.1f}, r * 0.06f), p.Get("rope"));
  c.Fill(RoundRect(cx + br * 0.18f, by - br * 1.02f, br * 0.5f, br * 0.36f, r * 0.05f), Darken(ink, 0.1f));
  c.Fill(Circle(cx, by, br),
         Radial(cx - br * 0.35f, by - br * 0.35f, br * 1.5f, Lighten(ink, 0.45f), Darken(ink, 0.3f)));
  c.Fill(Ellipse(cx - br * 0.38f, by - br * 0.42f, br * 0.22f, br * 0.13f), WithAlpha({1, 1, 1, 1}, 0.55f));
  Pt spark{cx + br * 0.8f, by - br * 1.16f};
  // The 10 degree turn keeps the eight outer points from lining up with those of the inner star.
  c.Fill(Transform(Star(0, 0, 1, 0.4f, 8), r * 0.22f, 10, spark.x, spark.y), p.Get("sunDark"));
  c.Fill(Transform(Star(0, 0, 1, 0.45f, 8), r * 0.13f, 0, spark.x, spark.y), p.Get("sun"));
  c.Fill(Circle(spark.x, spark.y, r * 0.05f), {1, 1, 1, 1});
}

void DrawVolcano(Canvas& c, const Palette& p, float x, float y, float w, float h) {
  Rgba rock = p.Get("rock"), lava = p.Get("lava"), sun = p.Get("sun");
  Shape hill = SmoothPolygon({{x, y + h},
                              {x + w * 0.18f, y + h * 0.62f},
                              {x + w * 0.36f, y + h * 0.36f},
                              {x + w * 0.64f, y + h * 0.36f},
                              {x + w * 0.82f, y + h * 0.62f},
                              {x + w, y + h}},
                             6);
  // The smooth curve bulges past its points: midway along the base it reaches about 1.05h.
  // Clipping to the box makes the foot flat again.
  hill = Intersect(hill, RoundRect(x, y, w, h, 0));
  c.Fill(hill, Linear(x, y + h * 0.35f, Lighten(rock, 0.2f), x, y + h, Darken(rock, 0.25f)));
  Shape flow = SmoothPolygon({{x + w * 0.38f, y + h * 0.37f},
                              {x + w * 0.62f, y + h * 0.37f},
                              {x + w * 0.56f, y + h * 0.55f},
                              {x + w * 0.66f, y + h * 0.8f},
                              {x + w * 0.56f, y + h * 0.78f},
                              {x + w * 0.48f, y + h * 0.6f},
                              {x + w * 0.36f, y + h * 0.72f},
                              {x + w * 0.42f, y + h * 0.5f}},
                             6);
  c.Fill(flow, Linear(x, y + h * 0.35f, sun, x, y + h * 0.8f, lava));
  // Eruption: lava drops and a glow.
  c.Shadow(Ellipse(x + w * 0.5f, y + h * 0.3f, w * 0.16f, h * 0.06f), 0, 0, w * 0.08f, WithAlpha(sun, 0.6f));
  // Each entry holds x as a fraction of w, y as a fraction of h, and a radius as a fraction of w.
  // For w = 100 and h = 80 the first drop is centred at (x + 50, y + 9.6) with radius 5.5.
  for (auto [dx, dy, rr] : {std::tuple{0.5f, 0.12f, 0.055f},
                            {0.36f, 0.2f, 0.04f},
                            {0.64f, 0.18f, 0.045f},
                            {0.44f, 0.04f, 0.03f},
                            {0.58f, 0.05f, 0.032f}})
    c.Fill(Circle(x + w * dx, y + h * dy, w * rr), Radial(x + w * dx, y + h * dy, w * rr, sun, lava));
}

void DrawWeb(Canvas& c, float x, float y, float w, float h, Rgba thread, float tw, float cornerRadius) {
  float cx = x + w * 0.5f, cy = y + h * 0.45f;
  int spokes = 12;
  std::vector<Pt> ends;
  // The spokes must pass the farthest corner, which is 0.5w and 0.55h from the centre. A 300 by
  // 400 box gives R = 300 against a distance of about 266; the excess is clipped by area.
  float R = std::hypot(w, h) * 0.6f;
  for (int i = 0; i < spokes; ++i) {
    float a = (i * 360.f / spokes + 8) * kPi / 180;
    ends.push_back({cx + std::cos(a) * R, cy + std::sin(a) * R});
  }
  // A negative radius selects the default of 0.06w, while 0 asks for square corners.
  Shape area = RoundRect(x, y, w, h, cornerRadius < 0 ? w * 0.06f : cornerRadius);
  std::vector<Shape> lines;
  for (auto& e : ends) lines.push_back(Capsule({cx, cy}, e, tw / 2));
  // Rings sag between spokes: each segment bows toward the centre.
  for (int ring = 1; ring <= 6; ++ring) {
    // Dividing by 6.5 keeps the sixth ring at about 0.92R, short of the spoke ends.
    float rr = R * ring / 6.5f;
    for (int i = 0; i < spokes; ++i) {
      float a0 = (i * 360.f / spokes + 8) * kPi / 180, a1 = ((i + 1) * 360.f / spokes + 8) * kPi / 180;
      Pt p0{cx + std::cos(a0) * rr, cy + std::sin(a0) * rr}, p1{cx + std::cos(a1) * rr, cy + std::sin(a1) * rr};
      float am = (a0 + a1) / 2;
      // A straight thread between spokes 30 degrees apart would have its middle at 0.97rr, so
      // 0.88rr makes it bend inward.
      Pt m{cx + std::cos(am) * rr * 0.88f, cy + std::sin(am) * rr * 0.88f};
      lines.push_back(Capsule(p0, m, tw * 0.4f));
      lines.push_back(Capsule(m, p1, tw * 0.4f));
    }
  }
  // Joining the threads first means each colour is filled once, so a translucent thread does not
  // build up where lines cross.
  Shape web = Intersect(Union(lines), area);
  c.Fill(Grow(web, tw * 0.7f), WithAlpha({0.04f, 0.2f, 0.28f, 1}, 0.2f));
  c.Fill(web, thread);
}

void DrawMiniCard(Canvas& c, const Palette& p, float cx, float cy, float w, float deg, int suit, Rgba suitColor) {
  float h = w * 1.4f;
  // Card and suit mark are both built around the origin and get the same turn and shift, which
  // keeps the mark centred and aligned at any angle.
  Shape body = Transform(RoundRect(-w / 2, -h / 2, w, h, w * 0.12f), 1, deg, cx, cy);
  c.Shadow(body, w * 0.03f, w * 0.05f, w * 0.08f, p.Get("shadow"));
  c.Fill(body, p.Get("cardFace"));
  // The outline is pulled in by half the stroke width.
  c.Stroke(Grow(body, -w * 0.02f), w * 0.04f, p.Get("cardBorder"));
  // A negative suit leaves the card blank.
  if (suit >= 0) c.Fill(Transform(SuitShape(suit, 0, 0, w * 0.5f), 1, deg, cx, cy), suitColor);
}

void DrawBubbles(Canvas& c, float x, float y, float w, float h, int count, unsigned seed, Rgba color) {
  Hash hsh{seed};
  for (int i = 0; i < count; ++i) {
    // Each bubble takes three values in the order x, y, radius, so changing the number or order of
    // draws moves the bubbles that follow. With a shorter side of 200 the radius runs from 2 to
    // just under 12. Only centres are kept inside the box; a rim may cross it.
    float bx = x + hsh.Next() * w, byy = y + hsh.Next() * h, r = 2 + hsh.Next() * std::min(w, h) * 0.05f;
    c.Stroke(Circle(bx, byy, r), std::max(1.2f, r * 0.22f), color);
    c.Fill(Circle(bx - r * 0.35f, byy - r * 0.35f, r * 0.22f), color);
  }
}

// Reversing both rows and columns is a half turn, not a mirror image, so text and suits stay
// readable once the card is turned.
Canvas Rotated180(const Canvas& src) {
  Canvas out(src.Width(), src.Height());
  for (int y = 0; y < src.Height(); ++y)
    for (int x = 0; x < src.Width(); ++x)
      std::copy_n(src.Pixel(src.Width() - 1 - x, src.Height() - 1 - y), 4, out.Pixel(x, y));
  return out;
}

}  // namespace tools::art
