#include "game/table/GreenPointUI.h"

#include "engine/anim/Tween.h"
#include "engine/gfx/Graphic.h"
#include "engine/scene/Node.h"
#include "game/ui/MyUiManager.h"

namespace game {

void GreenPointUI::Awake() {
  MyUIBase::Awake();
  for (tp::Graphic* g : GetNode()->GetComponentsInChildren<tp::Graphic>(true)) g->raycastTarget = false;
}

void GreenPointUI::Show(const UIArgs& objs) {
  if (const auto* key = UIArg<std::string>(objs, 0))
    if (tp::Node* t = GetNode()->Find("rect/Text"))
      if (auto* text = t->GetComponent<tp::Text>()) text->SetText(MyUiManager::Translate(*key));
  MyUIBase::Show(objs);
}

void GreenPointUI::ShowAnim() {
  if (tp::Node* r = GetNode()->Find("rect")) {
    r->SetLocalScale({0.6f, 0.6f, 1});
    r->DOScale(1.0f, 0.25f).SetEase(tp::Ease::OutBack);
  }
  StartOpenSequence(CloseNextFrame());
}

// Closing is the banner's hold: a banner shown again starts its three seconds over.
tp::Coroutine GreenPointUI::CloseNextFrame() {
  co_await tp::NextFrame();
  HideAnim();
}

void GreenPointUI::HideAnim() { StartClose(HoldThenGo()); }

tp::Coroutine GreenPointUI::HoldThenGo() {
  co_await tp::Wait(2.0);
  co_await tp::Wait(1.0);
  co_await tp::NextFrame();
  MyUiManager::DesUI(this);
}

}  // namespace game
