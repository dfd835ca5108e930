#include "game/table/ExitGameTipUI.h"

#include <any>

#include "engine/anim/Sequence.h"
#include "engine/app/Engine.h"
#include "game/audio/AudioManage.h"
#include "game/audio/SoundNames.h"
#include "game/guide/GuideControl.h"
#include "game/table/GameManage.h"
#include "game/table/GameUI.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/WindowParts.h"

namespace game {
namespace {

tp::Coroutine QuitOnceLost() {
  co_await tp::WaitUntil([] { return MyUiManager::GetUI("LoseUI") != nullptr; });
  if (tp::Engine* engine = tp::Engine::Current()) engine->RequestQuit();
}

}  // namespace

void ExitGameTipUI::Awake() {
  MyUIBase::Awake();
  BindPress(GetNode(), "rect/Leave", this, &ExitGameTipUI::CLickExit);
  BindPress(GetNode(), "rect/Stay", this, &ExitGameTipUI::Replay);
  BindPress(GetNode(), "rect/Close", this, &ExitGameTipUI::Replay);
}

void ExitGameTipUI::Show(const UIArgs& objs) {
  MyUIBase::Show(objs);
  const bool* closing = objs.empty() ? nullptr : std::any_cast<bool>(&objs[0]);
  quitAfter_ = closing && *closing;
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
  GameManage* gm = GameManage::instance;
  if (!gm || gm->outGame) return;
  gm->OutGame(false);
  // Closing the window: the program ends once the lose screen is up, that is once the loss is
  // written to the record, instead of leaving the player on that screen.
  if (quitAfter_) gm->StartSequence(QuitOnceLost());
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

bool AskToLeaveRunningGame(bool closing) {
  if (!TableGameRunning()) return false;
  if (MyUIBase* up = MyUiManager::GetUI(ExitGameTipUI::kWindowName); up && up->GetNode()->ActiveSelf()) {
    // Escape first, then the close button: leaving now ends the program too.
    if (closing) static_cast<ExitGameTipUI*>(up)->QuitAfterLeaving();
    return true;
  }
  return MyUiManager::OpenUI<ExitGameTipUI>({closing}) != nullptr;
}

void RegisterExitGameTip() { MyUiManager::RegisterWindow<ExitGameTipUI>(ExitGameTipUI::kWindowName); }

}  // namespace game
