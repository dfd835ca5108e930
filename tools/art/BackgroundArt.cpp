// Backgrounds: the card table, the loading screen (both full screens) and the three map pages
// (sand, sea, sky), which tile seamlessly: their patterns repeat with the image size and every
// scattered detail is also drawn shifted by one tile so it wraps across the edges.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Math.h"
#include "tools/art/ArtGenerator.h"
#include "tools/art/Motifs.h"

namespace tools::art {
namespace {
using tp::kPi;

// Reaches two pixels past the image on each side, so the rectangle's own edge never shows along
// the border.
Shape Everywhere(float W, float H) { return RoundRect(-2, -2, W + 4, H + 4, 0); }

// A vertical blend that returns to its start colour at the bottom, so a tile repeats upwards.
Paint Periodic(float H, Rgba a, Rgba b) {
  // The blend weight is 0 at the top, 1 at half height and 0 again at the bottom, so both the
  // colour and its slope match where two tiles meet.
  return [=](float, float y) { return Mix(a, b, 0.5f - 0.5f * std::cos(y / H * 2 * kPi)); };
}

// A horizontal band whose upper edge follows y = base + amp * sin(...) with a period that
// divides the width, so the band tiles sideways.
Shape WaveBand(float W, float H, float base, float amp, int periods, float phase, float thickness) {
  // The function is negative inside the band, and y grows downwards. With the edge at 100 and
  // thickness 3, y = 101 gives max(-1, -2) = -1, inside, and y = 105 gives max(-5, 2) = 2,
  // outside. A thickness of 0 fills everything below the edge. The second member is the bounding
  // box, which must contain the whole wave.
  return {[=](float x, float y) {
            float edge = base + amp * std::sin(x / W * 2 * kPi * periods + phase);
            float d = edge - y;
            return thickness > 0 ? std::max(d, y - edge - thickness) : d;
          },
          {-2, base - amp - 2, W + 2, thickness > 0 ? base + amp + thickness + 2 : H + 2}};
}

// Draws fn at (x, y) and at its copies one tile away, so details cross the edges cleanly.
template <class Fn>
void Wrapped(float W, float H, float x, float y, float reach, Fn fn) {
  // reach must be at least as large as the detail's extent, or a copy that still touches the image
  // is dropped. With W = 100, x = 3 and reach 6, the copies at 3 and 103 pass the horizontal test,
  // while the one at -97 does not.
  for (float dx : {-W, 0.f, W})
    for (float dy : {-H, 0.f, H})
      if (x + dx > -reach && x + dx < W + reach && y + dy > -reach && y + dy < H + reach) fn(x + dx, y + dy);
}

void Shell(Canvas& c, const Palette& p, float x, float y, float r, float deg) {
  // The fan is built at unit size as a circle cut by a rectangle, then scaled by r, turned and
  // moved into place.
  Shape fan = Transform(Intersect(Circle(0, 0.55f, 1.05f), RoundRect(-1.2f, -0.7f, 2.4f, 1.2f, 0)), r, deg, x, y);
  c.Fill(Grow(fan, r * 0.06f), WithAlpha(p.Get("sandDark"), 0.9f));
  c.Fill(fan, Linear(x, y - r, p.Get("sandLight"), x, y + r, Mix(p.Get("coral"), p.Get("sandLight"), 0.55f)));
  for (int i = -2; i <= 2; ++i) {
    // The five ribs fan out 26 degrees apart around the shell's upward axis. They start at the
    // point 0.55 r below the centre, turned along with the shell, and are drawn too long so that
    // the intersection trims them to the outline.
    float a = (-90 + i * 26 + deg) * kPi / 180;
    float bx = x - std::sin(deg * kPi / 180) * r * 0.55f, by = y + std::cos(deg * kPi / 180) * r * 0.55f;
    c.Fill(Intersect(fan, Capsule({bx, by}, {bx + std::cos(a) * r * 1.2f, by + std::sin(a) * r * 1.2f}, r * 0.05f)),
           WithAlpha(p.Get("sandDark"), 0.8f));
  }
}

void Starfish(Canvas& c, const Palette& p, float x, float y, float r, float deg) {
  std::vector<Pt> v;
  for (int i = 0; i < 10; ++i) {
    // Ten points 36 degrees apart alternate between the full radius and 0.42 of it, which makes
    // five arms. At deg = 0 the first arm points up.
    float a = (deg - 90 + i * 36) * kPi / 180, rr = (i % 2 ? 0.42f : 1.f) * r;
    v.push_back({x + std::cos(a) * rr, y + std::sin(a) * rr});
  }
  Shape s = SmoothPolygon(v, 5);
  c.Shadow(s, r * 0.08f, r * 0.12f, r * 0.15f, WithAlpha(p.Get("sandDark"), 0.7f));
  c.Fill(s, Radial(x, y, r, Lighten(p.Get("orange"), 0.35f), p.Get("coral")));
}

void Cloud(Canvas& c, float x, float y, float w, float alpha) {
  Shape cl = Union({Ellipse(x, y, w * 0.5f, w * 0.16f), Circle(x - w * 0.2f, y - w * 0.08f, w * 0.17f),
                    Circle(x + w * 0.05f, y - w * 0.14f, w * 0.22f), Circle(x + w * 0.28f, y - w * 0.05f, w * 0.14f)});
  c.Fill(Intersect(cl, RoundRect(x - w, y - w, 2 * w, w + w * 0.16f, 0)), WithAlpha(kWhite, alpha));
  // A second, fainter blue fill over the lower part shades the cloud's underside.
  c.Fill(Intersect(cl, RoundRect(x - w, y - w * 0.02f, 2 * w, w, 0)),
         WithAlpha({0.75f, 0.86f, 0.95f, 1}, alpha * 0.6f));
}

// (x, y) is the foot of the trunk, and lean is how far the top shifts sideways as a share of the
// height, negative to the left.
void Palm(Canvas& c, const Palette& p, float x, float y, float h, float lean) {
  Rgba trunk = p.Get("wood"), leaf = p.Get("leaf"), leafDark = p.Get("leafDark");
  Pt top{x + lean * h, y - h};
  for (int i = 0; i < 10; ++i) {
    float t0 = i / 10.f, t1 = (i + 1) / 10.f;
    // Squaring t lets the trunk leave the ground upright and bend more towards the top. At t = 1
    // it reaches top, where the fronds are attached.
    auto at = [&](float t) { return Pt{x + lean * h * t * t, y - h * t}; };
    c.Fill(Capsule(at(t0), at(t1), h * (0.045f - 0.015f * t0)), i % 2 ? trunk : Darken(trunk, 0.15f));
  }
  for (int i = 0; i < 7; ++i) {
    float a = (-170 + i * 30 + lean * 20) * kPi / 180;
    float len = h * (0.5f + 0.08f * (i % 3));
    // Flattening the vertical part and adding a quarter of the length makes the outer fronds
    // droop: without lean, the one at -170 degrees ends about 0.15 len below the crown, and the
    // one at -80 about 0.34 len above it.
    Pt tip{top.x + std::cos(a) * len, top.y + std::sin(a) * len * 0.6f + len * 0.25f};
    Pt mid{top.x + std::cos(a) * len * 0.5f, top.y + std::sin(a) * len * 0.35f - len * 0.05f};
    Shape l = SmoothPolygon({top, {mid.x, mid.y - h * 0.05f}, tip, {mid.x, mid.y + h * 0.05f}}, 6);
    c.Fill(l, Linear(top.x, top.y, leaf, tip.x, tip.y, leafDark));
  }
  for (float dx : {-1.f, 1.f})
    c.Fill(Circle(top.x + dx * h * 0.035f, top.y + h * 0.04f, h * 0.035f), p.Get("woodDark"));
}

// Fills are painted from back to front, so their order within a kind decides what covers what. The
// map kinds have to tile: they use Periodic, whole wave periods and Wrapped, and a new detail near
// an edge needs the same care.
Canvas DrawBackground(const Recipe& r) {
  Canvas c(r.W(), r.H());
  const Palette& p = r.palette;
  float W = float(c.Width()), H = float(c.Height());
  std::string kind = r.Str("kind", "");
  Shape all = Everywhere(W, H);
  if (kind == "table") {
    // Turquoise lagoon felt: a bright centre, darker rim, faint caustic ripples and a sandy lip.
    c.Fill(all, Radial(W / 2, H * 0.45f, W * 0.62f, p.Get("sea"), p.Get("seaDeep")));
    for (int i = 0; i < 9; ++i) {
      Shape ripple = WaveBand(W, H, H * (0.08f + i * 0.105f), 10 + 4 * (i % 3), 3 + i % 2, i * 1.7f, 3);
      c.Fill(ripple, WithAlpha(kWhite, 0.05f));
    }
    // Sunlight caustics: a net of thin bright lines where two wobbling ripples cancel.
    c.Fill(all, [](float x, float y) {
      float f = std::sin(x * 0.021f + 2 * std::sin(y * 0.016f)) + std::sin(y * 0.025f + 2 * std::sin(x * 0.018f));
      // t is 1 where the two ripples cancel and falls to 0 once f is 0.22 away from zero. Squaring
      // it thins the lines: at f = 0.11, t is 0.5 and the alpha drops from 0.055 to about 0.014.
      float t = std::clamp(1 - std::fabs(f) / 0.22f, 0.f, 1.f);
      return Rgba{1, 1, 1, 0.055f * t * t};
    });
    // Shade of palm fronds falling in from the top corners.
    for (float side : {0.f, 1.f}) {
      Pt root{side * W, -40};
      for (int i = 0; i < 5; ++i) {
        // The angles run from 20 to 84 degrees for the left corner and from 100 to 164 for the
        // right, so both fans point down into the picture. Only the soft shadows are drawn, never
        // the fronds themselves.
        float a = (side > 0 ? 100 + i * 16 : 20 + i * 16) * kPi / 180, len = 330 + 40 * (i % 2);
        Pt tip{root.x + std::cos(a) * len, root.y + std::sin(a) * len};
        Pt n{-std::sin(a) * 34, std::cos(a) * 34};
        Pt mid{(root.x + tip.x) / 2, (root.y + tip.y) / 2};
        c.Shadow(SmoothPolygon({root, {mid.x + n.x, mid.y + n.y}, tip, {mid.x - n.x, mid.y - n.y}}, 6), 0, 0, 16,
                 Rgba{0.02f, 0.2f, 0.25f, 0.2f});
      }
    }
    // This translucent band starts a little higher than the solid sand painted next, leaving a
    // pale strip along the shore.
    c.Fill(WaveBand(W, H, H * 0.93f, 8, 4, 0.5f, 0), WithAlpha(p.Get("sandLight"), 0.35f));
    c.Fill(WaveBand(W, H, H * 0.955f, 6, 5, 1.5f, 0), p.Get("sand"));
    // Soft vignette.
    c.Fill(all, Radial(W / 2, H / 2, W * 0.75f, {0, 0, 0, 0}, {0, 0.1f, 0.15f, 0.35f}));
  } else if (kind == "mapSand") {
    c.Fill(all, Periodic(H, p.Get("sandLight"), p.Get("sand")));
    // WaveBand does not wrap vertically, so the half step keeps the bands off the top and bottom
    // edges. The lowest one needs H / 12 to exceed 14 + 26 pixels, which means an image taller
    // than 480.
    for (int i = 0; i < 6; ++i)
      c.Fill(WaveBand(W, H, H * (i + 0.5f) / 6, 14, 2, i * 2.1f, 26), WithAlpha(p.Get("sandDark"), 0.12f));
    Hash hsh{17};
    for (int i = 0; i < 140; ++i) {
      // The values are taken once, before Wrapped, so all the copies of a dot match across the
      // seam. The order of the Next() calls shapes the layout: an extra call here would move
      // everything scattered after it.
      float x = hsh.Next() * W, y = hsh.Next() * H, rr = 1.5f + hsh.Next() * 2.5f;
      Wrapped(W, H, x, y, 6,
              [&](float px, float py) { c.Fill(Circle(px, py, rr), WithAlpha(p.Get("sandDark"), 0.35f)); });
    }
    for (int i = 0; i < 5; ++i) {
      float x = hsh.Next() * W, y = hsh.Next() * H, rr = 18 + hsh.Next() * 10, deg = hsh.Next() * 360;
      // Alternates the two, giving three starfish and two shells.
      bool star = i % 2 == 0;
      Wrapped(W, H, x, y, 40,
              [&](float px, float py) { star ? Starfish(c, p, px, py, rr, deg) : Shell(c, p, px, py, rr, deg); });
    }
  } else if (kind == "mapSea") {
    c.Fill(all, Periodic(H, p.Get("sea"), Mix(p.Get("sea"), p.Get("seaDeep"), 0.6f)));
    for (int i = 0; i < 8; ++i)
      c.Fill(WaveBand(W, H, H * (i + 0.5f) / 8, 12, 3, i * 1.3f, 5), WithAlpha(kWhite, 0.12f));
    Hash hsh{29};
    for (int i = 0; i < 60; ++i) {
      float x = hsh.Next() * W, y = hsh.Next() * H, rr = 2 + hsh.Next() * 4;
      Wrapped(W, H, x, y, 12, [&](float px, float py) {
        c.Fill(Transform(Star(0, 0, 1, 0.3f, 4), rr * 2, 0, px, py), WithAlpha(kWhite, 0.35f));
      });
    }
  } else if (kind == "mapSky") {
    c.Fill(all, Periodic(H, p.Get("sky"), Mix(p.Get("sky"), p.Get("skyLight"), 0.6f)));
    Hash hsh{41};
    for (int i = 0; i < 7; ++i) {
      float x = hsh.Next() * W, y = hsh.Next() * H, w = 160 + hsh.Next() * 160;
      // A cloud extends half its width to either side, so a reach of w covers it.
      Wrapped(W, H, x, y, w, [&](float px, float py) { Cloud(c, px, py, w, 0.85f); });
    }
  } else if (kind == "loading") {
    float horizon = H * 0.56f;
    c.Fill(all, Linear(0, 0, p.Get("skyDeep"), 0, horizon, p.Get("skyLight")));
    // A shadow without offset in the sun's own colour serves as its glow, painted before the disc
    // so that the disc stays crisp.
    c.Shadow(Circle(W * 0.72f, H * 0.24f, 90), 0, 0, 90, WithAlpha(p.Get("sun"), 0.5f));
    c.Fill(Circle(W * 0.72f, H * 0.24f, 90),
           Radial(W * 0.72f, H * 0.22f, 100, Lighten(p.Get("sun"), 0.5f), p.Get("sun")));
    Cloud(c, W * 0.2f, H * 0.18f, 340, 0.9f);
    Cloud(c, W * 0.5f, H * 0.32f, 240, 0.8f);
    Cloud(c, W * 0.9f, H * 0.12f, 260, 0.85f);
    // An amplitude of 0 makes the horizon a straight line, placed exactly where the sky's gradient
    // ends.
    c.Fill(WaveBand(W, H, horizon, 0, 1, 0, 0), Linear(0, horizon, p.Get("sea"), 0, H * 0.8f, p.Get("seaDeep")));
    for (int i = 0; i < 5; ++i)
      c.Fill(WaveBand(W, H, horizon + 30 + i * 38, 4, 6 + i, i * 1.1f, 3), WithAlpha(kWhite, 0.25f));
    // The sand below repeats this wave with the same amplitude and phase 0.02 H lower, so an even
    // strip of this white remains visible as foam.
    c.Fill(WaveBand(W, H, H * 0.76f, 18, 2, 0.7f, 0), WithAlpha(kWhite, 0.7f));
    c.Fill(WaveBand(W, H, H * 0.78f, 18, 2, 0.7f, 0), Linear(0, H * 0.76f, p.Get("sandLight"), 0, H, p.Get("sand")));
    Palm(c, p, W * 0.1f, H * 0.95f, H * 0.6f, 0.25f);
    Palm(c, p, W * 0.9f, H * 0.98f, H * 0.5f, -0.3f);
    Starfish(c, p, W * 0.3f, H * 0.9f, 34, 12);
    Shell(c, p, W * 0.66f, H * 0.88f, 30, -20);
  } else {
    // A recipe without "kind" also ends up here, with an empty name.
    throw std::runtime_error("unknown background kind '" + kind + "'");
  }
  return c;
}
}  // namespace

// One routine serves all five pictures, and the recipe's "kind" picks between them.
void AddBackgroundRoutines(RoutineTable& t) { t["background"] = DrawBackground; }

}  // namespace tools::art
