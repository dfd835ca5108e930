/*
 * Runs the window after a lost level: it counts up the coins earned, then offers a replay, the map
 * and sometimes a video that doubles them. Show takes the game's figures into game_, records the
 * loss and starts the first count, whose end reveals the choices. WinADsReward pays the extra and
 * starts a second count from the single to the double figures.
 */
#include "game/screens/LoseUI.h"

#include <string>

#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "game/audio/AudioManage.h"
#include "game/audio/SoundNames.h"
#include "game/core/TableEvents.h"
#include "game/data/UserData.h"
#include "game/guide/GuideControl.h"
#include "game/platform/SDKVarnel.h"
#include "game/screens/WinUI.h"
#include "game/ui/CoinRefresh.h"
#include "game/ui/CoinText.h"
#include "game/ui/MyUiManager.h"

namespace game {

namespace {
constexpr float kLoseCountSeconds = 0.5f;
}  // namespace

void LoseUI::Awake() {
  ResultUI::Awake();
  Bind("rect/nextObjs/ReplayBtn", [this] { Replay(); });
  Bind("rect/nextObjs/BackBtn", [this] { Close(); });
}

// Both limits are strict: a total equal to kAdsMinBonus gets no offer.
bool LoseUI::OffersVideo(int passLevel, int totalBonus, bool videoReady) {
  return passLevel < WinUI::kAdsLastPassLevel && totalBonus > kAdsMinBonus && videoReady;
}

void LoseUI::Show(const UIArgs& objs) {
  TakeGame(objs);
  const LevelType line = Line();
  HideChoices();
  // The window can be shown again, so each showing may pay the video's extra once.
  doubled_ = false;
  MyUIBase::Show(objs);
  if (tp::Text* t = levelText.Get())
    t->SetText(MyUiManager::Translate("Level") + std::to_string(chooseLevel + LineOffset(line)));
  AnimateStars(game_.stars);
  UserData::DB_SameLevelContinuousFail(UserData::DB_SameLevelContinuousFail() + 1);
  TableEvents::resultShown.Emit(false, game_.entryCost);
  const std::string itemid = "Lv." + std::to_string(chooseLevel);
  if (SDKVarnel* b = Bridge())
    for (int amount : {game_.coal, game_.streak, game_.speed})
      b->AaddResourceEventWithFlowType(1, "金币", amount, "失败结算", itemid);
  for (tp::Text* t : {coalBonusText.Get(), streakBonusText.Get(), speedBonusText.Get(), totalBonusText.Get()})
    if (t) t->SetText("0");
  CountUp(1, true);
  // The third argument works out the coins spent, taking the bonus as already in the balance:
  // start 1000, earned 200, now 1100 gives 100.
  if (SDKVarnel* b = Bridge())
    b->GAFaillevel(chooseLevel, game_.totalBonus, game_.startCoin + game_.totalBonus - UserData::DB_Coin(),
                   game_.stockCashed, UserData::DB_Coin(), line);
  if (UserData::WinActiveIsStart(kWinEvent))
    UserData::DB_WinActive5TargetCount(UserData::DB_WinActive5TargetCount() + game_.totalBonus);
  tp::Log::Info("LoseUI: level " + std::to_string(chooseLevel) + " lost, " + std::to_string(game_.totalBonus) +
                " coins earned");
}

void LoseUI::CountUp(int scale, bool offerVideo) {
  AudioManage::PlayME(Sound::kCoinsPop);
  const std::array<int, 4> figures{game_.coal, game_.streak, game_.speed, game_.totalBonus};
  const std::array<tp::Text*, 4> labels{coalBonusText.Get(), streakBonusText.Get(), speedBonusText.Get(),
                                        totalBonusText.Get()};
  for (int k = 0; k < 4; ++k) {
    tp::Text* label = labels[k];
    // A figure of 120 runs from 0 to 120 at scale 1, and from 120 to 240 at scale 2.
    const int from = (scale - 1) * figures[k];
    tp::Tween t = tp::DOCount(from, scale * figures[k], kLoseCountSeconds, [label](int v) {
      if (label) label->SetText(CoinText(v));
    });
    t.SetLink(GetNode());
    // Only the total's tween, the last, carries the completion, so the choices are revealed once
    // and not four times.
    if (k != 3) continue;
    tp::ComponentRef<LoseUI> self = this;
    t.OnComplete([self, offerVideo] {
      if (!self.Alive()) return;
      LoseUI* w = self.Get();
      // Whether a video is ready is asked when the count ends, not when the window opens. The
      // second count passes false, so the used offer stays hidden while the other buttons return.
      if (offerVideo && UserData::DB_PassLevel() < WinUI::kAdsLastPassLevel && w->winAdsObj.Alive()) {
        SDKVarnel* b = Bridge();
        w->winAdsObj->SetActive(OffersVideo(UserData::DB_PassLevel(), w->game_.totalBonus, b && b->checkVideoad()));
      }
      if (w->nextObjs.Alive()) w->nextObjs->SetActive(true);
    });
  }
}

void LoseUI::Replay() {
  BaseClose();
  ReplayLevel(false, Line(), chooseLevel);
}

void LoseUI::Close() {
  if (GuideControl::isLevelGuide) GuideControl::CloseLevel1Item();
  BackToMap("失败", Arrival{.from = From::Table, .line = Line(), .level = chooseLevel, .result = GameResult::Lost});
}

// Changes no coins; the payment is made in WinADsReward.
void LoseUI::WinAdsClick() { PlayVideo("LoseAdsUI"); }

// A callback that comes after the window was hidden pays nothing either.
void LoseUI::WinADsReward() {
  // Once per showing: a second callback finds the offer used.
  if (doubled_ || !GetNode()->ActiveSelf()) return;
  doubled_ = true;
  HideChoices();
  const int extra = game_.totalBonus;  // trunc(totalBonus x 2) - totalBonus
  // Only the second half is added: with 150 earned, a balance of 1000 becomes 1150. It is stored
  // before the refresh call below, so a redraw reads the new balance.
  UserData::DB_Coin(UserData::DB_Coin() + extra);
  if (SDKVarnel* b = Bridge())
    b->AaddResourceEventWithFlowType(1, "金币", extra, "失败广告", "Lv." + std::to_string(chooseLevel));
  CoinRefresh::Call(CoinRefresh::GameUI_ResetCoinText);
  CountUp(2, false);
}

}  // namespace game
