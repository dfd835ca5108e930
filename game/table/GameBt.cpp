/*
 * Turns a tap on a side button into its effect: after the table's checks it either spends an owned
 * item at once or opens the purchase window, whose callback spends it later. Both ways meet in
 * UseOwned, so sound, count, analytics and table effect are the same for each. The button keeps no
 * count of its own; the badges are redrawn from UserData after a use.
 */
#include "game/table/GameBt.h"

#include <string>

#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/gfx/Text.h"
#include "engine/scene/Node.h"
#include "game/audio/SoundNames.h"
#include "game/data/UserData.h"
#include "game/guide/GuideControl.h"
#include "game/platform/SDKVarnel.h"
#include "game/table/BuySkillUI.h"
#include "game/table/GameManage.h"
#include "game/table/GameUI.h"
#include "game/ui/MyUiManager.h"

namespace game {

namespace {

// With 0 owned the buy badge shows and the hidden count keeps its old text; with 3 the badges swap
// and the text becomes "3". Each node may be null.
void Badge(tp::Node* buy, tp::Node* count, tp::Node* text, int owned) {
  if (buy) buy->SetActive(owned <= 0);
  if (count) count->SetActive(owned > 0);
  if (text && owned > 0)
    if (auto* t = text->GetComponent<tp::Text>()) t->SetText(std::to_string(owned));
}

}  // namespace

void GameBt::Start() {
  if (!isShow) GetNode()->SetLocalPosition({0, hiddenY, 0});
  isShow = false;
  if (gameBtType == GameBtType::Wild) ResetWild();
  if (gameBtType == GameBtType::Volcanic) ResetVolcanic();
}

void GameBt::Show(bool o) {
  if (isShow == o) return;
  isShow = o;
  const float y = o ? shownY : hiddenY;
  GetNode()->DOLocalMove({0, y, 0}, 0.4f);
}

void GameBt::Warn() {
  // The node is an argument because a coroutine copies its parameters into its frame; a capture
  // would live in the temporary lambda and dangle after the first wait.
  StartSequence([](tp::Node* n) -> tp::Coroutine {
    for (int i = 0; i < 2; ++i) {
      co_await n->DOScale(1.15f, 0.15f);
      co_await n->DOScale(1.0f, 0.15f);
    }
  }(GetNode()));
}

void GameBt::ResetWild() { Badge(wildAddObj, wildNumObj, wildNumText, UserData::DB_Props(PropsType::Wild)); }
void GameBt::ResetVolcanic() {
  Badge(volcanicAddObj, volcanicNumObj, volcanicNumText, UserData::DB_Props(PropsType::Volcano));
}

// Spends one item without checking the count: OnClick has either found one or left the call to the
// purchase callback.
void GameBt::UseOwned(PropsType item) {
  GameManage* gm = GameManage::instance;
  if (!gm) return;
  GameManage::Play(Sound::kWildBoughtUsed);
  UserData::DB_Props(item, -1);
  if (SDKVarnel* bridge = SDKVarnel::Instance.Get())
    bridge->AaddResourceEventWithFlowType(0, std::string(Name(item)), 1, "道具使用",
                                          "Lv." + std::to_string(GameUI::chooseLevel));
  if (item == PropsType::Wild) {
    gm->UseWild();
    if (GuideControl::isGuide) gm->WarnAllAdjacentCard(true);
    ResetWild();
  } else {
    gm->UseVolcanic();
    ResetVolcanic();
  }
}

void GameBt::OnClick() {
  GameManage* gm = GameManage::instance;
  if (!gm || !gm->AcceptsInput() || gm->wildGolden) return;
  // The purchase window may outlive this button, so its callback tests a reference instead of
  // using a bare this.
  tp::ComponentRef<GameBt> self(this);
  switch (gameBtType) {
    case GameBtType::GoBack:
      GameManage::Play(Sound::kUndo);
      gm->BackBottomPos2Card();
      break;
    case GameBtType::Wild:
      if (gm->wild) break;
      if (UserData::DB_Props(PropsType::Wild) <= 0) {
        MyUiManager::OpenUI<BuySkillUI>({PropsType::Wild, BuySkillUI::Callback([self] {
                                           if (self) self->UseOwned(PropsType::Wild);
                                         })});
      } else {
        UseOwned(PropsType::Wild);
      }
      if (GuideControl::isGuide) GuideControl::ClickItem();
      ResetWild();
      break;
    case GameBtType::Volcanic:
      // Here the guide step counts before the wild card test; the Wild case leaves on a pending
      // wild card first.
      if (GuideControl::isGuide) GuideControl::ClickItem();
      if (gm->wild) break;
      if (UserData::DB_Props(PropsType::Volcano) <= 0) {
        MyUiManager::OpenUI<BuySkillUI>({PropsType::Volcano, BuySkillUI::Callback([self] {
                                           if (self) self->UseOwned(PropsType::Volcano);
                                         })});
      } else {
        UseOwned(PropsType::Volcano);
      }
      ResetVolcanic();
      break;
  }
}

}  // namespace game
