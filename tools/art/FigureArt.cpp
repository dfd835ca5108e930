// Parts of the skeletal figures (trees, crops, fish, waves, ships, balloons, chests, the surfer,
// fireworks and the loading cover). One routine, "figure", picks the part by the recipe's
// "kind"; each part fills its canvas so the figure recipes can size it freely.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Math.h"
#include "tools/art/ArtGenerator.h"
#include "tools/art/Motifs.h"

namespace tools::art {
namespace {
using tp::kPi;

// Fill with a darker rim and a top-lit gradient: the house style of the map's decorations.
void Lit(Canvas& c, const Shape& s, Rgba base, float rim) {
  // The grown shape goes down first and the shape itself covers its middle, leaving a dark band of
  // width rim outside the outline. A part therefore needs that much room at the canvas edge, or
  // its rim is cut off. The gradient runs over the shape's own box, so a small shape gets the full
  // range from light to dark.
  c.Fill(Grow(s, rim), Darken(base, 0.35f));
  c.Fill(s, Linear(0, s.box.y0, Lighten(base, 0.25f), 0, s.box.y1, Darken(base, 0.08f)));
}

// Tapers from 28% of the width at the ground to 16% at the top. A palm also gets five rings at
// sixths of the height, each rising slightly to the right.
void Trunk(Canvas& c, const Palette& p, bool palm, float W, float H) {
  Rgba wood = palm ? p.Get("wood") : p.Get("woodDark");
  Shape t = Polygon({{W * 0.36f, H}, {W * 0.64f, H}, {W * 0.58f, 0}, {W * 0.42f, 0}});
  Lit(c, t, wood, W * 0.03f);
  if (palm)
    for (int i = 1; i < 6; ++i)
      c.Fill(Capsule({W * 0.40f, H * i / 6.f}, {W * 0.60f, H * i / 6.f - H * 0.03f}, W * 0.02f), Darken(wood, 0.3f));
}

// Palm and pine draw their own outlines and return; any other style, the empty one included, gets
// the round crown, with "blossom" changing only its colours and dots.
void Crown(Canvas& c, const Palette& p, const std::string& style, float W, float H) {
  Rgba leaf = p.Get("leaf");
  if (style == "palm") {
    for (int i = 0; i < 7; ++i) {
      // Seven fronds fan out from -170 to about -10 degrees. Since y grows downwards, negative
      // angles point up, so the fan covers the upper half.
      float a = (-170 + i * 26.6f) * kPi / 180;
      Pt base{W / 2, H * 0.55f};
      // The added 0.18 H lowers each tip, so the fronds droop: the middle one, at about -90
      // degrees, ends near 0.23 H instead of 0.05 H.
      Pt tip{base.x + std::cos(a) * W * 0.48f, base.y + std::sin(a) * H * 0.5f + H * 0.18f};
      // The middle of the frond is raised above the straight line from base to tip, which gives it
      // its arch.
      Pt mid{(base.x + tip.x) / 2 - std::sin(a) * W * 0.05f, (base.y + tip.y) / 2 - H * 0.12f};
      Shape frond = SmoothPolygon({base, {mid.x, mid.y - H * 0.07f}, tip, {mid.x, mid.y + H * 0.05f}}, 8);
      Lit(c, frond, i % 2 ? leaf : p.Get("leafDark"), W * 0.012f);
    }
    return;
  }
  if (style == "pine") {
    for (int i = 0; i < 3; ++i) {
      // Tiers span 0.05 to 0.5, 0.3 to 0.72 and 0.55 to 0.94 of the height. Each starts above the
      // bottom of the one before and is painted over it, so no gap shows between them.
      float y0 = H * (0.05f + i * 0.25f), y1 = H * (0.5f + i * 0.22f), hw = W * (0.22f + i * 0.12f);
      Lit(c, Polygon({{W / 2, y0}, {W / 2 + hw, y1}, {W / 2 - hw, y1}}), i % 2 ? leaf : p.Get("leafDark"), W * 0.015f);
    }
    return;
  }
  Rgba base = style == "blossom" ? p.Get("coral") : leaf;
  // Joined into one shape before filling, so the dark rim follows the outer outline and doesn't
  // cut across where the circles overlap.
  Shape blob = Union({Circle(W * 0.3f, H * 0.58f, W * 0.24f), Circle(W * 0.7f, H * 0.58f, W * 0.24f),
                      Circle(W * 0.5f, H * 0.36f, W * 0.3f), Circle(W * 0.5f, H * 0.66f, W * 0.26f)});
  Lit(c, blob, style == "blossom" ? Lighten(base, 0.35f) : base, W * 0.02f);
  // A fixed seed per style keeps the dots in the same places on each run; changing it changes the
  // generated picture.
  Hash h{style == "blossom" ? 7u : 3u};
  for (int i = 0; i < 9; ++i) {
    float x = W * (0.2f + h.Next() * 0.6f), y = H * (0.2f + h.Next() * 0.55f);
    c.Fill(Circle(x, y, W * 0.035f), WithAlpha(style == "blossom" ? kWhite : Lighten(leaf, 0.4f), 0.7f));
  }
}

// An unknown style isn't an error: it gives a round fruit in coral.
void Fruit(Canvas& c, const Palette& p, const std::string& style, float W, float H) {
  float r = std::min(W, H) * 0.42f;
  Rgba col = style == "coconut"  ? p.Get("woodDark")
             : style == "orange" ? p.Get("sunDark")
             : style == "banana" ? p.Get("sun")
             : style == "apple"  ? p.Get("suitRed")
                                 : p.Get("coral");
  if (style == "banana") {
    // A slightly smaller circle, shifted up and to the left, is cut out of the first, which leaves
    // a crescent along the lower right.
    Shape b = Subtract(Circle(W * 0.45f, H * 0.4f, r), Circle(W * 0.3f, H * 0.25f, r * 0.9f));
    Lit(c, b, col, r * 0.08f);
    return;
  }
  Lit(c, Circle(W / 2, H * 0.55f, r * 0.9f), col, r * 0.08f);
  c.Fill(Circle(W * 0.42f, H * 0.45f, r * 0.22f), WithAlpha(kWhite, 0.45f));
  // A short stem leaning right, left off the coconut.
  if (style != "coconut") c.Fill(Capsule({W / 2, H * 0.2f}, {W * 0.58f, H * 0.05f}, r * 0.08f), p.Get("leafDark"));
}

// Names are compared exactly, so a recipe has to spell a crop as it stands here ("garlik",
// "rise"). A name not in the table gets coral without any error.
Rgba CropColor(const Palette& p, const std::string& crop) {
  static const std::pair<const char*, const char*> kColors[] = {
      {"bamboo", "#8FCB4A"},  {"bean", "#6FAE3A"},   {"beet", "#A8264B"},    {"blueberry", "#4B5FC9"},
      {"carrot", "#F28A1E"},  {"clover", "#3FAE54"}, {"corn", "#F5C933"},    {"cotton", "#F4F1EA"},
      {"garlik", "#EDE3CF"},  {"grape", "#8A4BB5"},  {"guarana", "#D8382E"}, {"onion", "#C9814A"},
      {"peanut", "#C99B5A"},  {"peas", "#7BC043"},   {"pepper", "#E53B2E"},  {"potato", "#B98A55"},
      {"pumpkin", "#F07E1A"}, {"rise", "#E9DDA4"},   {"rose", "#F0527A"}};
  for (auto& [name, hex] : kColors)
    if (crop == name) return ParseColor(hex);
  return p.Get("coral");
}

// The fish faces left, with its eye at a fifth of the width. With finOnly set, only a separate fin
// is drawn: narrow on the left and notched on the right, filling the canvas by itself.
void Fish(Canvas& c, const Palette& p, Rgba body, float W, float H, bool finOnly) {
  if (finOnly) {
    Lit(c, SmoothPolygon({{W * 0.1f, H / 2}, {W * 0.9f, H * 0.08f}, {W * 0.7f, H / 2}, {W * 0.9f, H * 0.92f}}, 6), body,
        W * 0.03f);
    return;
  }
  Shape b = SmoothPolygon({{W * 0.04f, H / 2},
                           {W * 0.3f, H * 0.1f},
                           {W * 0.75f, H * 0.16f},
                           {W * 0.97f, H / 2},
                           {W * 0.75f, H * 0.84f},
                           {W * 0.3f, H * 0.9f}});
  Lit(c, b, body, W * 0.02f);
  // Cut to the body's outline, so the pale band can run the full height without spilling outside
  // the fish.
  c.Fill(Intersect(b, RoundRect(W * 0.45f, 0, W * 0.1f, H, 0)), WithAlpha(kWhite, 0.55f));
  c.Fill(Circle(W * 0.2f, H * 0.42f, H * 0.1f), kWhite);
  // The pupil sits a little left of the eye's centre, looking the way the fish faces.
  c.Fill(Circle(W * 0.19f, H * 0.42f, H * 0.055f), p.Get("ink"));
}

// Sixteen rays, 22.5 degrees apart, start at a quarter of the radius. Even ones reach the full
// radius and odd ones three quarters of it, each ending in a white dot.
void Burst(Canvas& c, Rgba col, float W, float H) {
  float cx = W / 2, cy = H / 2, r = std::min(W, H) * 0.48f;
  for (int i = 0; i < 16; ++i) {
    float a = i * 2 * kPi / 16;
    float len = i % 2 ? 0.75f : 1.0f;
    c.Fill(Capsule({cx + std::cos(a) * r * 0.25f, cy + std::sin(a) * r * 0.25f},
                   {cx + std::cos(a) * r * len, cy + std::sin(a) * r * len}, r * 0.035f),
           Lighten(col, 0.2f));
    c.Fill(Circle(cx + std::cos(a) * r * len, cy + std::sin(a) * r * len, r * 0.06f), kWhite);
  }
  c.Fill(Circle(cx, cy, r * 0.12f), WithAlpha(kWhite, 0.9f));
}

// Positions are fractions of the canvas, so a part stretches with the recipe's "size"; thicknesses
// often follow only one side. Within a part, later fills lie over earlier ones, so their order
// matters. A new kind is added as a branch before the final else.
Canvas DrawFigurePart(const Recipe& r) {
  Canvas c(r.W(), r.H());
  const Palette& p = r.palette;
  float W = float(c.Width()), H = float(c.Height());
  std::string kind = r.Str("kind", "");
  std::string style = r.Str("style", "");
  if (kind == "trunk") {
    Trunk(c, p, style == "palm", W, H);
  } else if (kind == "crown") {
    Crown(c, p, style, W, H);
  } else if (kind == "fruit") {
    Fruit(c, p, style, W, H);
  } else if (kind == "stalk") {
    Rgba leaf = p.Get("leaf");
    // The stem goes first so that the bases of both leaves cover it.
    c.Fill(Capsule({W / 2, H}, {W / 2, H * 0.1f}, W * 0.04f), p.Get("leafDark"));
    Lit(c, SmoothPolygon({{W / 2, H * 0.7f}, {W * 0.15f, H * 0.45f}, {W * 0.1f, H * 0.6f}}, 6), leaf, W * 0.01f);
    Lit(c, SmoothPolygon({{W / 2, H * 0.6f}, {W * 0.85f, H * 0.35f}, {W * 0.9f, H * 0.5f}}, 6), leaf, W * 0.01f);
  } else if (kind == "crop") {
    Rgba col = CropColor(p, style);
    float rr = std::min(W, H) * 0.4f;
    // One large circle with two smaller ones on its shoulders, joined so that they share a single
    // rim. Crops differ only in colour.
    Lit(c,
        Union({Circle(W / 2, H * 0.55f, rr), Circle(W * 0.32f, H * 0.42f, rr * 0.6f),
               Circle(W * 0.68f, H * 0.42f, rr * 0.6f)}),
        col, rr * 0.08f);
    c.Fill(Circle(W * 0.42f, H * 0.45f, rr * 0.2f), WithAlpha(kWhite, 0.5f));
  } else if (kind == "fish" || kind == "fin") {
    Fish(c, p, r.Color("color", "fishBig"), W, H, kind == "fin");
  } else if (kind == "seaweed") {
    Rgba col = r.Color("color", "leaf");
    for (int i = 0; i < 3; ++i) {
      float x = W * (0.3f + i * 0.2f);
      Lit(c,
          SmoothPolygon({{x - W * 0.06f, H},
                         {x - W * 0.12f, H * 0.5f},
                         {x + W * 0.04f, H * 0.05f},
                         {x + W * 0.06f, H * 0.5f},
                         {x + W * 0.06f, H}},
                        8),
          i == 1 ? Lighten(col, 0.15f) : col, W * 0.015f);
    }
  } else if (kind == "wave") {
    Rgba col = r.Color("color", "sea");
    std::vector<Pt> pts;
    // The sine goes 0, 1, 0, -1, which puts the surface at 0.35, 0.5, 0.35 and 0.2 of the height.
    // Nine points make two whole periods, so the left and right ends are at the same height.
    for (int i = 0; i <= 8; ++i) pts.push_back({W * i / 8.f, H * (0.35f + 0.15f * std::sin(i * kPi / 2))});
    // The two bottom corners close the outline, which makes the surface line a filled body of
    // water.
    pts.push_back({W, H});
    pts.push_back({0, H});
    Shape w = Polygon(pts);
    c.Fill(w, Linear(0, 0, Lighten(col, 0.3f), 0, H, col));
    for (int i = 0; i < 4; ++i)
      c.Fill(Ellipse(W * (0.12f + i * 0.25f), H * 0.3f, W * 0.06f, H * 0.08f), WithAlpha(kWhite, 0.85f));
    // Water laid on sand or sea: its ends and its bottom fade out, so no hard edge shows where it
    // meets the ground.
    auto ramp = [](float t) {
      // A smooth step: flat at both ends, so the fade starts and stops without a visible line.
      // 0.25 gives about 0.16, and 0.5 gives 0.5.
      t = std::clamp(t, 0.0f, 1.0f);
      return t * t * (3 - 2 * t);
    };
    for (int y = 0; y < c.Height(); ++y)
      for (int x = 0; x < c.Width(); ++x) {
        // Distance from the pixel's centre to the nearer end, reaching full strength after a fifth
        // of the width: on a canvas 100 wide, column 9 gives 9.5 / 20 = 0.475 before smoothing.
        const float side = ramp(std::min(x + 0.5f, W - x - 0.5f) / (W * 0.2f));
        const float bottom = ramp((H - y - 0.5f) / (H * 0.4f));
        float* px = c.Pixel(x, y);
        // Colour is scaled along with alpha because the pixels are premultiplied; scaling alpha
        // alone would leave the faded edges too bright.
        for (int k = 0; k < 4; ++k) px[k] *= side * bottom;
      }
  } else if (kind == "hull") {
    Lit(c, Polygon({{0, H * 0.15f}, {W, H * 0.15f}, {W * 0.82f, H}, {W * 0.18f, H}}), p.Get("wood"), W * 0.01f);
    c.Fill(RoundRect(W * 0.05f, H * 0.3f, W * 0.9f, H * 0.12f, H * 0.05f), p.Get("coral"));
  } else if (kind == "sail") {
    Shape s = Polygon({{W * 0.5f, 0}, {W * 0.95f, H * 0.9f}, {W * 0.1f, H * 0.9f}});
    Lit(c, s, kWhite, W * 0.01f);
    // The stripes span the whole canvas and are cut to the sail's triangle. The mast is filled
    // after them, so it runs over the stripes.
    if (style == "stripes")
      for (int i = 1; i < 4; ++i) c.Fill(Intersect(s, RoundRect(0, H * i * 0.22f, W, H * 0.08f, 0)), p.Get("coral"));
    c.Fill(RoundRect(W * 0.48f, 0, W * 0.04f, H, W * 0.02f), p.Get("woodDark"));
  } else if (kind == "bubble") {
    float rr = std::min(W, H) * 0.46f;
    c.Fill(Circle(W / 2, H / 2, rr), WithAlpha(p.Get("skyLight"), 0.35f));
    c.Stroke(Circle(W / 2, H / 2, rr), rr * 0.08f, WithAlpha(kWhite, 0.85f));
    c.Fill(Ellipse(W * 0.38f, H * 0.34f, rr * 0.25f, rr * 0.15f), WithAlpha(kWhite, 0.9f));
  } else if (kind == "cloud") {
    // The rounded bar fills in between and below the circles, giving the cloud a flat underside.
    Shape cl = Union({Circle(W * 0.3f, H * 0.6f, H * 0.3f), Circle(W * 0.5f, H * 0.42f, H * 0.38f),
                      Circle(W * 0.72f, H * 0.58f, H * 0.3f),
                      RoundRect(W * 0.15f, H * 0.55f, W * 0.7f, H * 0.35f, H * 0.17f)});
    c.Fill(cl, Linear(0, 0, kWhite, 0, H, p.Get("skyLight")));
  } else if (kind == "crate") {
    Shape b = RoundRect(W * 0.03f, H * 0.03f, W * 0.94f, H * 0.94f, W * 0.04f);
    Lit(c, b, p.Get("wood"), W * 0.02f);
    c.Stroke(RoundRect(W * 0.12f, H * 0.12f, W * 0.76f, H * 0.76f, W * 0.03f), W * 0.04f, p.Get("woodDark"));
    c.Fill(Capsule({W * 0.15f, H * 0.85f}, {W * 0.85f, H * 0.15f}, W * 0.035f), p.Get("woodDark"));
  } else if (kind == "surfboard") {
    Lit(c, Ellipse(W / 2, H / 2, W * 0.48f, H * 0.4f), p.Get("coral"), H * 0.04f);
    c.Fill(RoundRect(W * 0.1f, H * 0.44f, W * 0.8f, H * 0.12f, H * 0.06f), kWhite);
  } else if (kind == "arm") {
    c.Fill(Capsule({W * 0.1f, H / 2}, {W * 0.9f, H / 2}, H * 0.4f), p.Get("sunset"));
  } else if (kind == "body") {
    Lit(c, RoundRect(W * 0.12f, 0, W * 0.76f, H, W * 0.35f), p.Get("sea"), W * 0.03f);
    c.Fill(RoundRect(W * 0.12f, H * 0.55f, W * 0.76f, H * 0.12f, 0), p.Get("sun"));
  } else if (kind == "head") {
    Lit(c, Circle(W / 2, H * 0.58f, W * 0.4f), p.Get("sunset"), W * 0.03f);
    // The hair goes over the face: a cap across the top and a lock on the left. With the eye on
    // the right, the head looks right.
    c.Fill(Union(Ellipse(W / 2, H * 0.3f, W * 0.46f, H * 0.22f), Circle(W * 0.2f, H * 0.6f, W * 0.16f)),
           p.Get("woodDark"));
    c.Fill(Circle(W * 0.62f, H * 0.6f, W * 0.05f), p.Get("ink"));
  } else if (kind == "ropes") {
    // The ropes start at 0.15 and 0.85 of the width and come together to 0.3 and about 0.7 at the
    // bottom.
    for (float x : {0.15f, 0.85f})
      c.Fill(Capsule({W * x, 0}, {W * (0.3f + (x - 0.15f) * 0.57f), H}, W * 0.02f), p.Get("rope"));
  } else if (kind == "basket") {
    Lit(c, Polygon({{0, 0}, {W, 0}, {W * 0.85f, H}, {W * 0.15f, H}}), p.Get("wood"), W * 0.02f);
    for (int i = 1; i < 4; ++i) c.Fill(RoundRect(0, H * i * 0.25f, W, H * 0.05f, 0), p.Get("woodDark"));
  } else if (kind == "balloon") {
    Shape env = SmoothPolygon({{W / 2, H * 0.98f},
                               {W * 0.05f, H * 0.45f},
                               {W * 0.2f, H * 0.05f},
                               {W * 0.8f, H * 0.05f},
                               {W * 0.95f, H * 0.45f}},
                              10);
    Lit(c, env, p.Get("coral"), W * 0.015f);
    // Each stripe is an ellipse taller than the balloon, cut to its outline, so it runs from top
    // to bottom with gently curved sides.
    for (float x : {0.32f, 0.68f}) c.Fill(Intersect(env, Ellipse(W * x, H * 0.45f, W * 0.08f, H * 0.6f)), p.Get("sun"));
    c.Fill(Ellipse(W * 0.35f, H * 0.22f, W * 0.08f, H * 0.06f), WithAlpha(kWhite, 0.6f));
  } else if (kind == "glow") {
    float cx = W / 2, cy = H / 2, rr = std::min(W, H) / 2;
    // Twelve rays of 12 degrees, one every 30, leave gaps of 18 degrees between them.
    for (int i = 0; i < 12; ++i) c.Fill(Pie(cx, cy, rr, i * 30.f, i * 30.f + 12), WithAlpha(p.Get("goldLight"), 0.5f));
    // The outer colour has zero alpha, so the disc fades out into the rays instead of ending in an
    // edge.
    c.Fill(Circle(cx, cy, rr * 0.5f), Radial(cx, cy, rr * 0.5f, WithAlpha(kWhite, 0.9f), WithAlpha(p.Get("gold"), 0)));
  } else if (kind == "chestBase" || kind == "chestLid") {
    bool lid = kind == "chestLid";
    // The lid's large corner radius makes its rounded top, while the base is nearly square.
    Shape b = lid ? RoundRect(0, H * 0.1f, W, H * 0.9f, H * 0.4f) : RoundRect(W * 0.02f, 0, W * 0.96f, H, W * 0.06f);
    Lit(c, b, p.Get("wood"), W * 0.015f);
    // The bands sit at the same fractions of the width on base and lid, so they line up when both
    // are drawn equally wide.
    for (float x : {0.15f, 0.85f})
      c.Fill(RoundRect(W * x - W * 0.04f, 0, W * 0.08f, H, W * 0.02f),
             Linear(0, 0, p.Get("goldLight"), 0, H, p.Get("goldDark")));
    if (!lid) c.Fill(RoundRect(W * 0.44f, 0, W * 0.12f, H * 0.35f, W * 0.02f), p.Get("gold"));
  } else if (kind == "burst") {
    Burst(c, r.Color("color", "sun"), W, H);
  } else if (kind == "cover") {
    Rgba a = r.Color("color", "sea");
    c.Fill(RoundRect(0, 0, W, H, 0), Linear(0, 0, Lighten(a, 0.2f), 0, H, Darken(a, 0.15f)));
    // Two rows of three highlights: i % 3 is the column and i / 3 the row, so i = 4 lands at 0.5
    // W, 0.7 H.
    for (int i = 0; i < 6; ++i)
      c.Fill(Ellipse(W * (0.15f + (i % 3) * 0.35f), H * (0.2f + (i / 3) * 0.5f), W * 0.12f, H * 0.02f),
             WithAlpha(kWhite, 0.25f));
  } else if (kind == "sun") {
    DrawSun(c, p, W / 2, H / 2, std::min(W, H) * 0.45f);
  } else {
    // A recipe without "kind" ends up here too, with an empty name. GenerateArt puts the recipe
    // file and the sprite in front of the message.
    throw std::runtime_error("unknown figure part kind '" + kind + "'");
  }
  return c;
}

}  // namespace

// The key is what a recipe's "draw" must say; renaming it makes ReadRecipes reject each figure
// recipe that still uses the old name.
void AddFigureRoutines(RoutineTable& t) { t["figure"] = DrawFigurePart; }

}  // namespace tools::art
