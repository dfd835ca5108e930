// The card table's frame cost. Goals: a frame during the opening deal (every tableau card in
// flight) under 1 ms of update and under 6 ms of headless drawing at 1280x720; a whole level
// played by a greedy player at full speed (large frame steps, no drawing) under 20 ms.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <filesystem>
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
#include "engine/scene/SceneManager.h"
#include "engine/store/MemoryStore.h"
#include "game/audio/AudioManage.h"
#include "game/data/LevelFile.h"
#include "game/data/LevelManage.h"
#include "game/data/UserData.h"
#include "game/screens/LoseUI.h"
#include "game/screens/SceneFlow.h"
#include "game/screens/WinUI.h"
#include "game/table/Card.h"
#include "game/table/GameManage.h"
#include "game/table/TableScene.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/Route.h"

namespace {

using game::GameManage;

// The main-line level with the most tableau cards (at most 52), found once.
int BigLevel(int& cards) {
  static int best = 0, bestCards = 0;
  if (best == 0) {
    for (int n = 1; n <= 214; ++n) {
      const auto path = std::filesystem::path(TP_DATA_DIR) / "a" / game::LevelFile::FileName("a", n);
      try {
        const int c = static_cast<int>(game::LevelFile::Load(path).myCardPost.size());
        if (c > bestCards && c <= 52) best = n, bestCards = c;
      } catch (const std::exception&) {
      }
    }
  }
  cards = bestCards;
  return best;
}

struct Table {
  std::unique_ptr<tp::Engine> engine;
  int cards = 0;
  int level = 1;

  Table() {
    engine = bench::StartHeadlessGame();
    tp::SceneRenderer::InstallRaycasters();
    game::RegisterTableScenes();
    game::RegisterResultWindows();
    game::UserData::DB_Coin(100000);
    level = BigLevel(cards);
  }
  ~Table() {
    GameManage::isSpeedCard = false;
    engine.reset();
    game::LevelManage::ClearCache();
  }

  // A fresh game, stepped to the frame where every tableau card has started its fly-in.
  GameManage& Deal(uint64_t seed) {
    tp::Random::Global().Seed(seed);
    GameManage::isSpeedCard = true;
    game::Route::Load("GameScene", game::Arrival{.line = game::UserData::DB_LevelType(), .level = level});
    for (int i = 0; i < 200; ++i) {
      engine->Frame(tp::Engine::kFixedStep);
      GameManage* gm = GameManage::instance;
      if (gm && InFlight(*gm) == static_cast<int>(gm->cards_ShowPos.size()) && InFlight(*gm) > 0) return *gm;
    }
    std::abort();
  }

  static int InFlight(const GameManage& gm) {
    int n = 0;
    for (const game::Card* c : gm.cards_ShowPos) n += c->tweenerTr.IsActive();
    return n;
  }
};

void BM_OpeningDealUpdate(benchmark::State& state) {
  Table t;
  int inFlight = 0;
  for (auto _ : state) {
    state.PauseTiming();
    GameManage& gm = t.Deal(3);
    inFlight = Table::InFlight(gm);
    state.ResumeTiming();
    t.engine->Frame(tp::Engine::kFixedStep);
  }
  state.counters["cards"] = t.cards;
  state.counters["inFlight"] = inFlight;
}
BENCHMARK(BM_OpeningDealUpdate)->Unit(benchmark::kMillisecond);

void BM_OpeningDealDraw(benchmark::State& state) {
  Table t;
  GameManage& gm = t.Deal(3);
  t.engine->Frame(tp::Engine::kFixedStep);
  const int inFlight = Table::InFlight(gm);
  auto renderer = tp::Renderer::Headless(1280, 720);
  for (auto _ : state) {
    tp::SceneRenderer::Render(*renderer, tp::SceneManager::Global().Roots());
    SDL_RenderFlush(renderer->Sdl());
  }
  state.counters["cards"] = t.cards;
  state.counters["inFlight"] = inFlight;
  state.counters["quads"] = renderer->QuadsDrawn();
}
BENCHMARK(BM_OpeningDealDraw)->Unit(benchmark::kMillisecond);

// Plays the first uncovered matching card, else turns the stock, through the cards' tap handler;
// frames of a quarter second let every flight land in a frame or two.
struct GreedyGame {
  int moves = 0, frames = 0;
  bool won = false;
};

GreedyGame PlayGreedy(Table& t, uint64_t seed) {
  tp::Random::Global().Seed(seed);
  GameManage::isSpeedCard = true;
  game::Route::Load("GameScene", game::Arrival{.line = game::UserData::DB_LevelType(), .level = t.level});
  GreedyGame g;
  for (; g.frames < 2000; ++g.frames) {
    t.engine->Frame(0.25);
    GameManage* gm = GameManage::instance;
    if (!gm) continue;
    if (gm->outGame) {
      if (game::MyUiManager::GetUI<game::WinUI>() || game::MyUiManager::GetUI<game::LoseUI>()) break;
      continue;
    }
    if (!GameManage::gameStar || !gm->AcceptsInput()) continue;
    const auto matching = gm->GetWarnAllAdjacentCard();
    if (!matching.empty()) {
      gm->OnCardTap(matching.front());
    } else if (!gm->cards_BottomPos2.empty()) {
      gm->OnCardTap(gm->cards_BottomPos2.front());
    } else {
      gm->OutGame(false);
    }
    ++g.moves;
  }
  g.won = game::MyUiManager::GetUI<game::WinUI>() != nullptr;
  return g;
}

// A whole won level: a lost one ends early and skips the win screen's count-up, so the seed is the
// first whose greedy game wins (the levels' tuning moves it, a fixed seed would drift into a loss).
void BM_GreedyWholeLevel(benchmark::State& state) {
  Table t;
  uint64_t seed = 1;
  while (seed < 200 && !PlayGreedy(t, seed).won) ++seed;
  GreedyGame g;
  for (auto _ : state) g = PlayGreedy(t, seed);
  state.counters["cards"] = t.cards;
  state.counters["seed"] = double(seed);
  state.counters["moves"] = g.moves;
  state.counters["frames"] = g.frames;
  state.counters["won"] = g.won;
}
BENCHMARK(BM_GreedyWholeLevel)->Unit(benchmark::kMillisecond);

}  // namespace
