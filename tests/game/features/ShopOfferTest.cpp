// The limited-time offer across the hour and the day, its window (prices, countdown, the first
// product hidden once bought today, closing itself when the hour is over), the seasonal pair,
// the window that sells a map line, and pictures of the offer windows (build folder: test-output/features/shop01.png
// ...).
#include <gtest/gtest.h>

#include "engine/gfx/Button.h"
#include "game/data/DataShop.h"
#include "game/data/UserData.h"
#include "game/features/shop/BuyMapUI.h"
#include "game/features/shop/ShopOffers.h"
#include "game/platform/SimNativeHost.h"
#include "tests/game/features/FeatureTestSupport.h"

namespace game::featuretest {
namespace {

// Drops the shop data on both sides of each test, so none works with a catalogue loaded by
// another. TearDown releases it before the base class takes its own set-up down.
class ShopOfferTest : public FeatureTest {
 protected:
  void SetUp() override {
    FeatureTest::SetUp();
    DataShop::Release();
  }
  void TearDown() override {
    DataShop::Release();
    FeatureTest::TearDown();
  }
};

TEST_F(ShopOfferTest, TheOfferRunsOneHourADayFromItsFirstStartThatDay) {
  struct Check {
    int day;
    int seconds;    // into that local day
    bool runTimer;  // the map's timer runs first
    bool on;
    int64_t left;  // when on
  };
  struct Case {
    const char* what;
    int passLevel;
    std::vector<Check> checks;
  };
  const int h = 3600;
  // Level 15 is the lowest here that gets an offer. The end is inclusive: started at 10:00, the
  // offer is still on at 11:00:00 with 0 seconds left and off one second later, even though the
  // timer runs again. Started at 23:30, it has 3600 - 1799 = 1801 seconds left at 23:59:59, yet
  // midnight ends it.
  const Case cases[] = {
      {"level 14: never", 14, {{0, 10 * h, true, false, 0}}},
      {"across the hour",
       15,
       {{0, 10 * h, false, false, 0},  // not before the map starts it
        {0, 10 * h, true, true, 3600},
        {0, 11 * h - 1, true, true, 1},
        {0, 11 * h, false, true, 0},
        {0, 11 * h + 1, true, false, 0}}},  // over for the day, not started again
      {"started at 23:30: until the day changes, then a fresh hour on the next first visit",
       15,
       {{0, 23 * h + 1800, true, true, 3600},
        {0, 24 * h - 1, false, true, 1801},
        {1, 0, false, false, 0},
        {1, 9 * h, true, true, 3600}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new store for each case forgets the start time of the one before.
    tp::PreferenceStore::Install(std::make_unique<tp::MemoryStore>());
    UserData::DB_PassLevelGame(c.passLevel);
    // The checks of a case share one store and build on each other, so their order matters: a
    // later RunTimer on the same day must keep the first start.
    for (const Check& k : c.checks) {
      SCOPED_TRACE("day " + std::to_string(k.day) + " second " + std::to_string(k.seconds));
      SetLocal(k.day, k.seconds);
      if (k.runTimer) ShopOffer::RunTimer();
      EXPECT_EQ(ShopOffer::IsShopIng(), k.on);
      // The time left is compared only while the offer is on; the 0 in the other rows is a filler.
      if (k.on) {
        EXPECT_EQ(ShopOffer::TimeLeft(), k.left);
      }
    }
  }
}

TEST_F(ShopOfferTest, TheOfferWindowCountsDownHidesTheBoughtFirstProductAndClosesAtTheEnd) {
  if (!HasTables()) GTEST_SKIP() << "the generated data is not built";
  UserData::DB_PassLevelGame(20);
  SetLocal(0, 10 * 3600);
  ShopOffer::RunTimer();
  // The host reports prices as product#price entries, each closed by a bar. They are set before
  // the window opens, which then shows them as given.
  SDKVarnel::Instance->SDK_SetPrices("varnel.tripeaks.times.1#0,99 €|varnel.tripeaks.times.2#2,99 €|");
  // One minute of the hour is gone when the window opens, hence the 00:59:00 expected below.
  SetLocal(0, 10 * 3600 + 60);
  auto* offer = MyUiManager::OpenUI<Shop01WindowsUI>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(Shop01WindowsUI::action.Get(), offer);
  EXPECT_EQ(offer->text1->GetText(), "0,99 €");
  EXPECT_EQ(offer->text2->GetText(), "2,99 €");
  EXPECT_EQ(offer->timeText->GetText(), "00:59:00");
  ASSERT_TRUE(offer->btn->ActiveSelf());

  // Bought through the window: paid once, and the first product is gone for today.
  const int coins = UserData::DB_Coin();
  // The click only sends the pay request to the host; the purchase is completed by the success
  // callback fired afterwards.
  offer->btn->Find("Buy")->GetComponent<tp::Button>()->Click();
  EXPECT_EQ(host->CallsOf("varnel_Pay").size(), 1u);
  host->Fire("VarnelPaySuccessCallBack", ShopOffer::kFirst);
  EXPECT_EQ(UserData::DB_Coin() - coins, 5000);
  Seconds(6);
  // The window is destroyed and opened again, so the hidden product is read from the stored
  // purchase and not from the old window's state.
  MyUiManager::DesUI(offer);
  Frames(2);
  offer = MyUiManager::OpenUI<Shop01WindowsUI>();
  EXPECT_FALSE(offer->btn->ActiveSelf());

  // One second past the hour is needed, because at exactly 11:00:00 the offer still counts as on.
  // The step of 1.1 seconds then gives the open window time to notice.
  SetLocal(0, 11 * 3600 + 1);
  Seconds(1.1);
  EXPECT_EQ(MyUiManager::GetUI<Shop01WindowsUI>(), nullptr) << "over: the window destroyed itself";
  SetLocal(1, 10 * 3600);  // a new day shows the first product again
  ShopOffer::RunTimer();
  offer = MyUiManager::OpenUI<Shop01WindowsUI>();
  EXPECT_TRUE(offer->btn->ActiveSelf());
}

TEST_F(ShopOfferTest, TheSeasonalPairSellsTheTwoSeasonProducts) {
  if (!HasTables()) GTEST_SKIP() << "the generated data is not built";
  auto* season = MyUiManager::OpenUI<Shop02WindowsUI>();
  ASSERT_NE(season, nullptr);
  EXPECT_EQ(season->text1->GetText(), "$9.99") << "no price reported: the catalogue's own";
  season->Click2();
  auto calls = host->CallsOf("varnel_Pay");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, (HostArgs{std::string(ShopOffer::kSeasonSecond)}));
}

TEST_F(ShopOfferTest, TheLineWindowSellsItsLineAndClosesOnceTheStoreConfirms) {
  if (!HasTables()) GTEST_SKIP() << "the generated data is not built";
  struct Case {
    int line;
    const char* product;
    const char* coins;
  };
  const Case cases[] = {{1, "varnel.tripeaks.open.1", "5,000"},
                        {2, "varnel.tripeaks.open.2", "10,000"},
                        {3, "varnel.tripeaks.open.3", "15,000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    SDKVarnel::Instance->SDK_SetPrices(SimNativeHost::PriceList());
    auto* buy = MyUiManager::OpenUI<BuyMapUI>(UIArgs{c.line});
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->coinText->GetText(), c.coins);
    EXPECT_EQ(buy->buyBtText->GetText(), "US$" + std::string(SDKVarnel::kCatalogue[30 + c.line].second).substr(1));
    buy->GetNode()->Find("rect/Buy")->GetComponent<tp::Button>()->Click();
    // The click alone must not open the line; ownership changes only when the callback names the
    // product.
    EXPECT_FALSE(UserData::DB_IsBuyMapLine(c.line)) << "not before the store's answer";
    EXPECT_NE(MyUiManager::GetUI<BuyMapUI>(), nullptr);
    host->Fire("VarnelPaySuccessCallBack", c.product);
    EXPECT_TRUE(UserData::DB_IsBuyMapLine(c.line));
    // The closed window is looked for two frames later, which leaves time for its removal.
    Frames(2);
    EXPECT_EQ(MyUiManager::GetUI<BuyMapUI>(), nullptr) << "bought: the window has gone";
    Seconds(8);
  }
}

TEST_F(ShopOfferTest, Screenshots) {
  if (!HasArt() || !HasTables()) GTEST_SKIP() << "the generated data is not built";
  PictureSetUp();
  SDKVarnel::Instance->SDK_SetPrices(SimNativeHost::PriceList());
  UserData::DB_PassLevelGame(20);
  SetLocal(0, 10 * 3600);
  ShopOffer::RunTimer();
  // A fixed moment 1234 seconds into the hour leaves 2366, so the countdown in the picture stands
  // at about 39 minutes.
  SetLocal(0, 10 * 3600 + 1234);
  for (const char* window : {"Shop01WindowsUI", "Shop02WindowsUI", "GOShopTipUI", "buy5endUI", "BuyMapUI"}) {
    SCOPED_TRACE(window);
    const std::string name = window;
    MyUIBase* w = MyUiManager::OpenUIWindow(window, name == "buy5endUI"  ? UIArgs{6000}
                                                    : name == "BuyMapUI" ? UIArgs{2}
                                                                         : UIArgs{});
    ASSERT_NE(w, nullptr);
    Seconds(1);
    Picture(window);
    // Each window is destroyed before the next opens, so it cannot appear in the following
    // picture.
    MyUiManager::DesUI(w);
    Frames(2);
  }
}

}  // namespace
}  // namespace game::featuretest
