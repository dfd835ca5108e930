/*
 * Checks the free-coin gift and the video prizes at two levels. The sizing, timer and prize-draw
 * rules get plain numbers, while the window tests click the real windows and let the fake host
 * report a video back. Time comes from the manual clock that the fixture sets to noon, so waits
 * are made by moving that clock. Coins and last-taken times persist in the store within a test,
 * which makes the order of steps matter.
 */
#include <gtest/gtest.h>

#include "game/data/UserData.h"
#include "game/features/freecoins/FreeCoinsRecord.h"
#include "game/features/freecoins/FreeCoinsUI.h"
#include "game/ui/WarnUI.h"
#include "tests/game/features/FeatureTestSupport.h"

namespace game::featuretest {
namespace {

using FreeCoinsTest = FeatureTest;

TEST_F(FreeCoinsTest, TheGiftIsSizedByTheCoinsLackingForTheNextLevel) {
  struct Case {
    int64_t cost, coins;
    int gift;
  };
  // The gift follows cost minus coins: 4000 lacking gives 4100 and 2050 gives 2100, so an exact
  // hundred still moves up to the next one. A lack of 700 is raised to 1000 and 20000 is held at
  // 4500. The last case lacks 5000000000, which overflows 32 bits and must still end at the upper
  // limit.
  for (const Case& c : {Case{5000, 1000, 4100}, Case{20000, 0, 4500}, Case{1500, 800, 1000}, Case{2050, 0, 2100},
                        Case{3000000000LL, -2000000000LL, 4500}})
    EXPECT_EQ(FreeCoins::GetBonusCoinAmount(c.cost, c.coins), c.gift) << c.cost << " " << c.coins;
}

TEST_F(FreeCoinsTest, TimersGrowTheAmountAndReadyOnlyAfterTheirInterval) {
  struct Case {
    int64_t sinceLast;
    bool ready;
    const char* label;
    int amount;
  };
  // A gift of 2000 every 20 minutes.
  for (const Case& c : {Case{600, false, "10:00", 1000}, Case{1199, false, "00:01", 1998},
                        Case{1200, true, "COLLECT", 2000}, Case{-3600, false, "80:00", 0}}) {
    // The amount grows in proportion and is cut to a whole number: 2000 * 1199 / 1200 gives 1998.
    // With the clock an hour behind the last gift, 3600 + 1200 seconds remain, shown as 80:00, and
    // the amount stays at 0 instead of going negative.
    const FreeTimer t = FreeCoins::Timer(100000, 100000 + c.sinceLast, 1200, 2000, "COLLECT");
    EXPECT_EQ(t.ready, c.ready) << c.sinceLast;
    EXPECT_EQ(t.label, c.label) << c.sinceLast;
    EXPECT_EQ(t.amount, c.amount) << c.sinceLast;
  }
  // A first-time player can take the gift at once.
  EXPECT_TRUE(FreeCoins::GetL(1000).ready);
}

TEST_F(FreeCoinsTest, AGiftIsRefusedBeforeTwentyMinutesAndPaidOnceAfter) {
  UserData::DB_Coin(100);
  ASSERT_TRUE(FreeCoins::TakeGift(1500));
  EXPECT_EQ(UserData::DB_Coin(), 1600);
  struct Step {
    int minutes;  // from the first gift
    bool pays;
  };
  // Minutes count from the gift taken at noon, and each payment restarts the wait. Exactly 20
  // minutes is enough, a repeat in the same minute is refused, and 301 fails because 300 has just
  // paid.
  for (const Step& s :
       {Step{19, false}, Step{-30, false}, Step{20, true}, Step{20, false}, Step{300, true}, Step{301, false}}) {
    SetLocal(0, 12 * 3600 + s.minutes * 60);
    const int before = UserData::DB_Coin();
    EXPECT_EQ(FreeCoins::TakeGift(1500), s.pays) << s.minutes;
    EXPECT_EQ(UserData::DB_Coin(), before + (s.pays ? 1500 : 0)) << s.minutes;
  }
}

TEST_F(FreeCoinsTest, VideoPrizesFollowTheCountOfTheDay) {
  struct Case {
    int n;
    PropsType type;
    int low, high;  // amounts in [low, high)
  };
  tp::Random random(4);
  for (const Case& c : {Case{1, PropsType::Coins, 5000, 6000}, Case{2, PropsType::Coins, 3000, 5000},
                        Case{3, PropsType::Coins, 2000, 3000}, Case{4, PropsType::Coins, 2000, 3000},
                        Case{5, PropsType::Wild, 1, 2}, Case{9, PropsType::Wild, 1, 2}})
    for (int i = 0; i < 20; ++i) {
      // Twenty draws per count test the range rather than one lucky value. The upper bound is
      // exclusive, so a range of 1 to 2 means exactly one wild.
      const AdsPrize p = FreeCoins::DrawAdsPrize(c.n, random);
      EXPECT_EQ(p.type, c.type);
      EXPECT_GE(p.amount, c.low);
      EXPECT_LT(p.amount, c.high);
    }
}

TEST_F(FreeCoinsTest, AWatchedVideoPaysOnceOnlyWhileTheWindowIsOpen) {
  if (!HasTables()) GTEST_SKIP() << "the generated tables are not built";
  UserData::DB_Coin(0);
  host->SetBool("isloadedVideo_Varnel", true);
  auto* ui = MyUiManager::OpenUI<FreeCoinsUI>();
  Frames(2);
  ui->Click_Ads();
  EXPECT_TRUE(ui->AdsRequested());
  host->Fire("VideoAdCallBack", "");
  host->Fire("VideoAdCallBack", "");  // reported twice
  EXPECT_EQ(FreeCoinsRecord::DB_AdwindowsUICount(), 1);
  const int paid = UserData::DB_Coin();
  EXPECT_GE(paid, 5000);
  // The upper bound also catches a double payment: a second video would add at least 3000 and
  // bring the total to 8000 or more.
  EXPECT_LT(paid, 6000);
  ASSERT_NE(MyUiManager::GetUI<AdwindowsUI>(), nullptr);

  // The timer runs from the prize: a new request waits three minutes.
  ui->Click_Ads();
  EXPECT_FALSE(ui->AdsRequested());
  SetLocal(0, 12 * 3600 + 181);
  ui->Click_Ads();
  EXPECT_TRUE(ui->AdsRequested());
  // A request is still open when the window closes, so the closed window is the only reason for
  // the next report to pay nothing.
  ui->Close();
  Seconds(2);
  host->Fire("VideoAdCallBack", "");  // after the window closed
  EXPECT_EQ(UserData::DB_Coin(), paid);
  EXPECT_EQ(FreeCoinsRecord::DB_AdwindowsUICount(), 1);
}

TEST_F(FreeCoinsTest, AVideoThatIsNotReadyShowsTheNoticeAndPaysNothing) {
  if (!HasTables()) GTEST_SKIP() << "the generated tables are not built";
  UserData::DB_Coin(0);
  host->SetBool("isloadedVideo_Varnel", false);
  auto* ui = MyUiManager::OpenUI<FreeCoinsUI>();
  Frames(2);
  ui->Click_Ads();
  Frames(1);
  EXPECT_NE(MyUiManager::GetUI<WarnUI>(), nullptr);
  host->Fire("VideoAdCallBack", "");  // a stray report
  EXPECT_EQ(UserData::DB_Coin(), 0);
  // The stray report must not start the video timer either.
  EXPECT_TRUE(FreeCoins::GetAdsL().ready);
}

TEST_F(FreeCoinsTest, PickingASecondCardChangesNothing) {
  if (!HasTables()) GTEST_SKIP() << "the generated tables are not built";
  auto* pick = MyUiManager::OpenUI<AdwindowsUI>({PropsType::Coins, 5400, 1});
  Frames(2);
  pick->Click(1);
  pick->Click(0);
  EXPECT_EQ(pick->selectIndex, 1);
  ASSERT_EQ(pick->itemDic.size(), 3u);
  // The prize passed in at opening lies under whichever card is picked first.
  EXPECT_EQ(pick->itemDic[1].amount, 5400);
}

}  // namespace
}  // namespace game::featuretest
