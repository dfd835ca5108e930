// Card sprites: faces (two- and four-colour, plain and bonus-coin), backs, the special stock and
// hazard faces, the end mark, the box and the card shadow. Sizes come from the recipe; every
// measure below is in units of a 200-pixel-wide card and scaled by s.
#include <cmath>
#include <string>

#include "engine/core/Math.h"
#include "tools/art/ArtGenerator.h"
#include "tools/art/ArtText.h"
#include "tools/art/Motifs.h"

namespace tools::art {
namespace {
using tp::kPi;

// The half-pixel inset on each side leaves room for the anti-aliased edge. A 200-wide card spans
// 0.5 to 199.5.
Shape CardBody(float W, float H, float s) { return RoundRect(0.5f, 0.5f, W - 1, H - 1, 15 * s); }

void DrawBlank(Canvas& c, const Recipe& r, float s) {
  float W = float(c.Width()), H = float(c.Height());
  Shape body = CardBody(W, H, s);
  c.Fill(body, Linear(0, 0, r.Color("faceTop", "cardFace"), 0, H, r.Color("faceBottom", "cardFaceLow")));
  // The stroke is centred on an outline 1.2 units inside the body and is 2.2 wide, so it covers
  // 0.1 to 2.3 units inside the edge and never spills past the card.
  c.Stroke(Grow(body, -1.2f * s), 2.2f * s, r.Color("edge", "cardBorder"));
}

// Odd suits are red and even ones black. Four-colour mode overrides only 2 and 3, so 0 and 1 look
// the same in both modes.
Rgba SuitColor(const Recipe& r, int suit, bool four) {
  if (four) {
    if (suit == 2) return r.palette.Get("suitGreen");
    if (suit == 3) return r.palette.Get("suitBlue");
  }
  return suit % 2 ? r.palette.Get("suitRed") : r.palette.Get("suitBlack");
}

std::string RankText(int rank) {
  switch (rank) {
    case 1: return "A";
    case 11: return "J";
    case 12: return "Q";
    case 13: return "K";
    default: return std::to_string(rank);
  }
}

// The top band carries what a player must read when the card is half covered: a big rank on
// the left and a big suit on the right.
void DrawTopBand(Canvas& c, float s, int rank, int suit, Rgba color) {
  // 10 is the one rank with two characters, so it gets the condensed style to leave room for the
  // suit on the right.
  FontStyle style = rank == 10 ? FontStyle::CondensedBold : FontStyle::SansBold;
  DrawText(c, style, int(84 * s), RankText(rank), 42 * s, 50 * s, Solid(color), 70 * s);
  c.Fill(SuitShape(suit, 156 * s, 50 * s, 54 * s), color);
}

// Pip places: column -1, 0, 1 and row 0 (top) .. 1 (bottom).
struct Pip {
  float col, row;
};
// Larger layouts extend a shared base: 7 and 8 add centre pips to the six, 9 and 10 to the
// four-row sides. The extra pips of 10 sit at 1/6 and 5/6, halfway between the outer pairs of
// rows. Ranks without a layout return an empty list; DrawFace handles the ace and courts before it
// gets here.
std::vector<Pip> PipLayout(int rank) {
  std::vector<Pip> corners4{{-1, 0}, {1, 0}, {-1, 1}, {1, 1}};
  std::vector<Pip> six{{-1, 0}, {1, 0}, {-1, 0.5f}, {1, 0.5f}, {-1, 1}, {1, 1}};
  std::vector<Pip> eightSides{{-1, 0},       {1, 0},       {-1, 1 / 3.f}, {1, 1 / 3.f},
                              {-1, 2 / 3.f}, {1, 2 / 3.f}, {-1, 1},       {1, 1}};
  // v is taken by value, so the base list is copied and stays intact.
  auto plus = [](std::vector<Pip> v, std::initializer_list<Pip> more) {
    v.insert(v.end(), more);
    return v;
  };
  switch (rank) {
    case 2: return {{0, 0}, {0, 1}};
    case 3: return {{0, 0}, {0, 0.5f}, {0, 1}};
    case 4: return corners4;
    case 5: return plus(corners4, {{0, 0.5f}});
    case 6: return six;
    case 7: return plus(six, {{0, 0.25f}});
    case 8: return plus(six, {{0, 0.25f}, {0, 0.75f}});
    case 9: return plus(eightSides, {{0, 0.5f}});
    case 10: return plus(eightSides, {{0, 1 / 6.f}, {0, 5 / 6.f}});
    default: return {};
  }
}

// A crown for the court cards: K five points, Q three rounded points and a tiara, J a plumed cap.
void DrawCrown(Canvas& c, const Recipe& r, float cx, float cy, float w, int rank, Rgba jewel) {
  Rgba gold = r.palette.Get("gold"), dark = r.palette.Get("goldDark"), light = r.palette.Get("goldLight");
  // (x0, y0) is the top left of a box centred on (cx, cy). The points below are fractions of w and
  // h, so the crown scales as a whole. Each branch sets crown and tips, and the code after the
  // branches paints them the same way for all ranks.
  float h = w * 0.55f, x0 = cx - w / 2, y0 = cy - h / 2;
  Shape crown;
  std::vector<Pt> tips;
  if (rank == 13) {
    crown = Polygon({{x0, y0 + h},
                     {x0, y0 + h * 0.15f},
                     {x0 + w * 0.22f, y0 + h * 0.55f},
                     {cx - w * 0.12f, y0},
                     {cx, y0 + h * 0.45f},
                     {cx + w * 0.12f, y0},
                     {x0 + w * 0.78f, y0 + h * 0.55f},
                     {x0 + w, y0 + h * 0.15f},
                     {x0 + w, y0 + h}});
    // The beads sit slightly above the four peaks, for instance 0.12 h against the peak's 0.15 h.
    tips = {{x0, y0 + h * 0.12f},
            {cx - w * 0.12f, y0 - h * 0.02f},
            {cx + w * 0.12f, y0 - h * 0.02f},
            {x0 + w, y0 + h * 0.12f}};
  } else if (rank == 12) {
    // The ellipse is centred at 0.75 h with a vertical radius of 0.25 h, so its lowest point meets
    // the base line and it fills the dips between the peaks.
    crown = Union(Polygon({{x0 + w * 0.05f, y0 + h},
                           {x0 + w * 0.08f, y0 + h * 0.3f},
                           {x0 + w * 0.3f, y0 + h * 0.55f},
                           {cx, y0 + h * 0.05f},
                           {x0 + w * 0.7f, y0 + h * 0.55f},
                           {x0 + w * 0.92f, y0 + h * 0.3f},
                           {x0 + w * 0.95f, y0 + h}}),
                  Ellipse(cx, y0 + h * 0.75f, w * 0.45f, h * 0.25f));
    tips = {{x0 + w * 0.08f, y0 + h * 0.26f}, {cx, y0}, {x0 + w * 0.92f, y0 + h * 0.26f}};
  } else {
    // The jack's cap: a low dome with a sea-blue plume sweeping back over it.
    crown = Intersect(Ellipse(cx, y0 + h, w * 0.44f, h * 0.7f), RoundRect(x0, y0, w, h, 0));
    Shape plume = SmoothPolygon({{cx - w * 0.05f, y0 + h * 0.42f},
                                 {cx + w * 0.2f, y0 - h * 0.1f},
                                 {cx + w * 0.52f, y0 - h * 0.32f},
                                 {cx + w * 0.36f, y0 + h * 0.05f},
                                 {cx + w * 0.12f, y0 + h * 0.45f}},
                                8);
    // The plume is painted inside this branch, before the shared crown fill, so the cap covers its
    // lower end. The slightly grown dark copy underneath shows as an outline.
    c.Fill(Grow(plume, 1.2f * w / 60), Darken(r.palette.Get("sea"), 0.35f));
    c.Fill(plume,
           Linear(cx, y0 - h * 0.3f, r.palette.Get("seaLight"), cx + w * 0.3f, y0 + h * 0.4f, r.palette.Get("sea")));
    tips = {{cx - w * 0.02f, y0 + h * 0.36f}};
  }
  // Same layering for the crown: a dark grown copy first, then the gold, leaving a rim whose
  // thickness follows w.
  c.Fill(Grow(crown, 1.6f * w / 60), dark);
  c.Fill(crown, Linear(cx, y0, light, cx, y0 + h, gold));
  c.Fill(RoundRect(x0 + w * 0.02f, y0 + h * 0.78f, w * 0.96f, h * 0.22f, h * 0.06f),
         Linear(cx, y0 + h * 0.78f, gold, cx, y0 + h, dark));
  for (auto t : tips) {
    c.Fill(Circle(t.x, t.y, w * 0.07f), dark);
    c.Fill(Circle(t.x, t.y, w * 0.05f), light);
  }
  // The band runs from 0.78 h to h, so 0.89 h puts the jewels on its middle line.
  for (float jx : {-0.25f, 0.0f, 0.25f}) c.Fill(Circle(cx + jx * w, y0 + h * 0.89f, w * 0.045f), jewel);
}

void DrawCourt(Canvas& c, const Recipe& r, float s, int rank, int suit, Rgba color) {
  float x = 40 * s, y = 96 * s, w = 120 * s, h = 168 * s;
  // The frame covers x 40 to 160 and y 96 to 264, below the top band drawn by DrawTopBand.
  Shape frame = RoundRect(x, y, w, h, 12 * s);
  c.Fill(frame,
         Linear(0, y, Mix(color, {1, 1, 1, 1}, 0.9f), 0, y + h, Mix(r.palette.Get("sand"), {1, 1, 1, 1}, 0.45f)));
  // Soft sea-wave band across the lower part of the frame.
  Shape wave = {[=](float px, float py) {
                  // One and a half sine periods across the frame width. With y growing downwards,
                  // top - py is negative below the curve, so everything under the wave counts as
                  // inside. Fill scans only the shape's box, hence the frame's box for this
                  // otherwise unbounded region.
                  float top = y + h * 0.74f + 4 * s * std::sin((px - x) / w * 2 * kPi * 1.5f);
                  return top - py;
                },
                frame.box};
  // Intersecting with the frame trims the wave to the rounded corners.
  c.Fill(Intersect(frame, wave), WithAlpha(r.palette.Get("seaLight"), 0.5f));
  c.Stroke(frame, 2.4f * s, color);
  c.Stroke(Grow(frame, -5 * s), 1.2f * s, WithAlpha(r.palette.Get("goldDark"), 0.8f));
  DrawCrown(c, r, 100 * s, 126 * s, 58 * s, rank, color);
  DrawText(c, FontStyle::SerifBold, int(78 * s), RankText(rank), 100 * s, 192 * s, Solid(color), 0, 3 * s,
           r.palette.Get("goldLight"));
  // Offsets are symmetric about the frame centre (100, 180): 46 to each side and 70 up and down.
  for (auto [ox, oy] : {std::pair{54.f, 110.f}, {146.f, 110.f}, {54.f, 250.f}, {146.f, 250.f}})
    c.Fill(SuitShape(suit, ox * s, oy * s, 14 * s), WithAlpha(color, 0.75f));
}

Canvas DrawFace(const Recipe& r) {
  int index = r.Int("index", 0);
  // Thirteen consecutive indices share a suit, starting with the ace. Index 16 gives rank 16 % 13
  // + 1 = 4 and suit 16 / 13 = 1, so 0 to 51 covers suits 0 to 3.
  int rank = index % 13 + 1, suit = index / 13;
  bool four = r.Str("colors", "two") == "four", coin = r.params.value("coin", false);
  Canvas c(r.W(), r.H());
  float s = c.Width() / 200.f;
  DrawBlank(c, r, s);
  Rgba color = SuitColor(r, suit, four);
  DrawTopBand(c, s, rank, suit, color);
  if (rank == 1) {
    // The gradient radius equals the disc radius, so the outer colour is reached exactly at the
    // rim.
    c.Fill(Circle(100 * s, 182 * s, 64 * s), Radial(100 * s, 182 * s, 64 * s, r.palette.Get("cardFace"),
                                                    Mix(r.palette.Get("seaLight"), {1, 1, 1, 1}, 0.55f)));
    c.Stroke(Circle(100 * s, 182 * s, 64 * s), 2 * s, WithAlpha(color, 0.3f));
    // The gradient runs from 136 to 228, which is the centre 182 plus and minus half of the suit
    // size 92.
    c.Fill(SuitShape(suit, 100 * s, 182 * s, 92 * s), Linear(0, 136 * s, Lighten(color, 0.18f), 0, 228 * s, color));
  } else if (rank >= 11) {
    DrawCourt(c, r, s, rank, suit, color);
  } else {
    // Rows map to 124 through 248, so row 0.5 lands on 186; columns land on 62, 100 and 138.
    float top = 124 * s, bottom = 248 * s;
    for (auto pip : PipLayout(rank)) {
      float px = (100 + pip.col * 38) * s, py = top + (bottom - top) * pip.row;
      Shape shape = SuitShape(suit, px, py, 32 * s);
      // Pips below the middle are turned upside down. The suit is rebuilt around the origin so
      // that the half turn spins it in place before it is moved to (px, py); a middle-row pip at
      // exactly 0.5 stays upright.
      if (pip.row > 0.5f) shape = Transform(SuitShape(suit, 0, 0, 32 * s), 1, 180, px, py);
      c.Fill(shape, color);
    }
  }
  // Painted last so that the gold frame lies over the finished face and its plain border.
  if (coin) {
    Shape body = CardBody(float(c.Width()), float(c.Height()), s);
    Rgba dark = r.palette.Get("goldDark"), light = r.palette.Get("goldLight");
    // Stroke takes a single colour, so the gradient ring is filled as an Outline instead. It
    // covers 1.5 to 7.5 units inside the card edge, and the dark stroke that follows overlaps its
    // outer rim.
    c.Fill(Outline(Grow(body, -4.5f * s), 6 * s), Linear(0, 0, light, float(c.Width()), float(c.Height()), dark));
    c.Stroke(Grow(body, -1.2f * s), 2.2f * s, dark);
    DrawCoin(c, r.palette, 101 * s, 48 * s, 18 * s);
  }
  return c;
}

// Backs: a framed panel with a wave pattern and a centre emblem (sun for the normal back, coin
// for the bonus-coin back).
Canvas DrawBack(const Recipe& r) {
  Canvas c(r.W(), r.H());
  float s = c.Width() / 200.f, W = float(c.Width()), H = float(c.Height());
  bool coin = r.Str("emblem", "sun") == "coin";
  Shape body = CardBody(W, H, s);
  c.Fill(body, r.palette.Get("cardFace"));
  c.Stroke(Grow(body, -1.2f * s), 2.2f * s, r.palette.Get("cardBorder"));
  Shape panel = RoundRect(9 * s, 9 * s, W - 18 * s, H - 18 * s, 9 * s);
  Rgba top = r.Color("top", "seaLight"), bottom = r.Color("bottom", "seaDeep"), line = r.Color("pattern", "#FFFFFF");
  c.Fill(panel, Linear(0, 9 * s, top, 0, H - 9 * s, bottom));
  // Wave centre lines are 20 units apart, the first at 19 and the last at 279.
  for (int row = 0; row < 14; ++row) {
    float y0 = 9 * s + (row + 0.5f) * 20 * s;
    Shape wave = {[=](float px, float py) {
                    // A 26-unit period with a phase shift of 1.3 radians per row, so neighbouring
                    // waves do not line up. The absolute distance minus 2.2 makes a band 4.4 units
                    // tall around the curve.
                    float cy = y0 + 4.5f * s * std::sin(px / (26 * s) * 2 * kPi + row * 1.3f);
                    return std::fabs(py - cy) - 2.2f * s;
                  },
                  panel.box};
    // A band reaches at most 4.5 + 2.2 = 6.7 units from its centre line, less than half the row
    // spacing, so the translucent waves do not overlap and darken one another.
    c.Fill(Intersect(panel, wave), WithAlpha(line, 0.16f));
  }
  c.Stroke(Grow(panel, -5 * s), 2 * s, WithAlpha(line, 0.7f));
  // A pale disc under the emblem hides most of the pattern behind it.
  c.Fill(Circle(W / 2, H / 2, 48 * s), WithAlpha(line, 0.9f));
  c.Stroke(Circle(W / 2, H / 2, 48 * s), 2 * s, WithAlpha(bottom, 0.6f));
  if (coin) {
    DrawCoin(c, r.palette, W / 2, H / 2, 40 * s);
  } else {
    DrawSun(c, r.palette, W / 2, H / 2, 40 * s);
  }
  for (auto [ox, oy] : {std::pair{0.f, -1.f}, {0.f, 1.f}}) {
    float cy = H / 2 + oy * 86 * s, cx = W / 2 + ox;
    // The star is built with radius 1 at the origin, then scaled and moved into place; the special
    // faces do the same.
    c.Fill(Transform(Star(0, 0, 1, 0.45f, 4, -90), 14 * s, 0, cx, cy), WithAlpha(line, 0.9f));
  }
  return c;
}

// A card with a coloured inner panel, the frame shared by the special faces.
Shape SpecialPanel(Canvas& c, const Recipe& r, float s, Rgba top, Rgba bottom) {
  float W = float(c.Width()), H = float(c.Height());
  // The blank card goes first, leaving its face visible as a 10-unit margin around the panel. The
  // panel is returned so that callers can clip their own shapes to it, as the fish faces do.
  DrawBlank(c, r, s);
  Shape panel = RoundRect(10 * s, 10 * s, W - 20 * s, H - 20 * s, 10 * s);
  c.Fill(panel, Linear(0, 10 * s, top, 0, H - 10 * s, bottom));
  c.Stroke(Grow(panel, -4 * s), 1.6f * s, WithAlpha({1, 1, 1, 1}, 0.6f));
  return panel;
}

Canvas DrawSpecial(const Recipe& r) {
  Canvas c(r.W(), r.H());
  float s = c.Width() / 200.f, W = float(c.Width()), H = float(c.Height()), cx = W / 2, cy = H / 2;
  const Palette& p = r.palette;
  // Picks the branch that paints the card. A kind that matches none leaves the canvas as
  // constructed, fully transparent.
  std::string kind = r.Str("kind", "");
  Rgba white{1, 1, 1, 1};
  if (kind == "wild") {
    SpecialPanel(c, r, s, p.Get("wildTop"), p.Get("wildBottom"));
    c.Fill(Transform(Star(0, 0, 1, 0.62f, 16), 78 * s, 0, cx, cy), WithAlpha(white, 0.18f));
    DrawStar(c, cx, cy, 52 * s, p.Get("sun"), p.Get("sunDark"));
    int order[4] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i) {
      // Steps of 90 degrees from -135 visit top left, top right, bottom right and bottom left. The
      // different radii stretch the circle to the card's proportions: each suit sits about 45
      // units sideways and 59 units up or down from the centre.
      float a = (-135 + 90 * i) * kPi / 180;
      float px = cx + std::cos(a) * 64 * s, py = cy + std::sin(a) * 84 * s;
      c.Fill(Circle(px, py, 19 * s), white);
      c.Fill(SuitShape(order[i], px, py, 24 * s), order[i] % 2 ? p.Get("suitRed") : p.Get("suitBlack"));
    }
  } else if (kind == "addcard3") {
    SpecialPanel(c, r, s, p.Get("seaLight"), p.Get("sea"));
    // i - 1 runs over -1, 0 and 1, which fans the cards: 26 units apart, tilted by -16, 0 and 16
    // degrees, the outer two 6 units lower.
    for (int i = 0; i < 3; ++i)
      DrawMiniCard(c, p, cx + (i - 1) * 26 * s, cy - 22 * s + std::abs(i - 1) * 6 * s, 58 * s, (i - 1) * 16.f, i,
                   i == 1 ? p.Get("suitRed") : p.Get("suitBlack"));
    DrawText(c, FontStyle::SansBold, int(64 * s), "+3", cx, cy + 72 * s, Solid(p.Get("sun")), 0, 4 * s,
             p.Get("seaNight"));
  } else if (kind == "volcanic") {
    SpecialPanel(c, r, s, p.Get("skyLight"), p.Get("sunset"));
    // The sun comes before the volcano so that the mountain can cover part of it.
    c.Fill(Circle(cx + 40 * s, cy - 70 * s, 22 * s), WithAlpha(p.Get("sun"), 0.8f));
    DrawVolcano(c, p, 14 * s, cy - 60 * s, W - 28 * s, 190 * s);
  } else if (kind == "red" || kind == "black") {
    bool red = kind == "red";
    Rgba base = red ? p.Get("coral") : p.Get("inkPanel");
    SpecialPanel(c, r, s, Lighten(base, 0.15f), Darken(base, 0.2f));
    c.Fill(Circle(cx, cy, 70 * s), WithAlpha(white, 0.15f));
    // Red takes suits 1 and 3, black 0 and 2, the same odd and even split as the two-colour mode
    // of SuitColor.
    int a = red ? 1 : 0, b = red ? 3 : 2;
    c.Fill(SuitShape(a, cx - 28 * s, cy - 30 * s, 62 * s), white);
    c.Fill(SuitShape(b, cx + 28 * s, cy + 30 * s, 62 * s), white);
    // k flips both offsets at once, placing the stars at lower left and upper right, the corners
    // left free by the two suits.
    for (float k : {-1.f, 1.f})
      c.Fill(Transform(Star(0, 0, 1, 0.4f, 4), 10 * s, 0, cx + k * 60 * s, cy - k * 80 * s), WithAlpha(white, 0.8f));
  } else if (kind == "golden") {
    SpecialPanel(c, r, s, p.Get("goldLight"), p.Get("goldDark"));
    c.Fill(Transform(Star(0, 0, 1, 0.55f, 16), 88 * s, 0, cx, cy), WithAlpha(white, 0.3f));
    DrawStar(c, cx, cy, 60 * s, p.Get("gold"), p.Get("goldDark"));
    c.Fill(Transform(Star(0, 0, 1, 0.35f, 4), 12 * s, 0, cx + 54 * s, cy - 70 * s), white);
    c.Fill(Transform(Star(0, 0, 1, 0.35f, 4), 8 * s, 0, cx - 58 * s, cy + 72 * s), white);
  } else if (kind == "fish_big" || kind == "fish_little") {
    bool big = kind == "fish_big";
    Shape panel = SpecialPanel(c, r, s, p.Get("seaLight"), p.Get("seaDeep"));
    DrawBubbles(c, 16 * s, 20 * s, W - 32 * s, H - 40 * s, 9, big ? 7u : 11u, WithAlpha(white, 0.6f));
    // Inside means below a gentle curve around H - 48 units. The sine argument is in radians, so a
    // period is about 251 units and a 200-unit card shows less than one full wave.
    Shape sandBand = {[=](float px, float py) { return (H - 48 * s + 6 * s * std::sin(px / (40 * s))) - py; },
                      panel.box};
    // Painted after the bubbles and before the fish, so the sand covers the former and lies behind
    // the latter.
    c.Fill(Intersect(panel, sandBand), p.Get("sand"));
    if (big) {
      DrawFish(c, p, cx, cy - 6 * s, 150 * s, p.Get("fishBig"));
    } else {
      DrawFish(c, p, cx, cy - 6 * s, 96 * s, p.Get("fishLittle"), true);
    }
  } else if (kind == "end") {
    SpecialPanel(c, r, s, p.Get("sandLight"), p.Get("sand"));
    // The pole goes first; the flag starts 2 units right of its axis and overlaps it.
    c.Fill(Capsule({cx - 40 * s, cy - 80 * s}, {cx - 40 * s, cy + 84 * s}, 5 * s), p.Get("woodDark"));
    Shape flag = SmoothPolygon({{cx - 38 * s, cy - 78 * s},
                                {cx + 10 * s, cy - 86 * s},
                                {cx + 60 * s, cy - 70 * s},
                                {cx + 60 * s, cy - 10 * s},
                                {cx + 10 * s, cy - 26 * s},
                                {cx - 38 * s, cy - 18 * s}},
                               6);
    // The coral fill is the base of the checks: only cells with an odd i + j are painted white,
    // each cut to the flag's curved outline.
    c.Fill(flag, p.Get("coral"));
    // Checks on the flag.
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 3; ++j)
        if ((i + j) % 2)
          c.Fill(Intersect(flag, RoundRect(cx - 38 * s + i * 20 * s, cy - 90 * s + j * 26 * s, 20 * s, 26 * s, 0)),
                 white);
    // The outline follows the checks, otherwise the white cells would cover its inner half.
    c.Stroke(flag, 2 * s, Darken(p.Get("coral"), 0.3f));
    // The sand mound is last so that it buries the foot of the pole.
    c.Fill(Ellipse(cx - 40 * s, cy + 86 * s, 30 * s, 8 * s), p.Get("sandDark"));
  }
  return c;
}

