// Icons: the reward icons indexed by PropsType, the table decorations (cobweb, bomb and its
// countdown ring), stars, coins and the interface symbols. One routine, "icon", picks the
// picture by the recipe's "kind"; measures are in units of a 128-pixel icon, scaled by s.
#include <cmath>
#include <map>
#include <string>

#include "engine/core/Math.h"
#include "tools/art/ArtGenerator.h"
#include "tools/art/ArtText.h"
#include "tools/art/Motifs.h"

namespace tools::art {
namespace {
using tp::kPi;

// Bundles what the helpers below need for one picture. It holds references, so it must not outlive
// the canvas and recipe in DrawIcon. There s is the shorter side divided by 128, so a helper
// multiplies its measures by it once, and W and H are the true canvas size in pixels.
struct Ctx {
  Canvas& c;
  const Palette& p;
  float s;
  float W, H;
};

// A symbol in the house style: soft shadow, dark edge, vertical gradient, a glint on top.
void Glyph(Ctx& k, const Shape& shape, Rgba top, Rgba bottom, Rgba edge, float edgeWidth = 4) {
  // The order matters: the edge is a larger copy that covers the shadow, and the gradient then
  // covers the middle of the edge. The shape arrives already scaled, but edgeWidth is in icon
  // units and is scaled here, so callers pass 3 and not 3 * s.
  k.c.Shadow(shape, 0, 3 * k.s, 4 * k.s, k.p.Get("shadow"));
  k.c.Fill(Grow(shape, edgeWidth * k.s), edge);
  k.c.Fill(shape, Linear(0, shape.box.y0, top, 0, shape.box.y1, bottom));
}
// The short form derives its three tones from one colour, so a symbol can be recoloured by
// changing a single palette name.
void Glyph(Ctx& k, const Shape& shape, Rgba base) { Glyph(k, shape, Lighten(base, 0.3f), base, Darken(base, 0.45f)); }

Shape Arrow(float s, float deg, float cx, float cy) {
  // Drawn around the origin pointing right: a shaft 24 units high and a head 68 high with its tip
  // at x = 42. An angle of 0 therefore gives a right arrow.
  Shape a = Polygon({{-40, -12}, {4, -12}, {4, -34}, {42, 0}, {4, 34}, {4, 12}, {-40, 12}});
  // The half unit is taken off before Transform, so it counts in icon units and shrinks or grows
  // with s.
  return Transform(Grow(a, -0.5f), s, deg, cx, cy);
}

Shape Gear(float cx, float cy, float r, int teeth) {
  std::vector<Shape> parts{Circle(cx, cy, r * 0.78f)};
  // A tooth is built at the top, centred on the origin, then turned by 360 * i / teeth, which is
  // 45 degrees apart for 8 teeth. It reaches in to 0.5 r, well inside the disc of 0.78 r, so the
  // union has no gaps. The measures are in final pixels, so the scale passed is 1.
  for (int i = 0; i < teeth; ++i)
    parts.push_back(Transform(RoundRect(-r * 0.16f, -r, r * 0.32f, r * 0.5f, r * 0.06f), 1, 360.f * i / teeth, cx, cy));
  // The hole is cut last, after the union; with radius 0.34 r it stays clear of the inner ends of
  // the teeth.
  return Subtract(Union(parts), Circle(cx, cy, r * 0.34f));
}

Shape Speaker(float s, float cx, float cy) {
  // One closed outline for both parts: the small box on the left is 28 units high and the cone
  // opens to 68 on the right.
  return Polygon({{cx - 38 * s, cy - 14 * s},
                  {cx - 18 * s, cy - 14 * s},
                  {cx + 4 * s, cy - 34 * s},
                  {cx + 4 * s, cy + 34 * s},
                  {cx - 18 * s, cy + 14 * s},
                  {cx - 38 * s, cy + 14 * s}});
}

Shape Note(float s, float cx, float cy) {
  // The stems overlap the heads, and the slanted beam overlaps the tops of the stems, so the union
  // is one piece and gets a single dark edge.
  return Union({Ellipse(cx - 22 * s, cy + 26 * s, 15 * s, 11 * s), Ellipse(cx + 22 * s, cy + 18 * s, 15 * s, 11 * s),
                RoundRect(cx - 11 * s, cy - 36 * s, 7 * s, 62 * s, 2 * s),
                RoundRect(cx + 33 * s, cy - 44 * s, 7 * s, 62 * s, 2 * s),
                Polygon({{cx - 11 * s, cy - 36 * s},
                         {cx + 40 * s, cy - 46 * s},
                         {cx + 40 * s, cy - 30 * s},
                         {cx - 11 * s, cy - 20 * s}})});
}

Shape Slash(float s, float cx, float cy) {
  return Capsule({cx - 40 * s, cy - 40 * s}, {cx + 40 * s, cy + 40 * s}, 7 * s);
}

void Stopwatch(Ctx& k, float cx, float cy, float r) {
  // This s is local: the details scale with the radius, with 44 as their unit size. Glyph still
  // uses the scale in k for shadow and edge, so those keep the same weight as on other icons.
  float s = r / 44;
  // Case, top button and the small knob turned by 45 degrees are joined first, so one edge runs
  // round the whole silhouette.
  Glyph(k,
        Union({Circle(cx, cy, r), RoundRect(cx - 8 * s, cy - r - 14 * s, 16 * s, 16 * s, 3 * s),
               Transform(RoundRect(-5 * s, -r - 8 * s, 10 * s, 12 * s, 2 * s), 1, 45, cx, cy)}),
        k.p.Get("skyDeep"));
  k.c.Fill(Circle(cx, cy, r * 0.78f), Linear(0, cy - r, kWhite, 0, cy + r, k.p.Get("skyLight")));
  for (int i = 0; i < 12; ++i) {
    float a = i * 30 * kPi / 180;
    k.c.Fill(Capsule({cx + std::cos(a) * r * 0.62f, cy + std::sin(a) * r * 0.62f},
                     {cx + std::cos(a) * r * 0.7f, cy + std::sin(a) * r * 0.7f}, 1.5f * s),
             k.p.Get("greyDark"));
  }
  k.c.Fill(Capsule({cx, cy}, {cx, cy - r * 0.55f}, 3.5f * s), k.p.Get("ink"));
  k.c.Fill(Capsule({cx, cy}, {cx + r * 0.38f, cy + r * 0.1f}, 3.5f * s), k.p.Get("coral"));
  // The cap is painted after both hands because it hides the point where they meet.
  k.c.Fill(Circle(cx, cy, 5 * s), k.p.Get("ink"));
}

void Wheel(Ctx& k, float cx, float cy, float r) {
  float s = r / 50;
  // The loop below reads indices 0 to 7, and eight wedges of 45 degrees close the circle. A change
  // in the number of colours needs the wedge angle and both loops changed with it.
  const char* colors[] = {"coral", "sun", "sea", "leaf", "orange", "skyDeep", "purple", "gold"};
  k.c.Shadow(Circle(cx, cy, r), 0, 3 * s, 4 * s, k.p.Get("shadow"));
  k.c.Fill(Circle(cx, cy, r), k.p.Get("goldDark"));
  for (int i = 0; i < 8; ++i) k.c.Fill(Pie(cx, cy, r * 0.86f, i * 45.f - 90, i * 45.f - 45), k.p.Get(colors[i]));
  for (int i = 0; i < 8; ++i) {
    // The same angle starts wedge i, so the white spoke falls on the border between two colours.
    // Drawing the spokes after the wedges covers the seams.
    float a = (i * 45.f - 90) * kPi / 180;
    k.c.Fill(Capsule({cx, cy}, {cx + std::cos(a) * r * 0.86f, cy + std::sin(a) * r * 0.86f}, 1.5f * s),
             WithAlpha(kWhite, 0.9f));
    // Half a wedge further on, so the bulb is centred on its colour. The radius 0.93 r is the
    // middle of the rim, which runs from 0.86 r to r.
    float b = a + 22.5f * kPi / 180;
    k.c.Fill(Circle(cx + std::cos(b) * r * 0.93f, cy + std::sin(b) * r * 0.93f, 3 * s), k.p.Get("goldLight"));
  }
  // Hides the inner ends of the spokes, so it has to follow the loop. The gradient's centre is
  // shifted up and left, which puts the highlight there.
  k.c.Fill(Circle(cx, cy, 12 * s), Radial(cx - 3 * s, cy - 3 * s, 14 * s, k.p.Get("goldLight"), k.p.Get("goldDark")));
  // The tip ends 34 units from the centre while the wedges reach out to 43, so the pointer
  // overlaps the coloured area and not just the rim.
  Shape pointer = Polygon({{cx - 10 * s, cy - r - 6 * s}, {cx + 10 * s, cy - r - 6 * s}, {cx, cy - r + 16 * s}});
  Glyph(k, pointer, k.p.Get("coral"));
}

void Chest(Ctx& k, float cx, float cy, float w) {
  // Here the unit is a hundredth of the chest's width. y is the top of the drawing, and the parts
  // below are placed downwards from it, the base ending at 94 units.
  float s = w / 100, x = cx - w / 2, y = cy - w * 0.42f;
  Rgba wood = k.p.Get("wood"), dark = k.p.Get("woodDark");
  // The lid is a straight band plus the upper half of an ellipse; the rectangle cuts the ellipse
  // off at y + 40, inside the band, so no seam appears.
  Shape lid = Union(RoundRect(x, y + 22 * s, w, 30 * s, 6 * s),
                    Intersect(Ellipse(cx, y + 40 * s, w / 2, 36 * s), RoundRect(x, y, w, 40 * s, 0)));
  // The base starts at 48 units but the lid reaches 52. The lid is filled after the base and hides
  // the overlap.
  Shape base = RoundRect(x + 3 * s, y + 48 * s, w - 6 * s, 46 * s, 6 * s);
  // Shadow and dark edge use the union of both parts, so no dark line is drawn where lid and base
  // meet.
  k.c.Shadow(Union(lid, base), 0, 3 * s, 4 * s, k.p.Get("shadow"));
  k.c.Fill(Grow(Union(lid, base), 3 * s), dark);
  k.c.Fill(base, Linear(0, y + 48 * s, wood, 0, y + 94 * s, Darken(wood, 0.2f)));
  k.c.Fill(lid, Linear(0, y, Lighten(wood, 0.25f), 0, y + 52 * s, wood));
  for (float bx : {0.16f, 0.84f})
    k.c.Fill(RoundRect(x + w * bx - 6 * s, y + 6 * s, 12 * s, 88 * s, 2 * s),
             Linear(x + w * bx - 6 * s, 0, k.p.Get("goldLight"), x + w * bx + 6 * s, 0, k.p.Get("goldDark")));
  // The lock plate spans 42 to 66 units and so lies across the lower edge of the lid at 52; it
  // must come after both fills.
  k.c.Fill(RoundRect(cx - 10 * s, y + 42 * s, 20 * s, 24 * s, 4 * s),
           Linear(0, y + 42 * s, k.p.Get("goldLight"), 0, y + 66 * s, k.p.Get("gold")));
  k.c.Fill(Circle(cx, y + 52 * s, 3.5f * s), dark);
}

Canvas DrawIcon(const Recipe& r) {
  Canvas c(r.W(), r.H());
  const Palette& p = r.palette;
  // Taking the shorter side keeps the picture in proportion on a canvas that is not square: 64 by
  // 128 gives s = 0.5, and the icon is centred in the spare height.
  float W = float(c.Width()), H = float(c.Height()), s = std::min(W, H) / 128.f, cx = W / 2, cy = H / 2;
  // k refers to the same canvas as c, so calls through either land on one picture, and their order
  // in a branch decides what covers what.
  Ctx k{c, p, s, W, H};
  std::string kind = r.Str("kind", "");
  Rgba ink = p.Get("ink");
  if (kind == "avatar") {
    // An opponent's picture: a head and shoulders on a coloured disc.
    Shape disc = Circle(cx, cy, 60 * s);
    // The recipe gives palette names, not colours, for back, shirt, skin and hair, and a name left
    // out falls back to the default written here.
    c.Fill(disc, Linear(0, cy - 60 * s, Lighten(p.Get(r.Str("back", "sky")), 0.2f), 0, cy + 60 * s,
                        p.Get(r.Str("back", "sky"))));
    Rgba shirt = p.Get(r.Str("shirt", "coral"));
    // The ellipse for the shoulders reaches below the disc, so it is cut to the disc; the white
    // ring drawn last covers the cut.
    c.Fill(Intersect(disc, Ellipse(cx, cy + 62 * s, 44 * s, 34 * s)), Solid(shirt));
    c.Fill(Circle(cx, cy - 8 * s, 26 * s), Solid(p.Get(r.Str("skin", "sandLight"))));
    // The hair is an ellipse cut to a circle of 27 units, one more than the head's 26, so it
    // covers the edge of the skin all along the top.
    c.Fill(Intersect(Circle(cx, cy - 8 * s, 27 * s), Ellipse(cx, cy - 32 * s, 30 * s, 16 * s)),
           Solid(p.Get(r.Str("hair", "woodDark"))));
    c.Stroke(disc, 4 * s, kWhite);
  } else if (kind == "coin") {
    DrawCoin(c, p, cx, cy, 56 * s);
  } else if (kind == "coins") {
    DrawCoin(c, p, cx - 22 * s, cy + 16 * s, 36 * s);
    DrawCoin(c, p, cx + 24 * s, cy + 18 * s, 34 * s);
    // Drawn last and largest, so it lies in front of the two coins at the back.
    DrawCoin(c, p, cx, cy - 16 * s, 40 * s);
  } else if (kind == "wild" || kind == "volcano") {
    // The card is given in plain icon units around the origin, since Transform applies the scale,
    // the tilt of 8 degrees and the move to the centre together. Both kinds share it and differ in
    // what is painted on it.
    Shape card = Transform(RoundRect(-34, -46, 68, 92, 9), s, -8, cx, cy);
    c.Shadow(card, 0, 3 * s, 4 * s, p.Get("shadow"));
    c.Fill(Grow(card, 3 * s), kWhite);
    if (kind == "wild") {
      c.Fill(card, Linear(0, cy - 46 * s, p.Get("wildTop"), 0, cy + 46 * s, p.Get("wildBottom")));
      DrawStar(c, cx, cy, 30 * s, p.Get("sun"), p.Get("sunDark"));
    } else {
      c.Fill(card, Linear(0, cy - 46 * s, p.Get("skyLight"), 0, cy + 46 * s, p.Get("sunset")));
      // The volcano gets a canvas of its own, so whatever it draws ends at that square and it
      // stands upright on the tilted card.
      Canvas v(int(64 * s), int(64 * s));
      DrawVolcano(v, p, 0, 0, 64 * s, 64 * s);
      c.Draw(v, int(cx - 32 * s), int(cy - 24 * s));
    }
    // The outline comes after the picture, so it stays unbroken where the picture reaches the
    // card's border.
    c.Stroke(card, 2 * s, WithAlpha(Darken(p.Get("sand"), 0.4f), 0.8f));
  } else if (kind == "coin2") {
    DrawCoin(c, p, cx - 8 * s, cy - 6 * s, 46 * s);
    Shape badge = RoundRect(cx + 6 * s, cy + 18 * s, 52 * s, 36 * s, 14 * s);
    Glyph(k, badge, p.Get("coral"));
    // The point is the middle of the badge: 6 + 52 / 2 = 32 across and 18 + 36 / 2 = 36 down.
    // Moving the badge means moving this too.
    DrawText(c, FontStyle::SansBold, int(30 * s), "x2", cx + 32 * s, cy + 36 * s, Solid(kWhite));
  } else if (kind == "time") {
    Stopwatch(k, cx, cy + 8 * s, 46 * s);
  } else if (kind == "hint") {
    Shape bulb = Union(Circle(cx, cy - 12 * s, 34 * s), Polygon({{cx - 20 * s, cy + 10 * s},
                                                                 {cx + 20 * s, cy + 10 * s},
                                                                 {cx + 14 * s, cy + 30 * s},
                                                                 {cx - 14 * s, cy + 30 * s}}));
    for (int i = 0; i < 7; ++i) {
      // The seven rays run from -180 to 0 degrees in steps of 30, which is the upper half, since y
      // grows downwards. The lower half is left free for the socket. They start at 44 units,
      // outside the bulb's radius of 34.
      float a = (-180 + i * 30) * kPi / 180;
      c.Fill(Capsule({cx + std::cos(a) * 44 * s, cy - 12 * s + std::sin(a) * 44 * s},
                     {cx + std::cos(a) * 56 * s, cy - 12 * s + std::sin(a) * 56 * s}, 3.5f * s),
             p.Get("sunDark"));
    }
    Glyph(k, bulb, p.Get("goldLight"), p.Get("sun"), p.Get("sunDark"));
    c.Fill(Ellipse(cx - 12 * s, cy - 24 * s, 8 * s, 12 * s), WithAlpha(kWhite, 0.7f));
    // The socket begins at 30 units, where the neck of the bulb ends. It is drawn later, so its
    // dark edge covers the bulb's lower border.
    Glyph(k, RoundRect(cx - 15 * s, cy + 30 * s, 30 * s, 22 * s, 6 * s), p.Get("grey"));
    for (float ly : {36.f, 44.f}) c.Fill(RoundRect(cx - 15 * s, cy + ly * s, 30 * s, 2.5f * s, 1), p.Get("greyDark"));
  } else if (kind == "cobwebRemover") {
    Shape disc = Circle(cx, cy, 52 * s);
    Glyph(k, disc, p.Get("skyLight"), p.Get("sky"), p.Get("skyDeep"));
    Canvas web(c.Width(), c.Height());
    DrawWeb(web, cx - 48 * s, cy - 48 * s, 96 * s, 96 * s, WithAlpha(kWhite, 0.95f), 3 * s, 48 * s);
    c.Draw(web, 0, 0);
    // A broom sweeping the web away.
    Shape stick = Capsule({cx + 44 * s, cy - 50 * s}, {cx - 6 * s, cy + 14 * s}, 5 * s);
    // The top edge of the brush lies on its own origin, so the turn of 38 degrees happens about
    // the place where the stick ends, and the two stay joined if the angle changes.
    Shape brush = Transform(Polygon({{-16, 0}, {16, 0}, {26, 40}, {-26, 40}}), s, 38, cx - 10 * s, cy + 8 * s);
    Glyph(k, stick, p.Get("wood"));
    Glyph(k, brush, p.Get("sun"), p.Get("sunDark"), p.Get("woodDark"), 3);
  } else if (kind == "fishRemover") {
    DrawFish(c, p, cx + 4 * s, cy + 6 * s, 84 * s, p.Get("fishBig"));
    Shape net = Ring(cx - 10 * s, cy - 2 * s, 40 * s, 6 * s);
    Canvas mesh(c.Width(), c.Height());
    // Nine lines in either diagonal direction, 14 units apart. For i = 0 both run from -60 to 40
    // across and cross at -10, the middle of the net. They are longer than the net and cut to its
    // circle.
    for (int i = -4; i <= 4; ++i) {
      mesh.Fill(Intersect(Circle(cx - 10 * s, cy - 2 * s, 40 * s),
                          Capsule({cx - 60 * s + i * 14 * s, cy - 60 * s}, {cx + 40 * s + i * 14 * s, cy + 60 * s},
                                  1.2f * s)),
                WithAlpha(kWhite, 0.9f));
      mesh.Fill(Intersect(Circle(cx - 10 * s, cy - 2 * s, 40 * s),
                          Capsule({cx + 40 * s + i * 14 * s, cy - 60 * s}, {cx - 60 * s + i * 14 * s, cy + 60 * s},
                                  1.2f * s)),
                WithAlpha(kWhite, 0.9f));
    }
    c.Draw(mesh, 0, 0);
    // The ring is painted after the mesh and hides the cut ends of the lines, so the mesh can stop
    // at the ring's middle radius.
    Glyph(k, net, p.Get("skyDeep"));
    Glyph(k, Capsule({cx + 20 * s, cy + 26 * s}, {cx + 50 * s, cy + 54 * s}, 6 * s), p.Get("wood"));
  } else if (kind == "bombRemover") {
    DrawBomb(c, p, cx - 6 * s, cy - 2 * s, 54 * s);
    // The shield is placed right of the centre and drawn after the bomb, which was shifted left to
    // leave part of it in view. The two strokes of the tick then share the point (36, 36), so they
    // join without a gap.
    Shape shield = SmoothPolygon({{cx + 18 * s, cy + 4 * s},
                                  {cx + 38 * s, cy - 2 * s},
                                  {cx + 58 * s, cy + 4 * s},
                                  {cx + 56 * s, cy + 34 * s},
                                  {cx + 38 * s, cy + 56 * s},
                                  {cx + 20 * s, cy + 34 * s}},
                                 6);
    Glyph(k, shield, p.Get("green"));
    c.Fill(Capsule({cx + 28 * s, cy + 26 * s}, {cx + 36 * s, cy + 36 * s}, 3.5f * s), kWhite);
    c.Fill(Capsule({cx + 36 * s, cy + 36 * s}, {cx + 50 * s, cy + 14 * s}, 3.5f * s), kWhite);
  } else if (kind == "freePlay") {
    // The notches are centred on the ticket's short sides at -54 and 54, so half of the circle
    // bites into it. They need the same scale, tilt and position as the ticket, or they would
    // drift off its edge.
    Shape ticket = Subtract(Subtract(Transform(RoundRect(-54, -32, 108, 64, 8), s, -12, cx, cy),
                                     Transform(Circle(-54, 0, 11), s, -12, cx, cy)),
                            Transform(Circle(54, 0, 11), s, -12, cx, cy));
    Glyph(k, ticket, p.Get("orange"));
    c.Fill(Intersect(ticket, Transform(Outline(RoundRect(-40, -22, 80, 44, 5), 2.5f), s, -12, cx, cy)),
           WithAlpha(kWhite, 0.7f));
    DrawStar(c, cx, cy, 20 * s, p.Get("sun"), p.Get("orangeDark"));
  } else if (kind == "wheel") {
    Wheel(k, cx, cy + 4 * s, 50 * s);
  } else if (kind == "cobweb") {
    // This one fits W and H separately, so on a canvas that is not square the web stretches to
    // fill it, with 4 units left free around it.
    DrawWeb(c, 4 * s, 4 * s, W - 8 * s, H - 8 * s, WithAlpha(kWhite, 0.92f), 3.2f * s);
  } else if (kind == "bomb") {
    DrawBomb(c, p, cx, cy, 60 * s);
  } else if (kind == "bombRing") {
    // The 2 is in pixels and does not scale. The ring's middle radius is 6 units inside rr and the
    // band is 12 wide, so its outer edge lies exactly at rr, 2 pixels from the nearer border.
    float rr = std::min(W, H) / 2 - 2;
    c.Fill(Ring(cx, cy, rr - 6 * s, 12 * s), kWhite);
  } else if (kind == "star") {
    // Fill and edge are palette names from the recipe, so one kind serves stars of several
    // colours; gold is the default.
    DrawStar(c, cx, cy + 3 * s, 58 * s, p.Get(r.Str("fill", "gold")), p.Get(r.Str("edge", "goldDark")));
  } else if (kind == "starEmpty") {
    // A star of radius 1 is scaled to 58 units, the same size and place as the full star, so the
    // two can be swapped without a jump.
    Shape star = Transform(Star(0, 0, 1, 0.5f, 5), 58 * s, 0, cx, cy + 3 * s);
    c.Fill(Grow(star, 1 * s), WithAlpha(p.Get("greyDark"), 0.9f));
    // The inner star is inset by 4 units and half transparent, which leaves a stronger band of the
    // first fill as its border.
    c.Fill(Grow(star, -4 * s),
           Linear(0, cy - 50 * s, WithAlpha(p.Get("greyDark"), 0.55f), 0, cy + 50 * s, WithAlpha(ink, 0.55f)));
  } else if (kind == "lock") {
    Shape shackle = Intersect(Ring(cx, cy - 10 * s, 24 * s, 11 * s), RoundRect(0, 0, W, cy, 0));
    // The ring covers 18.5 to 29.5 units from the centre (24 with a band of 11), so legs of width
    // 11 placed at those distances continue it without a step.
    shackle = Union({shackle, RoundRect(cx - 29.5f * s, cy - 12 * s, 11 * s, 16 * s, 0),
                     RoundRect(cx + 18.5f * s, cy - 12 * s, 11 * s, 16 * s, 0)});
    Glyph(k, shackle, p.Get("greyLight"), p.Get("grey"), p.Get("greyDark"));
    // The body starts at -4 units while the legs reach down to 4. Painted second, it hides their
    // ends, so the shackle seems to enter the lock.
    Glyph(k, RoundRect(cx - 40 * s, cy - 4 * s, 80 * s, 58 * s, 10 * s), p.Get("gold"));
    c.Fill(Union(Circle(cx, cy + 18 * s, 8 * s), Polygon({{cx - 5 * s, cy + 20 * s},
                                                          {cx + 5 * s, cy + 20 * s},
                                                          {cx + 7 * s, cy + 38 * s},
                                                          {cx - 7 * s, cy + 38 * s}})),
           p.Get("woodDark"));
  } else if (kind == "check") {
    // Both strokes meet at (-10, 28) and are joined before Glyph, which keeps the dark edge from
    // cutting through the corner.
    Shape tick = Union(Capsule({cx - 36 * s, cy + 2 * s}, {cx - 10 * s, cy + 28 * s}, 11 * s),
                       Capsule({cx - 10 * s, cy + 28 * s}, {cx + 38 * s, cy - 30 * s}, 11 * s));
    Glyph(k, tick, p.Get("green"));
  } else if (kind == "arrow") {
    float deg = r.Num("angle", 0);
    Glyph(k, Arrow(s, deg, cx, cy), kWhite, p.Get("greyLight"), p.Get("seaNight"));
  } else if (kind == "undo") {
    // An arc over the top that ends in an arrowhead on the left, pointing down.
    float ax = cx + 8 * s, ay = cy + 6 * s, ar = 30 * s;
    // The first clip keeps the half above ay, and the wedge from -5 to 70 degrees adds a piece on
    // the lower right. The wedge's radius of 60 exceeds the ring's outer 37, so it limits the arc
    // by angle alone.
    Shape arc = Intersect(Ring(ax, ay, ar, 14 * s), Union(RoundRect(0, 0, W, ay, 0), Pie(ax, ay, 60 * s, -5, 70)));
    // The head is centred on ax - ar, the left end of the arc, and is 48 units wide against the
    // band's 14, which makes it stand out as an arrow.
    Shape head = Polygon({{ax - ar - 24 * s, ay - 2 * s}, {ax - ar + 24 * s, ay - 2 * s}, {ax - ar, ay + 26 * s}});
    Glyph(k, Union(arc, head), kWhite, p.Get("greyLight"), p.Get("seaNight"));
  } else if (kind == "plus") {
    Glyph(k,
          Union(RoundRect(cx - 12 * s, cy - 42 * s, 24 * s, 84 * s, 8 * s),
                RoundRect(cx - 42 * s, cy - 12 * s, 84 * s, 24 * s, 8 * s)),
          p.Get("green"));
  } else if (kind == "close") {
    Glyph(k, Circle(cx, cy, 48 * s), p.Get("coral"));
    c.Fill(Union(Capsule({cx - 20 * s, cy - 20 * s}, {cx + 20 * s, cy + 20 * s}, 8 * s),
                 Capsule({cx + 20 * s, cy - 20 * s}, {cx - 20 * s, cy + 20 * s}, 8 * s)),
           kWhite);
  } else if (kind == "settings") {
    Glyph(k, Gear(cx, cy, 50 * s, 8), p.Get("greyLight"), p.Get("grey"), p.Get("greyDark"));
  } else if (kind == "soundOn" || kind == "soundOff") {
    Glyph(k, Speaker(s, cx - 6 * s, cy), kWhite, p.Get("greyLight"), p.Get("seaNight"));
    if (kind == "soundOn") {
      // Two rings are cut by a wedge of 50 degrees either way from the right, so they become sound
      // waves leaving the speaker. The "off" case puts a cross in the same space.
      for (float rr : {20.f, 34.f})
        Glyph(k, Intersect(Ring(cx + 4 * s, cy, rr * s, 7 * s), Pie(cx + 4 * s, cy, 60 * s, -50, 50)), kWhite,
              p.Get("greyLight"), p.Get("seaNight"));
    } else {
      Glyph(k,
            Union(Capsule({cx + 16 * s, cy - 16 * s}, {cx + 44 * s, cy + 16 * s}, 5 * s),
                  Capsule({cx + 44 * s, cy - 16 * s}, {cx + 16 * s, cy + 16 * s}, 5 * s)),
            p.Get("coral"));
    }
  } else if (kind == "musicOn" || kind == "musicOff") {
    Glyph(k, Note(s, cx, cy), kWhite, p.Get("greyLight"), p.Get("seaNight"));
    // The slash is a separate symbol painted on top, with its own dark edge, so it stands out from
    // the note beneath.
    if (kind == "musicOff") Glyph(k, Slash(s, cx, cy), p.Get("coral"));
  } else if (kind == "shop") {
    Shape bag = Polygon({{cx - 40 * s, cy - 18 * s},
                         {cx + 40 * s, cy - 18 * s},
                         {cx + 46 * s, cy + 50 * s},
                         {cx - 46 * s, cy + 50 * s}});
    // The handle is cut 2 units below the bag's upper line at -18. The bag is drawn afterwards and
    // covers the cut.
    Shape handle = Intersect(Ring(cx, cy - 18 * s, 22 * s, 7 * s), RoundRect(0, 0, W, cy - 16 * s, 0));
    Glyph(k, handle, p.Get("coralDark"));
    // Shrinking by 3 makes room for the edge of 4 that Glyph adds, so the finished bag extends
    // just 1 unit beyond the polygon above.
    Glyph(k, Grow(bag, -3 * s), p.Get("coral"));
    c.Fill(Circle(cx - 22 * s, cy - 4 * s, 4 * s), Darken(p.Get("coral"), 0.5f));
    c.Fill(Circle(cx + 22 * s, cy - 4 * s, 4 * s), Darken(p.Get("coral"), 0.5f));
    DrawStar(c, cx, cy + 22 * s, 16 * s, p.Get("sun"), p.Get("sunDark"));
  } else if (kind == "gift") {
    Shape box = RoundRect(cx - 42 * s, cy - 8 * s, 84 * s, 58 * s, 6 * s),
          lid = RoundRect(cx - 48 * s, cy - 26 * s, 96 * s, 22 * s, 6 * s);
    // sx mirrors both the offset and the turn of 30 degrees, giving two bow loops that lean apart.
    // They are drawn before the lid, which covers their lower parts.
    for (float sx : {-1.f, 1.f})
      Glyph(k, Transform(Ellipse(0, 0, 20, 11), s, sx * 30, cx + sx * 18 * s, cy - 34 * s), p.Get("sun"));
    Glyph(k, box, p.Get("coral"));
    Glyph(k, lid, Lighten(p.Get("coral"), 0.3f), p.Get("coral"), Darken(p.Get("coral"), 0.45f));
    // The ribbon is 76 units high, from the top of the lid at -26 to the foot of the box at 50, so
    // it crosses both parts in one piece and has to follow them.
    c.Fill(RoundRect(cx - 9 * s, cy - 26 * s, 18 * s, 76 * s, 2 * s),
           Linear(0, cy - 26 * s, p.Get("goldLight"), 0, cy + 50 * s, p.Get("sun")));
  } else if (kind == "calendar") {
    Shape sheet = RoundRect(cx - 46 * s, cy - 38 * s, 92 * s, 88 * s, 10 * s);
    Glyph(k, sheet, kWhite, p.Get("greyLight"), p.Get("greyDark"));
    // The header is a plain bar across the canvas cut to the sheet, so it takes over the sheet's
    // rounded upper corners.
    c.Fill(Intersect(sheet, RoundRect(0, cy - 38 * s, W, 26 * s, 0)), p.Get("coral"));
    // Three rows of four days, 17 units apart down and 19 across. The cell at row 1 and column 2
    // is coloured to mark one day.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 4; ++j)
        c.Fill(RoundRect(cx - 36 * s + j * 19 * s, cy - 4 * s + i * 17 * s, 14 * s, 12 * s, 2 * s),
               i == 1 && j == 2 ? p.Get("sea") : p.Get("greyLight"));
    for (float rx : {-24.f, 24.f})
      Glyph(k, RoundRect(cx + rx * s - 4 * s, cy - 50 * s, 8 * s, 22 * s, 4 * s), p.Get("greyDark"));
  } else if (kind == "chest") {
    Chest(k, cx, cy + 4 * s, 104 * s);
  } else if (kind == "mail") {
    Shape env = RoundRect(cx - 50 * s, cy - 32 * s, 100 * s, 68 * s, 8 * s);
    Glyph(k, env, kWhite, p.Get("skyLight"), p.Get("skyDeep"));
    c.Fill(Intersect(env, Union(Capsule({cx - 48 * s, cy - 28 * s}, {cx, cy + 8 * s}, 3 * s),
                                Capsule({cx + 48 * s, cy - 28 * s}, {cx, cy + 8 * s}, 3 * s))),
           p.Get("skyDeep"));
    // The lower folds are thinner and partly transparent, so they read as lying behind the flap
    // drawn before them. Both pairs are cut to the envelope.
    c.Fill(Intersect(env, Union(Capsule({cx - 48 * s, cy + 34 * s}, {cx - 12 * s, cy}, 2 * s),
                                Capsule({cx + 48 * s, cy + 34 * s}, {cx + 12 * s, cy}, 2 * s))),
           WithAlpha(p.Get("skyDeep"), 0.6f));
    c.Fill(SuitShape(1, cx, cy + 4 * s, 20 * s), p.Get("coral"));
  } else if (kind == "trophy") {
    // The bowl is the lower part of a tall ellipse, cut at -34 units. Its foot at 24 overlaps the
    // stem, which starts at 14, and the stem overlaps the base, so the union is one piece with one
    // gradient from top to bottom.
    Shape cup = Union({Intersect(Ellipse(cx, cy - 30 * s, 34 * s, 54 * s), RoundRect(0, cy - 34 * s, W, H, 0)),
                       RoundRect(cx - 34 * s, cy - 40 * s, 68 * s, 10 * s, 3 * s),
                       Ring(cx - 34 * s, cy - 16 * s, 13 * s, 7 * s), Ring(cx + 34 * s, cy - 16 * s, 13 * s, 7 * s),
                       RoundRect(cx - 6 * s, cy + 14 * s, 12 * s, 20 * s, 0),
                       RoundRect(cx - 26 * s, cy + 32 * s, 52 * s, 16 * s, 5 * s)});
    Glyph(k, cup, p.Get("goldLight"), p.Get("gold"), p.Get("goldDark"));
    DrawStar(c, cx, cy - 12 * s, 14 * s, kWhite, p.Get("goldDark"));
  } else if (kind == "tasks") {
    Shape board = RoundRect(cx - 40 * s, cy - 42 * s, 80 * s, 96 * s, 10 * s);
    Glyph(k, board, p.Get("wood"));
    c.Fill(RoundRect(cx - 32 * s, cy - 32 * s, 64 * s, 78 * s, 5 * s), kWhite);
    Glyph(k, RoundRect(cx - 18 * s, cy - 50 * s, 36 * s, 16 * s, 5 * s), p.Get("grey"));
    for (int i = 0; i < 3; ++i) {
      // The rows lie at -14, 8 and 30 units. Tick and line are both placed from ly, so a row moves
      // as a whole.
      float ly = cy - 14 * s + i * 22 * s;
      c.Fill(Union(Capsule({cx - 24 * s, ly}, {cx - 18 * s, ly + 6 * s}, 2.5f * s),
                   Capsule({cx - 18 * s, ly + 6 * s}, {cx - 8 * s, ly - 6 * s}, 2.5f * s)),
             p.Get("green"));
      c.Fill(RoundRect(cx - 2 * s, ly - 3 * s, 28 * s, 6 * s, 3 * s), p.Get("grey"));
    }
  } else if (kind == "balloon") {
    // The map's marker of the current level: a striped hot-air balloon.
    float bx = cx, by = cy - 14 * s, br = 44 * s;
    // The points go once round from the top, and those on the left mirror those on the right. A
    // change on one side needs the same change on the other to keep the balloon even.
    Shape envelope = SmoothPolygon({{bx, by - br},
                                    {bx + br * 0.92f, by - br * 0.3f},
                                    {bx + br * 0.6f, by + br * 0.7f},
                                    {bx + br * 0.22f, by + br * 1.08f},
                                    {bx - br * 0.22f, by + br * 1.08f},
                                    {bx - br * 0.6f, by + br * 0.7f},
                                    {bx - br * 0.92f, by - br * 0.3f}},
                                   8);
    c.Shadow(envelope, 0, 3 * s, 4 * s, p.Get("shadow"));
    c.Fill(Grow(envelope, 3 * s), p.Get("coralDark"));
    c.Fill(envelope, p.Get("coral"));
    // The factor 0.5 * 0.9 puts the yellow stripes at 0.45 of the radius either side of the white
    // one. They are taller than the envelope and cut to it, so they follow its outline.
    for (float side : {-0.5f, 0.5f})
      c.Fill(Intersect(envelope, Ellipse(bx + side * br * 0.9f, by, br * 0.2f, br * 1.3f)), p.Get("sun"));
    c.Fill(Intersect(envelope, Ellipse(bx, by, br * 0.16f, br * 1.3f)), kWhite);
    c.Fill(Intersect(envelope, Ellipse(bx - br * 0.45f, by - br * 0.5f, br * 0.2f, br * 0.3f)),
           WithAlpha(kWhite, 0.35f));
    // The ropes end at this height and the basket starts there. The basket is drawn after them, so
    // its edge covers the rope ends.
    float basketTop = by + br * 1.42f;
    for (float side : {-1.f, 1.f})
      c.Fill(Capsule({bx + side * br * 0.2f, by + br * 1.05f}, {bx + side * br * 0.18f, basketTop}, 1.4f * s),
             p.Get("woodDark"));
    Glyph(k, RoundRect(bx - 13 * s, basketTop, 26 * s, 18 * s, 4 * s), p.Get("wood"));
  } else if (kind == "video") {
    Shape screen = RoundRect(cx - 50 * s, cy - 36 * s, 100 * s, 72 * s, 14 * s);
    Glyph(k, screen, p.Get("coral"));
    c.Fill(Polygon({{cx - 14 * s, cy - 20 * s}, {cx + 22 * s, cy}, {cx - 14 * s, cy + 20 * s}}), kWhite);
  } else {
    // A misspelt or absent kind stops with an error that names it, so no blank icon is returned. A
    // new picture needs a branch above this one.
    throw std::runtime_error("unknown icon kind '" + kind + "'");
  }
  return c;
}
}  // namespace

// Recipes reach the pictures in this file through the name "icon"; the functions above are in an
// unnamed namespace and cannot be called from elsewhere by name.
void AddIconRoutines(RoutineTable& t) { t["icon"] = DrawIcon; }

}  // namespace tools::art
