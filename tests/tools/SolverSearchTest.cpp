// The solver's pruning against a plain exhaustive search over the rules, on small random deals:
// a shortcut that gives up on a winnable state shows up as a different outcome.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "game/solver/Hint.h"
#include "game/solver/Rules.h"
#include "game/solver/Solver.h"

namespace tools {
namespace {

using K = game::CardSkillType;

// A pyramid of `base` cards at the bottom, each row one shorter, every card covered by the two
// above it; ranks and suits from a shuffled deck. emptyAt: the stock, then two purchases of two.
Table RandomPyramid(std::mt19937& rng, int base, int stockCards, bool colourCard, int webs = 0) {
  std::vector<int> deck(52);
  for (int i = 0; i < 52; ++i) deck[size_t(i)] = i;
  for (int i = 51; i > 0; --i) std::swap(deck[size_t(i)], deck[size_t(rng() % uint32_t(i + 1))]);
  size_t next = 0;
  Table t;
  std::vector<std::vector<int>> rows;
  for (int w = base; w > 0; --w) {
    rows.emplace_back();
    for (int j = 0; j < w; ++j) {
      rows.back().push_back(int(t.cards.size()));
      TableCard c;
      c.rank = deck[next] % 13 + 1;
      c.suit = deck[next++] / 13;
      t.cards.push_back(c);
    }
  }
  for (size_t r = 0; r + 1 < rows.size(); ++r)
    for (size_t j = 0; j < rows[r].size(); ++j) {
      uint64_t& cover = t.cards[size_t(rows[r][j])].coveredBy;
      if (j > 0) cover |= 1ull << rows[r + 1][j - 1];
      if (j < rows[r + 1].size()) cover |= 1ull << rows[r + 1][j];
    }
  for (int i = 0; i < stockCards + 4; ++i) t.stock.push_back({deck[next] % 13 + 1, deck[next++] / 13, K::None});
  if (colourCard) t.stock[size_t(1 + rng() % uint32_t(stockCards - 1))].kind = rng() % 2 ? K::Red : K::Black;
  t.emptyAt = {stockCards, stockCards + 2, stockCards + 4};
  for (int k = 0; k < webs; ++k) t.cards[rng() % t.cards.size()].kind = K::Cobweb;
  t.Finish();
  return t;
}

// Every line of play, remembering only full states known to lose (the deals have no bombs or
// fish, so these fields and the waste pile are the whole state).
struct Exhaustive {
  const Table& t;
  int budget;
  std::set<std::vector<int64_t>> lost;
  bool Wins(const State& s) {
    if (Won(s)) return true;
    // With cobwebs the whole waste pile counts: a throw brings back the card under the top.
    std::vector<int64_t> key = {int64_t(s.remaining), int64_t(s.cobwebs), s.stockIndex, s.purchases, s.golden};
    for (int i = 0; i < s.wasteLen; ++i) key.push_back(t.throwers || i == s.wasteLen - 1 ? s.waste[size_t(i)] : 0);
    if (lost.count(key)) return false;
    std::vector<Move> moves;
    LegalMoves(t, s, moves, budget);
    for (const Move& m : moves) {
      State c = s;
      if (Apply(t, c, m, budget) && !c.lost && Wins(c)) return true;
    }
    lost.insert(key);
    return false;
  }
};

int FewestPurchases(const Table& t, int maxPurchases) {
  for (int b = 0; b <= maxPurchases; ++b)
    if (Exhaustive{t, b, {}}.Wins(Start(t))) return b;
  return -1;
}

struct Shape {
  int base, stock;
  bool colourCard;  // a red or black stock card sends the search down its general path
  int webs = 0;     // cobwebs: throws bring back the waste card under the top
};

class RandomDeals : public ::testing::TestWithParam<Shape> {};

TEST_P(RandomDeals, SolverAgreesWithExhaustiveSearch) {
  const Shape& shape = GetParam();
  std::mt19937 rng(uint32_t(shape.base * 100 + shape.stock * 2 + shape.colourCard));
  Solver solver(14);
  for (int deal = 0; deal < 150; ++deal) {
    Table t = RandomPyramid(rng, shape.base, shape.stock, shape.colourCard, shape.webs);
    int want = FewestPurchases(t, 2);
    SolveResult r = solver.Solve(t, 2, true);
    ASSERT_TRUE(r.complete);
    ASSERT_EQ(r.purchases, want) << "deal " << deal;
    if (r.won) {
      State s = Start(t);
      for (const Move& m : r.moves) ASSERT_TRUE(Apply(t, s, m, 2)) << "deal " << deal << " move " << ToString(m);
      EXPECT_TRUE(Won(s)) << "deal " << deal;
    }
  }
}

// The hint searched a few hundred nodes a frame: what the cut searches found lost is kept from one
// call to the next, and the verdict, once reached, is the exhaustive search's; a line it gives
// wins. A search that forgot nothing wrong would still agree; one that kept a state cut short as
// lost would not.
TEST(HintSearch, ASearchGoneOnOverFramesReachesTheExhaustiveVerdict) {
  std::mt19937 rng(77);
  int continued = 0;
  for (int deal = 0; deal < 60; ++deal) {
    const Table t = RandomPyramid(rng, 7, 14, deal % 2 == 1);
    const bool wins = Exhaustive{t, 0, {}}.Wins(Start(t));
    HintSearch search(80);
    Hint h;
    int steps = 0;
    for (; steps < HintSearch::kMaxSteps && h.kind == Hint::Kind::Unknown; ++steps)
      h = search.Next(t, Start(t), uint64_t(deal), 0);
    continued += steps > 1;
    ASSERT_NE(h.kind, Hint::Kind::Unknown) << "deal " << deal;
    EXPECT_EQ(h.kind != Hint::Kind::None, wins) << "deal " << deal;
    if (h.kind == Hint::Kind::None) continue;
    State s = Start(t);
    for (const Move& m : h.line) ASSERT_TRUE(Apply(t, s, m, 0)) << "deal " << deal;
    EXPECT_TRUE(Won(s)) << "deal " << deal;
  }
  EXPECT_GT(continued, 5) << "the bound is small enough to cut searches short";
}

// Bases from 3 to 7 give 6 to 28 cards: from every rank short of a base to every rank needed.
INSTANTIATE_TEST_SUITE_P(Shapes, RandomDeals,
                         ::testing::Values(Shape{3, 4, false}, Shape{4, 6, false}, Shape{5, 8, false},
                                           Shape{5, 12, false}, Shape{6, 10, false}, Shape{7, 14, false},
                                           Shape{3, 5, true}, Shape{4, 7, true}, Shape{4, 4, false, 4},
                                           Shape{5, 5, false, 6}, Shape{6, 6, false, 8}, Shape{4, 6, false, 2},
                                           Shape{5, 8, false, 3}, Shape{5, 10, true, 4}),
                         [](const auto& info) {
                           const Shape& s = info.param;
                           return "Base" + std::to_string(s.base) + "Stock" + std::to_string(s.stock) +
                                  (s.colourCard ? "Colour" : "Plain") + (s.webs ? std::to_string(s.webs) + "Webs" : "");
                         });

}  // namespace
}  // namespace tools
