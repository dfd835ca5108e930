#include "game/screens/ShopUI.h"
#include "game/ui/WindowParts.h"

#include <algorithm>
#include <charconv>
#include <exception>

#include "engine/app/Driver.h"
#include "engine/core/Log.h"
#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/RectTransform.h"
#include "engine/scene/Node.h"
#include "game/audio/AudioManage.h"
#include "game/data/DataShop.h"
#include "game/data/UserData.h"
#include "game/platform/SDKVarnel.h"
#include "game/ui/CoinText.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/RewardUI.h"

namespace game {

namespace {

// A table cell as a whole number; anything else counts as none.
int Amount(const std::string& cell) {
  int v = 0;
  auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), v);
  return ec == std::errc() && end == cell.data() + cell.size() ? v : 0;
}

struct Goods {
  int coins = 0;
  std::vector<std::pair<PropsType, int>> items;
};

Goods RowGoods(int row) {
  Goods g;
  const DataShop& shop = DataShop::Instance();
  for (int n = 0; n <= 10; ++n) {
    int amount =
        Amount(shop.GetKeyAndType(row, static_cast<DataShopType>(static_cast<int>(DataShopType::RewardIndex0) + n)));
    if (amount <= 0) continue;
    if (n == 0) g.coins = amount;
    else g.items.emplace_back(static_cast<PropsType>(n), amount);
  }
  return g;
}

tp::Node* Element(tp::Node* parent, const std::string& name, tp::Vec2 size, tp::Vec2 position) {
  tp::Node* n = parent->AddChild(name);
  auto* rt = n->AddComponent<tp::RectTransform>();
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(position);
  return n;
}

// The item goods of a product as rows of small icons with their counts, centred on `extra`.
void ItemIcons(tp::Node* extra, const Goods& g, int perRow, float rowGap, float iconSize = 34) {
  for (int i = static_cast<int>(extra->ChildCount()) - 1; i >= 0; --i) extra->GetChild(i)->Destroy();
  auto* rt = extra->GetComponent<tp::RectTransform>();
  const int n = static_cast<int>(g.items.size());
  // One good alone takes the whole width, so its count never shrinks to fit a third of it.
  perRow = std::max(1, std::min(perRow, n));
  const float cell = (rt ? rt->sizeDelta.x : 240) / perRow;
  const int rows = (n + perRow - 1) / perRow;
  const bool dense = perRow >= 3 && cell < iconSize * 2.2f;
  for (int k = 0; k < n; ++k) {
    const int inRow = std::min(perRow, n - k / perRow * perRow);
    const float x = (k % perRow - (inRow - 1) / 2.0f) * cell;
    const float y = ((rows - 1) / 2.0f - k / perRow) * rowGap;
    tp::Node* icon = Element(extra, "Item" + std::to_string(k), {iconSize, iconSize}, {x - iconSize / 2, y});
    icon->AddComponent<tp::Image>()->sprite = RewardUI::GetPropsSprite(g.items[k].first);
    // In a narrow cell the count keeps a gap before the next icon and a smaller type.
    const float width = dense ? cell - iconSize - 6 : cell - iconSize + 4;
    auto* count = Element(icon, "Count", {width, iconSize}, {iconSize / 2 + width / 2, 0})->AddComponent<tp::Text>();
    count->fontSize = iconSize * (dense ? 0.62f : 0.7f);
    count->color = tp::Color(0.23f, 0.29f, 0.35f, 1);
    count->align = tp::TextAlign::Left;
    count->SetText("x" + std::to_string(g.items[k].second));
  }
}

void Place(tp::Node* n, tp::Vec2 position) {
  if (n)
    if (auto* rt = n->GetComponent<tp::RectTransform>()) rt->SetAnchoredPosition(position);
}

}  // namespace

void FrameOnlyUI::Awake() {
  MyUIBase::Awake();
  if (tp::Node* n = FindPath("rect/Close"))
    if (auto* b = n->GetComponent<tp::Button>()) {
      tp::ComponentRef<FrameOnlyUI> self(this);
      b->AddListener([self] {
        if (!self.Alive()) return;
        AudioManage::PlayME("按钮");
        self->Close();
      });
    }
}

