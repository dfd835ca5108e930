// The solver on classic deals: 28 cards in three peaks, 24 stock cards, no specials.
#include <benchmark/benchmark.h>

#include "game/solver/Deal.h"
#include "game/solver/Solver.h"
#include "tools/levels/Layout.h"

namespace {

using namespace tools;

LevelRules Classic() {
  LevelRules r;
  r.family = game::LevelType::UI1;
  r.number = 100;
  // Three peaks of height 4 over a shared bottom row give 3 + 6 + 9 + 10 = 28 cards.
  Layout l = BuildLayout("peaks3", {{"family", "peaks"}, {"peaks", 3}, {"height", 4}});
  for (const LayoutCard& c : l.cards)
    r.slots.push_back({game::CardType::Normal, game::FaceValue::Joker, game::Suit::None, c.down, c.up});
  for (SpecialRule& s : r.specials) s = {0, 0, 0};
  r.bottom2CardCount = 23;
  return r;
}

std::vector<Table> Deals(int n) {
  LevelRules r = Classic();
  std::vector<Table> out;
  // The index k goes into the seed, so each entry is dealt from its own seed under the same rules.
  for (int k = 0; k < n; ++k) out.push_back(MakeTable(r, DealSeed(r, k)));
  return out;
}

// Perfect play without purchases, averaged over 300 deals (one iteration = one deal).
void BM_SolveClassicDeal(benchmark::State& state) {
  static const std::vector<Table> deals = Deals(300);
  Solver solver;
  size_t i = 0;
  int won = 0;
  for (auto _ : state) {
    // The index wraps around the deals, and one Solver serves all iterations.
    won += solver.Solve(deals[i++ % deals.size()], 0).won;
  }
  state.counters["winRate"] = double(won) / double(state.iterations());
}
// 3000 iterations are exactly ten passes over the 300 deals, so each deal weighs the same in
// winRate. A count that is not a multiple of 300 would favour the first deals.
BENCHMARK(BM_SolveClassicDeal)->Unit(benchmark::kMillisecond)->Iterations(3000);

void BM_GreedyClassicDeal(benchmark::State& state) {
  // The library may call this function several times while it settles on an iteration count;
  // static keeps the dealing to the first call, outside the timed loop.
  static const std::vector<Table> deals = Deals(300);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(PlayGreedy(deals[i++ % deals.size()], 0).won);
}
BENCHMARK(BM_GreedyClassicDeal)->Unit(benchmark::kMicrosecond);

void BM_DealClassic(benchmark::State& state) {
  LevelRules r = Classic();
  int k = 0;
  // Here k never wraps, so each iteration times making a seed and dealing with a new index.
  for (auto _ : state) benchmark::DoNotOptimize(MakeTable(r, DealSeed(r, k++)).stock.size());
}
BENCHMARK(BM_DealClassic)->Unit(benchmark::kMicrosecond);

}  // namespace
