#include "game/table/SkillItem.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/scene/Node.h"
#include "game/audio/SoundNames.h"
#include "game/guide/GuideControl.h"
#include "game/platform/SDKVarnel.h"
#include "game/table/BuySkillUI.h"
#include "game/table/CardResources.h"
#include "game/table/GameManage.h"
#include "game/table/GameUI.h"
#include "game/table/GreenPointUI.h"
#include "game/table/GreenPoint_UseSkillUI.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/Route.h"

namespace game {

namespace {

// The strip runs down the left edge; a button slides out past it.
constexpr float kShownX = 0;
// Off the screen edge the strip stands at: the left one, or the right one on a left-handed table.
float HiddenX() { return GameUI::instance && GameUI::instance->leftHanded ? 300.0f : -300.0f; }

void Spend(PropsType type) {
  UserData::DB_Props(type, -1);
  if (SDKVarnel* bridge = SDKVarnel::Instance.Get())
    bridge->AaddResourceEventWithFlowType(0, std::string(Name(type)), 1, "道具使用",
                                          "Lv." + std::to_string(GameUI::chooseLevel));
}

void Banner(PropsType type) { MyUiManager::OpenUI<GreenPointUI>({std::string(Name(type))}); }

void UsedList(PropsType type) { MyUiManager::OpenUI<GreenPoint_UseSkillUI>({std::vector<PropsType>{type}}); }

}  // namespace

void SkillItem::Awake() {
  tp::Node* n = GetNode();
  rect = n->Find("rect");
  image = n->Find("rect/image");
  chooseImgAdd = n->Find("rect/chooseImgAdd");
  numberText = n->Find("rect/Num");
  arrowAnimObj = n->Find("arrow");
  if (arrowAnimObj) {
    arrowHome_ = arrowAnimObj->LocalPosition();
    arrowAnimObj->SetActive(false);
  }
  tp::ComponentRef<SkillItem> self(this);
  if (rect)
    if (auto* b = rect->GetComponent<tp::Button>())
      b->AddListener([self] {
        if (self) self->OnClick();
      });
  // Until the strip is filled the buttons wait out of sight.
  if (rect) rect->SetLocalPosition({HiddenX(), rect->LocalPosition().y, 0});
}

void SkillItem::Init(PropsType type) {
  propsType = type;
  isShown = true;
  ResetData();
  if (rect) rect->DOLocalMoveX(kShownX, 0.3f);
  // The strip is refreshed often; an arrow still pointing at this prop keeps pointing.
  if (arrow_.IsRunning() && arrowType_ != type) arrow_.Stop();
  if (arrowAnimObj && !arrow_.IsRunning()) arrowAnimObj->SetActive(false);
  // The first levels with many fish or bombs point once at the prop that clears them.
  const int level = Route::Level();
  if (arrowAnimObj && ((level == 44 && type == PropsType::Fish) || (level == 36 && type == PropsType::Bomb)) &&
      !UserData::DB_SkillArrowWarn(type)) {
    UserData::DB_SkillArrowWarn(type, true, true);
    arrow_.Stop();
    arrowType_ = type;
    arrow_ = StartSequence(ArrowForAWhile());
  }
}

tp::Coroutine SkillItem::ArrowForAWhile() {
  arrowAnimObj->SetActive(true);
  // The arrow stands on the inner side of the button, whichever edge the strip is at.
  const float inward = GameUI::instance && GameUI::instance->leftHanded ? -1.0f : 1.0f;
  const tp::Vec3 at{inward * std::abs(arrowHome_.x), arrowHome_.y, arrowHome_.z};
  arrowAnimObj->SetLocalPosition(at);
  // A nudge towards the button, over and over, until it goes.
  for (int i = 0; i < 10; ++i) {
    co_await arrowAnimObj->DOLocalMoveX(at.x - inward * 14, 0.25f);
    co_await arrowAnimObj->DOLocalMoveX(at.x, 0.25f);
  }
  arrowAnimObj->SetActive(false);
}

void SkillItem::ResetData() {
  if (image)
    if (auto* img = image->GetComponent<tp::Image>()) img->sprite = CardResources::Instance().GetPropsSprite(propsType);
  const int owned = UserData::DB_Props(propsType);
  if (numberText) {
    numberText->SetActive(owned > 0);
    if (tp::Node* t = numberText->Find("numberText"))
      if (auto* text = t->GetComponent<tp::Text>()) text->SetText(std::to_string(owned));
  }
  if (chooseImgAdd) chooseImgAdd->SetActive(owned <= 0);
}

void SkillItem::Close() {
  isShown = false;
  if (rect) rect->DOLocalMoveX(HiddenX(), 0.3f);
}

void SkillItem::OnClick() {
  GameManage::Play(Sound::kButton);
  GameManage* gm = GameManage::instance;
  if (!gm || gm->outGame || !isShown) return;
  if (UserData::DB_Props(propsType) <= 0) {
    tp::ComponentRef<SkillItem> self(this);
    MyUiManager::OpenUI<BuySkillUI>({propsType, BuySkillUI::Callback([self] {
                                       if (self) self->UseAfterBuying();
                                     })});
    return;
  }
  if (UserData::dic[propsType]) return;
  UserData::dic[propsType] = true;
  switch (propsType) {
    case PropsType::Times: GameUI::UseTimeProps(); break;
    case PropsType::Warn:
      gm->PropsUseWarn();
      Banner(propsType);
      break;
    case PropsType::Coin2: Banner(propsType); break;
    case PropsType::Cobweb:
      if (gm->UseProps_Cobweb()) UsedList(propsType);
      break;
    case PropsType::Bomb:
      if (gm->UseProps_Bomb()) UsedList(propsType);
      break;
    case PropsType::Fish: gm->UseProps_Fish(); break;
    default: break;
  }
  // The item guide of levels 11, 20 and 29 holds the game start until the item is used.
  if (GuideControl::isGuide &&
      (propsType == PropsType::Cobweb || propsType == PropsType::Fish || propsType == PropsType::Bomb))
    GuideControl::ClickItem();
  Spend(propsType);
  ResetData();
  Close();
  GameUI::ResetSkillItem();
}

void SkillItem::UseAfterBuying() {
  GameManage* gm = GameManage::instance;
  if (!gm || gm->outGame) return;
  UserData::dic[propsType] = true;
  Spend(propsType);
  switch (propsType) {
    case PropsType::Warn:
      gm->PropsUseWarn();
      Banner(propsType);
      break;
    case PropsType::Times:
      GameUI::UseTimeProps();
      Banner(propsType);
      break;
    case PropsType::Coin2: Banner(propsType); break;
    case PropsType::Cobweb:
    case PropsType::Bomb:
    case PropsType::Fish: UsedList(propsType); break;
    default: break;
  }
  GameUI::ResetSkillItem();
}

}  // namespace game
