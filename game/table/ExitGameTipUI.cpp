#include "game/table/ExitGameTipUI.h"

#include "game/audio/AudioManage.h"
#include "game/audio/SoundNames.h"
#include "game/features/FeatureUi.h"
#include "game/guide/GuideControl.h"
#include "game/table/GameManage.h"
#include "game/table/GameUI.h"
#include "game/ui/MyUiManager.h"

namespace game {

void ExitGameTipUI::Awake() {
  MyUIBase::Awake();
  BindPress(GetNode(), "rect/Leave", this, &ExitGameTipUI::CLickExit);
  BindPress(GetNode(), "rect/Stay", this, &ExitGameTipUI::Replay);
  BindPress(GetNode(), "rect/Close", this, &ExitGameTipUI::Replay);
}

void ExitGameTipUI::Show(const UIArgs& objs) {
  MyUIBase::Show(objs);
  if (!paused_) {
    wasPaused_ = GameUI::isPause;
    paused_ = true;
  }
  GameUI::IsPauseGame(true);
}

void ExitGameTipUI::Resume() {
  if (!paused_) return;
  paused_ = false;
  GameUI::IsPauseGame(wasPaused_);
}

void ExitGameTipUI::CLickExit() {
  AudioManage::PlayME(Sound::kButton);
  if (GuideControl::isLevelGuide) GuideControl::CloseLevel1Item();
  Resume();
  Close();
  // The entry coins are already paid; what leaving adds is the loss, counted as the table counts one.
  if (GameManage* gm = GameManage::instance; gm && !gm->outGame) gm->OutGame(false);
}

void ExitGameTipUI::Replay() {
  AudioManage::PlayME(Sound::kButton);
  Resume();
  Close();
}

void ExitGameTipUI::Hide() {
  Resume();
  MyUIBase::Hide();
}

void ExitGameTipUI::OnDestroy() {
  // A scene change takes the prompt away: the timer must not stay stopped for the next game.
  Resume();
  MyUIBase::OnDestroy();
}

bool TableGameRunning() {
  const GameManage* gm = GameManage::instance;
  return gm && gm->GetNode() && !gm->outGame;
}

bool AskToLeaveRunningGame() {
  if (!TableGameRunning()) return false;
  if (MyUIBase* up = MyUiManager::GetUI(ExitGameTipUI::kWindowName); up && up->GetNode()->ActiveSelf()) return true;
  return MyUiManager::OpenUI<ExitGameTipUI>() != nullptr;
}

void RegisterExitGameTip() { MyUiManager::RegisterWindow<ExitGameTipUI>(ExitGameTipUI::kWindowName); }

}  // namespace game
