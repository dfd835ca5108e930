/*
 * Shows a translated message and closes itself after a fixed wait that every Show starts afresh.
 */
#include "game/ui/WarnUI.h"

#include "engine/scene/Node.h"
#include "game/ui/MyUiManager.h"

namespace game {

void WarnUI::Awake() {
  MyUIBase::Awake();
  if (tp::Node* n = FindPath("rect/Text")) text = n->GetComponent<tp::Text>();
}

void WarnUI::Show(const UIArgs& objs) {
  const std::string* key = UIArg<std::string>(objs, 0);
  // Without a key the label is emptied, so the text of an earlier notice cannot stay.
  if (tp::Text* t = text.Get()) t->SetText(key ? MyUiManager::Translate(*key) : std::string());
  MyUIBase::Show(objs);
  // A repeated notice shows its full time again.
  closeTimer_.Stop();
  closeTimer_ = StartSequence(CloseLater());
}

tp::Coroutine WarnUI::CloseLater() {
  co_await tp::Wait(kShowSeconds);
  Close();
}

}  // namespace game
