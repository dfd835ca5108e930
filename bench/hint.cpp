// The hint's search, which runs when the player asks (H, the hint prop, the idle timers) inside
// one frame: over every level of the four lines, dealt as a level played before, at the deal and
// a third and two thirds of the way along a greedy game. A search the node bound cuts short goes
// on over the next frames, as on the table. The counters give the mean, 99th percentile and worst
// time of one frame's search, the frames a hint takes on average, the share undecided after the
// first frame and after the last (those fall back to shaking every matching card).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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
  HintSearch search;
  std::vector<double> ms;
  double firstUnknown = 0, unknown = 0, none = 0, steps = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < positions.size(); ++i) {
      const Position& p = positions[i];
      // Positions of one level share their deal; the search keeps what it found lost on it.
      const uint64_t table = i / 3, position = i;
      Hint h;
      for (int step = 0; step < HintSearch::kMaxSteps && h.kind == Hint::Kind::Unknown; ++step) {
        const auto start = std::chrono::steady_clock::now();
        h = search.Next(p.table, p.state, table, position);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        firstUnknown += step == 0 && h.kind == Hint::Kind::Unknown;
        steps++;
      }
      unknown += h.kind == Hint::Kind::Unknown;
      if (h.kind == Hint::Kind::Unknown && std::getenv("HINT_DIAG")) {
        static Solver big(22, 20'000'000);
        const SolveResult r = big.SolveFrom(p.table, p.state, 0);
        std::fprintf(stderr, "undecided: full search %s in %ld nodes, throwers %d hazards %d\n",
                     r.won        ? "wins"
                     : r.complete ? "loses"
                                  : "cut",
                     r.nodes, int(p.table.throwers), p.table.hazardCount);
      }
      none += h.kind == Hint::Kind::None;
    }
  }
  const double n = double(positions.size());
  state.counters["positions"] = n;
  state.counters["mean_ms"] = bench::Mean(ms);
  state.counters["p99_ms"] = bench::Percentile(ms, 0.99);
  state.counters["max_ms"] = bench::Percentile(ms, 1.0);
  state.counters["frames_per_hint"] = steps / n;
  state.counters["undecided_first_frame"] = firstUnknown / n;
  state.counters["undecided"] = unknown / n;
  state.counters["no_win"] = none / n;
}
BENCHMARK(BM_Hint)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
