/*
 * Turns the level rules into finished levels whose stock size gives a wanted win rate. The
 * constructor reads the settings and checks layouts and stages, Plan makes an untuned level for
 * each number of a line, and Tune then sets the stock, payouts and star time by simulated play and
 * rejects a level outside its bounds. TuneAll runs Tune over many levels on several threads, and
 * CurveEntry reports the figures it left in a level. Random choices in Design come from hashes of
 * line and number, so a level does not depend on which others are planned.
 */
#include "tools/levels/LevelDesign.h"
#include "engine/core/Math.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/core/Random.h"
#include "game/solver/LevelRulesFromData.h"

namespace tools {
namespace {

using game::CardType;
using nlohmann::json;

using tp::kPi;

// A setting may be one number, constant over the stage, or a pair for the stage's first and last
// level: [2, 6] at f = 0.25 gives 3.
double Lerp(const json& pair, double f) {
  if (pair.is_number()) return pair.get<double>();
  double a = pair.at(0).get<double>(), b = pair.at(1).get<double>();
  return a + (b - a) * f;
}

// Rounds to the nearest multiple of step, halves away from zero: 125 with step 50 gives 150.
int RoundTo(double v, int step) { return int(std::lround(v / step)) * step; }

game::LevelType FamilyOf(const std::string& name) {
  if (auto v = game::ParseEnum<game::LevelType>(name)) return *v;
  throw std::runtime_error("unknown level family \"" + name + "\"");
}

// Mixes the line's letters, the level number and a salt into a repeatable value. Each use passes
// its own salt, so that separate choices for the same level don't move together. Changing a
// constant or a salt reshuffles the levels already designed.
uint64_t Hash(const std::string& line, int number, uint64_t salt) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (char c : line) h = (h ^ uint64_t(uint8_t(c))) * 0x100000001B3ull;
  h ^= uint64_t(number) * 0x9E3779B97F4A7C15ull + salt;
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 29);
}

// Cards lying above each card, counted along the longest chain (0 = free at the start).
std::vector<int> HeightFromTop(const Layout& l) {
  // The counterpart of DepthFromBottom, following up instead of down; -1 marks a card not yet
  // worked out. It relies on ValidateLayout having ruled out cycles.
  std::vector<int> h(l.cards.size(), -1);
  std::function<int(int)> get = [&](int i) {
    if (h[size_t(i)] >= 0) return h[size_t(i)];
    int v = 0;
    for (int u : l.cards[size_t(i)].up) v = std::max(v, get(u) + 1);
    return h[size_t(i)] = v;
  };
  for (size_t i = 0; i < l.cards.size(); ++i) get(int(i));
  return h;
}

// Cards lying on each card, directly or through others.
std::vector<uint64_t> Above(const Layout& l) {
  // Bit i stands for card i, which fits because a valid layout has at most 52 cards. Zero means
  // both not yet known and nothing above; a card with nothing above is simply worked out again, at
  // no cost since its up list is empty.
  std::vector<uint64_t> above(l.cards.size(), 0);
  std::function<uint64_t(int)> get = [&](int i) {
    if (above[size_t(i)]) return above[size_t(i)];
    uint64_t m = 0;
    for (int u : l.cards[size_t(i)].up) m |= 1ull << u | get(u);
    return above[size_t(i)] = m;
  };
  for (size_t i = 0; i < l.cards.size(); ++i) get(int(i));
  return above;
}

// Picks count slots among the free ones, preferring cards that start covered (so the hazard
// shows up part way through the game) when preferCovered. Slots in apart lie neither on nor
// under the picked ones, and get such slots added.
std::vector<int> PickSlots(std::vector<int>& freeSlots, const std::vector<int>& height, int count, bool preferCovered,
                           tp::Random& rng, const std::vector<uint64_t>* above = nullptr, uint64_t* apart = nullptr) {
  // May return fewer than count when slots run out. When apart is given, above must be given too,
  // as it is dereferenced without a test.
  std::vector<int> out;
  for (int k = 0; k < count && !freeSlots.empty(); ++k) {
    std::vector<int> pool, any;
    // The list any holds every permitted slot and pool only the preferred ones. If no covered slot
    // is left, the pick falls back to any.
    for (int s : freeSlots) {
      if (apart && (*apart >> s & 1)) continue;
      any.push_back(s);
      if (!preferCovered || height[size_t(s)] >= 1) pool.push_back(s);
    }
    if (pool.empty()) pool = any;
    if (pool.empty()) break;
    int pick = pool[size_t(rng.Range(0, int(pool.size())))];
    out.push_back(pick);
    // A picked slot leaves freeSlots, so a later call for another hazard cannot land on the same
    // card. Slots merely barred by apart stay in the list for those later calls.
    freeSlots.erase(std::find(freeSlots.begin(), freeSlots.end(), pick));
    if (apart) {
      // A fish lying on or under another fish could leave both waiting for each other for ever.
      *apart |= 1ull << pick | (*above)[size_t(pick)];
      // The mask of the pick gives the cards above it; the cards below are found the other way
      // round, as those whose own mask contains the pick.
      for (size_t i = 0; i < above->size(); ++i)
        if ((*above)[i] >> pick & 1) *apart |= 1ull << i;
    }
  }
  return out;
}