void ShopUI::Awake() {
  MyUIBase::Awake();
  if (tp::Node* n = FindPath("rect/Coin/Text")) COINtEXT = n->GetComponent<tp::Text>();
  OnButton(FindPath("rect/Close"), [this] { Close(); });
  for (int s = 0; s < kSections; ++s) {
    tp::Node* panel = FindPath("rect/Items/Panel" + std::to_string(s));
    bottomItems.emplace_back(panel);
    OnButton(FindPath("rect/Tabs/Tab" + std::to_string(s)), [this, s] { ClickBottom(s); });
    if (tp::Node* tab = FindPath("rect/Tabs/Tab" + std::to_string(s)))
      if (auto* rt = tab->GetComponent<tp::RectTransform>()) tabY_ = rt->AnchoredPosition().y;
    if (!panel) continue;
    for (int i = 0;; ++i) {
      tp::Node* item = panel->Find("Item" + std::to_string(i));
      if (!item) break;
      tp::Node* label = item->Find("Buy/Text");
      moneyText[s].emplace_back(label ? label->GetComponent<tp::Text>() : nullptr);
      const int row = Row(s, i);
      OnButton(item->Find("Buy"), [this, row] { Buy(row); });
    }
  }
  FillProducts();
}

void ShopUI::FillProducts() {
  for (int s = 0; s < kSections; ++s) {
    if (!bottomItems[s].Alive()) continue;
    for (int i = 0; i < static_cast<int>(moneyText[s].size()); ++i)
      FillTile(bottomItems[s]->Find("Item" + std::to_string(i)), Row(s, i));
  }
}

void ShopUI::FillTile(tp::Node* item, int row) {
  if (!item) return;
  Goods g;
  try {
    g = RowGoods(row);
  } catch (const std::exception& e) {
    // Without the shop table the window still opens and shows the prices.
    tp::Log::Error(std::string("ShopUI: cannot read the shop table: ") + e.what());
    return;
  }
  tp::Node* icon = item->Find("Icon");
  if (icon)
    if (auto* img = icon->GetComponent<tp::Image>())
      img->sprite = RewardUI::GetPropsSprite(g.coins > 0 || g.items.empty() ? PropsType::Coins : g.items[0].first);
  if (tp::Node* amount = item->Find("Amount"))
    if (auto* t = amount->GetComponent<tp::Text>()) t->SetText(g.coins > 0 ? CoinText(g.coins) : "");
  tp::Node* extra = item->Find("Extra");
  if (!extra) return;
  auto* tile = item->GetComponent<tp::RectTransform>();
  const bool small = tile && tile->sizeDelta.y < 400;
  if (small && !g.items.empty()) {
    // A small tile with goods: the goods, large enough to read, take the picture's place under
    // the coins, clear of the buy button.
    const float top = tile->sizeDelta.y / 2;
    if (icon) icon->SetActive(false);
    Place(item->Find("Amount"), {0, top - 40});
    Place(extra, {0, top - 126});
    if (auto* rt = extra->GetComponent<tp::RectTransform>()) rt->sizeDelta.x = tile->sizeDelta.x - 12;
    // The buy button sits a little lower, clear of the third row of goods.
    Place(item->Find("Buy"), {0, -tile->sizeDelta.y / 2 + 36});
    ItemIcons(extra, g, 3, 42, g.items.size() > 3 ? 40 : 60);
  } else if (!small && g.items.size() > 3) {
    // A tall tile of many goods: the goods, large enough to read, take the picture's place
    // between the coins and the buy button.
    const float top = tile ? tile->sizeDelta.y / 2 : 210;
    if (icon) icon->SetActive(false);
    Place(item->Find("Amount"), {0, top - 50});
    Place(extra, {0, top - 205});
    ItemIcons(extra, g, 3, 60, 50);
  } else {
    ItemIcons(extra, g, 3, 60, 50);
  }
}

std::string ShopUI::PriceLabel(const std::string& product) {
  SDKVarnel* bridge = SDKVarnel::Instance.Get();
  // A price saved by an earlier host run is not shown by a build that cannot sell it.
  if (bridge && bridge->HasStore()) {
    const std::string told = bridge->GetPayPrice(product);
    if (told != "$...") return told;
  }
  for (const auto& [id, listed] : SDKVarnel::kCatalogue)
    if (product == id) return listed;
  return "$...";
}

