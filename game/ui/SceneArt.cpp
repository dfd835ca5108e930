#include "game/ui/SceneArt.h"

#include <exception>

#include "engine/gfx/Atlas.h"
#include "game/data/UserData.h"

namespace game {

std::vector<std::string> SceneArt(const std::string& scene) {
  if (scene == "GameScene") return {"cards", "icons", "bg_table"};
  if (scene == "LotteryScene") return {"cards"};
  if (scene != "MainScene") return {};
  // The map draws no card: the face atlas waits for the table.
  std::vector<std::string> art = {"icons"};
  try {
    const std::string page = UserData::MapPageBackground(UserData::DB_MapSelectNumber());
    art.push_back(page.substr(0, page.find('/')));
  } catch (const std::exception&) {
    // The map says what is wrong with its page when it loads it.
  }
  return art;
}

void PrefetchSceneArt(const std::string& scene) { tp::Atlas::Prefetch(SceneArt(scene)); }

}  // namespace game
