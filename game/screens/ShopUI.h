// The shop: four tabs of products, one shop-table row each, with the price the store reports;
// a product button asks the store through the bridge, which grants on the store's success.
// Arguments: none.
#pragma once
#include <string>
#include <vector>
#include "engine/scene/Signal.h"

#include "engine/gfx/Text.h"
#include "game/ui/MyUIBase.h"

namespace game {

class FrameOnlyUI : public MyUIBase {
 protected:
  void Awake() override;
};

class ShopUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "ShopUI";
  // Told when the shop closes (the map brings back the level dialog it opened the shop over).
  static inline tp::Signal<> closed;
  static constexpr int kSections = 4;
  // The first shop-table row of each tab; a tab has as many products as price labels.
  static constexpr int kSectionStart[kSections] = {0, 3, 11, 19};
  // Open on the second tab the next time (once).
  static inline bool isgb = false;

  tp::ComponentRef<tp::Text> COINtEXT;
  std::vector<tp::ComponentRef<tp::Text>> moneyText[kSections];
  std::vector<tp::NodeRef> bottomItems;
  int currentTab = 0;

  void Show(const UIArgs& objs) override;
  void ClickBottom(int i);
  // Shows the tab's panel and marks its tab: lit, the others dimmed.
  void SelectTab(int i);
  void Buy(int id);
  void ResetUI() override;
  void Close() override;

  // The shop-table row of label `index` of tab `section`.
  static int Row(int section, int index) { return kSectionStart[section] + index; }
  // The price a buy button shows: the store's when a store has told it, else the catalogue's
  // list price in its store currency (also in a build without a store) rather than a placeholder.
  static std::string PriceLabel(const std::string& product);
  // Shows the goods of shop row `row` on a product tile (Icon, Amount, Extra).
  static void FillTile(tp::Node* item, int row);

  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;

 private:
  void FillProducts();
  float tabY_ = 0;  // where the template puts the tabs
};

// The driver's view of the shop.
void RegisterShop();

}  // namespace game
