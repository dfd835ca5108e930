// The shop's smaller windows: the limited-time offer (one hour a day from level 15 on), the
// seasonal pair, the coin notice that leads to the shop, and the card table's offer of five
// more cards. Arguments: none, except buy5endUI: 0 = int price of five more cards.
#pragma once
#include <cstdint>
#include <string>

#include "engine/gfx/Text.h"
#include "game/ui/MyUIBase.h"

namespace game {

// The limited-time offer's state, kept per calendar day in the record.
struct ShopOffer {
  static constexpr int kOpenLevel = 15;     // passed levels before the offer exists
  static constexpr int64_t kLength = 3600;  // seconds the offer runs each day
  static constexpr const char* kFirst = "varnel.tripeaks.times.1";
  static constexpr const char* kSecond = "varnel.tripeaks.times.2";
  static constexpr const char* kSeasonFirst = "varnel.tripeaks.christmas.1";
  static constexpr const char* kSeasonSecond = "varnel.tripeaks.christmas.2";

  static bool Exists();
  // The map's offer timer: starts today's hour the first time it runs on a day.
  static void RunTimer();
  // Seconds left of today's hour; negative once it is over or before it starts.
  static int64_t TimeLeft();
  // The map's IsShopIng: the offer is on.
  static bool IsShopIng();
  // The per-day preference that hides the offer's first product once bought today.
  static std::string FirstBoughtKey();
};

class OfferWindowUI : public MyUIBase {
 public:
  tp::ComponentRef<tp::Text> text1, text2, timeText;
  void Click1();
  void Click2();
  void Des() override;

 protected:
  void Awake() override;
  void ShowPrices();
  // The goods of the two products, shop rows firstRow and firstRow + 1.
  void Fill(int firstRow);
  virtual std::string Product(int i) const = 0;
};

class Shop01WindowsUI : public OfferWindowUI {
 public:
  static constexpr const char* kWindowName = "Shop01WindowsUI";
  static inline tp::ComponentRef<Shop01WindowsUI> action;
  tp::NodeRef btn;

  void Show(const UIArgs& objs) override;
  std::string TypeName() const override { return kWindowName; }

 protected:
  std::string Product(int i) const override;

 private:
  tp::Coroutine Countdown();
  void Refresh();
  tp::SequenceHandle countdown_;
};

class Shop02WindowsUI : public OfferWindowUI {
 public:
  static constexpr const char* kWindowName = "Shop02WindowsUI";
  void Show(const UIArgs& objs) override;
  std::string TypeName() const override { return kWindowName; }

 protected:
  std::string Product(int i) const override;
};

class GOShopTipUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "GOShopTipUI";
  void Close() override;
  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;
};

class buy5endUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "buy5endUI";
  tp::ComponentRef<tp::Text> coinText, replayText, buyCardText, buyCard1Text;

  void Show(const UIArgs& objs) override;
  void ClickEnd();
  void Buy5();
  void ClickShop();
  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;
};

void RegisterShopOffers();

}  // namespace game
