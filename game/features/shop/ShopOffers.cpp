// Sections: the offer's state; the two offer windows; the coin notice; five more cards;
// registration.
#include "game/features/shop/ShopOffers.h"
#include "game/ui/WindowParts.h"

#include <exception>

#include "engine/anim/Sequence.h"
#include "engine/app/Driver.h"
#include "engine/core/Log.h"
#include "engine/gfx/Button.h"
#include "engine/scene/Node.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/DataShop.h"
#include "game/data/LevelManage.h"
#include "game/data/RecordBatch.h"
#include "game/data/RecordKeys.h"
#include "game/data/UserData.h"
#include "game/features/shop/ShopRecord.h"
#include "game/map/Map.h"
#include "game/platform/SDKVarnel.h"
#include "game/screens/ShopUI.h"
#include "game/table/GameUI.h"
#include "game/ui/CoinText.h"
#include "game/ui/MyUiManager.h"

namespace game {

namespace {

// Only starts the purchase. Without a bridge it logs a warning and the window stays as it was.
void Pay(const std::string& product) {
  if (SDKVarnel* bridge = SDKVarnel::Instance.Get()) bridge->Pay(product);
  else tp::Log::Warning("shop offer: no bridge to buy through");
}

std::string Price(const std::string& product) { return ShopUI::PriceLabel(product); }

// A row that cannot be read is logged and gives an empty product, so the exception does not reach
// the button or the label.
std::string RowProduct(int row) {
  try {
    return DataShop::Instance().GetKeyAndType(row, DataShopType::PayStr);
  } catch (const std::exception& e) {
    tp::Log::Error(std::string("shop offer: no product in row ") + std::to_string(row) + ": " + e.what());
    return {};
  }
}

}  // namespace

// ---- The offer's state ------------------------------------------------------------------------

bool ShopOffer::Exists() { return UserData::DB_PassLevelGame() >= kOpenLevel; }

// Does nothing below the opening level or once today's flag is set, so repeated calls do not push
// the end time back. Started at second 1000, the offer ends at 4600.
void ShopOffer::RunTimer() {
  if (!Exists() || ShopRecord::DB_Shop01ActiveIsStart()) return;
  // The start flag and the end time land together: a kill between them would lose the day's hour.
  // Not saved, the offer simply starts at the next look.
  (void)RecordBatch()
      .Int(ShopRecord::OfferStartedTodayKey(), 1)
      .Time(ShopRecord::OfferEndTodayKey(), UserData::GetCurrentSecond() + kLength)
      .Commit();
}

// With an end time of 4600, second 4000 gives 600 and second 4601 gives -1. A day not started and
// a damaged end time also give -1. Flag and end time are looked up under today's key, so after
// midnight an offer started the day before no longer counts.
int64_t ShopOffer::TimeLeft() {
  if (!ShopRecord::DB_Shop01ActiveIsStart()) return -1;
  try {
    return ShopRecord::DB_Shop01ActiveEndTime() - UserData::GetCurrentSecond();
  } catch (const std::exception& e) {
    tp::Log::Error(std::string("shop offer: damaged end time: ") + e.what());
    return -1;
  }
}

// Zero seconds left still counts as on, which matches Countdown(): it closes the window only below
// zero.
bool ShopOffer::IsShopIng() { return Exists() && TimeLeft() >= 0; }

// The key holds the day, so a purchase hides the first product for that day only.
std::string ShopOffer::FirstBoughtKey() { return keys::PaidOn(UserData::GetNowTime_Day(), kFirst); }

// ---- The two offer windows --------------------------------------------------------------------

void OfferWindowUI::Awake() {
  MyUIBase::Awake();
  text1 = TextAt(FindPath("rect/Item1/Buy/Text"));
  text2 = TextAt(FindPath("rect/Item2/Buy/Text"));
  timeText = TextAt(FindPath("rect/Time/Text"));
  OnButton(FindPath("rect/Item1/Buy"), [this] { Click1(); });
  OnButton(FindPath("rect/Item2/Buy"), [this] { Click2(); });
  OnButton(FindPath("rect/Close"), [this] {
    Des();
    // Only the close button asks the map for this. When the countdown runs out it calls Des()
    // alone.
    Map::ReopenPlayAfterShop();
  });
}

// The two tiles take neighbouring rows: 27 fills them from 27 and 28, 29 from 29 and 30.
void OfferWindowUI::Fill(int firstRow) {
  ShopUI::FillTile(FindPath("rect/Item1"), firstRow);
  ShopUI::FillTile(FindPath("rect/Item2"), firstRow + 1);
}

// Labels and clicks both go through the virtual Product(), so for a window that uses this the
// price shown belongs to the product bought.
void OfferWindowUI::ShowPrices() {
  SetLabel(text1, Price(Product(0)));
  SetLabel(text2, Price(Product(1)));
}

void OfferWindowUI::Click1() { Pay(Product(0)); }
void OfferWindowUI::Click2() { Pay(Product(1)); }

void OfferWindowUI::Des() {
  // The level-start dialog comes back here once the map's flag for it exists.
  MyUIBase::Des();
}

void Shop01WindowsUI::Show(const UIArgs& objs) {
  action = this;
  MyUIBase::Show(objs);
  btn = FindPath("rect/Item1");
  Fill(27);
  SetLabel(text1, Price(ShopOffer::kFirst));
  SetLabel(text2, Price(ShopOffer::kSecond));
  // Only a stored 1 hides the first tile; with nothing stored it is shown.
  if (btn.Alive()) btn->SetActive(tp::PreferenceStore::Current().GetInt(ShopOffer::FirstBoughtKey(), 0) != 1);
  Refresh();
  // Show() can run again on the same window. Without the stop, the earlier countdown could go on
  // beside the new one.
  countdown_.Stop();
  countdown_ = StartSequence(Countdown());
}

// Index 0 is row 27 and index 1 is row 28, the same rows Fill() used for the goods.
std::string Shop01WindowsUI::Product(int i) const { return RowProduct(27 + i); }

void Shop01WindowsUI::Refresh() {
  // TimeLeft() can be negative, so it is clamped and the label reads zero at the lowest.
  SetLabel(timeText, UserData::FormatIntToStringDate(std::max<int64_t>(0, ShopOffer::TimeLeft())));
}

tp::Coroutine Shop01WindowsUI::Countdown() {
  for (;;) {
    // Waits first, because Show() has just filled the label.
    co_await tp::Wait(1);
    if (ShopOffer::TimeLeft() < 0) {
      // The coroutine must end right after Des(), or it would go on refreshing a closed window.
      Des();
      co_return;
    }
    Refresh();
  }
}

void Shop02WindowsUI::Show(const UIArgs& objs) {
  MyUIBase::Show(objs);
  Fill(29);
  ShowPrices();
}

std::string Shop02WindowsUI::Product(int i) const {
  // The seasonal products are named by constants, while their goods come from rows 29 and 30.
  // Changing one of the two means changing the other.
  return i == 0 ? ShopOffer::kSeasonFirst : ShopOffer::kSeasonSecond;
}

// ---- The coin notice --------------------------------------------------------------------------

void GOShopTipUI::Awake() {
  MyUIBase::Awake();
  OnButton(FindPath("rect/Close"), [this] { Close(); });
  OnButton(FindPath("rect/Go"), [this] { Close(); });
}

// Both buttons end here, so closing the notice in either way leads to the shop. The notice closes
// before the shop opens.
void GOShopTipUI::Close() {
  MyUIBase::Close();
  MyUiManager::OpenUI<ShopUI>();
}

// ---- Five more cards --------------------------------------------------------------------------

void buy5endUI::Awake() {
  MyUIBase::Awake();
  coinText = TextAt(FindPath("rect/Coin/Text"));
  replayText = TextAt(FindPath("rect/End/Text"));
  buyCardText = TextAt(FindPath("rect/Buy/Text"));
  buyCard1Text = TextAt(FindPath("rect/Price/Text"));
  OnButton(FindPath("rect/End"), [this] { ClickEnd(); });
  OnButton(FindPath("rect/Buy"), [this] { Buy5(); });
  OnButton(FindPath("rect/Shop"), [this] { ClickShop(); });
  OnButton(FindPath("rect/Close"), [this] { ClickEnd(); });
}

void buy5endUI::Show(const UIArgs& objs) {
  MyUIBase::Show(objs);
  // Stays 0 when there is no current level or reading it throws, so the replay label still gets an
  // amount.
  int entry = 0;
  try {
    if (auto level = LevelManage::GetNowLevelData(-1)) entry = level->entryGameCoin;
  } catch (const std::exception& e) {
    tp::Log::Error(std::string("buy5endUI: no level: ") + e.what());
  }
  // Null when the caller passed no price; both price labels are then empty and the icon is hidden.
  const int* price = UIArg<int>(objs, 0);
  SetLabel(replayText, CoinText(entry));
  SetLabel(buyCardText, price ? CoinText(*price) : "");
  SetLabel(buyCard1Text, price ? CoinText(*price) : "");
  // The coin beside the buy button's price only with a price to stand beside.
  if (tp::Node* icon = FindPath("rect/Buy/Icon")) icon->SetActive(price != nullptr);
  SetLabel(coinText, CoinText(UserData::DB_Coin()));
}

void buy5endUI::ClickEnd() { Close(); }

// The purchase itself is left to GameUI. The window closes afterwards without looking at a result.
void buy5endUI::Buy5() {
  GameUI::buyMoreCard();
  Close();
}

// This window is not closed here, unlike in the other button handlers.
void buy5endUI::ClickShop() { MyUiManager::OpenUI<ShopUI>(); }

// ---- Registration -----------------------------------------------------------------------------

void RegisterShopOffers() {
  MyUiManager::RegisterWindow<Shop01WindowsUI>(Shop01WindowsUI::kWindowName);
  MyUiManager::RegisterWindow<Shop02WindowsUI>(Shop02WindowsUI::kWindowName);
  MyUiManager::RegisterWindow<GOShopTipUI>(GOShopTipUI::kWindowName);
  MyUiManager::RegisterWindow<buy5endUI>(buy5endUI::kWindowName);
  // The values are read each time the field is asked for. "timeLeft" is -1 before the start, and
  // "on" also needs the opening level.
  tp::Driver::AddStateField("shopOffer", [] {
    return nlohmann::json{{"exists", ShopOffer::Exists()},
                          {"on", ShopOffer::IsShopIng()},
                          {"timeLeft", ShopOffer::TimeLeft()}};
  });
}

}  // namespace game
