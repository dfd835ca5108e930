#include "game/table/GreenPointUI.h"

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
  StartSequence(CloseLater());
}

tp::Coroutine GreenPointUI::CloseLater() {
  co_await tp::Wait(1.5);
  Close();
}

}  // namespace game
