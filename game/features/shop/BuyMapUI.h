// The window that sells a locked map line (1 to 3) through the store. The line opens on the
// store's success (the bridge credits it and tells this window, which then closes and lets the
// map-pages window show the line). The map-pages window opens it with the line of its tab.
// Arguments: 0 = int line (1 to 3; 0 counts as 1).
#pragma once
#include "engine/gfx/Text.h"
#include "game/ui/MyUIBase.h"

namespace game {

class BuyMapUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "BuyMapUI";
  static inline tp::ComponentRef<BuyMapUI> instance;

  tp::ComponentRef<tp::Text> buyText, buyBtText, coinText;
  int index = 1;

  void Show(const UIArgs& objs) override;
  void ClickBuy();
  // The store confirmed the purchase of `line`: nothing to sell any more.
  void BuyS(int line);
  std::string TypeName() const override { return kWindowName; }

  // The shop row selling line 0..3 (line 0 has none of its own and shows line 1's).
  static int Row(int line) { return line <= 1 ? 31 : 30 + line; }
  // The locked line's text, by line; empty for line 0.
  static const char* LockedText(int line);
  // The store opened `line`: this window closes, the map-pages window shows the line.
  static void LineBought(int line);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

void RegisterBuyMap();

}  // namespace game