// A stage runs from just after the previous one up to its own "to". With stages to 10 and to 25,
// level 12 belongs to the second and from becomes 11. The pointer leads into line, so line must
// outlive it; a number past the last stage gives null.
const json* StageOf(const json& line, int number, int* from) {
  int start = 1;
  for (const json& st : line.at("stages")) {
    int to = st.at("to").get<int>();
    if (number <= to) {
      *from = start;
      return &st;
    }
    start = to + 1;
  }
  return nullptr;
}

}  // namespace

// Checks the rules up front so that Design can look up stages, layouts and families without
// handling failures. Errors found here carry the source name and, where it applies, the layout or
// line.
LevelDesign::LevelDesign(const json& rules, std::string source) : rules_(rules), source_(std::move(source)) {
  auto fail = [&](const std::string& what) { throw std::runtime_error(source_ + ": " + what); };
  try {
    const json& solver = rules_.at("solver");
    deals_ = solver.value("deals", 48);
    perfectDeals_ = solver.value("perfectDeals", 16);
    maxPurchases_ = solver.value("maxPurchases", 3);
    bombMoves_ = solver.value("bombMoves", 20);
    nodeLimit_ = solver.value("nodeLimit", 150000L);
    const json& b = rules_.at("bounds");
    bounds_.greedyMin = b.value("greedyMin", 0.35);
    bounds_.noviceMin = b.value("noviceMin", 0.3);
    if (b.contains("early")) {
      bounds_.earlyLine = b["early"].value("line", "a");
      bounds_.earlyTo = b["early"].value("to", 0);
      bounds_.earlyGreedyMin = b["early"].value("greedyMin", 0.85);
    }
    if (b.contains("fair")) {
      bounds_.fairTo = b["fair"].value("to", 0);
      bounds_.fairWin = b["fair"].value("win", 0.95);
      bounds_.fairTries = b["fair"].value("tries", 300);
    }
    saw_ = rules_.value("sawtooth", std::vector<double>{0});
    // Design takes the level number modulo the size of this list, so it must never be empty.
    if (saw_.empty()) saw_ = {0};
    if (rules_.contains("novice")) {
      noviceTries_ = rules_["novice"].value("tries", 4);
      // The novice plays as many deals as the greedy player unless the rules say otherwise, so
      // deals_ has to be read before this.
      noviceDeals_ = rules_["novice"].value("deals", deals_);
    }
    stockPay_ = rules_.value("stockPay", 0.0);
    if (rules_.contains("timeStar")) {
      starPace_ = rules_["timeStar"].at("pace").get<double>();
      starShare_ = rules_["timeStar"].at("share").get<double>();
    }
    auto range = rules_.value("stockRange", std::vector<int>{3, 45});
    stockLo_ = range.at(0), stockHi_ = range.at(1);
  } catch (const json::exception& e) {
    fail(std::string("bad solver or bounds settings: ") + e.what());
  }
  // Each layout is built and validated once and kept by name; Design copies it from there.
  for (auto& [name, spec] : rules_.at("layouts").items()) {
    Layout l;
    try {
      l = BuildLayout(name, spec);
    } catch (const std::exception& e) {
      fail("layout \"" + name + "\": " + e.what());
    }
    std::string problem = ValidateLayout(l);
    if (!problem.empty()) fail("layout \"" + name + "\": " + problem);
    if (l.cards.size() < 2) fail("layout \"" + name + "\": fewer than 2 cards");
    layouts_[name] = std::move(l);
  }
  for (const json& line : rules_.at("lines")) {
    std::string letter = line.at("line").get<std::string>();
    // Called only for its exception, so that a wrong family name is reported before any level is
    // designed.
    FamilyOf(line.at("family").get<std::string>());
    int count = line.at("count").get<int>();
    int last = 0;
    for (const json& st : line.at("stages")) {
      int to = st.at("to").get<int>();
      // The "to" values must rise strictly from above 0, since StageOf takes the first stage that
      // reaches the number. Stages to 10 and then to 10 again would leave the second one empty.
      if (to <= last) fail("line " + letter + ": stages out of order at level " + std::to_string(to));
      last = to;
      for (const json& name : st.at("layouts"))
        if (!layouts_.count(name.get<std::string>()))
          fail("line " + letter + ": stage to " + std::to_string(to) + " names unknown layout \"" +
               name.get<std::string>() + "\"");
    }
    // Together with the rising order this guarantees that StageOf finds a stage for every number
    // from 1 to count.
    if (last < count)
      fail("line " + letter + ": no stage covers levels " + std::to_string(last + 1) + " to " + std::to_string(count));
    // Layouts named for single levels are checked as well, because they bypass the stage's pool.
    if (line.contains("levels"))
      for (auto& [num, spec] : line["levels"].items())
        if (spec.contains("layout") && !layouts_.count(spec["layout"].get<std::string>()))
          fail("line " + letter + " level " + num + ": unknown layout \"" + spec["layout"].get<std::string>() + "\"");
  }
}

