/*
 * Runs a shop window that sells one item at a fixed price. Show stores the item and the caller's
 * callback and fills in the texts and picture. The Buy button then leads to Buy, which takes the
 * coins, reports the trade when the bridge exists, books the item and only then runs the callback.
 * The window closes after that.
 */
#include "game/table/BuySkillUI.h"

#include <string>

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/scene/Node.h"
#include "game/audio/SoundNames.h"
#include "game/data/UserData.h"
#include "game/platform/SDKVarnel.h"
#include "game/table/CardResources.h"
#include "game/table/GameManage.h"
#include "game/table/GameUI.h"
#include "game/ui/CoinText.h"
#include "game/ui/MyUiManager.h"

namespace game {

void BuySkillUI::Awake() {
  MyUIBase::Awake();
  tp::ComponentRef<BuySkillUI> self(this);
  if (tp::Node* n = FindPath("rect/Buy"))
    if (auto* b = n->GetComponent<tp::Button>())
      b->AddListener([self] {
        if (self) self->Buy();
      });
  if (tp::Node* n = FindPath("rect/Close"))
    if (auto* b = n->GetComponent<tp::Button>())
      b->AddListener([self] {
        if (!self) return;
        GameManage::Play(Sound::kButton);
        self->Close();
      });
}

void BuySkillUI::SetText(const char* path, const std::string& text) {
  if (tp::Node* n = FindPath(path))
    if (auto* t = n->GetComponent<tp::Text>()) t->SetText(text);
}

void BuySkillUI::Show(const UIArgs& objs) {
  // Without an item argument the window keeps the propsType it already had.
  if (const auto* item = UIArg<PropsType>(objs, 0)) propsType = *item;
  const auto* cb = UIArg<Callback>(objs, 1);
  // A missing callback clears the stored one, so a purchase never runs the step of an earlier
  // caller.
  buySuccess = cb ? *cb : Callback();
  const std::string name(Name(propsType));
  SetText("rect/Ribbon/tText", MyUiManager::Translate(name));
  SetText("rect/conText", MyUiManager::Translate(name + "_Data"));
  SetText("rect/Buy/needNumberCoin", std::to_string(money));
  if (tp::Node* n = FindPath("rect/img"))
    if (auto* img = n->GetComponent<tp::Image>()) img->sprite = CardResources::Instance().GetPropsSprite(propsType);
  ResetUI();
  MyUIBase::Show(objs);
}

void BuySkillUI::ResetUI() { SetText("rect/Coins/haveCoin", CoinText(UserData::DB_Coin())); }

void BuySkillUI::Buy() {
  GameManage::Play(Sound::kButton);
  // Having exactly the price is enough: 6000 coins at a price of 6000 leave 0.
  if (UserData::DB_Coin() < money) {
    MyUiManager::OpenUIWindow("ShopUI", {});
    return;
  }
  UserData::DB_Coin(UserData::DB_Coin() - money);
  if (SDKVarnel* bridge = SDKVarnel::Instance.Get()) {
    const std::string item(Name(propsType));
    bridge->AaddResourceEventWithFlowType(0, "金币", money, "道具购买", item);
    bridge->AaddResourceEventWithFlowType(1, item, 1, "道具购买", "Lv." + std::to_string(GameUI::chooseLevel));
  }
  UserData::DB_Props(propsType, 1);
  // The callback may open windows of its own; take it before closing.
  Callback then = std::move(buySuccess);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  buySuccess = nullptr;
  if (then) then();
  Close();
  // The coin display of the table is refreshed only while a GameManage exists.
  if (GameManage::instance) GameUI::ResetCoinText();
}

}  // namespace game
