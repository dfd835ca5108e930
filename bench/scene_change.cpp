// A scene change through the covering transition: the loading work done while the screen is
// covered (the inLoad call, tearing the old scene down and building the new one, the new
// scene's first frame). Goal: under 50 ms for each change of the game's loop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "bench/HeadlessGame.h"
#include "engine/app/Engine.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/gfx/Atlas.h"
#include "engine/gfx/Screen.h"
#include "engine/gfx/Texture.h"
#include "engine/res/TemplateLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/MemoryStore.h"
#include "game/audio/AudioManage.h"
#include "game/data/LevelManage.h"
#include "game/data/UserData.h"
#include "game/effects/AnimSkeleton.h"
#include "game/map/Map.h"
#include "game/screens/SceneFlow.h"
#include "game/table/TableScene.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/Transition.h"

namespace {

struct Flow {
  std::unique_ptr<tp::Engine> engine;
  Flow() {
    engine = bench::StartHeadlessGame();
    game::RegisterTableScenes();
    game::RegisterSceneFlow();
    game::RegisterMapScene();
    game::UserData::DB_OneInGame(1);
    game::UserData::DB_Coin(100000);
  }
  ~Flow() {
    engine.reset();
    game::LevelManage::ClearCache();
  }
};

// Covers, then times the frame in which the old scene goes and the new one is built, and the
// new scene's first frame; the closing and opening of the cover are not loading work. Negative
// when the change did not happen. Paced, the cover's frames take the time they take in a window,
// which is what work handed to other threads while it closes has.
double TimeChange(Flow& f, const char* to, benchmark::State& state, bool paced = false) {
  using Clock = std::chrono::steady_clock;
  tp::SceneManager& scenes = tp::SceneManager::Global();
  if (!game::Transition::LoadLevel(to, 0.5f)) {
    state.SkipWithError("the transition was refused");
    return -1;
  }
  const int loads = scenes.LoadCount();
  double seconds = 0;
  for (int frame = 0; frame < 60 && scenes.LoadCount() == loads; ++frame) {
    const auto t0 = Clock::now();
    f.engine->Frame(tp::Engine::kFixedStep);
    seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    if (paced && seconds < tp::Engine::kFixedStep && scenes.LoadCount() == loads)
      std::this_thread::sleep_for(std::chrono::duration<double>(tp::Engine::kFixedStep - seconds));
  }
  const auto t0 = Clock::now();
  f.engine->Frame(tp::Engine::kFixedStep);
  seconds += std::chrono::duration<double>(Clock::now() - t0).count();
  if (scenes.CurrentSceneName() != to) {
    state.SkipWithError("the scene did not change");
    return -1;
  }
  return seconds;
}

void ChangeTo(benchmark::State& state, const char* from, const char* to) {
  Flow f;
  tp::SceneManager& scenes = tp::SceneManager::Global();
  scenes.LoadScene(from);
  f.engine->StepFrames(3);
  for (auto _ : state) {
    const double seconds = TimeChange(f, to, state);
    if (seconds < 0) break;
    state.SetIterationTime(seconds);
    f.engine->Advance(1.2);
    scenes.LoadScene(from);
    f.engine->StepFrames(3);
  }
}

void ColdCaches() {
  tp::TemplateLoader::ClearCache();
  tp::Atlas::ClearCache();
  tp::Texture::ClearCache();
  game::AnimSkeleton::ResetForTests();
  game::LevelManage::ClearCache();
}

void BM_MapToTable(benchmark::State& state) { ChangeTo(state, "MainScene", "GameScene"); }
void BM_TableToMap(benchmark::State& state) { ChangeTo(state, "GameScene", "MainScene"); }

// The first table of a start that opened on the map: the card atlas has never been decoded (it
// decodes on workers while the cover closes), the table's templates never parsed.
void BM_MapToTableFirstOfAStart(benchmark::State& state) {
  for (auto _ : state) {
    ColdCaches();
    Flow f;
    tp::SceneManager::Global().LoadScene("MainScene");
    f.engine->StepFrames(3);
    const double seconds = TimeChange(f, "GameScene", state, true);
    if (seconds < 0) break;
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_MapToTable)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();
BENCHMARK(BM_TableToMap)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();
BENCHMARK(BM_MapToTableFirstOfAStart)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// The first scene after the loading screen, from empty caches as at a start: the frame that builds
// it and its first frame (the time reported), and the longest frame of the loading screen before
// it (a frozen bar), its first included. Goal: under 50 ms of each on the main thread.
void LoadingTo(benchmark::State& state, bool firstStart, const char* to) {
  using Clock = std::chrono::steady_clock;
  Flow f;
  tp::SceneManager& scenes = tp::SceneManager::Global();
  double longestLoadingFrame = 0;
  for (auto _ : state) {
    ColdCaches();
    game::UserData::DB_OneInGame(firstStart ? 0 : 1);
    scenes.LoadScene("LoadingScene");
    double seconds = 0;
    longestLoadingFrame = 0;
    bool reached = false;
    for (int frame = 0; frame < 200 && !reached; ++frame) {
      const int loads = scenes.LoadCount();
      const auto t0 = Clock::now();
      f.engine->Frame(tp::Engine::kFixedStep);
      const double s = std::chrono::duration<double>(Clock::now() - t0).count();
      // The frame that loads the loading screen itself is the start, not the bar.
      if (scenes.LoadCount() == loads || frame == 0) longestLoadingFrame = std::max(longestLoadingFrame, s);
      // Paced as a window paces them: what the loading screen hands to other threads has the
      // two seconds of its bar, as in the game.
      if (s < tp::Engine::kFixedStep)
        std::this_thread::sleep_for(std::chrono::duration<double>(tp::Engine::kFixedStep - s));
      if (scenes.LoadCount() != loads && scenes.CurrentSceneName() == to) {
        seconds = s;
        reached = true;
      }
    }
    const auto t0 = Clock::now();
    f.engine->Frame(tp::Engine::kFixedStep);
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(seconds);
    if (scenes.CurrentSceneName() != to) {
      state.SkipWithError("the loading screen did not lead on");
      break;
    }
  }
  state.counters["longest_loading_frame_ms"] = longestLoadingFrame * 1000;
}
void BM_LoadingToTableCold(benchmark::State& state) { LoadingTo(state, true, "GameScene"); }
void BM_LoadingToMapCold(benchmark::State& state) { LoadingTo(state, false, "MainScene"); }
BENCHMARK(BM_LoadingToTableCold)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_LoadingToMapCold)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

}  // namespace
