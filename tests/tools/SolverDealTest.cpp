// Dealing a level as the table builder does, and solutions of dealt games replayed through the rules.
#include <gtest/gtest.h>

#include <set>

#include "game/solver/Deal.h"
#include "game/solver/Solver.h"
#include "tools/levels/Layout.h"

namespace tools {
namespace {

using game::CardSkillType;
using game::CardType;
using nlohmann::json;

// Base rules for the tests here: the 28 cards of the classic three peaks, each a Joker without
// suit, which the deal replaces with a card from the deck. The default number, 100, lies beyond
// the early levels that get extra stock.
LevelRules Classic(game::LevelType family = game::LevelType::UI1, int number = 100) {
  LevelRules r;
  r.family = family;
  r.number = number;
  Layout l = BuildLayout("peaks3", json{{"family", "peaks"}, {"peaks", 3}, {"height", 4}});
  for (const LayoutCard& c : l.cards)
    r.slots.push_back({CardType::Normal, game::FaceValue::Joker, game::Suit::None, c.down, c.up});
  // Clears the specials so that a test has only those it sets itself.
  for (SpecialRule& s : r.specials) s = {0, 0, 0};
  r.bottom2CardCount = 12;
  return r;
}

TEST(SolverDeal, EarlyMainLevelsGetFiveMoreStockCards) {
  struct Case {
    game::LevelType family;
    int number, size;
  };
  // The stock holds one card more than bottom2CardCount, 12+1 = 13, and early Gamel levels add
  // five for 18. Level 60 is the last to get them, and UI1 gets none even at level 10.
  for (Case c : {Case{game::LevelType::Gamel, 60, 18}, Case{game::LevelType::Gamel, 61, 13},
                 Case{game::LevelType::UI1, 10, 13}}) {
    LevelRules r = Classic(c.family, c.number);
    EXPECT_EQ(InitialStockSize(r), c.size) << c.number;
    EXPECT_EQ(MakeTable(r, 1).emptyAt[0], c.size) << c.number;
  }
}

// With 23+1 stock cards and 28 on the table the deal needs 52, a whole deck, so a card drawn twice
// would show up as a duplicate.
TEST(SolverDeal, JokerSlotsAndTheStockComeFromOneDeck) {
  LevelRules r = Classic();
  r.bottom2CardCount = 23;
  for (uint64_t seed = 0; seed < 20; ++seed) {
    Table t = MakeTable(r, seed);
    std::set<int> seen;
    // Rank times 4 plus suit gives each card of the deck its own number, and insert() reports
    // false for one already seen.
    for (const TableCard& c : t.cards) EXPECT_TRUE(seen.insert(c.rank * 4 + c.suit).second);
    // The stock's first cards, until re-valued ones may repeat a rank, are further deck cards.
    for (size_t i = 0; i < 14; ++i) EXPECT_TRUE(seen.insert(t.stock[i].rank * 4 + t.stock[i].suit).second) << seed;
  }
}

TEST(SolverDeal, SpecialPlanPlacesItsMinimumButNeverOnTheFirstCard) {
  LevelRules r = Classic();
  // The first two numbers are the least and the most to place: exactly one Red, and up to two
  // Blossom.
  r.specials[size_t(StockSpecial::Red)] = {1, 1, 0};
  r.specials[size_t(StockSpecial::Blossom)] = {0, 2, 100};
  int redSeen = 0, blossomSeen = 0;
  for (uint64_t seed = 0; seed < 200; ++seed) {
    Table t = MakeTable(r, seed, {0, 20});
    int reds = 0, blossoms = 0;
    int initial = InitialStockSize(r);
    for (int i = 0; i < t.emptyAt[0]; ++i) {
      CardSkillType k = t.stock[size_t(i)].kind;
      // emptyAt[0] also counts the cards that add-three cards bring in later; the plan's limits
      // are checked on the initial 13 only.
      if (i >= initial) continue;  // dealt later by add-three cards
      reds += k == CardSkillType::Red;
      blossoms += k == CardSkillType::AddCard_3;
      if (k == CardSkillType::AddCard_3) {
        // An add-three card must come before position 12-3 = 9, so it never sits among the last
        // cards of the initial stock.
        EXPECT_LT(i, r.bottom2CardCount - 3);
      }
      // Fails only if both hold, that is, if the first stock card is a special.
      EXPECT_NE(i == 0 && k != CardSkillType::None, true);
    }
    EXPECT_LE(reds, 1);
    redSeen += reds;
    EXPECT_LE(blossoms, 2);
    blossomSeen += blossoms;
    // Each add-three card lengthens the stock by three.
    EXPECT_GE(t.emptyAt[0], initial + 3 * blossoms);
  }
  // Position 0 of the plan is drawn now and then and then dropped.
  EXPECT_GT(redSeen, 150);
  // Staying below 200 shows that the drop does happen: a Red planned for position 0 is lost, not
  // moved elsewhere.
  EXPECT_LT(redSeen, 200);
  EXPECT_GT(blossomSeen, 300);
}

// A slot with a face and suit of its own is not drawn from the deck, and bottom2Data sets the
// stock from its first card on. King and Heart come out as rank 13 and suit 1, Five and Club as 5
// and 2.
TEST(SolverDeal, FixedFacesAndStockAreDealtAsWritten) {
  LevelRules r = Classic();
  r.slots[0].face = game::FaceValue::King;
  r.slots[0].suit = game::Suit::Heart;
  r.bottom2Data = {{CardType::Normal, game::FaceValue::Five, game::Suit::Club},
                   {CardType::TikiGolden, game::FaceValue::Two, game::Suit::Spade}};
  Table t = MakeTable(r, 3);
  EXPECT_EQ(t.cards[0].rank, 13);
  EXPECT_EQ(t.cards[0].suit, 1);
  EXPECT_EQ(t.stock[0].rank, 5);
  EXPECT_EQ(t.stock[0].suit, 2);
  EXPECT_EQ(t.stock[1].kind, CardSkillType::Golden);
}

// Replays the solver's moves through Apply, so the search and the rules of play have to agree on
// each step.
TEST(SolverDeal, PerfectSolutionsOfDealtGamesReplayAndClearTheTable) {
  // Classic deals, then the same layout with cobwebs, a bomb and fish on it.
  LevelRules plain = Classic();
  plain.bottom2CardCount = 16;
  LevelRules hazards = plain;
  hazards.slots[3].type = CardType::HazardTrap;
  hazards.slots[12].type = CardType::HazardTrap;
  hazards.slots[7].type = CardType::HazardDynamite;
  hazards.slots[1].type = CardType::HazardShark;
  hazards.slots[25].type = CardType::HazardSharkBait;
  hazards.specials[size_t(StockSpecial::Golden)] = {1, 1, 0};
  hazards.specials[size_t(StockSpecial::Volcano)] = {0, 1, 50};
  Solver solver;
  for (const LevelRules* r : {&plain, &hazards}) {
    int wins = 0;
    for (uint64_t seed = 0; seed < 10; ++seed) {
      Table t = MakeTable(*r, seed);
      SolveResult s = solver.Solve(t, 3, true);
      // The search must have finished within its limits; otherwise a deal counted as not won might
      // only have been given up.
      EXPECT_TRUE(s.complete);
      if (!s.won) continue;
      wins++;
      State st = Start(t);
      int buys = 0;
      for (const Move& m : s.moves) {
        // Stops at the first illegal move, since the later ones start from the state it would have
        // left.
        ASSERT_TRUE(Apply(t, st, m)) << "seed " << seed << " move " << ToString(m);
        buys += m.kind == Move::Kind::Buy;
      }
      EXPECT_TRUE(Won(st));
      EXPECT_FALSE(st.lost);
      EXPECT_EQ(buys, s.purchases);
      // Fewest purchases: one fewer is not enough.
      if (s.purchases > 0) {
        EXPECT_FALSE(solver.Solve(t, s.purchases - 1).won);
      }
    }
    // Deals without a win are skipped above, so this keeps the test from passing with hardly any
    // replay: at least 7 of 10 must be won.
    EXPECT_GT(wins, 6);
  }
}

// A greedy win is itself proof that the deal can be won, so the solver must find a win without
// purchases. A greedy loss proves nothing and is not checked.
TEST(SolverDeal, GreedyNeverBeatsPerfectPlay) {
  LevelRules r = Classic();
  r.bottom2CardCount = 18;
  Solver solver;
  for (uint64_t seed = 0; seed < 40; ++seed) {
    Table t = MakeTable(r, seed);
    if (PlayGreedy(t, 0).won) {
      EXPECT_TRUE(solver.Solve(t, 0).won) << seed;
    }
  }
}

}  // namespace
}  // namespace tools
