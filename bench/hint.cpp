// The hint's search, which runs when the player asks (H, the hint prop, the idle timers) inside
// one frame: over every level of the four lines, dealt as a level played before, at the deal and
// a third and two thirds of the way along a greedy game. The counters give the mean, 99th
// percentile and worst time of one hint, and the share the node bound leaves undecided (those
// fall back to shaking every matching card).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "Stats.h"
#include "game/solver/Hint.h"
#include "game/solver/WinnableDeal.h"
#include "tools/solver/LevelFolder.h"

namespace {

using namespace tools;

struct Position {
  Table table;
  State state;
};

std::vector<Position> Positions() {
  std::vector<Position> out;
  for (const FolderLevel& l : LoadLevels(TP_DATA_DIR, "")) {
    const LevelRules r = DealtRules(l.data, l.family, l.number, true);
    DealOptions noPurchases;
    noPurchases.maxPurchases = 0;
    const Table t = MakeTable(r, DealSeed(r, 0), noPurchases);
    const GreedyResult g = PlayGreedy(t, 0, true);
    const size_t n = g.moves.size();
    for (size_t at : {size_t(0), n / 3, 2 * n / 3}) {
      State s = Start(t);
      for (size_t k = 0; k < at; ++k) Apply(t, s, g.moves[k], 0);
      if (!Won(s) && !s.lost) out.push_back({t, s});
    }
  }
  return out;
}

void BM_Hint(benchmark::State& state) {
  static const std::vector<Position> positions = Positions();
  Solver solver = HintSolver();
  std::vector<double> ms;
  double unknown = 0, none = 0;
  for (auto _ : state) {
    for (const Position& p : positions) {
      const auto start = std::chrono::steady_clock::now();
      const Hint h = NextWinningMove(p.table, p.state, solver);
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      unknown += h.kind == Hint::Kind::Unknown;
      none += h.kind == Hint::Kind::None;
    }
  }
  state.counters["positions"] = double(positions.size());
  state.counters["mean_ms"] = bench::Mean(ms);
  state.counters["p99_ms"] = bench::Percentile(ms, 0.99);
  state.counters["max_ms"] = bench::Percentile(ms, 1.0);
  state.counters["undecided"] = unknown / double(ms.size());
  state.counters["no_win"] = none / double(ms.size());
}
BENCHMARK(BM_Hint)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
