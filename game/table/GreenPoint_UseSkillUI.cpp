/*
 * Fills a window with one row for each prop in the list it is given, then slides the rows in from
 * the left and out to the right, and closes itself. Show drops the rows of an earlier opening,
 * clones the template once per prop and starts RunRows, which walks the same row vector over many
 * frames. That shared vector is why the old sequence has to be stopped whenever the rows are
 * rebuilt.
 */
#include "game/table/GreenPoint_UseSkillUI.h"

#include "engine/anim/Tween.h"
#include "engine/gfx/Graphic.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/res/TemplateLoader.h"
#include "engine/scene/Node.h"
#include "game/core/TableEvents.h"
#include "game/table/CardResources.h"
#include "game/table/GameManage.h"
#include "game/ui/MyUiManager.h"

namespace game {

void GreenPoint_UseSkillUI::Awake() {
  MyUIBase::Awake();
  for (tp::Graphic* g : GetNode()->GetComponentsInChildren<tp::Graphic>(true)) g->raycastTarget = false;
  item = GetNode()->Find("List/item");
}

void GreenPoint_UseSkillUI::Show(const UIArgs& objs) {
  // A window opened again while it still shows starts over with the new list.
  for (tp::Node* row : trs) row->Destroy();
  trs.clear();
  // RunRows keeps its place in trs across its waits, so it must not resume once the vector has
  // been refilled, nor close the window on the new list.
  rows_.Stop();
  shown.clear();
  if (const auto* list = UIArg<std::vector<PropsType>>(objs, 0)) shown = *list;
  if (item && item->Parent()) {
    for (PropsType type : shown) {
      tp::Node* row = item->Parent()->AddChild(item->Clone());
      // The template is inactive after the first Show, so a clone taken from it later has to be
      // switched on.
      row->SetActive(true);
      row->SetName("Row" + std::to_string(trs.size()));
      // Rows stack downwards from the template's place.
      const tp::Vec3 at = item->LocalPosition();
      row->SetLocalPosition({at.x, at.y - 130.0f * static_cast<float>(trs.size()), at.z});
      if (row->ChildCount() > 0) row->GetChild(0)->SetLocalPosition({-2000, 0, 0});
      if (tp::Node* t = row->Find("Pos/Text"))
        if (auto* text = t->GetComponent<tp::Text>()) text->SetText(MyUiManager::Translate(std::string(Name(type))));
      if (tp::Node* i = row->Find("Pos/Image"))
        if (auto* img = i->GetComponent<tp::Image>()) img->sprite = CardResources::Instance().GetPropsSprite(type);
      trs.push_back(row);
      TableEvents::used.Emit(TableAction::UseBooster);
    }
    item->SetActive(false);
  }
  MyUIBase::Show(objs);
  rows_ = StartSequence(RunRows());
}

tp::Coroutine GreenPoint_UseSkillUI::RunRows() {
  co_await tp::Wait(0);
  for (tp::Node* row : trs) {
    if (row->ChildCount() > 0) row->GetChild(0)->DOLocalMoveX(0, 1.3f).SetEase(tp::Ease::OutQuint);
    co_await tp::Wait(0.3);
  }
  co_await tp::Wait(1.0);
  for (tp::Node* row : trs) {
    // One row takes about 0.3 + 1.0 + 0.3 + 1.0 = 2.6 seconds in all, and the last wait outlasts
    // the half-second slide.
    if (row->ChildCount() > 0) row->GetChild(0)->DOLocalMoveX(2000, 0.5f).SetEase(tp::Ease::InQuad);
    co_await tp::Wait(0.3);
  }
  co_await tp::Wait(1.0);
  co_await tp::Wait(0);
  Close();
}

}  // namespace game