// Every simulated table is dealt with these options, so the win rates measured in different places
// can be compared.
DealOptions LevelDesign::Dealing() const {
  DealOptions d;
  d.maxPurchases = maxPurchases_;
  d.bombMoves = bombMoves_;
  return d;
}

std::string LevelDesign::Where(const DesignedLevel& l) const {
  return source_ + ": line " + l.line + " level " + std::to_string(l.number) + " (" + l.layoutName + ")";
}

// An empty argument selects all lines; a letter that no line has gives an empty list rather than
// an error.
std::vector<DesignedLevel> LevelDesign::Plan(const std::string& only) const {
  std::vector<DesignedLevel> out;
  for (const json& line : rules_.at("lines")) {
    if (!only.empty() && line.at("line").get<std::string>() != only) continue;
    int count = line.at("count").get<int>();
    for (int n = 1; n <= count; ++n) out.push_back(Design(line, n));
  }
  return out;
}

// Builds everything but the results of play: layout, hazards, prices, payouts and the target rate.
// The stock size is left to Tune, apart from set pieces, which get a starting value at the end.
DesignedLevel LevelDesign::Design(const json& line, int number) const {
  DesignedLevel lvl;
  lvl.line = line.at("line").get<std::string>();
  lvl.family = FamilyOf(line.at("family").get<std::string>());
  lvl.number = number;
  int from = 1;
  // The null case cannot arise for numbers from 1 to the line's count, as the constructor has
  // checked that the stages reach it.
  const json& st = *StageOf(line, number, &from);
  int to = st.at("to").get<int>();
  // Position within the stage, 0 at its first level and 1 at its last: in a stage from 11 to 25,
  // level 18 gets 7 / 14 = 0.5. A stage of one level uses 0.
  double f = to > from ? double(number - from) / double(to - from) : 0.0;
  json over = line.contains("levels") && line["levels"].contains(std::to_string(number))
                  ? line["levels"][std::to_string(number)]
                  : json::object();
  tp::Random rng(Hash(lvl.line, number, 0x1E7E1));

  // Layout: walk the stage's pool in a shuffled order so neighbours differ.
  std::vector<std::string> pool = st.at("layouts").get<std::vector<std::string>>();
  std::vector<size_t> order(pool.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Seeded with the stage's first level rather than this one, so all levels of the stage share one
  // shuffled order. With four layouts, the fifth level starts the order over.
  tp::Random shuffle(Hash(lvl.line, from, 0x5A1));
  for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[size_t(shuffle.Range(0, int(i)))]);
  lvl.layoutName = over.value("layout", pool[order[size_t(number - from) % order.size()]]);
  lvl.layout = layouts_.at(lvl.layoutName);
  lvl.setPiece = over.value("setPiece", false);
  // A single card with a fixed type, face or suit makes the whole level hand-made: it gets no
  // random hazards, and Tune won't take hazards off it.
  for (const LayoutCard& c : lvl.layout.cards) lvl.handMade |= !c.type.empty() || !c.face.empty() || !c.suit.empty();

  // Hazards: present on a share of the stage's levels, growing in number across the stage.
  auto hazardCount = [&](const char* key) {
    if (over.contains(key)) return over[key].get<int>();
    if (!st.contains(key)) return 0;
    const json& h = st[key];
    int chance = h.value("chance", 100);
    if (int(Hash(lvl.line, number, std::hash<std::string>{}(key)) % 100) >= chance) return 0;
    return int(std::lround(Lerp(h.at("count"), f)));
  };
  // Some layouts are hard by themselves (long chains of cards) and take fewer hazards.
  double scale = rules_.at("layouts").at(lvl.layoutName).value("hazards", 1.0);
  // Rounds down, so with a scale of 0.5 three hazards become one and a single one vanishes. The
  // tiny addend stops a product just under a whole number from losing one. A level with any
  // override at all keeps its counts unscaled.
  auto scaled = [&](int n) { return over.empty() ? int(std::floor(n * scale + 1e-9)) : n; };
  int cobwebs = scaled(hazardCount("cobweb")), fish = scaled(hazardCount("fish")), bombs = scaled(hazardCount("bomb"));
  if (lvl.handMade) cobwebs = fish = bombs = 0;
  // There are at least as many HazardSharkBait cards as HazardShark cards, with one more on some
  // levels, and none when there are no sharks.
  int smallFish = fish ? fish + over.value("extraSmallFish", int(Hash(lvl.line, number, 7) % 2)) : 0;
  std::vector<int> height = HeightFromTop(lvl.layout);
  std::vector<int> freeSlots(lvl.layout.cards.size());
  for (size_t i = 0; i < freeSlots.size(); ++i) freeSlots[i] = int(i);
  std::vector<CardType> kinds(lvl.layout.cards.size(), CardType::Normal);
  std::vector<uint64_t> above = Above(lvl.layout);
  uint64_t fishApart = 0;
  // Both fish calls share fishApart, so no two fish of either kind end up on the same chain of
  // cards. They go first, while the choice of slots is widest. All four calls draw from one rng,
  // so changing their order would change the levels.
  for (int s : PickSlots(freeSlots, height, fish, true, rng, &above, &fishApart))
    kinds[size_t(s)] = CardType::HazardShark;
  for (int s : PickSlots(freeSlots, height, smallFish, false, rng, &above, &fishApart))
    kinds[size_t(s)] = CardType::HazardSharkBait;
  for (int s : PickSlots(freeSlots, height, bombs, true, rng)) kinds[size_t(s)] = CardType::HazardDynamite;
  // The draw settles once for the whole level, not for each cobweb, whether covered cards are
  // preferred.
  for (int s : PickSlots(freeSlots, height, cobwebs, rng.Range(0, 3) > 0, rng)) kinds[size_t(s)] = CardType::HazardTrap;

  game::MyGameData& d = lvl.data;
  // Prices are multiples of 50 and at least 100: an interpolated 130 becomes 150.
  d.entryGameCoin = std::max(100, RoundTo(Lerp(st.at("cost"), f), 50));
  d.myBonusCardChance = st.value("bonusChance", 10.0f);
  // Each row lists the members for minimum, maximum and chance, in the same order as the three
  // numbers in the rules. Only the first name of a row is read.
  static const std::pair<const char*, int32_t game::MyGameData::*> specials[5][3] = {
      {{"red", &game::MyGameData::bottom2RedMin},
       {"", &game::MyGameData::bottom2RedMax},
       {"", &game::MyGameData::bottom2RedChance}},
      {{"black", &game::MyGameData::bottom2BlackMin},
       {"", &game::MyGameData::bottom2BlackMax},
       {"", &game::MyGameData::bottom2BlackChance}},
      {{"golden", &game::MyGameData::bottom2GoldenMin},
       {"", &game::MyGameData::bottom2GoldenMax},
       {"", &game::MyGameData::bottom2GoldenChance}},
      {{"blossom", &game::MyGameData::bottom2BlossomMin},
       {"", &game::MyGameData::bottom2BlossomMax},
       {"", &game::MyGameData::bottom2BlossomChance}},
      {{"volcano", &game::MyGameData::bottom2VolcanoMin},
       {"", &game::MyGameData::bottom2VolcanoMax},
       {"", &game::MyGameData::bottom2VolcanoChance}},
  };
  for (const auto& kind : specials) {
    const char* name = kind[0].first;
    // Must come before the continue below, or a kind that is absent would keep whatever default
    // the data type gives it.
    for (int k = 0; k < 3; ++k) d.*(kind[k].second) = 0;  // absent kinds are not placed at all
    if (lvl.setPiece || !st.contains("specials") || !st["specials"].contains(name)) continue;
    const json& sp = st["specials"][name];
    // The rules hold one triple for the start of the stage and one for its end; the k-th numbers
    // of both are interpolated. A chance going from 10 to 30 is 20 halfway.
    for (int k = 0; k < 3; ++k)
      d.*(kind[k].second) = int32_t(std::lround(Lerp(json::array({sp.at(0).at(k), sp.at(1).at(k)}), f)));
  }
  d.mySTable.myWinBonus = float(std::lround(Lerp(st.at("winBonus"), f)));
  // The line's payout settings, which a stage may override: the time bonus, and the base and
  // scale of the streak and stock curves.
  auto payout = [&](const char* key, double fallback) {
    if (st.contains("payout") && st["payout"].contains(key)) return Lerp(st["payout"][key], f);
    if (line.contains("payout") && line["payout"].contains(key)) return Lerp(line["payout"][key], f);
    return fallback;
  };
  d.mySTable.myTimeBonusCap = float(payout("timeBonusCap", 40));
  d.mySTable.myTimeBonusFactor = float(payout("timeBonusFactor", 0.5));
  d.mySTable.myBonusStart = float(payout("bonusStart", 1));
  d.mySTable.myMarginMod = float(payout("marginMod", 1));
  d.moreBottom2BaseMultiOfLevelCost = float(payout("buyBase", 2));
  d.moreBottom2AddMultiOfLevelCost = float(payout("buyAdd", 1));
  d.mySTable.myBonusCardBonus = st.value("bonusCardBonus", 5.0f);
  for (const json& fl : line.at("flowers"))
    d.mySTable.flowers.push_back({fl.at(0).get<int32_t>(), fl.at(1).get<float>()});
  for (size_t i = 0; i < lvl.layout.cards.size(); ++i) {
    const LayoutCard& c = lvl.layout.cards[i];
    game::MyCardData card;
    card.pos = {c.x, c.y, float(c.z)};
    // A quaternion takes half the angle, and the degrees are turned to radians in the same step,
    // hence 360 rather than 180. A tilt of 90 degrees gives sine and cosine of about 0.707.
    float half = c.angle * kPi / 360;
    card.rot = c.angle == 0 ? tp::Quat{} : tp::Quat{0, 0, std::sin(half), std::cos(half)};
    card.downCards.assign(c.down.begin(), c.down.end());
    card.upCards.assign(c.up.begin(), c.up.end());
    // Dereferencing is sound here because Custom has already refused names that ParseEnum does not
    // know.
    card.myCardType = c.type.empty() ? kinds[i] : *game::ParseEnum<CardType>(c.type);
    if (!c.face.empty()) card.myCardFaceValue = *game::ParseEnum<game::FaceValue>(c.face);
    if (!c.suit.empty()) card.cardColor = *game::ParseEnum<game::Suit>(c.suit);
    d.myCardPost.push_back(card);
  }
  // Saw-tooth: every few levels a harder one, the next easier.
  double saw = saw_[size_t(number - 1) % saw_.size()] * st.value("saw", 1.0);
  lvl.forNovice = st.contains("novice");
  lvl.hard = saw < -0.2;
  // The target stays 0.05 above the bound Tune enforces, leaving room for the measured rate to
  // fall short. With the default greedy bound of 0.35, 0.6 - 0.3 is lifted to 0.4. std::clamp
  // needs its lower limit not to exceed the upper, so a bound may be at most 0.92.
  lvl.target = lvl.forNovice ? std::clamp(Lerp(st.at("novice"), f) + saw, bounds_.noviceMin + 0.05, 0.97)
                             : std::clamp(Lerp(st.at("greedy"), f) + saw, bounds_.greedyMin + 0.05, 0.97);
  if (lvl.line == bounds_.earlyLine && number <= bounds_.earlyTo)
    lvl.target = std::max(lvl.target, bounds_.earlyGreedyMin + 0.03);
  // Freeze uses this size as it stands; for other levels Tune searches for one.
  if (lvl.setPiece) d.bottom2CardCount = over.value("stock", 6);
  return lvl;
}

