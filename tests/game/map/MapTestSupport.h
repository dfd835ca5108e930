// Shared set-up of the map tests: the window test engine with two small map pages of three level
// nodes each (page 1: levels 1-3, page 2: levels 4-6) on a page 19.2 wide and 32.4 tall, and
// the map scene registered. The screen is 1280x720.
#pragma once
#include <fstream>
#include "game/features/signin/SignIn.h"
#include "game/features/signin/SignInRecord.h"

#include <nlohmann/json.hpp>

#include "engine/gfx/SceneRenderer.h"
#include "engine/gfx/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "game/data/UserData.h"
#include "game/map/Map.h"
#include "game/map/MapCameraMove.h"
#include "game/screens/ShopUI.h"
#include "game/ui/Route.h"
#include "tests/game/ui/UiTestSupport.h"

namespace game::maptest {

namespace fs = std::filesystem;

inline nlohmann::json FixturePage(int page) {
  nlohmann::json buttons = nlohmann::json::array();
  nlohmann::json lines = nlohmann::json::array();
  const float ys[3] = {-12, 0, 12};
  for (int i = 1; i <= 3; ++i) {
    nlohmann::json stars = {{"name", "Stars"}, {"type", "node"}, {"children", nlohmann::json::array()}};
    nlohmann::json red = {{"name", "RedStars"},
                          {"type", "node"},
                          {"active", false},
                          {"children", nlohmann::json::array()}};
    for (int j = 1; j <= 3; ++j) {
      nlohmann::json star = {{"name", "Star" + std::to_string(j)},
                             {"type", "node"},
                             {"children", {{{"name", "Star"}, {"type", "node"}, {"active", false}}}}};
      stars["children"].push_back(star);
      red["children"].push_back(star);
    }
    buttons.push_back({{"name", "Level" + std::to_string(i)},
                       {"type", "node"},
                       {"pos", {i == 2 ? 3 : -3, ys[i - 1]}},
                       {"scale", {3, 3}},
                       {"children", {{{"name", "LevelText"}, {"type", "text"}, {"text", "0"}}, stars, red}}});
    if (i < 3) lines.push_back({{"name", "Line" + std::to_string(i)}, {"type", "node"}});
  }
  return {{"name", "Map" + std::to_string(page)},
          {"space", "world"},
          {"root",
           {{"name", "Map" + std::to_string(page)},
            {"type", "node"},
            {"props", {{"bounds", {-9.6, -16.2, 9.6, 16.2}}, {"softBounds", {-9.6, -15.4, 9.6, 15.4}}}},
            {"children",
             {{{"name", "Lines"}, {"type", "node"}, {"children", lines}},
              {{"name", "LevelButtons"}, {"type", "node"}, {"children", buttons}}}}}}};
}

class MapTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    uitest::UiTest::SetUp();
    // Today's sign-in is taken, so the map's arrival offer stays shut (its window is not here).
    tp::PreferenceStore::Current().SetInt(SignInRecord::kLastDayKey, UserData::GetNowDay());
    const fs::path dir = ScratchData() / "resources" / "Prefab" / "Map0";
    fs::create_directories(dir);
    for (int page = 1; page <= 2; ++page)
      std::ofstream(dir / ("Map" + std::to_string(page) + ".json")) << FixturePage(page).dump();
    tp::Screen::SetOverride({1280, 720});
    tp::Input::Reset();
    tp::SceneRenderer::InstallRaycasters();
    engine->SetHooks({.pollInput = [] { tp::Input::Process(); }, .render = nullptr});
    UserData::MaxMapNumber = 2;
    RegisterMapScene();
    RegisterShop();
  }
  void TearDown() override {
    tp::SceneManager::Global().UnregisterScene("MainScene");
    UserData::MaxMapNumber = 15;
    tp::Screen::SetOverride({0, 0});
    tp::Input::Reset();
    uitest::UiTest::TearDown();
  }
  // The map of line a with `pass` as the progress, reached by `arrival`.
  void OpenMap(int pass, Arrival arrival = {}) {
    UserData::DB_PassLevel(pass);
    UserData::LoadMapData();
    Route::Load("MainScene", std::move(arrival));
    Frames(2);
  }
  static MapCameraMove& Cam() { return *MapCameraMove::instance.Get(); }
  // The shipped levels of line a (and the tables, `withTables`) from the generated data folder,
  // for the dialog and the entry costs; tests skip without them.
  static void LinkShippedLevels(bool withTables = false) {
    const fs::path data(TP_DATA_DIR);
    std::vector<std::pair<fs::path, fs::path>> links = {{ScratchData() / "a", data / "a"}};
    if (withTables) links.emplace_back(ScratchData() / "resources" / "GameData", data / "resources" / "GameData");
    for (const auto& [link, target] : links)
      if (!fs::exists(link) && fs::exists(target)) fs::create_directory_symlink(target, link);
  }
  static bool HasLevels() { return fs::exists(ScratchData() / "a" / "a037"); }
};

}  // namespace game::maptest