void ShopUI::Show(const UIArgs& objs) {
  MyUIBase::Show(objs);
  SelectTab(isgb ? 1 : 0);
  isgb = false;
  ResetUI();
  // Without a store the packs show their list prices; a tap says that nothing is sold here.
  for (int s = 0; s < kSections; ++s)
    for (int i = 0; i < static_cast<int>(moneyText[s].size()); ++i) {
      tp::Text* label = moneyText[s][i].Get();
      if (!label) continue;
      std::string price = "$...";
      try {
        price = PriceLabel(DataShop::Instance().GetKeyAndType(Row(s, i), DataShopType::PayStr));
      } catch (const std::exception& e) {
        tp::Log::Error(std::string("ShopUI: no product for a price label: ") + e.what());
      }
      label->SetText(price);
    }
}

// The buttons sound through the click hook of every button.
void ShopUI::ClickBottom(int i) {
  if (i < 0 || i >= kSections) return;
  SelectTab(i);
}

void ShopUI::SelectTab(int i) {
  currentTab = i;
  for (int s = 0; s < kSections; ++s) {
    if (bottomItems[s].Alive()) bottomItems[s]->SetActive(s == i);
    tp::Node* tab = FindPath("rect/Tabs/Tab" + std::to_string(s));
    if (!tab) continue;
    // The chosen tab is lit and stands a little taller, its label bright; the others sink back.
    const bool chosen = s == i;
    const float shade = chosen ? 1.0f : 0.62f;
    if (auto* img = tab->GetComponent<tp::Image>()) img->color = tp::Color(shade, shade, shade, 1);
    if (auto* rt = tab->GetComponent<tp::RectTransform>())
      rt->SetAnchoredPosition({rt->AnchoredPosition().x, tabY_ + (chosen ? 8.f : 0.f)});
    if (tp::Node* label = tab->Find("Text"))
      if (auto* t = label->GetComponent<tp::Text>())
        t->color = chosen ? tp::Color(1, 0.93f, 0.55f, 1) : tp::Color(0.8f, 0.86f, 0.9f, 1);
  }
}

void ShopUI::Buy(int id) {
  SDKVarnel* bridge = SDKVarnel::Instance.Get();
  if (!bridge) {
    tp::Log::Warning("ShopUI: no bridge to buy through");
    return;
  }
  std::string product;
  try {
    product = DataShop::Instance().GetKeyAndType(id, DataShopType::PayStr);
  } catch (const std::exception& e) {
    tp::Log::Error(std::string("ShopUI: no product in row ") + std::to_string(id) + ": " + e.what());
    return;
  }
  bridge->Pay(product);
}

void ShopUI::ResetUI() {
  if (tp::Text* t = COINtEXT.Get()) t->SetText(CoinText(UserData::DB_Coin()));
}

void ShopUI::Close() {
  MyUIBase::Close();
  closed.Emit();
}

void RegisterShop() {
  MyUiManager::RegisterWindow<ShopUI>(ShopUI::kWindowName);
  // The map lines bought or opened, and the open shop's tab and its price labels as shown.
  tp::Driver::AddStateField("shop", [] {
    nlohmann::json j{{"open", false},
                     {"linesBought",
                      {UserData::DB_IsBuyMapLine(1), UserData::DB_IsBuyMapLine(2), UserData::DB_IsBuyMapLine(3)}}};
    ShopUI* shop = MyUiManager::GetUI<ShopUI>();
    if (!shop || !shop->GetNode()->ActiveInHierarchy()) return j;
    j["open"] = true;
    j["tab"] = shop->currentTab;
    SDKVarnel* bridge = SDKVarnel::Instance.Get();
    j["purchasesAvailable"] = bridge && bridge->HasStore();
    nlohmann::json prices = nlohmann::json::array();
    for (const auto& section : shop->moneyText) {
      nlohmann::json labels = nlohmann::json::array();
      for (const auto& label : section) labels.push_back(label.Alive() ? label->GetText() : "");
      prices.push_back(labels);
    }
    j["prices"] = prices;
    return j;
  });
}

}  // namespace game