// Derives the rules from the level's present data. Call it again after changing the stock or a
// hazard, as Tune does; rules taken earlier describe the old level.
LevelRules RulesOf(const DesignedLevel& level) { return RulesFromData(level.data, level.family, level.number); }

// The novice's share of games won over the level's deals (a few games a deal: the novice plays
// at random among the fitting cards).
double LevelDesign::NoviceRate(const DesignedLevel& lvl, std::vector<int>* wonMoves) const {
  // The play gets a seed different from the deal's, so the novice's choices don't repeat the
  // random sequence that laid out the cards. When wonMoves is given, it is handed on for each deal
  // and Tune reads the star time from it.
  const LevelRules rules = RulesOf(lvl);
  double sum = 0;
  for (int k = 0; k < noviceDeals_; ++k) {
    const uint64_t seed = DealSeed(rules, k);
    sum += SensibleWinRate(MakeTable(rules, seed, Dealing()), noviceTries_, seed ^ 0xA5A5, wonMoves);
  }
  // Zero deals give a rate of 0 instead of a division by zero.
  return noviceDeals_ ? sum / noviceDeals_ : 0;
}

bool LevelDesign::MustBeFair(const DesignedLevel& lvl) const {
  return lvl.line == bounds_.earlyLine && lvl.number <= bounds_.fairTo;
}

