// Following the hint alone on the running table, over two deals of every level of the four lines
// (hazards and special stock cards included), dealt as a level played before with "Every deal can
// be won" on. Goal: every deal the check calls winnable is won, and the hint is empty on at most
// 0.5 % of decisions. Counters: deals, deals the check found winnable, deals won, decisions, the
// share of empty hints, the decisions taken while a golden card waited, and the hint's time per
// decision (mean, 99th percentile, worst). Each failure is printed on standard error.
//
// The games are independent: HINT_FOLLOW_SHARD=k/n plays every n-th deal from the k-th, so a few
// processes can share the run (one core each).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Stats.h"
#include "bench/HeadlessGame.h"
#include "engine/app/Driver.h"
#include "engine/gfx/SceneRenderer.h"
#include "engine/input/Input.h"
#include "game/table/TableScene.h"
#include "tests/game/table/HintFollowSupport.h"
#include "tools/solver/LevelFolder.h"

namespace {

void BM_FollowHint(benchmark::State& state) {
  int shard = 0, shards = 1;
  if (const char* s = std::getenv("HINT_FOLLOW_SHARD")) std::sscanf(s, "%d/%d", &shard, &shards);
  const char* only = std::getenv("HINT_FOLLOW_SEED");  // one deal alone
  static const std::vector<tools::FolderLevel> levels = tools::LoadLevels(TP_DATA_DIR, "");
  constexpr int kDealsPerLevel = 2;
  double disagreed = 0, deals = 0, winnable = 0, won = 0, decisions = 0, firstEmpty = 0, empty = 0, golden = 0;
  std::vector<double> ms;
  for (auto _ : state) {
    auto engine = bench::StartHeadlessGame();
    engine->SetHooks({.pollInput = [] { tp::Input::Process(); }, .render = nullptr});
    tp::SceneRenderer::InstallRaycasters();
    game::RegisterTableScenes();
    tp::Driver driver(*engine);
    game::UserData::DB_Coin(100000);
    game::HintFollower follower(*engine, driver);
    for (size_t i = 0; i < levels.size() * kDealsPerLevel; ++i) {
      if (int(i % size_t(shards)) != shard) continue;
      const tools::FolderLevel& l = levels[i / kDealsPerLevel];
      const uint64_t seed = 1000 + i;
      if (only && std::to_string(seed) != only) continue;
      const game::FollowResult r = follower.Play(l.data, l.family, l.number, seed);
      deals++;
      winnable += r.winnable;
      won += r.winnable && r.won;
      decisions += r.decisions;
      empty += r.empty;
      firstEmpty += r.firstEmpty;
      golden += r.goldenWait;
      ms.insert(ms.end(), r.hintMs.begin(), r.hintMs.end());
      if (!r.disagreement.empty())
        std::fprintf(stderr, "%s%d seed %llu: %s\n", l.line.c_str(), l.number, static_cast<unsigned long long>(seed),
                     r.disagreement.c_str());
      disagreed += !r.disagreement.empty();
      if (r.winnable && !r.won)
        std::fprintf(stderr, "%s%d seed %llu: %s\n", l.line.c_str(), l.number, static_cast<unsigned long long>(seed),
                     r.failure.c_str());
    }
  }
  state.counters["deals"] = deals;
  state.counters["disagreed"] = disagreed;
  state.counters["winnable"] = winnable;
  state.counters["won"] = won;
  state.counters["decisions"] = decisions;
  state.counters["empty_share"] = decisions ? empty / decisions : 0;
  state.counters["first_frame_empty_share"] = decisions ? firstEmpty / decisions : 0;
  state.counters["golden_waits"] = golden;
  state.counters["hint_mean_ms"] = bench::Mean(ms);
  state.counters["hint_p99_ms"] = bench::Percentile(ms, 0.99);
  state.counters["hint_max_ms"] = bench::Percentile(ms, 1.0);
}
BENCHMARK(BM_FollowHint)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
