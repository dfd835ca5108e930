/*
 * Sells one map line through the store bridge. Show() turns its argument into a shop row and fills
 * in the text, price and coins; ClickBuy() sends that row's product to the bridge and leaves the
 * window open. The bridge answers through the static LineBought(), which finds the open window by
 * `instance`, and BuyS() then refreshes the map-pages window and closes this one.
 */
#include "game/features/shop/BuyMapUI.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/gfx/Button.h"
#include "engine/scene/Node.h"
#include "game/data/DataShop.h"
#include "game/map/MapSelectUI.h"
#include "game/platform/SDKVarnel.h"
#include "game/screens/ShopUI.h"
#include "game/ui/CoinText.h"
#include "game/ui/MyUiManager.h"

namespace game {

const char* BuyMapUI::LockedText(int line) {
  switch (line) {
    case 1: return "Finish Beaches to unlock 200+ levels!";
    case 2: return "Finish Skies to unlock 150+ levels!";
    case 3: return "Finish Seas  to unlock 600+ levels!";
    default: return "";
  }
}

void BuyMapUI::Awake() {
  MyUIBase::Awake();
  auto text = [this](const char* path) -> tp::ComponentRef<tp::Text> {
    tp::Node* n = FindPath(path);
    return n ? n->GetComponent<tp::Text>() : nullptr;
  };
  buyText = text("rect/Text");
  buyBtText = text("rect/Buy/Text");
  coinText = text("rect/Coin/Text");
  if (tp::Node* n = FindPath("rect/Buy")) n->GetComponent<tp::Button>()->AddListener([this] { ClickBuy(); });
  if (tp::Node* n = FindPath("rect/Close")) n->GetComponent<tp::Button>()->AddListener([this] { Des(); });
  // LineBought is static, so the bridge can still call it after this window is gone; it looks up
  // `instance` on each call.
  SDKVarnel::SetMapLineBought(LineBought);
}

void BuyMapUI::OnDestroy() {
  // Clears the reference only if it still points here, so a newer window that has taken it over is
  // kept.
  if (instance.Get() == this) instance.Reset();
}

void BuyMapUI::LineBought(int line) {
  if (BuyMapUI* ui = instance.Get()) {
    ui->BuyS(line);
    return;
  }
  // A success that arrives after this window closed still opens the tab on show.
  if (MapSelectUI* select = MapSelectUI::instance.Get(); select && select->lineIndex == line) select->RefreshLock(line);
}

void BuyMapUI::Show(const UIArgs& objs) {
  instance = this;
  MyUIBase::Show(objs);
  const int* line = UIArg<int>(objs, 0);
  index = line && *line >= 0 && *line <= 3 ? *line : 1;
  if (tp::Text* t = buyText.Get()) t->SetText(MyUiManager::Translate(LockedText(index == 0 ? 1 : index)));
  // These stand if the shop row cannot be read, so the window still opens.
  std::string price = "$...", coins;
  try {
    const DataShop& shop = DataShop::Instance();
    price = ShopUI::PriceLabel(shop.GetKeyAndType(Row(index), DataShopType::PayStr));
    coins = shop.GetKeyAndType(Row(index), DataShopType::RewardIndex0);
  } catch (const std::exception& e) {
    tp::Log::Error(std::string("BuyMapUI: no shop row for the line: ") + e.what());
  }
  if (tp::Text* t = buyBtText.Get()) t->SetText(price);
  if (tp::Text* t = coinText.Get()) t->SetText(AmountText(coins));
}

void BuyMapUI::ClickBuy() {
  SDKVarnel* bridge = SDKVarnel::Instance.Get();
  if (!bridge) return;
  try {
    bridge->Pay(DataShop::Instance().GetKeyAndType(Row(index), DataShopType::PayStr));
  } catch (const std::exception& e) {
    tp::Log::Error(std::string("BuyMapUI: ") + e.what());
  }
}

void BuyMapUI::BuyS(int line) {
  if (line != (index == 0 ? 1 : index)) return;
  if (MapSelectUI* select = MapSelectUI::instance.Get()) select->RefreshLock(line);
  Des();
}

void RegisterBuyMap() { MyUiManager::RegisterWindow<BuyMapUI>(BuyMapUI::kWindowName); }

}  // namespace game