// Plays one given table many times, where NoviceRate averages over many deals. The index -1 lies
// outside those used for dealing, which start at 0.
double LevelDesign::SensibleRate(const DesignedLevel& lvl, const Table& t) const {
  return SensibleWinRate(t, bounds_.fairTries, DealSeed(RulesOf(lvl), -1));
}

// Whether every tableau and stock card of the level has its face and suit in the file, so that
// every game of it deals the same table.
static bool DealIsFixed(const DesignedLevel& lvl) {
  // A face of Joker or a suit of None counts as left open. The listed stock must cover the whole
  // starting stock, or the remainder would still be dealt at random.
  const auto& d = lvl.data;
  for (const auto& c : d.myCardPost)
    if (c.myCardFaceValue == game::FaceValue::Joker || c.cardColor == game::Suit::None) return false;
  return int(d.bottom2Data.size()) >= InitialStockSize(RulesOf(lvl));
}

// A set piece keeps one dealt game for good: faces, suits and the stock, chosen so that the
// first card turned already has a match and a stock turn comes before the win (the level-1
// walkthrough points at both), and so that the greedy player wins it; in the first levels a
// sensible new player must win it nearly always.
void LevelDesign::Freeze(DesignedLevel& lvl, int stock) const {
  // The stock is set before the rules are taken, since they depend on it. Deals are then tried in
  // a fixed order and the first suitable one is kept, so the same rules always freeze the same
  // game.
  lvl.data.bottom2CardCount = stock;
  LevelRules rules = RulesOf(lvl);
  double bestRate = 0;
  for (int k = 0; k < 2000; ++k) {
    Table t = MakeTable(rules, DealSeed(rules, k), Dealing());
    State s = Start(t);
    bool opening = false;
    // Visits the uncovered cards one bit at a time: countr_zero gives the lowest set bit's index
    // and m &= m - 1 clears it. A mask of 0b0110 yields cards 1 and 2.
    for (uint64_t m = UncoveredMask(t, s); m; m &= m - 1)
      opening |= Matches(t.cards[size_t(std::countr_zero(m))].rank, Top(s));
    // Only rank and suit are written back below, so a deal containing a card with a skill could
    // not be kept faithfully.
    bool special = std::any_of(t.cards.begin(), t.cards.end(),
                               [](const TableCard& c) { return c.kind != game::CardSkillType::None; });
    if (!opening || special) continue;
    const GreedyResult greedy = PlayGreedy(t, 0, true);
    const bool turns = std::any_of(greedy.moves.begin(), greedy.moves.end(),
                                   [](const Move& m) { return m.kind == Move::Kind::Stock; });
    if (!greedy.won || !turns) continue;
    // The check by repeated play comes last, after the single greedy game has sorted out most
    // unsuitable deals at less cost. The best rate seen is kept for the error message.
    if (MustBeFair(lvl)) {
      const double rate = SensibleRate(lvl, t);
      bestRate = std::max(bestRate, rate);
      if (rate < bounds_.fairWin) continue;
    }
    for (size_t i = 0; i < t.cards.size(); ++i) {
      // Suits on the table are numbered one below the Suit members, so 0 is stored as Suit(1).
      // Table cards and myCardPost share the same index.
      lvl.data.myCardPost[i].myCardFaceValue = game::FaceValue(t.cards[i].rank);
      lvl.data.myCardPost[i].cardColor = game::Suit(t.cards[i].suit + 1);
    }
    int count = InitialStockSize(rules);
    // The stock is stored in the order it was dealt, replacing any earlier list, so DealIsFixed
    // finds as many entries as the starting stock needs.
    lvl.data.bottom2Data.clear();
    for (int i = 0; i < count; ++i) {
      game::MyCardData c;
      c.myCardFaceValue = game::FaceValue(t.stock[size_t(i)].rank);
      c.cardColor = game::Suit(t.stock[size_t(i)].suit + 1);
      lvl.data.bottom2Data.push_back(c);
    }
    return;
  }
  throw std::runtime_error(Where(lvl) + ": no deal of this set piece is won by the greedy player" +
                           (MustBeFair(lvl) ? " and by a sensible player often enough (at best " +
                                                  std::to_string(int(std::lround(bestRate * 100))) + "%)"
                                            : ""));
}

