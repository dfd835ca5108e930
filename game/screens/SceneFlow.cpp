#include "game/screens/SceneFlow.h"

#include <string>

#include "engine/app/Driver.h"
#include "engine/core/Log.h"
#include "game/data/UserData.h"
#include "game/platform/SDKVarnel.h"
#include "game/screens/LoadIng.h"
#include "game/screens/LoseUI.h"
#include "game/screens/WinAdsUI.h"
#include "game/screens/WinUI.h"
#include "game/table/GameManage.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/Route.h"
#include "game/ui/Transition.h"

namespace game {

namespace {

// A video's reward goes to its window only while that window is showing.
template <class T>
void PayWindow(const char* placement) {
  SDKVarnel::SetVideoReward(placement, [] {
    T* w = MyUiManager::GetUI<T>();
    if (!w || !w->GetNode()->ActiveSelf()) return false;
    w->WinADsReward();
    return true;
  });
}

}  // namespace

nlohmann::json ProgressState() {
  const int pass = UserData::DB_PassLevel();
  nlohmann::json stars = nlohmann::json::object();
  // Levels up to the frontier are the only ones that can hold stars.
  for (int level = 1; level <= pass; ++level) {
    const std::string flags = UserData::DB_LevelStar(level);
    int count = 0;
    for (char c : flags) count += c == '1';
    if (count) stars[std::to_string(level)] = count;
  }
  return {{"line", UserData::GetabcdStr()}, {"passLevel", pass}, {"chooseLevel", Route::Level()}, {"stars", stars}};
}

void RegisterResultWindows() {
  MyUiManager::RegisterWindow<WinUI>(WinUI::kWindowName);
  MyUiManager::RegisterWindow<LoseUI>(LoseUI::kWindowName);
  MyUiManager::RegisterWindow<WinAdsUI>(WinAdsUI::kWindowName);
  PayWindow<WinUI>("WinAdsUI");
  PayWindow<LoseUI>("LoseAdsUI");
}

void RegisterSceneFlow() {
  RegisterLoadingScene();
  RegisterResultWindows();
  // A level that cannot be loaded has shown its notice; the player goes back to the map.
  GameManage::onLevelLoadFailed = [](const std::string& error) {
    tp::Log::Warning("GameScene: back to the map after a failed level load (" + error + ")");
    Transition::LoadLevel("MainScene", 0.5f);
  };
  tp::Driver::AddStateField("progress", [] { return ProgressState(); });
  Transition::Register();
}

}  // namespace game
