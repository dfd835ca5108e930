/*
 * Shows a banner that dismisses itself: the opening sequence resets the node, waits a frame and
 * calls Close, and the closing sequence then carries the visible movement and destroys the window.
 */
#include "game/table/WinPointUI.h"

#include "engine/anim/Tween.h"
#include "engine/scene/Node.h"
#include "game/audio/AudioManage.h"
#include "game/audio/SoundNames.h"

namespace game {

void WinPointUI::Awake() {
  MyUIBase::Awake();
  pos = FindPath("pos");
  if (pos.Alive()) group = pos->GetComponent<tp::CanvasGroup>();
}

void WinPointUI::Show(const UIArgs& objs) {
  AudioManage::Play3DME(Sound::kCoinArrive);
  MyUIBase::Show(objs);
}

void WinPointUI::ShowAnim() { StartOpenSequence(Opening()); }

tp::Coroutine WinPointUI::Opening() {
  if (pos.Alive()) {
    pos->KillTweens();
    pos->SetLocalPosition({0, 0, 0});
    pos->SetLocalScale({0, 0, 1});
  }
  if (tp::CanvasGroup* g = group.Get()) g->SetAlpha(1);
  co_await tp::EndOfFrame();
  Close();
}

void WinPointUI::HideAnim() { StartClose(Closing()); }

tp::Coroutine WinPointUI::Closing() {
  if (pos.Alive()) {
    pos->DOLocalMoveY(30, 1.5f).SetEase(tp::Ease::InQuad);
    pos->DOScale(1.2f, 1.5f);
  }
  co_await tp::Wait(1.5);
  if (tp::CanvasGroup* g = group.Get()) tp::DOFade(g, 0.0f, 0.5f);
  // The 0.5 s fade runs inside this wait, so Des comes about 2.5 s after closing began, half a
  // second after the banner turned invisible.
  co_await tp::Wait(1.0);
  co_await tp::EndOfFrame();
  Des();
}

}  // namespace game
