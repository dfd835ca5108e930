#include "game/ui/Route.h"

#include <algorithm>
#include <optional>

#include "engine/scene/SceneManager.h"
#include "game/data/UserData.h"

namespace game {

namespace {

struct Handed {
  std::string scene;
  int load = 0;  // the scene manager's load count once that load is done
  Arrival arrival;
};

// The one route under way and the one of the scene on show, keyed by the load that made it, so
// a route never reaches a scene other than the one it was made for.
std::optional<Handed> handed;
Arrival here;
int hereLoad = -1;

}  // namespace

Arrival& Route::Here() {
  tp::SceneManager& scenes = tp::SceneManager::Global();
  if (hereLoad != scenes.LoadCount()) {
    hereLoad = scenes.LoadCount();
    const bool mine = handed && handed->load == hereLoad && handed->scene == scenes.CurrentSceneName();
    here = mine ? std::move(handed->arrival) : Arrival{};
    handed.reset();
  }
  return here;
}

void Route::Load(const std::string& scene, Arrival arrival) {
  Here();  // the scene on show keeps its own arrival
  // The load is asked for: nothing is given back any more.
  arrival.giveBack = nullptr;
  handed = Handed{scene, tp::SceneManager::Global().LoadCount() + 1, std::move(arrival)};
  tp::SceneManager::Global().LoadScene(scene);
}

void Route::Drop(Arrival& arrival) {
  if (auto giveBack = std::move(arrival.giveBack)) giveBack();
  arrival = Arrival{};
}

From Route::FromScene() {
  const std::string& scene = tp::SceneManager::Global().CurrentSceneName();
  if (scene == "MainScene") return From::Map;
  if (scene == "GameScene") return From::Table;
  if (scene == "LotteryScene") return From::Lottery;
  if (scene == "ZhuanPanScene") return From::Wheel;
  if (scene == "EditorScene") return From::Editor;
  if (scene == "LoadingScene") return From::Loading;
  return From::Nowhere;
}

int Route::Level() {
  Arrival& a = Here();
  const LevelType line = UserData::DB_LevelType();
  if (a.level <= 0 || a.line != line) Choose(UserData::DB_PassLevel());
  return a.level;
}

void Route::Choose(int level) {
  Arrival& a = Here();
  a.line = UserData::DB_LevelType();
  a.level = std::clamp(level, 1, UserData::MaxLevel(a.line));
}

}  // namespace game