// The box: a wooden treasure crate with gold bands.
Canvas DrawBox(const Recipe& r) {
  Canvas c(r.W(), r.H());
  const Palette& p = r.palette;
  float W = float(c.Width()), H = float(c.Height()), s = W / 200.f;
  Rgba wood = p.Get("wood"), dark = p.Get("woodDark"), gold = p.Get("gold");
  // The shadow must come first, since everything after it is painted over it.
  c.Shadow(RoundRect(14 * s, 60 * s, W - 28 * s, H - 70 * s, 10 * s), 0, 6 * s, 8 * s, p.Get("shadow"));
  // The rectangle ending at 80 keeps only the top half of the ellipse, giving a domed lid. The
  // dome peaks at 80 - 50 = 30, where the lid's gradient begins.
  Shape lid = Union(RoundRect(14 * s, 52 * s, W - 28 * s, 50 * s, 8 * s),
                    Intersect(Ellipse(W / 2, 80 * s, W / 2 - 14 * s, 50 * s), RoundRect(0, 0, W, 80 * s, 0)));
  Shape base = RoundRect(18 * s, 98 * s, W - 36 * s, H - 112 * s, 8 * s);
  // One grown silhouette of lid and base gives a single dark outline around the crate. The base
  // starts at 98 and the lid ends at 102, so the lid, painted later, hides the seam.
  c.Fill(Grow(Union(lid, base), 3 * s), dark);
  c.Fill(base, Linear(0, 98 * s, wood, 0, H, Darken(wood, 0.2f)));
  c.Fill(lid, Linear(0, 30 * s, Lighten(wood, 0.2f), 0, 102 * s, wood));
  for (float y : {130.f, 160.f}) c.Fill(RoundRect(22 * s, y * s, W - 44 * s, 2.5f * s, 1), WithAlpha(dark, 0.6f));
  // The bands span 34 to 54 and 146 to 166, mirrored about the middle; each has its own
  // left-to-right gradient.
  for (float x : {34.f, 146.f}) {
    c.Fill(RoundRect(x * s, 34 * s, 20 * s, H - 50 * s, 3 * s),
           Linear(x * s, 0, p.Get("goldLight"), (x + 20) * s, 0, p.Get("goldDark")));
  }
  c.Fill(RoundRect(W / 2 - 18 * s, 88 * s, 36 * s, 40 * s, 6 * s),
         Linear(0, 88 * s, p.Get("goldLight"), 0, 128 * s, gold));
  c.Fill(Circle(W / 2, 104 * s, 5 * s), dark);
  // The slot starts at the circle's centre, so the two merge into one keyhole.
  c.Fill(RoundRect(W / 2 - 2 * s, 104 * s, 4 * s, 14 * s, 1), dark);
  return c;
}

Canvas DrawCardShadow(const Recipe& r) {
  Canvas c(r.W(), r.H());
  // m is both the margin and the blur, so the falloff, which reaches m pixels outside the
  // rectangle, ends at the canvas edge instead of being cut off. The corner radius keeps the
  // card's ratio of 15 to 200: a 216-pixel canvas with m = 8 leaves a 200-pixel card and a radius
  // of 15.
  float m = r.Num("blur", 8);
  c.Shadow(RoundRect(m, m, c.Width() - 2 * m, c.Height() - 2 * m, 15 * (c.Width() - 2 * m) / 200.f), 0, 0, m,
           r.Color("color", "shadow"));
  return c;
}
}  // namespace

// The drawing functions sit in an unnamed namespace, so this table is their only way out: a new
// routine needs an entry here. Each one takes just the recipe and returns a new canvas of r.W() by
// r.H().
void AddCardRoutines(RoutineTable& t) {
  t["face"] = DrawFace;
  t["back"] = DrawBack;
  t["special"] = DrawSpecial;
  t["box"] = DrawBox;
  t["cardShadow"] = DrawCardShadow;
}

}  // namespace tools::art
