// The check "Every deal can be won" makes while a level opens, over every level of the four lines
// dealt as a level played before (every card from chance). One iteration checks every level once
// with a fresh seed; the counters give the mean and 99th percentile of one level's check, over all
// levels and over the 52-card ones, and the mean redraws.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Stats.h"
#include "game/solver/WinnableDeal.h"
#include "tools/solver/LevelFolder.h"

namespace {

using namespace tools;
using bench::Mean;
using bench::Percentile;

struct Level {
  LevelRules rules;
  bool full;  // 52 tableau and stock cards at the start
};

std::vector<Level> AllLevels() {
  std::vector<Level> out;
  for (const FolderLevel& l : LoadLevels(TP_DATA_DIR, "")) {
    LevelRules r = DealtRules(l.data, l.family, l.number, true);
    out.push_back({r, int(r.slots.size()) + InitialStockSize(r) >= 52});
  }
  return out;
}

void BM_WinnableDealCheck(benchmark::State& state) {
  static const std::vector<Level> levels = AllLevels();
  Solver solver = DealCheckSolver();
  std::vector<double> all, full;
  double redraws = 0, lost = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    for (const Level& l : levels) {
      tp::Random rng(seed++);
      DealCheck c = FindWinnableDeal(l.rules, rng, solver);
      all.push_back(c.milliseconds);
      if (l.full) full.push_back(c.milliseconds);
      redraws += c.redraws;
      lost += !c.winnable;
    }
  }
  state.counters["levels"] = double(levels.size());
  state.counters["mean_ms"] = Mean(all);
  state.counters["p99_ms"] = Percentile(all, 0.99);
  state.counters["mean_ms_52"] = Mean(full);
  state.counters["p99_ms_52"] = Percentile(full, 0.99);
  state.counters["max_ms"] = Percentile(all, 1.0);
  state.counters["redraws"] = redraws / double(all.size());
  state.counters["no_winnable_deal"] = lost / double(all.size());
}
BENCHMARK(BM_WinnableDealCheck)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
