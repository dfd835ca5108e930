// The economy simulation's own rules: the stock a won game cashes, and the goals that fail the
// level generator, each naming its band.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/economy/Economy.h"

namespace tools {
namespace {

TEST(Economy, AWinCashesOnlyTheStockTheGameHasDealt) {
  LevelRules rules;
  rules.family = game::LevelType::UI1;  // one card more than the level's count
  rules.bottom2CardCount = 13;
  Table t;
  t.stock.resize(80);
  t.stock[2].kind = t.stock[7].kind = game::CardSkillType::AddCard_3;
  t.emptyAt = {20, 25};  // the sequence already holds both add-three deals
  struct Case {
    int turned, purchases, left;
  };
  for (const Case& c : {Case{1, 0, 13}, Case{3, 0, 14}, Case{8, 0, 12}, Case{20, 0, 0}, Case{8, 1, 17}}) {
    State s;
    s.stockIndex = c.turned;
    s.purchases = c.purchases;
    EXPECT_EQ(StockInHand(rules, t, s), c.left) << c.turned << " turned, " << c.purchases << " bought";
  }
}

// A report of one band of line a for one kind of player, all goals met.
EconomyReport GoodBand(PlayerKind kind, int from) {
  EconomyReport r;
  r.seeds = 1;
  r.has[int(kind)] = true;
  BandRow b;
  b.player = kind;
  b.line = "a";
  b.from = from, b.to = from + 9;
  b.games = 10, b.wins = 7;
  b.winPay = 7 * 1.2, b.lossPay = 3 * 0.2;
  b.balance = 10, b.minBalance = 8;
  b.timeStars = 3;
  r.bands.push_back(b);
  return r;
}

TEST(Economy, EachMissedGoalNamesItsBand) {
  struct Case {
    const char* what;
    void (*change)(BandRow&);
    const char* expected;  // "" when every goal holds
  };
  const Case cases[] = {
      {"all met", [](BandRow&) {}, ""},
      {"rich novice", [](BandRow& b) { b.balance = 26; }, "novice line a levels 41-50: balance 26.0"},
      {"poor novice", [](BandRow& b) { b.balance = 2.5; }, "outside 3-25"},
      {"stuck", [](BandRow& b) { b.daysStuck = 3, b.longestStuck = 2; }, "novice line a levels 41-50: stuck 2 days"},
      {"rich win", [](BandRow& b) { b.winPay = 7 * 1.7; }, "line a levels 41-50: a win pays 1.70"},
      {"poor win", [](BandRow& b) { b.winPay = 7 * 0.95; }, "a win pays 0.95"},
      {"loss", [](BandRow& b) { b.lossPay = 3 * 0.5; }, "a loss keeps 0.50"},
      {"quick", [](BandRow& b) { b.timeStars = 5; }, "the time star in 71%"},
  };
  for (const Case& c : cases) {
    EconomyReport r = GoodBand(PlayerKind::Novice, 41);
    c.change(r.bands[0]);
    const std::vector<std::string> fails = CheckEconomyGoals(r);
    if (std::string(c.expected).empty()) {
      EXPECT_TRUE(fails.empty()) << c.what << ": " << (fails.empty() ? "" : fails[0]);
      continue;
    }
    ASSERT_EQ(fails.size(), 1u) << c.what;
    EXPECT_NE(fails[0].find(c.expected), std::string::npos) << c.what << ": " << fails[0];
  }
  // The first ten levels may be rich: the starting coins are many entries of their cheap levels.
  EconomyReport early = GoodBand(PlayerKind::Decent, 1);
  early.bands[0].balance = 60;
  EXPECT_TRUE(CheckEconomyGoals(early).empty());
  EconomyReport rich = GoodBand(PlayerKind::Decent, 11);
  rich.bands[0].balance = 41;
  ASSERT_EQ(CheckEconomyGoals(rich).size(), 1u);
  EXPECT_NE(CheckEconomyGoals(rich)[0].find("outside 5-40"), std::string::npos);
}

// Ten levels of a novice's win rates per attempt, 16 attempts each.
EconomyReport Rates(const std::vector<double>& rates, bool help = false) {
  EconomyReport r;
  r.seeds = 16;
  r.has[int(PlayerKind::Novice)] = true;
  for (size_t i = 0; i < rates.size(); ++i) {
    LevelRow row;
    row.line = "a";
    row.number = 41 + int(i);
    row.lastCardHelp = help;
    row.attempts[0] = 100;
    row.wins[0] = int(rates[i] * 100 + 0.5);
    r.levels.push_back(row);
  }
  return r;
}

TEST(Economy, TheSawToothWantsAHardLevelInEveryBandAndNoneTooHard) {
  EXPECT_TRUE(CheckEconomyGoals(Rates({0.8, 0.75, 0.7, 0.85, 0.42, 0.8, 0.75, 0.7, 0.8, 0.9})).empty());
  const auto flat = CheckEconomyGoals(Rates({0.8, 0.75, 0.7, 0.85, 0.8, 0.8, 0.75, 0.7, 0.8, 0.9}));
  ASSERT_EQ(flat.size(), 1u);
  EXPECT_NE(flat[0].find("novice line a levels 41-50: 0 hard levels"), std::string::npos) << flat[0];
  const auto wall = CheckEconomyGoals(Rates({0.8, 0.75, 0.7, 0.85, 0.2, 0.8, 0.75, 0.7, 0.8, 0.9}));
  ASSERT_EQ(wall.size(), 1u);
  EXPECT_NE(wall[0].find("level 45: won 20% of games, below 25%"), std::string::npos) << wall[0];
  // While the last card helps, the levels are easy by design.
  EXPECT_TRUE(CheckEconomyGoals(Rates({0.95, 0.95, 0.9, 0.95, 0.2, 0.95, 0.95, 0.9, 0.95, 0.95}, true)).empty());
}

TEST(Economy, BuyingIsAChoiceNotARule) {
  auto report = [](long long spenderCoins, int games, int paid) {
    EconomyReport r;
    r.seeds = 1;
    r.has[int(PlayerKind::Decent)] = r.has[int(PlayerKind::Spender)] = true;
    r.finalCoins[int(PlayerKind::Decent)] = 50000;
    r.finalCoins[int(PlayerKind::Spender)] = spenderCoins;
    BandRow b;
    b.player = PlayerKind::Spender;
    b.line = "b";
    b.from = 1, b.to = 10;
    b.buyGames = games, b.buyPaidBack = paid;
    r.bands.push_back(b);
    return CheckEconomyGoals(r);
  };
  EXPECT_TRUE(report(40000, 10, 4).empty());
  ASSERT_EQ(report(60000, 10, 4).size(), 1u);
  EXPECT_NE(report(60000, 10, 4)[0].find("no fewer coins"), std::string::npos);
  ASSERT_EQ(report(40000, 10, 5).size(), 1u);
  EXPECT_NE(report(40000, 10, 5)[0].find("in 5 of 10 games"), std::string::npos);
}

}  // namespace
}  // namespace tools