// Takes one hazard off a level that is too hard even with the largest stock: a bomb first, then
// a cobweb, then the fish. False when none is left.
bool Soften(game::MyGameData& d) {
  // One hazard goes per call, searching from the last card back, and bombs are used up before the
  // first cobweb is touched.
  for (CardType kind : {CardType::HazardDynamite, CardType::HazardTrap}) {
    for (auto it = d.myCardPost.rbegin(); it != d.myCardPost.rend(); ++it)
      if (it->myCardType == kind) {
        it->myCardType = CardType::Normal;
        return true;
      }
  }
  // Fish go all at once, both kinds together, so that neither kind is left without the other.
  bool any = false;
  for (auto& c : d.myCardPost)
    if (c.myCardType == CardType::HazardShark || c.myCardType == CardType::HazardSharkBait)
      c.myCardType = CardType::Normal, any = true;
  return any;
}

// The order matters: the stock is settled first, then the payout scale and star time that depend
// on it, and the evaluation and bounds come last, on the finished data. It should run once per
// level, since the payout scale is multiplied in place.
void LevelDesign::Tune(DesignedLevel& lvl, Solver& solver) const {
  DealOptions deal = Dealing();
  double floor = bounds_.greedyMin;
  if (lvl.line == bounds_.earlyLine && lvl.number <= bounds_.earlyTo) floor = bounds_.earlyGreedyMin;
  if (lvl.setPiece) {
    Freeze(lvl, lvl.data.bottom2CardCount);
  } else {
    for (;;) {
      // The remembered rates belong to one set of hazards, so each pass after Soften starts with
      // an empty map.
      std::map<int, double> rate;
      // Despite its name it measures the novice when the level is tuned for one. It also leaves
      // the probed stock in the level, which is why the chosen size is written again after the
      // search.
      auto greedy = [&](int stock) {
        auto it = rate.find(stock);
        if (it != rate.end()) return it->second;
        lvl.data.bottom2CardCount = stock;
        return rate[stock] = lvl.forNovice ? NoviceRate(lvl) : GreedyWinRate(RulesOf(lvl), deals_, deal);
      };
      // The smallest stock that reaches the target (the win rate grows with the stock).
      int lo = stockLo_, hi = stockHi_;
      double best = greedy(hi);
      // A level too hard for its target even with the largest stock loses hazards first.
      if (!lvl.handMade && best < std::max(floor + 0.02, lvl.target - 0.05) && Soften(lvl.data)) continue;
      if (best < lvl.target) {
        lo = hi;
      } else {
        // Bisection in which hi always reaches the target. From 3 to 45 the first probe is 24, and
        // about six probes settle it instead of 43.
        while (lo < hi) {
          int mid = (lo + hi) / 2;
          if (greedy(mid) >= lvl.target) hi = mid;
          else lo = mid + 1;
        }
      }
      // The saw tooth's hard level keeps the stock below that, so its rate falls under the
      // target's step rather than over it.
      if (lvl.hard && lo > stockLo_ && greedy(lo) > lvl.target + 0.03 && greedy(lo - 1) >= lvl.target - 0.1) --lo;
      lvl.data.bottom2CardCount = lo;
      break;
    }
  }
  // A long stock pays its leftover cards on a steep curve: such a level scales its curves down.
  if (stockPay_ > 0)
    lvl.data.mySTable.myMarginMod *= float(std::min(1.0, stockPay_ / double(InitialStockSize(RulesOf(lvl)))));
  // Covers hand-made levels as well as set pieces. One table is enough here, because a fixed deal
  // comes out the same for every seed.
  if (MustBeFair(lvl) && DealIsFixed(lvl)) {
    const double rate = SensibleRate(lvl, MakeTable(RulesOf(lvl), DealSeed(RulesOf(lvl), 0), deal));
    if (rate < bounds_.fairWin)
      throw std::runtime_error(Where(lvl) + ": a sensible player wins its fixed deal only " +
                               std::to_string(int(std::lround(rate * 100))) + "% of the time, below " +
                               std::to_string(int(std::lround(bounds_.fairWin * 100))) + "%");
  }
  int stockTotal = InitialStockSize(RulesOf(lvl));
  std::vector<int> wonMoves;
  // Measured again on the final stock, for the bound further down and to collect the lengths of
  // the won games.
  lvl.novice = NoviceRate(lvl, &wonMoves);
  if (starPace_ > 0 && !wonMoves.empty()) {
    // The time star takes some skill: the level's time runs out, at a human pace, before the
    // novice's slower share of wins is done.
    std::sort(wonMoves.begin(), wonMoves.end());
    // Picks the game at the given share of the sorted list: a share of 0.5 with 101 wins takes
    // index 50. The share must lie between 0 and 1 to stay inside the list.
    const double moves = wonMoves[size_t(std::floor(starShare_ * double(wonMoves.size() - 1)))];
    // Rounded down to a multiple of 5 and never under 30: a pace of 2.5 and 31 moves give 77.5, so
    // 75.
    lvl.data.timeStarR = std::max(30, int(std::floor(starPace_ * moves / 5)) * 5);
  } else {
    // Without a pace or any won game the time is estimated from size: 28 cards and a stock of 20
    // give 20 + 61.6 + 20 = 101.6, rounded to 100.
    lvl.data.timeStarR = std::max(45, RoundTo(20 + 2.2 * double(lvl.data.myCardPost.size()) + 1.0 * stockTotal, 5));
  }

  EvaluateOptions o;
  o.deals = deals_;
  o.perfectDeals = perfectDeals_;
  o.maxPurchases = maxPurchases_;
  o.deal = deal;
  o.fewestPurchases = false;
  lvl.stats = Evaluate(RulesOf(lvl), o, solver);
  auto pct = [](double v) { return std::to_string(int(std::lround(v * 100))) + "%"; };
  // A level is turned down here only if neither the perfect nor the greedy player ever wins it
  // with purchases.
  if (lvl.stats.perfectWinBuy <= 0 && lvl.stats.greedyWinBuy <= 0)
    throw std::runtime_error(Where(lvl) + ": the solver cannot win it, even with " + std::to_string(maxPurchases_) +
                             " purchases of five cards");
  // A level tuned for the novice is bounded by the novice's rate (past the early levels, where
  // the greedy player's bound stays).
  const bool early = lvl.line == bounds_.earlyLine && lvl.number <= bounds_.earlyTo;
  // An early level is held to the greedy floor even when it was tuned for the novice; only later
  // novice levels use noviceMin.
  if (lvl.forNovice && !early) {
    if (lvl.novice < bounds_.noviceMin)
      throw std::runtime_error(Where(lvl) + ": the novice wins only " + pct(lvl.novice) + " with a stock of " +
                               std::to_string(lvl.data.bottom2CardCount) + ", below the bound of " +
                               pct(bounds_.noviceMin));
  } else if (lvl.stats.greedyWin < floor)
    throw std::runtime_error(Where(lvl) + ": the greedy player wins only " + pct(lvl.stats.greedyWin) +
                             " with a stock of " + std::to_string(lvl.data.bottom2CardCount) + ", below the bound of " +
                             pct(floor));
}

