// The rules module and both players on small hand-made deals whose outcome is known.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/solver/Deal.h"
#include "game/solver/Rules.h"
#include "game/solver/Solver.h"

namespace tools {
namespace {

using game::CardSkillType;
using K = CardSkillType;

struct C {
  int rank;
  std::vector<int> up = {};
  K kind = K::None;
  int suit = 0;
};
struct S {
  int rank;
  K kind = K::None;
};

// stock[0] is the card the game turns at the start; emptyAt lists where each purchase ends.
Table MakeHand(const std::vector<C>& cards, const std::vector<S>& stock, std::vector<int> emptyAt = {},
               int bombMoves = 20) {
  Table t;
  for (const C& c : cards) {
    TableCard tc;
    tc.rank = (c.kind == K::Fish_Big || c.kind == K::Fish_Little) ? -1 : c.rank;
    tc.suit = c.suit;
    tc.kind = c.kind;
    for (int u : c.up) tc.coveredBy |= 1ull << u;
    t.cards.push_back(tc);
  }
  for (const S& s : stock) t.stock.push_back({s.rank, 0, s.kind});
  t.emptyAt = emptyAt.empty() ? std::vector<int>{int(stock.size())} : emptyAt;
  t.bombMoves = bombMoves;
  t.Finish();
  return t;
}

Move Tap(int slot) { return {Move::Kind::Tap, slot}; }
const Move kStock{Move::Kind::Stock, -1};

struct Case {
  std::string name;
  std::vector<C> cards;
  std::vector<S> stock;
  std::vector<int> emptyAt;
  int bombMoves;
  bool perfectWins;  // without purchases
  bool greedyWins;   // without purchases
  int purchases;     // fewest purchases perfect play needs, -1 = cannot win with 3
};

class KnownDeal : public ::testing::TestWithParam<Case> {};

TEST_P(KnownDeal, SolverAndGreedyFindTheKnownOutcome) {
  const Case& c = GetParam();
  Table t = MakeHand(c.cards, c.stock, c.emptyAt, c.bombMoves);
  Solver solver(12);
  SolveResult none = solver.Solve(t, 0, true);
  EXPECT_EQ(none.won, c.perfectWins);
  EXPECT_TRUE(none.complete);
  EXPECT_EQ(PlayGreedy(t, 0).won, c.greedyWins);
  SolveResult buy = solver.Solve(t, 3, true);
  EXPECT_EQ(buy.purchases, c.purchases);
  if (buy.won) {
    // The solution replays through the rules and clears the table.
    State s = Start(t);
    for (const Move& m : buy.moves) ASSERT_TRUE(Apply(t, s, m)) << ToString(m);
    EXPECT_TRUE(Won(s));
    EXPECT_FALSE(s.lost);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Deals, KnownDeal,
    ::testing::Values(
        Case{"RunDownFromTheTop", {{5}, {4}, {3}}, {{6}}, {}, 20, true, true, 0},
        Case{"NothingEverMatches", {{9}}, {{2}, {4}}, {}, 20, false, false, -1},
        Case{"KingAndAceWrap", {{1}, {13}, {12}}, {{2}}, {}, 20, true, true, 0},
        Case{"CoveredCardWaitsForItsCover", {{7, {1}}, {9}}, {{6}, {2}}, {}, 20, false, false, -1},
        // Greedy takes the 6 (ties go to the lower slot) and strands the 4; the 4 first wins.
        Case{"GreedyPicksTheWrongBranch", {{7, {1}}, {6}, {3, {3}}, {4}}, {{5}, {7}}, {}, 20, true, false, 0},
        Case{"GoldenPlaysAnyPlainCard", {{3}}, {{10}, {0, K::Golden}}, {}, 20, true, true, 0},
        // A bonus-coin card is a plain card to a waiting golden card, as in the game.
        Case{"GoldenPlaysBonusCoinCards", {{3, {}, K::AddCoin}}, {{10}, {0, K::Golden}}, {}, 20, true, true, 0},
        Case{"RedTakesUncoveredRedCardsOnly",
             {{9, {}, K::None, 1}, {9, {}, K::None, 0}, {4, {}, K::None, 3}},
             {{2}, {0, K::Red}, {8}},
             {},
             20,
             true,
             true,
             0},
        Case{"BlackLeavesCoveredBlackCards",
             {{9, {1}, K::None, 0}, {12, {}, K::None, 2}},
             {{2}, {0, K::Black}, {6}},
             {},
             20,
             false,
             false,
             -1},
        Case{"VolcanicTakesFive", {{2}, {4}, {6}, {8}, {10}}, {{12}, {0, K::Volcanic}}, {}, 20, true, true, 0},
        Case{"VolcanicStopsAtFive", {{2}, {2}, {2}, {2}, {2}, {2}}, {{9}, {0, K::Volcanic}}, {}, 20, false, false, -1},
        // Breaking the web throws away the 5; the emptied waste pile takes the 7 from the stock.
        Case{"CobwebBreaksThenPlays", {{6, {}, K::Cobweb}}, {{5}, {7}}, {}, 20, true, true, 0},
        Case{"CobwebNeedsAMatch", {{6, {}, K::Cobweb}}, {{9}, {2}}, {}, 20, false, false, -1},
        // The bomb under the 4 is face up from the start; defusing it needs a 6 or 8.
        Case{"BombDefusedInTime", {{7, {}, K::Bomb}, {4}}, {{3}, {6}, {10}}, {}, 3, true, true, 0},
        Case{"BombGoesOffFirst", {{7, {}, K::Bomb}}, {{3}, {2}, {9}, {6}}, {}, 3, false, false, -1},
        Case{"SmallFishWaitsForTheBigFish",
             {{0, {}, K::Fish_Little}, {0, {2}, K::Fish_Big}, {5}},
             {{6}},
             {},
             20,
             true,
             true,
             0},
        Case{"LoneSmallFishIsTakenByATap",
             {{0, {}, K::Fish_Little}, {0, {}, K::Fish_Little}},
             {{6}},
             {},
             20,
             true,
             true,
             0},
        // Two cards must come from a purchase of five: the stock runs out at 2, then at 7.
        Case{"OnePurchaseNeeded", {{3}, {9}}, {{4}, {1}, {10}, {1}, {1}, {1}, {1}}, {2, 7}, 20, false, false, 1}),
    [](const auto& info) { return info.param.name; });

TEST(SolverRules, RefusedTapsLeaveTheStateAlone) {
  // A covered card, a non-matching card and a stock turn while golden waits are all refused.
  Table t = MakeHand({{4}, {9, {0}}, {3}}, {{10}, {0, K::Golden}, {8}});
  State s = Start(t);
  State before = s;
  EXPECT_FALSE(Apply(t, s, Tap(1)));  // covered
  EXPECT_FALSE(Apply(t, s, Tap(2)));  // 3 on 10
  ASSERT_TRUE(Apply(t, s, kStock));   // golden now waits
  EXPECT_TRUE(s.golden);
  before = s;
  EXPECT_FALSE(Apply(t, s, kStock));
  EXPECT_EQ(s.stockIndex, before.stockIndex);
  EXPECT_TRUE(Apply(t, s, Tap(2)));  // any plain card
  EXPECT_FALSE(s.golden);
  EXPECT_EQ(Top(s), 3);
}

TEST(SolverRules, AGoldenCardNothingCanTakeLetsTheStockTurn) {
  // Only fish lie uncovered, and a waiting golden card refuses fish: the stock must stay open.
  Table t = MakeHand({{0, {}, K::Fish_Little}, {0, {}, K::Fish_Big}}, {{10}, {0, K::Golden}, {4}});
  State s = Start(t);
  ASSERT_TRUE(Apply(t, s, kStock));
  ASSERT_TRUE(s.golden);
  EXPECT_FALSE(Apply(t, s, Tap(0)));
  ASSERT_TRUE(Apply(t, s, kStock));
  EXPECT_FALSE(s.golden);
  EXPECT_EQ(Top(s), 4);
  EXPECT_TRUE(Apply(t, s, Tap(1)));  // the big fish eats the small one
  EXPECT_TRUE(Won(s));
}

TEST(SolverRules, CobwebThrowsTheTopWasteCardAndRevealsTheOneBelow) {
  // Waste 8 (stock) then 7 (played); breaking the 6's web with the 7 brings the 8 back.
  Table t = MakeHand({{6, {}, K::Cobweb}, {7}}, {{8}, {2}});
  State s = Start(t);
  ASSERT_TRUE(Apply(t, s, Tap(1)));
  ASSERT_EQ(Top(s), 7);
  ASSERT_TRUE(Apply(t, s, Tap(0)));
  EXPECT_EQ(Top(s), 8);
  EXPECT_TRUE(s.remaining & 1);       // the card stays, now plain
  EXPECT_FALSE(Apply(t, s, Tap(0)));  // 6 on 8 does not match
}

TEST(SolverRules, BigFishEatsTheFirstUncoveredSmallFish) {
  // Small fish 1 is open from the start, small fish 2 only after the 5 goes; the big fish eats 1.
  Table t = MakeHand({{0, {}, K::Fish_Big}, {0, {}, K::Fish_Little}, {0, {3}, K::Fish_Little}, {5}}, {{6}});
  State s = Start(t);
  ASSERT_TRUE(Apply(t, s, Tap(3)));
  ASSERT_TRUE(Apply(t, s, Tap(0)));
  EXPECT_EQ(s.remaining, 1ull << 2);
  EXPECT_EQ(Top(s), 5);              // fish never reach the waste pile
  EXPECT_TRUE(Apply(t, s, Tap(2)));  // no big fish left: taken alone
  EXPECT_TRUE(Won(s));
}

TEST(SolverRules, LastStockCardIsMadeToMatchInEarlyMainLevels) {
  Table t = MakeHand({{9}}, {{2}, {4}});
  t.lastCardHelp = true;
  State s = Start(t);
  ASSERT_TRUE(Apply(t, s, kStock));
  EXPECT_EQ(Top(s), 8);
  t.lastCardHelp = false;
  s = Start(t);
  ASSERT_TRUE(Apply(t, s, kStock));
  EXPECT_EQ(Top(s), 4);
}

TEST(SolverRules, KeyMergesTranspositionsOnly) {
  // Two 4s played in either order around a stock turn reach one state; turning first does not.
  Table t = MakeHand({{4}, {4}, {9}}, {{5}, {5}, {2}});
  auto run = [&](std::vector<Move> moves) {
    State s = Start(t);
    for (const Move& m : moves) EXPECT_TRUE(Apply(t, s, m)) << ToString(m);
    return Key(t, s);
  };
  EXPECT_EQ(run({Tap(0), kStock, Tap(1)}), run({Tap(1), kStock, Tap(0)}));
  EXPECT_NE(run({Tap(0), kStock, Tap(1)}), run({kStock, Tap(0), kStock}));
  EXPECT_NE(run({Tap(0)}), run({Tap(1)}));
}

}  // namespace
}  // namespace tools
