// The level map's costs. Goals: a frame of the busiest page (every decoration playing) under
// 1 ms of update and under 8 ms of headless drawing at 1280x720; loading the map scene from cold
// caches (page template, figures, art) under 150 ms, measured next to loading the card table.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "bench/HeadlessGame.h"
#include "engine/app/Engine.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/gfx/Atlas.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/SceneRenderer.h"
#include "engine/gfx/Screen.h"
#include "engine/res/TemplateLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/MemoryStore.h"
#include "game/audio/AudioManage.h"
#include "game/data/LevelManage.h"
#include "game/data/UserData.h"
#include "game/effects/AnimSkeleton.h"
#include "game/map/Map.h"
#include "game/table/GameManage.h"
#include "game/table/TableScene.h"
#include "game/ui/MyUiManager.h"

namespace {

// The page with the most decorations, found once.
int BusiestPage(int& decorations) {
  // Static so the search over the pages runs once however many MapRun objects are built. A best of
  // 0 means not searched yet, which works because pages are numbered from 1.
  static int best = 0, bestCount = 0;
  if (best == 0) {
    for (int page = 1; page <= game::UserData::MaxMapNumber; ++page) {
      const auto* info = tp::TemplateLoader::Load("Prefab/Map0/Map" + std::to_string(page));
      if (!info) continue;
      int n = 0;
      // A page's decorations are the summed children of its top-level groups, leaving out the
      // level buttons, the lines and the background.
      for (const auto& group : info->root["children"])
        if (group.value("name", "") != "LevelButtons" && group.value("name", "") != "Lines" &&
            group.value("name", "") != "Background")
          n += static_cast<int>(group["children"].size());
      // The strict comparison keeps the lowest page number on a tie.
      if (n > bestCount) best = page, bestCount = n;
    }
  }
  decorations = bestCount;
  return best;
}

struct MapRun {
  std::unique_ptr<tp::Engine> engine;
  int decorations = 0;
  int page = 1;

  MapRun() {
    engine = bench::StartHeadlessGame();
    tp::SceneRenderer::InstallRaycasters();
    game::RegisterTableScenes();
    game::RegisterMapScene();
    page = BusiestPage(decorations);
    game::UserData::LoadMapData();
    game::UserData::DB_PassLevel(game::UserData::startBtNumber_Dic[page] + 2);
    game::UserData::DB_MapSelectNumber(page);
    game::UserData::DB_Coin(100000);
  }
  ~MapRun() {
    engine.reset();
    game::LevelManage::ClearCache();
  }
  void Load(const char* scene) {
    tp::SceneManager::Global().LoadScene(scene);
    engine->Frame(tp::Engine::kFixedStep);
  }
  static void ColdCaches() {
    tp::TemplateLoader::ClearCache();
    tp::Atlas::ClearCache();
    game::AnimSkeleton::ResetForTests();
    game::LevelManage::ClearCache();
  }
};

void BM_MapFrameUpdate(benchmark::State& state) {
  MapRun m;
  m.Load("MainScene");
  // Sixty untimed frames take the scene past its start, so the loop measures the running map and
  // not its loading.
  for (int i = 0; i < 60; ++i) m.engine->Frame(tp::Engine::kFixedStep);
  for (auto _ : state) m.engine->Frame(tp::Engine::kFixedStep);
  state.counters["page"] = m.page;
  state.counters["decorations"] = m.decorations;
}
BENCHMARK(BM_MapFrameUpdate)->Unit(benchmark::kMillisecond);

void BM_MapFrameDraw(benchmark::State& state) {
  MapRun m;
  m.Load("MainScene");
  for (int i = 0; i < 60; ++i) m.engine->Frame(tp::Engine::kFixedStep);
  auto renderer = tp::Renderer::Headless(1280, 720);
  // The engine does not step inside this loop, so every iteration draws the same frozen scene and
  // no update cost gets in.
  for (auto _ : state) {
    tp::SceneRenderer::Render(*renderer, tp::SceneManager::Global().Roots());
    // SDL batches draw calls; the flush makes it carry them out inside the timed iteration instead
    // of leaving them queued.
    SDL_RenderFlush(renderer->Sdl());
  }
  state.counters["page"] = m.page;
  state.counters["quads"] = renderer->QuadsDrawn();
}
BENCHMARK(BM_MapFrameDraw)->Unit(benchmark::kMillisecond);

// The map at rest as a window shows it, drawn in software: each frame only where it changed from
// the last. Per frame: the time of the comparison and the drawing, and the share of the output's
// pixels drawn again (a whole redraw is BM_MapFrameDraw).
void BM_MapAtRestDrawChanges(benchmark::State& state) {
  MapRun m;
  m.Load("MainScene");
  for (int i = 0; i < 60; ++i) m.engine->Frame(tp::Engine::kFixedStep);
  auto renderer = tp::Renderer::Headless(1280, 720);
  auto draw = [&] { tp::SceneRenderer::Render(*renderer, tp::SceneManager::Global().Roots()); };
  renderer->DrawChanges(draw, true);
  const uint64_t before = renderer->PixelsDrawn();
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    m.engine->Frame(tp::Engine::kFixedStep);
    state.ResumeTiming();
    renderer->DrawChanges(draw);
    ++frames;
  }
  state.counters["redrawn_pct"] = double(renderer->PixelsDrawn() - before) / double(frames) / (1280.0 * 720) * 100;
  state.counters["page"] = m.page;
}
BENCHMARK(BM_MapAtRestDrawChanges)->Unit(benchmark::kMillisecond);

// Both scenes from cold caches, each loaded over the other so every load builds a fresh scene.
void BM_LoadScene(benchmark::State& state, const char* scene, const char* other) {
  MapRun m;
  for (auto _ : state) {
    state.PauseTiming();
    // The other scene is loaded before the caches are cleared. In the reverse order its load would
    // refill caches the two scenes share, and the timed load would start warm.
    m.Load(other);
    MapRun::ColdCaches();
    state.ResumeTiming();
    m.Load(scene);
  }
}
BENCHMARK_CAPTURE(BM_LoadScene, MainScene, "MainScene", "GameScene")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScene, GameScene, "GameScene", "MainScene")->Unit(benchmark::kMillisecond);

}  // namespace
