// The map's steps after its page is loaded and the return-from-level sequence: the next level
// after a win, the chest's lottery, the one-time gifts when the next level cannot be afforded,
// the shop's offers on iOS, the daily sign-in at the first map of a start and the rating prompt
// after the lottery.
//
// Sections: helpers, the scene-start steps, WinLose, the shop, registration of the windows.
#include <algorithm>
#include <exception>
#include <string>

#include "engine/anim/Sequence.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "game/data/LevelManage.h"
#include "game/data/UserData.h"
#include "game/features/events/Events.h"
#include "game/features/signin/Qiandao_KaPaiUI.h"
#include "game/map/HaopingUI.h"
#include "game/map/Map.h"
#include "game/map/MapCameraMove.h"
#include "game/map/MapLines.h"
#include "game/map/MapRewardBoxUI.h"
#include "game/map/MapUI.h"
#include "game/platform/SDKVarnel.h"
#include "game/screens/PlayUI.h"
#include "game/screens/ShopUI.h"
#include "game/table/GameManage.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/Route.h"
#include "game/ui/Transition.h"

namespace game {

namespace {

constexpr double kWinNextWait = 0.7;  // the win screen's cover clears before the page moves
constexpr double kLotteryWait = 1.0;  // the camera rests on the chest before the lottery
constexpr double kPlayUIWait = 1.5;   // the camera reaches the next node before its dialog
constexpr double kAfterLotteryWait = 1.0;

// The level's entry cost; a level that cannot be read costs nothing, so no gift is offered for it.
int EntryCost(int level) {
  try {
    if (auto data = LevelManage::GetLevelData(level)) return data->entryGameCoin;
  } catch (const std::exception& e) {
    tp::Log::Warning(std::string("map: entry cost of level ") + std::to_string(level) + ": " + e.what());
  }
  return 0;
}

void Preload(int level) {
  try {
    LevelManage::GetLevelData(level);
  } catch (const std::exception& e) {
    tp::Log::Warning(std::string("map: preload of level ") + std::to_string(level) + ": " + e.what());
  }
}

// The level after the one the win screen's "next" came from, never beyond the line's progress.
int NextLevel(const Arrival& arrival) {
  const int won = arrival.level > 0 ? arrival.level : Route::Level();
  return std::max(1, std::min(won + 1, UserData::DB_PassLevel()));
}

bool IosShop(int level) {
  return SDKVarnel::isios && UserData::DB_PassLevelGame() >= MapUI::shop01OpenLevel && level <= UserData::MaxLevel_A;
}

}  // namespace

bool PlayUIShown() {
  const MyUIBase* ui = MyUiManager::GetUI(PlayUI::kWindowName);
  return ui && ui->GetNode()->ActiveInHierarchy() && !ui->IsClosing();
}

// --- The scene-start steps -----------------------------------------------------------------

bool Map::LineFinished() {
  const bool done = MapLines::FinishedLineToOpen() != 0;
  if (done) MapUI::PlayMapHandAnim();
  return done;
}

bool Map::ReturnToMapSelect() {
  const LevelType line = GameManage::levelType();
  if (line != LevelType::UI2 && line != LevelType::UI3) return false;
  const Arrival& arrival = Route::Here();
  if (!arrival.WinNext() && !arrival.LoseNext()) return false;
  // The grid lines have no map: back from a level, the grid and the next (or same) level's dialog.
  MyUiManager::OpenUIWindow("MapSelectUI", {});
  if (arrival.WinNext()) Route::Choose(NextLevel(arrival));
  PlayUI::Open();
  CloseState();
  return true;
}

tp::Coroutine Map::StartSequenceSteps() {
  if (Route::Here().WinNext()) co_await tp::Wait(kWinNextWait);
  InitMapBt();
  if (LineFinished()) {
    // Nothing follows, so nothing may stay pending either (a pending win refuses node taps).
    CloseState();
    co_return;
  }
  if (ReturnToMapSelect()) co_return;
  if (Route::Here().from == From::Loading) {
    // The first map of a start, not the return from a level.
    Route::Here().from = From::Nowhere;
    if (OfferSignInOnArrival()) {
      CloseState();
      co_return;
    }
  }
  StartSequence(WinLose());
  Preload(UserData::DB_PassLevel());
}

// --- WinLose -------------------------------------------------------------------------------

void Map::CloseState() {
  // The news is answered; the level chosen stays the map's.
  Arrival& here = Route::Here();
  Arrival kept{.line = here.line, .level = here.level};
  here = std::move(kept);
}

bool Map::CentreOn(int level, bool openPlay) {
  MapBt* bt = FindBt(level);
  MapCameraMove* cam = MapCameraMove::instance.Get();
  if (!bt || !cam) return false;
  const tp::Vec3 at = bt->GetNode()->Position();
  cam->MoveBtPos(at.x, at.y, openPlay);
  return true;
}

tp::Coroutine Map::WinLose() {
  const Arrival arrival = Route::Here();
  if (arrival.WinNext()) {
    CloseState();
    const int next = NextLevel(arrival);
    const MapBt* bt = FindBt(next);
    Route::Choose(next);
    // Only a node the player may play: the one just unlocked or an earlier one.
    if (!bt || bt->Locked()) co_return;
    if (MapUI::TcReward() == next) {
      CentreOn(next, false);
      co_await tp::Wait(kLotteryWait);
      Route::Choose(UserData::DB_PassLevel());
      // As for a tap on the chest: moved below the current level once the lottery really opens.
      if (Transition::LoadLevel("LotteryScene", 0.5f)) MapUI::TcReward(MapUI::TcReward() - 1);
      co_return;
    }
    if (IosShop(next + 1)) {
      ShopStep(next + 1);
      co_return;
    }
    if (Events::OfferGift(EntryCost(next))) co_return;
    CentreOn(next, false);
    co_await tp::Wait(kPlayUIWait);
    // A node tapped meanwhile has opened the dialog already.
    const MapCameraMove* cam = MapCameraMove::instance.Get();
    if (!PlayUIShown() && !(cam && cam->OpenPlayPending())) PlayUI::Open();
    co_return;
  }
  if (arrival.LoseNext()) {
    CloseState();
    if (SDKVarnel::isios) OpenShopsUI();
    co_return;
  }
  if (arrival.from == From::Lottery) {
    CloseState();
    co_await tp::Wait(kAfterLotteryWait);
    if (UserData::DB_GameDayTime() < 2 || UserData::DB_HaoPing1()) {
      const int level = Route::Level();
      if (IosShop(level)) ShopStep(level);
      else CentreOn(level, true);
    } else {
      // Marked first: a run killed with the prompt up never shows it again.
      UserData::DB_HaoPing1(true);
      MyUiManager::OpenUI<Haoping2UI>();
    }
  }
}

// --- The shop ------------------------------------------------------------------------------

void Map::ShopStep(int level) {
  if (UserData::DB_Coin() < EntryCost(level)) {
    ShopUI::isgb = true;
    MyUiManager::OpenUIWindow(ShopUI::kWindowName, {});
    return;
  }
  OpenShopsUI();
}

void Map::OpenShopsUI() {
  if (Map* map = instance.Get()) map->reopenPlayAfterShop_ = true;
  if (secondOfferNext) {
    secondOfferNext = false;
    MyUiManager::OpenUIWindow("Shop02WindowsUI", {});
    return;
  }
  secondOfferNext = true;
  MyUiManager::OpenUIWindow(MapUI::IsShopIng() ? "Shop01WindowsUI" : ShopUI::kWindowName, {});
}

void Map::ReopenPlayAfterShop() {
  Map* map = instance.Get();
  if (!map || !map->reopenPlayAfterShop_) return;
  map->reopenPlayAfterShop_ = false;
  PlayUI::Open();
}

// --- Registration of the windows -----------------------------------------------------------

void RegisterMapFlowWindows() {
  MyUiManager::RegisterWindow<MapRewardBoxUI>(MapRewardBoxUI::kWindowName);
  MyUiManager::RegisterWindow<Haoping1UI>(Haoping1UI::kWindowName);
  MyUiManager::RegisterWindow<Haoping2UI>(Haoping2UI::kWindowName);
}

}  // namespace game
