// The level design rules: what the shipped rules put where, and what bad rules are refused with.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "game/solver/Deal.h"
#include "game/solver/LevelRulesFromData.h"
#include "game/solver/Solver.h"
#include "tools/levels/LevelDesign.h"

namespace tools {
namespace {

using game::CardType;
using nlohmann::json;

json ShippedRules() {
  std::ifstream in(std::string(TP_SOURCE_DIR) + "/content/levels/levels.json");
  return json::parse(in);
}

int Count(const DesignedLevel& l, CardType t) {
  int n = 0;
  for (const auto& c : l.data.myCardPost) n += c.myCardType == t;
  return n;
}

TEST(LevelDesign, HazardsArriveWhereTheTutorialIntroducesThem) {
  LevelDesign design(ShippedRules(), "levels.json");
  std::vector<DesignedLevel> a = design.Plan("a");
  ASSERT_EQ(a.size(), 214u);
  auto first = [&](CardType t) {
    for (const auto& l : a)
      if (Count(l, t)) return l.number;
    return 0;
  };
  // The guide shows the cobweb on level 10, the fish on 19 and the bomb on 28.
  EXPECT_EQ(first(CardType::HazardTrap), 10);
  EXPECT_EQ(first(CardType::HazardShark), 19);
  EXPECT_EQ(first(CardType::HazardSharkBait), 19);
  EXPECT_EQ(first(CardType::HazardDynamite), 28);
  // The prop arrows of the bomb and fish removers point at a level that has them.
  EXPECT_GT(Count(a[35], CardType::HazardDynamite), 0);
  EXPECT_GT(Count(a[43], CardType::HazardShark), 0);
  // Stock specials stay out of the first levels.
  for (int n = 1; n <= 10; ++n) {
    const game::MyGameData& d = a[size_t(n - 1)].data;
    EXPECT_EQ(d.bottom2RedMax + d.bottom2BlackMax + d.bottom2GoldenMax + d.bottom2BlossomMax + d.bottom2VolcanoMax, 0)
        << n;
  }
}

TEST(LevelDesign, EveryPlannedLevelIsSound) {
  LevelDesign design(ShippedRules(), "levels.json");
  std::map<std::string, int> counts;
  std::set<std::string> layouts;
  for (const DesignedLevel& l : design.Plan()) {
    counts[l.line]++;
    layouts.insert(l.layoutName);
    Layout check;
    for (const auto& c : l.data.myCardPost)
      check.cards.push_back({c.pos.x,
                             c.pos.y,
                             int(c.pos.z),
                             0,
                             {c.downCards.begin(), c.downCards.end()},
                             {c.upCards.begin(), c.upCards.end()}});
    ASSERT_EQ(ValidateLayout(check), "") << l.line << l.number;
    EXPECT_GE(l.data.myCardPost.size(), 20u);
    EXPECT_LE(l.data.myCardPost.size(), 52u);
    ASSERT_EQ(l.data.mySTable.flowers.size(), 3u);
    // A fish lying on a fish of the other kind could wait for it for ever.
    for (size_t i = 0; i < check.cards.size(); ++i) {
      bool fish = l.data.myCardPost[i].myCardType == CardType::HazardShark ||
                  l.data.myCardPost[i].myCardType == CardType::HazardSharkBait;
      if (!fish) continue;
      for (int u : check.cards[i].up) {
        CardType k = l.data.myCardPost[size_t(u)].myCardType;
        EXPECT_TRUE(k != CardType::HazardShark && k != CardType::HazardSharkBait) << l.line << l.number;
      }
    }
  }
  EXPECT_EQ(counts, (std::map<std::string, int>{{"a", 214}, {"b", 200}, {"c", 150}, {"d", 600}}));
  EXPECT_GE(layouts.size(), 20u);
}

TEST(LevelDesign, EntryCostsLetANewPlayerProgress) {
  // 10000 starting coins pay for the first levels many times over, and costs only grow.
  LevelDesign design(ShippedRules(), "levels.json");
  std::vector<DesignedLevel> all = design.Plan();
  EXPECT_LE(all.front().data.entryGameCoin * 20, 10000);
  for (size_t i = 1; i < all.size(); ++i)
    if (all[i].line == all[i - 1].line) {
      EXPECT_GE(all[i].data.entryGameCoin, all[i - 1].data.entryGameCoin) << all[i].line << all[i].number;
    }
}

TEST(LevelDesign, TheFixedFirstDealsAreWonBySensiblePlayAndLevelOneSuitsItsWalkthrough) {
  const json rules = ShippedRules();
  LevelDesign design(rules, "levels.json");
  std::vector<DesignedLevel> a = design.Plan("a");
  Solver solver(16, 20000);
  for (int n = 1; n <= 5; ++n) {
    DesignedLevel& l = a[size_t(n - 1)];
    if (!l.setPiece) continue;
    SCOPED_TRACE(n);
    design.Tune(l, solver);
    const LevelRules r = RulesFromData(l.data, l.family, l.number);
    // Every game deals the same table.
    const Table t = MakeTable(r, DealSeed(r, 0));
    const Table u = MakeTable(r, DealSeed(r, 7));
    for (size_t i = 0; i < t.cards.size(); ++i) EXPECT_EQ(t.cards[i].rank, u.cards[i].rank) << i;
    // Other random tie-breaks than the generator's own still win nearly always.
    EXPECT_GE(SensibleWinRate(t, 1000, 12345), 0.95);
    if (n != 1) continue;
    // The walkthrough first points at a playable card, later at the stock.
    const State s = Start(t);
    bool opening = false;
    for (uint64_t m = UncoveredMask(t, s); m; m &= m - 1)
      opening |= Matches(t.cards[size_t(std::countr_zero(m))].rank, Top(s));
    EXPECT_TRUE(opening);
    const GreedyResult g = PlayGreedy(t, 0, true);
    EXPECT_TRUE(std::any_of(g.moves.begin(), g.moves.end(), [](const Move& m) { return m.kind == Move::Kind::Stock; }));
  }
}

// A small line of rules to break in one place at a time.
json SmallRules() {
  return json::parse(R"({
    "solver": {"deals": 8, "perfectDeals": 4, "maxPurchases": 3, "bombMoves": 20, "nodeLimit": 20000},
    "bounds": {"greedyMin": 0.35},
    "layouts": {"p": {"family": "pyramid", "rows": 6}},
    "lines": [{"line": "b", "family": "UI1", "count": 2, "flowers": [[2, 10], [4, 20], [6, 30]],
               "stages": [{"to": 2, "layouts": ["p"], "greedy": [0.6, 0.6], "cost": [1000, 1000], "winBonus": [100, 100]}]}]
  })");
}

struct BadRules {
  std::string name;
  std::function<void(json&)> breakIt;
  std::string problem;
};

class RefusedRules : public ::testing::TestWithParam<BadRules> {};

TEST_P(RefusedRules, NameTheSourceAndTheProblem) {
  json rules = SmallRules();
  GetParam().breakIt(rules);
  try {
    LevelDesign design(rules, "levels/test.json");
    std::vector<DesignedLevel> levels = design.Plan();
    design.TuneAll(levels, 2);
    FAIL() << "accepted";
  } catch (const std::runtime_error& e) {
    std::string what = e.what();
    EXPECT_EQ(what.rfind("levels/test.json: ", 0), 0u) << what;
    EXPECT_NE(what.find(GetParam().problem), std::string::npos) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, RefusedRules,
    ::testing::Values(
        BadRules{"DanglingCard",
                 [](json& r) {
                   r["layouts"]["p"] = json::parse(R"({"family": "custom", "cards": [{"up": [7]}, {}]})");
                 },
                 "layout \"p\": card 0 names card 7"},
        BadRules{"CoverCycle",
                 [](json& r) {
                   r["layouts"]["p"] = json::parse(
                       R"({"family": "custom", "cards": [{"up": [1], "down": [1]}, {"up": [0], "down": [0]}]})");
                 },
                 "cycle"},
        BadRules{"UnknownFamily",
                 [](json& r) {
                   r["layouts"]["p"] = {{"family", "hexagon"}};
                 },
                 "unknown layout family"},
        BadRules{"UnknownLayout", [](json& r) { r["lines"][0]["stages"][0]["layouts"] = {"q"}; },
                 "unknown layout \"q\""},
        BadRules{"GapInTheLine", [](json& r) { r["lines"][0]["count"] = 5; }, "no stage covers levels 3 to 5"},
        // A small fish lying on the only big fish: each waits for the other for ever.
        BadRules{"Unwinnable",
                 [](json& r) {
                   r["layouts"]["p"] = json::parse(R"({"family": "custom", "cards": [
                     {"x": 0, "y": 0, "z": 1, "up": [1], "type": "HazardShark"},
                     {"x": 0, "y": -0.3, "z": 0, "down": [0], "type": "HazardSharkBait"}]})");
                 },
                 "cannot win"},
        // A fixed first deal with too short a stock: a new player would lose it most of the time.
        BadRules{"UnfairFirstDeal",
                 [](json& r) {
                   r["bounds"]["early"] = {{"line", "b"}, {"to", 0}};
                   r["bounds"]["fair"] = {{"to", 5}, {"win", 0.95}, {"tries", 300}};
                   r["lines"][0]["levels"] = {{"1", {{"setPiece", true}, {"layout", "p"}, {"stock", 3}}}};
                 },
                 "by a sensible player often enough"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tools
