// Interface pieces: nine-slice panels and buttons, round buttons, the map's level nodes, bars,
// the streak meter, toggles, tabs, badge, text field, tooltip and the white pixel. Nine-slice
// sprites keep their rounded corners inside the border the recipe declares.
#include <cmath>
#include <string>

#include "engine/core/Math.h"
#include "tools/art/ArtGenerator.h"
#include "tools/art/ArtText.h"
#include "tools/art/Motifs.h"

namespace tools::art {
namespace {
using tp::kPi;

// A raised, glossy body: dark lip below, gradient face, a soft highlight over the upper half.
void Raised(Canvas& c, const Palette& p, const Shape& body, float lip, Rgba base, float s) {
  Rgba dark = Darken(base, 0.35f);
  // The shadow is offset 2 * s further than the lip, so it still shows beneath the lip once that
  // is painted over it.
  c.Shadow(body, 0, lip + 2 * s, 3 * s, p.Get("shadow"));
  // The lip is the same body moved down by lip pixels; the face painted next covers all of it
  // except a strip along the lower edge.
  c.Fill(Transform(body, 1, 0, 0, lip), dark);
  c.Fill(body, Linear(0, body.box.y0, Lighten(base, 0.25f), 0, body.box.y1, base));
  c.Stroke(Grow(body, -1), 2 * s, WithAlpha(dark, 0.7f));
  float h = body.box.y1 - body.box.y0;
  // The gloss is the body inset by 5 * s and cut off at 45% of its height, so a rim of plain face
  // colour stays around it. For a body 80 px high the cut is 36 px below the top, where the
  // gradient has faded to 0.08.
  Shape gloss =
      Intersect(Grow(body, -5 * s), RoundRect(body.box.x0, body.box.y0, body.box.x1 - body.box.x0, h * 0.45f, 0));
  c.Fill(gloss, Linear(0, body.box.y0, WithAlpha(kWhite, 0.45f), 0, body.box.y0 + h * 0.45f, WithAlpha(kWhite, 0.08f)));
}

// Draws one interface sprite, picked by the recipe's "kind", on a canvas of the recipe's size.
// Each branch paints from back to front, so reordering the calls inside a branch hides parts. A
// missing kind reads as an empty string and ends in the exception, like any unknown one.
Canvas DrawUi(const Recipe& r) {
  Canvas c(r.W(), r.H());
  const Palette& p = r.palette;
  float W = float(c.Width()), H = float(c.Height()), cx = W / 2, cy = H / 2;
  std::string kind = r.Str("kind", "");
  if (kind == "panel") {
    bool dark = r.Str("style", "light") == "dark";
    float m = 6;
    // The body spans (6, 4) to (W - 6, H - 8): the bottom margin is larger than the top one
    // because the shadow falls 3 px downwards.
    Shape body = RoundRect(m, m - 2, W - 2 * m, H - 2 * m, 26);
    c.Shadow(body, 0, 3, 5, p.Get("shadow"));
    if (dark) {
      c.Fill(body, WithAlpha(p.Get("seaNight"), 0.86f));
      c.Stroke(Grow(body, -2), 3, WithAlpha(p.Get("seaLight"), 0.55f));
    } else {
      c.Fill(body, Linear(0, m, p.Get("sandLight"), 0, H - m, p.Get("sand")));
      c.Stroke(Grow(body, -1.5f), 3, p.Get("sandDark"));
      c.Stroke(Grow(body, -7), 2, WithAlpha(kWhite, 0.8f));
    }
  } else if (kind == "frame") {
    float m = 6;
    Shape outer = RoundRect(m, m - 2, W - 2 * m, H - 2 * m, 36);
    // The inner plate spans (22, 20) to (W - 22, H - 24), which leaves the sea-coloured rim 16 px
    // wide on all four sides. Change both rectangles together to keep it even.
    Shape inner = RoundRect(m + 16, m + 14, W - 2 * m - 32, H - 2 * m - 32, 22);
    c.Shadow(outer, 0, 4, 6, p.Get("shadow"));
    c.Fill(outer, Linear(0, m, p.Get("seaLight"), 0, H - m, p.Get("seaDeep")));
    c.Stroke(Grow(outer, -1.5f), 3, p.Get("seaNight"));
    c.Stroke(Grow(outer, -6), 2, WithAlpha(kWhite, 0.5f));
    // Filled before the plate itself, so just a 3 px dark gold edge stays visible around it.
    c.Fill(Grow(inner, 3), p.Get("goldDark"));
    c.Fill(inner, Linear(0, inner.box.y0, p.Get("sandLight"), 0, inner.box.y1, p.Get("sand")));
    c.Stroke(Grow(inner, -1), 2, p.Get("gold"));
  } else if (kind == "ribbon") {
    Rgba base = p.Get(r.Str("color", "coral"));
    float fold = 34, tail = 40, bandTop = 14, bandH = H - 36;
    // Tails behind, folds in shade, then the band.
    for (float side : {-1.f, 1.f}) {
      // ex is the outer edge of this side, and ex - side * d lies d pixels inwards from it on
      // either side, so one set of formulas draws both mirrored ends.
      float ex = side < 0 ? 0 : W;
      // The last point sits 28 px inwards at half height and cuts the swallowtail notch. The tail
      // hangs 14 px lower than the band, as if it ran behind it.
      Shape t = Polygon({{ex, bandTop + 14},
                         {ex - side * tail * 1.6f, bandTop + 14},
                         {ex - side * tail * 1.6f, bandTop + bandH + 14},
                         {ex, bandTop + bandH + 14},
                         {ex - side * tail * 0.7f, bandTop + bandH / 2 + 14}});
      c.Fill(t, Darken(base, 0.25f));
      // A small dark triangle under the band's lower edge, from 64 px to 98 px inwards, joins the
      // band to the lower tail and reads as the turned cloth.
      Shape f = Polygon({{ex - side * tail * 1.6f, bandTop + bandH},
                         {ex - side * (tail * 1.6f + fold * 0.1f), bandTop + bandH + 14},
                         {ex - side * (tail * 1.6f + fold), bandTop + bandH}});
      c.Fill(f, Darken(base, 0.5f));
    }
    // The band starts 62 px from each side while the tails reach 64 px, so the 2 px overlap leaves
    // no gap between them.
    Shape band = RoundRect(tail * 1.6f - 2, bandTop, W - tail * 3.2f + 4, bandH, 8);
    c.Shadow(band, 0, 3, 4, p.Get("shadow"));
    c.Fill(band, Linear(0, bandTop, Lighten(base, 0.2f), 0, bandTop + bandH, base));
    c.Stroke(Grow(band, -6), 2, WithAlpha(kWhite, 0.6f));
  } else if (kind == "button") {
    Rgba base = p.Get(r.Str("color", "green"));
    // A radius of half the height gives round ends. The body stops at H - 14, which leaves room
    // below for the 6 px lip and the shadow.
    Shape body = RoundRect(6, 4, W - 12, H - 18, (H - 18) / 2);
    Raised(c, p, body, 6, base, 1);
  } else if (kind == "roundButton") {
    Rgba base = p.Get(r.Str("color", "green"));
    // The disc sits 4 px above the centre to make room for the lip: on a 100 px square it spans 6
    // to 86 vertically and the lip reaches 92.
    Raised(c, p, Circle(cx, cy - 4, std::min(W, H) / 2 - 10), 6, base, 1);
  } else if (kind == "mapNode") {
    // Level node of the map: a shell-rimmed disc; gold when passed, green when current, grey when locked.
    std::string state = r.Str("state", "passed");
    // Any state other than "current" or "locked" takes the gold colours.
    Rgba base = state == "current" ? p.Get("green") : state == "locked" ? p.Get("grey") : p.Get("gold");
    Rgba rim = state == "current" ? p.Get("greenDark") : state == "locked" ? p.Get("greyDark") : p.Get("goldDark");
    float R = std::min(W, H) / 2 - 10;
    c.Shadow(Ellipse(cx, cy + R * 0.75f, R * 0.9f, R * 0.3f), 0, 0, 6, p.Get("shadow"));
    c.Fill(Circle(cx, cy + 5, R), rim);
    // The star is built at the origin with radius 1 because Transform scales about the origin
    // before it moves. Scaled by R, its 16 points reach R and the notches between them 0.9 * R.
    Shape scallop = Transform(Star(0, 0, 1, 0.9f, 16), R, 0, cx, cy);
    c.Fill(Grow(scallop, 1), Darken(rim, 0.15f));
    c.Fill(scallop, Linear(0, cy - R, Lighten(base, 0.35f), 0, cy + R, rim));
    // The gradient runs over the full rim height, not just the disc's, so the top of the disc
    // already starts 13% of the way into it.
    c.Fill(Circle(cx, cy, R * 0.74f), Linear(0, cy - R, Lighten(base, 0.25f), 0, cy + R, base));
    c.Stroke(Circle(cx, cy, R * 0.74f), 2.5f, WithAlpha(Darken(rim, 0.2f), 0.8f));
    c.Fill(Ellipse(cx, cy - R * 0.38f, R * 0.5f, R * 0.22f), WithAlpha(kWhite, 0.35f));
    if (state == "locked") c.Fill(Circle(cx, cy, R * 0.74f), WithAlpha(p.Get("greyDark"), 0.15f));
  } else if (kind == "bar") {
    bool fill = r.Str("part", "background") == "fill";
    // Background and fill share this outline, so at equal sprite sizes the fill lies exactly over
    // the background.
    Shape body = RoundRect(2, 2, W - 4, H - 4, (H - 4) / 2);
    if (fill) {
      Rgba a = p.Get(r.Str("from", "green")), b = p.Get(r.Str("to", "green"));
      c.Fill(body, Linear(0, 2, Lighten(a, 0.3f), 0, H - 2, b));
      // The highlight's radius is half its own height (0.19 against 0.38), giving it round ends;
      // clipping to the body keeps it from spilling over the bar's curved ends.
      c.Fill(Intersect(body, RoundRect(6, 5, W - 12, (H - 10) * 0.38f, (H - 10) * 0.19f)), WithAlpha(kWhite, 0.4f));
      c.Stroke(Grow(body, -1), 1.5f, WithAlpha(Darken(b, 0.4f), 0.7f));
    } else {
      c.Fill(body, WithAlpha(p.Get("seaNight"), 0.75f));
      c.Fill(Intersect(body, RoundRect(0, 0, W, H * 0.45f, 0)), WithAlpha(p.Get("ink"), 0.35f));
      c.Stroke(Grow(body, -1), 2, WithAlpha(kWhite, 0.7f));
    }
  } else if (kind == "streakMarker") {
    // Milestone of the streak meter: a starfish, lit or unlit.
    bool lit = r.Str("state", "off") == "on";
    // Ten points, 36 degrees apart and starting straight up, alternate between full and 0.45
    // radius, which makes five arms that the curve then rounds. On a 64 px square the radii are 28
    // and 12.6.
    Shape fish = SmoothPolygon(
        [&] {
          std::vector<Pt> v;
          for (int i = 0; i < 10; ++i) {
            float a = (-90 + i * 36) * kPi / 180, rr = (i % 2 ? 0.45f : 1.f) * (std::min(W, H) / 2 - 4);
            v.push_back({cx + std::cos(a) * rr, cy + 2 + std::sin(a) * rr});
          }
          return v;
        }(),
        5);
    Rgba base = lit ? p.Get("orange") : p.Get("grey");
    c.Shadow(fish, 0, 2, 3, p.Get("shadow"));
    c.Fill(Grow(fish, 2), Darken(base, 0.4f));
    c.Fill(fish, Radial(cx, cy, std::min(W, H) / 2, Lighten(base, 0.45f), base));
    // A fixed seed for each state makes the speckles fall in the same places on each run.
    Hash hsh{lit ? 3u : 5u};
    for (int i = 0; i < 9; ++i) {
      // Drawn one by one: two draws as arguments of one call come in the compiler's order (GCC's
      // order, y first, is the one the shipped art was made with).
      const float dy = hsh.Next() - 0.5f;
      const float dx = hsh.Next() - 0.5f;
      // Speckles are clipped to the fish, so those that land between the arms vanish and fewer
      // than nine may show.
      c.Fill(Intersect(fish, Circle(cx + dx * W * 0.6f, cy + dy * H * 0.6f, 1.8f)), WithAlpha(kWhite, 0.6f));
    }
  } else if (kind == "toggle") {
    bool on = r.Str("state", "off") == "on";
    Shape track = RoundRect(4, 6, W - 8, H - 14, (H - 14) / 2);
    c.Fill(track, on ? p.Get("green") : p.Get("grey"));
    c.Fill(Intersect(track, RoundRect(0, 6, W, (H - 14) * 0.4f, 0)), WithAlpha(p.Get("ink"), 0.18f));
    c.Stroke(Grow(track, -1), 2, Darken(on ? p.Get("green") : p.Get("grey"), 0.35f));
    // The knob leaves 3 px above and below and 7 px at the end of the track. With W = 80 and H =
    // 44 its radius is 12 and its centre is at 57 when on and 23 when off, mirrored about the
    // middle.
    float kr = (H - 14) / 2 - 3, kx = on ? W - 8 - kr - 3 : 8 + kr + 3;
    c.Shadow(Circle(kx, 6 + (H - 14) / 2, kr), 0, 2, 3, p.Get("shadow"));
    c.Fill(Circle(kx, 6 + (H - 14) / 2, kr), Linear(0, 6, kWhite, 0, H - 8, p.Get("greyLight")));
  } else if (kind == "tab") {
    bool active = r.Str("state", "off") == "on";
    // The square-cornered lower half covers the rounded lower corners, so just the top is rounded
    // and the tab meets the sprite's bottom edge flat.
    Shape body = Union(RoundRect(4, 4, W - 8, H - 4, 22), RoundRect(4, H / 2, W - 8, H / 2, 0));
    Rgba base = active ? p.Get("sandLight") : p.Get("seaDeep");
    c.Fill(body, Linear(0, 4, Lighten(base, 0.15f), 0, H, base));
    c.Stroke(Intersect(Grow(body, -1.5f), RoundRect(0, 0, W, H - 2, 0)), 3,
             active ? p.Get("sandDark") : p.Get("seaNight"));
  } else if (kind == "badge") {
    Shape dot = Circle(cx, cy, std::min(W, H) / 2 - 3);
    // White reaches 1 px outside the dot and the red stops 2 px inside it, leaving a 3 px white
    // ring.
    c.Fill(Grow(dot, 1), kWhite);
    c.Fill(Grow(dot, -2), Linear(0, 0, Lighten(p.Get("coral"), 0.2f), 0, H, p.Get("coralDark")));
  } else if (kind == "textField") {
    Shape body = RoundRect(3, 3, W - 6, H - 6, 16);
    c.Fill(body, kWhite);
    c.Fill(Intersect(body, RoundRect(0, 0, W, 12, 0)), WithAlpha(p.Get("grey"), 0.25f));
    c.Stroke(Grow(body, -1), 2.5f, p.Get("sandDark"));
  } else if (kind == "tooltip") {
    // The pointer starts 2 px inside the bubble's lower edge, so the union has no seam. Its x
    // positions are fixed, so it stays near the left end at any width, just past the 20 px corner.
    Shape bubble = Union(RoundRect(4, 4, W - 8, H - 30, 20), Polygon({{28, H - 28}, {56, H - 28}, {30, H - 4}}));
    c.Shadow(bubble, 0, 2, 4, p.Get("shadow"));
    c.Fill(bubble, kWhite);
    c.Stroke(Grow(bubble, -1), 2.5f, p.Get("seaDeep"));
  } else if (kind == "white") {
    // The rectangle overshoots the canvas by 1 px on each side, which keeps its soft edge outside
    // and leaves every pixel fully white.
    c.Fill(RoundRect(-1, -1, W + 2, H + 2, 0), kWhite);
  } else {
    throw std::runtime_error("unknown ui kind '" + kind + "'");
  }
  return c;
}
}  // namespace

void AddUiRoutines(RoutineTable& t) { t["ui"] = DrawUi; }

}  // namespace tools::art