// Workers draw indices from a shared counter, so each level is changed by one thread only and
// needs no lock. The vector must not be resized while they run. Each worker has a Solver of its
// own.
void LevelDesign::TuneAll(std::vector<DesignedLevel>& levels, int jobs) const {
  std::atomic<size_t> next{0};
  std::mutex errorLock;
  std::string firstError;
  size_t firstErrorAt = SIZE_MAX;
  auto work = [&] {
    Solver solver(20, nodeLimit_);
    for (size_t i; (i = next.fetch_add(1)) < levels.size();) {
      try {
        Tune(levels[i], solver);
      } catch (const std::exception& e) {
        std::lock_guard<std::mutex> lock(errorLock);
        if (i < firstErrorAt) firstErrorAt = i, firstError = e.what();
      }
    }
  };
  std::vector<std::thread> threads;
  // Starts at 1 because the calling thread works too: 4 jobs start three threads, and 1 or fewer
  // start none.
  for (int k = 1; k < std::max(1, jobs); ++k) threads.emplace_back(work);
  work();
  for (auto& t : threads) t.join();
  // The first failing level in order, so the message does not depend on the threads.
  if (firstErrorAt != SIZE_MAX) throw std::runtime_error(firstError);
}

// Expects a level that has been through Tune, as the rates and the stock are filled in there.
json CurveEntry(const DesignedLevel& l) {
  // Rounds to three decimals: 0.98765 becomes 0.988.
  auto r2 = [](double v) { return std::round(v * 1000) / 1000; };
  return json{{"level", l.number},
              {"layout", l.layoutName},
              {"cards", l.data.myCardPost.size()},
              {"stock", l.data.bottom2CardCount},
              {"cost", l.data.entryGameCoin},
              {"target", r2(l.target)},
              {"novice", r2(l.novice)},
              {"tunedFor", l.forNovice ? "novice" : "greedy"},
              {"greedy", r2(l.stats.greedyWin)},
              {"greedyBuy", r2(l.stats.greedyWinBuy)},
              {"perfect", r2(l.stats.perfectWin)},
              {"perfectBuy", r2(l.stats.perfectWinBuy)},
              {"purchases", r2(l.stats.purchases)}};
}

}  // namespace tools
