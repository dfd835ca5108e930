/*
 * Turns a JSON description into a list of placed cards and works out which card covers which.
 * BuildLayout picks a generator by family name, lets it append its cards, rounds their positions
 * and, except for custom layouts, has ComputeCover fill the up and down lists from the geometry.
 * ValidateLayout is not called from here, so a caller has to run it before relying on those lists.
 * DepthFromBottom follows the lists without checks of its own and needs a layout that has passed.
 */
#include "tools/levels/Layout.h"
#include "engine/core/Math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "game/core/Types.h"
#include "game/data/CardOverlap.h"

namespace tools {
namespace {

using nlohmann::json;
using tp::kPi;

// Refuses a setting outside lo..hi, both ends allowed. The limits keep divisors such as rows - 1
// above zero in the generators; they don't bound the number of cards, which ValidateLayout does.
int Param(const json& spec, const char* key, int fallback, int lo, int hi) {
  int v = spec.value(key, fallback);
  if (v < lo || v > hi)
    throw std::invalid_argument(std::string("parameter ") + key + " = " + std::to_string(v) + " outside " +
                                std::to_string(lo) + ".." + std::to_string(hi));
  return v;
}

void Add(Layout& l, float x, float y, int z, float angle = 0) {
  LayoutCard c;
  c.x = x, c.y = y, c.z = z, c.angle = angle;
  l.cards.push_back(c);
}

// Classic peaks: n peaks of the given height (3 or 4 rows); the widest row lies in front.
void Peaks(Layout& l, const json& s) {
  // Three peaks of height 4 give 3 * (1 + 2 + 3) = 18 cards in the upper rows and 3 * 3 + 1 = 10
  // in the shared front row, 28 in all. Six such peaks would make 55, which ValidateLayout
  // refuses.
  int n = Param(s, "peaks", 3, 1, 6), h = Param(s, "height", 4, 3, 4);
  float tilt = s.value("tilt", 0.0f);
  // The step equals the width of a peak's last separate row, three cards at 0.5 for height 4 and
  // two for height 3, so neighbouring peaks meet there and the front row runs on evenly below
  // them.
  float step = h == 4 ? 1.5f : 1.0f, dy = 0.45f;
  float top = 0.075f + dy * float(h - 1) / 2;  // as the classic level files place it
  for (int r = 0; r < h; ++r) {
    float y = top - dy * float(r);
    int z = h - 1 - r;
    if (r == h - 1) {
      int count = (h == 4 ? 3 : 2) * n + 1;
      for (int k = 0; k < count; ++k) Add(l, (float(k) - float(count - 1) / 2) * 0.5f, y, z);
      continue;
    }
    for (int p = 0; p < n; ++p) {
      float xc = (float(p) - float(n - 1) / 2) * step;
      // Goes from -tilt at the left peak to +tilt at the right one; three peaks get -tilt, 0 and
      // +tilt. A single peak stays upright, which also avoids dividing by n - 1 = 0.
      float a = n > 1 ? tilt * (2 * float(p) / float(n - 1) - 1) : 0;
      for (int k = 0; k <= r; ++k) Add(l, xc + (float(k) - float(r) / 2) * 0.5f, y, z, a);
    }
  }
}

// A pyramid of rows 1..k (free along the bottom) or upside down (free along the top).
void Pyramid(Layout& l, const json& s, bool funnel) {
  int k = Param(s, "rows", 7, 3, 9);
  // Rows move closer once they would span more than 2.4 units: 7 rows lie 0.4 apart, 3 rows keep
  // the full 0.42.
  float dy = std::min(0.42f, 2.4f / float(k - 1));
  float tilt = s.value("tilt", 0.0f);
  for (int r = 0; r < k; ++r) {
    int width = funnel ? k - r : r + 1;
    int z = funnel ? r : k - 1 - r;
    for (int j = 0; j < width; ++j)
      Add(l, (float(j) - float(width - 1) / 2) * 0.5f, dy * float(k - 1) / 2 - dy * float(r), z,
          tilt * float((j % 2) * 2 - 1));
  }
}

// Two pyramids side by side.
void Twin(Layout& l, const json& s) {
  int k = Param(s, "rows", 5, 3, 6);
  float dy = std::min(0.42f, 2.2f / float(k - 1));
  // Half the width of the bottom row plus 0.3. With 5 rows each pyramid is centred 1.55 from the
  // middle, so the inner bottom cards have their centres 1.1 apart.
  float gap = 0.5f * float(k) / 2 + 0.3f;
  for (int side = -1; side <= 1; side += 2)
    for (int r = 0; r < k; ++r)
      for (int j = 0; j <= r; ++j)
        Add(l, float(side) * gap + (float(j) - float(r) / 2) * 0.5f, dy * float(k - 1) / 2 - dy * float(r), k - 1 - r,
            float(side) * s.value("tilt", 0.0f));
}

// A diamond of rows 1..m..1 with the middle row in front.
void Diamond(Layout& l, const json& s) {
  int m = Param(s, "half", 5, 3, 6);
  int rows = 2 * m - 1;
  // Its top and bottom points stand out: kept a little lower than the walls so the top card
  // clears the table's streak meter on a 16:9 screen.
  float dy = std::min(0.4f, 2.0f / float(rows - 1));
  for (int r = 0; r < rows; ++r) {
    // Distance from the middle row, used both to narrow the row and as its layer. With half = 5
    // the widths run 1, 2, 3, 4, 5, 4, 3, 2, 1, and the middle row gets layer 0.
    int d = std::abs(r - (m - 1));
    int width = m - d;
    for (int j = 0; j < width; ++j)
      Add(l, (float(j) - float(width - 1) / 2) * 0.5f, dy * float(rows - 1) / 2 - dy * float(r), d);
  }
}

// A brick wall: alternate rows shifted by half a card; the bottom row in front.
void Wall(Layout& l, const json& s) {
  int rows = Param(s, "rows", 4, 2, 7), cols = Param(s, "cols", 7, 3, 11);
  float dy = std::min(0.42f, 2.4f / float(rows - 1));
  float tilt = s.value("tilt", 0.0f);
  for (int r = 0; r < rows; ++r) {
    // Odd rows have one card fewer; as each row is centred, that alone gives the half-card shift.
    // Rows of 7, 6, 7 and 6 make the default 26 cards.
    int width = r % 2 ? cols - 1 : cols;
    for (int j = 0; j < width; ++j)
      Add(l, (float(j) - float(width - 1) / 2) * 0.5f, dy * float(rows - 1) / 2 - dy * float(r), rows - 1 - r,
          tilt * float(((j + r) % 2) * 2 - 1));
  }
}

// Towers: stacks two cards and one card wide by turns, the bottom of each in front.
void Towers(Layout& l, const json& s) {
  int t = Param(s, "towers", 4, 2, 6), h = Param(s, "height", 6, 3, 9);
  float dx = std::min(1.3f, 5.2f / float(t)), dy = std::min(0.32f, 2.4f / float(h - 1));
  for (int i = 0; i < t; ++i) {
    float xc = (float(i) - float(t - 1) / 2) * dx;
    for (int j = 0; j < h; ++j) {
      // Here j counts upwards from the bottom, unlike the row loops above, so it serves directly
      // as the layer.
      float y = -dy * float(h - 1) / 2 + dy * float(j);
      if (j % 2 == 0) {
        Add(l, xc - 0.25f, y, j);
        Add(l, xc + 0.25f, y, j);
      } else {
        Add(l, xc, y, j);
      }
    }
  }
}

// Concentric arcs of tilted cards, the innermost in front.
void Fan(Layout& l, const json& s) {
  int arcs = Param(s, "arcs", 3, 2, 4);
  float spread = s.value("spread", 110.0f) * kPi / 180;
  float inner = s.value("inner", 1.4f);
  float yc = -1.1f - inner * 0.5f;
  for (int a = 0; a < arcs; ++a) {
    float r = inner + 0.5f * float(a);
    // Cards are spaced about 0.52 along the arc: the default spread gives 5, 7 and 8 cards at
    // radii 1.4, 1.9 and 2.4. At least two are kept because the angle below divides by n - 1.
    int n = std::max(2, int(r * spread / 0.52f));
    for (int k = 0; k < n; ++k) {
      float th = -spread / 2 + spread * float(k) / float(n - 1);
      Add(l, r * std::sin(th), yc + r * std::cos(th), a, -th * 180 / kPi);
    }
  }
}

// Arms winding in to the middle; each card lies on the next one along its arm.
void Spiral(Layout& l, const json& s) {
  int arms = Param(s, "arms", 3, 2, 5), len = Param(s, "length", 8, 4, 12);
  for (int a = 0; a < arms; ++a) {
    float phase = 2 * kPi * float(a) / float(arms);
    float r = 2.3f, th = phase;
    for (int k = 0; k < len; ++k) {
      float x = r * std::cos(th) * 1.25f, y = r * std::sin(th) * 0.5f;
      // Direction of travel along the flattened circle, leaving out the shrinking radius. It sets
      // both the card's tilt and the length of the next step.
      float dx = -std::sin(th) * 1.25f, dyy = std::cos(th) * 0.5f;
      Add(l, x, y, k, std::atan2(dyy, dx) * 180 / kPi - 90);
      // Roughly constant spacing along the arm.
      float speed = std::sqrt(dx * dx + dyy * dyy) * r;
      // Dividing by the speed makes a step about 0.4 units long wherever the arm is; the floor of
      // 0.3 limits one turn to about 1.33 radians where the speed is low.
      th += 0.4f / std::max(speed, 0.3f);
      r = std::max(0.35f, r - 1.9f / float(len));
    }
  }
}

// Member names are checked here because LevelDesign::Design later dereferences the ParseEnum
// results without a test. An empty name means the card leaves that property open.
void Custom(Layout& l, const json& s) {
  for (const json& c : s.at("cards")) {
    LayoutCard card;
    card.x = c.value("x", 0.0f), card.y = c.value("y", 0.0f), card.z = c.value("z", 0);
    card.angle = c.value("angle", 0.0f);
    card.down = c.value("down", std::vector<int>{});
    card.up = c.value("up", std::vector<int>{});
    card.type = c.value("type", "");
    card.face = c.value("face", "");
    card.suit = c.value("suit", "");
    if (!card.type.empty() && !game::ParseEnum<game::CardType>(card.type))
      throw std::invalid_argument("card type \"" + card.type + "\" is no CardType member");
    if (!card.face.empty() && !game::ParseEnum<game::FaceValue>(card.face))
      throw std::invalid_argument("face \"" + card.face + "\" is no FaceValue member");
    if (!card.suit.empty() && !game::ParseEnum<game::Suit>(card.suit))
      throw std::invalid_argument("suit \"" + card.suit + "\" is no Suit member");
    l.cards.push_back(card);
  }
}

bool Overlap(const LayoutCard& a, const LayoutCard& b) {
  return game::CardsOverlap({a.x, a.y, a.angle}, {b.x, b.y, b.angle});
}

}  // namespace

Layout BuildLayout(const std::string& name, const json& spec) {
  static const std::map<std::string, std::function<void(Layout&, const json&)>> families = {
      {"peaks", Peaks},
      {"pyramid", [](Layout& l, const json& s) { Pyramid(l, s, false); }},
      {"funnel", [](Layout& l, const json& s) { Pyramid(l, s, true); }},
      {"twin", Twin},
      {"diamond", Diamond},
      {"wall", Wall},
      {"towers", Towers},
      {"fan", Fan},
      {"spiral", Spiral},
      {"custom", Custom},
  };
  // A spec without a family yields the empty name, which no entry has, so it ends in the same
  // exception as an unknown one.
  std::string family = spec.value("family", "");
  auto it = families.find(family);
  if (it == families.end()) throw std::invalid_argument("unknown layout family \"" + family + "\"");
  Layout l;
  l.name = name;
  it->second(l, spec);
  // Rounding comes before ComputeCover so that the cover lists are worked out from the very
  // positions that are stored. Rounding afterwards could move a card that barely touches another
  // across the limit.
  for (LayoutCard& c : l.cards) {
    c.x = std::round(c.x * 1000) / 1000;
    c.y = std::round(c.y * 1000) / 1000;
    c.angle = std::round(c.angle * 10) / 10;
  }
  if (family != "custom") ComputeCover(l);
  return l;
}

// Old lists are cleared first, so it can be run again after cards have moved. Every ordered pair
// is tried, but the strict z test lets only one order through: a pair is recorded once, on both
// cards, and cards of equal z never cover each other. As z rises along every down link, the result
// cannot contain a cycle.
void ComputeCover(Layout& l) {
  for (auto& c : l.cards) c.up.clear(), c.down.clear();
  for (size_t i = 0; i < l.cards.size(); ++i)
    for (size_t j = 0; j < l.cards.size(); ++j)
      if (l.cards[i].z < l.cards[j].z && Overlap(l.cards[i], l.cards[j])) {
        l.cards[i].down.push_back(int(j));
        l.cards[j].up.push_back(int(i));
      }
}

std::string ValidateLayout(const Layout& l) {
  int n = int(l.cards.size());
  if (n == 0) return "the layout has no cards";
  if (n > 52) return "the layout has " + std::to_string(n) + " cards, more than a deck";
  for (int i = 0; i < n; ++i) {
    for (const auto* list : {&l.cards[size_t(i)].up, &l.cards[size_t(i)].down}) {
      const char* what = list == &l.cards[size_t(i)].up ? "upCards" : "downCards";
      for (int v : *list) {
        if (v < 0 || v >= n)
          return "card " + std::to_string(i) + " names card " + std::to_string(v) + " in " + what +
                 ", which does not exist";
        if (v == i) return "card " + std::to_string(i) + " names itself in " + what;
        if (std::count(list->begin(), list->end(), v) > 1)
          return "card " + std::to_string(i) + " names card " + std::to_string(v) + " twice in " + what;
      }
    }
  }
  // Each link must be known at both ends. If card 3 has 7 in its up list, card 7 must have 3 in
  // its down list, and the other way round.
  for (int i = 0; i < n; ++i) {
    for (int u : l.cards[size_t(i)].up) {
      const auto& d = l.cards[size_t(u)].down;
      if (std::find(d.begin(), d.end(), i) == d.end())
        return "card " + std::to_string(u) + " lies on card " + std::to_string(i) +
               " but does not list it in downCards";
    }
    for (int dn : l.cards[size_t(i)].down) {
      const auto& u = l.cards[size_t(dn)].up;
      if (std::find(u.begin(), u.end(), i) == u.end())
        return "card " + std::to_string(i) + " lists card " + std::to_string(dn) +
               " in downCards but is not in its upCards";
    }
  }
  // A cover cycle would leave its cards covered for ever.
  std::vector<int> mark(size_t(n), 0);
  std::string cycle;
  // Depth-first walk along the up lists. Mark 0 is unseen, 1 is on the current path and 2 is
  // finished, so meeting a 1 means the path has closed on itself. Without a cycle, at least one
  // card has an empty up list and is free at the start.
  std::function<bool(int)> visit = [&](int v) {
    mark[size_t(v)] = 1;
    for (int u : l.cards[size_t(v)].up) {
      if (mark[size_t(u)] == 1) {
        cycle = "cards " + std::to_string(v) + " and " + std::to_string(u) + " lie on each other through a cycle";
        return false;
      }
      if (mark[size_t(u)] == 0 && !visit(u)) return false;
    }
    mark[size_t(v)] = 2;
    return true;
  };
  for (int i = 0; i < n; ++i)
    if (mark[size_t(i)] == 0 && !visit(i)) return cycle;
  return "";
}

// Takes the longest chain downwards: a card lying on cards of depth 0 and 2 gets 3. Results are
// kept in depth, where -1 means not yet known, so each card is worked out once. A cycle in the
// down lists would make the recursion endless.
std::vector<int> DepthFromBottom(const Layout& l) {
  std::vector<int> depth(l.cards.size(), -1);
  std::function<int(int)> get = [&](int i) {
    if (depth[size_t(i)] >= 0) return depth[size_t(i)];
    int d = 0;
    for (int dn : l.cards[size_t(i)].down) d = std::max(d, get(dn) + 1);
    return depth[size_t(i)] = d;
  };
  for (size_t i = 0; i < l.cards.size(); ++i) get(int(i));
  return depth;
}

}  // namespace tools
