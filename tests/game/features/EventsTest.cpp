#include <gtest/gtest.h>

#include "engine/gfx/Text.h"
#include "engine/scene/Node.h"
#include "game/data/UserData.h"
#include "game/features/events/ActiveUI.h"
#include "game/features/events/Events.h"
#include "game/features/events/EventsRecord.h"
#include "game/features/freecoins/FreeCoinsRecord.h"
#include "game/lang/DataLangauge.h"
#include "game/map/MapUI.h"
#include "game/platform/PlatformSettings.h"
#include "game/platform/RecordingNativeHost.h"
#include "game/platform/SDKVarnel.h"
#include "game/ui/MyUiManager.h"
#include "tests/game/features/FeatureTestSupport.h"

namespace game::featuretest {
namespace {

class EventsTest : public FeatureTest {
 protected:
  // The first start of day `day`: what the loading scene's day rollover does.
  static void StartDay(int day, int seconds = 10 * 3600) {
    SetLocal(day, seconds);
    UserData::DB_ReceiveWinActive(true, true);
  }
};

TEST_F(EventsTest, TheRotationOffersFiveThreeFourOnePerStartedDayFromLevelTwenty) {
  UserData::DB_PassLevel(19);
  StartDay(0);
  EXPECT_EQ(Events::WinActive(), -1);
  UserData::DB_PassLevel(20);
  std::vector<int> offered;
  for (int day = 0; day < 5; ++day) {
    if (day != 0) StartDay(day);
    offered.push_back(Events::OfferedEvent());
    offered.push_back(Events::OfferedEvent());  // a second look the same day moves nothing
  }
  EXPECT_EQ(offered, (std::vector<int>{5, 5, 3, 3, 4, 4, 5, 5, 3, 3}));
  SetLocal(6, 3600);  // a day without a start: no step
  EXPECT_EQ(Events::OfferedEvent(), 3);
}

TEST_F(EventsTest, AJoinedEventEndsAfterItsTimeAndHidesTheOfferUntilTheNextDay) {
  UserData::DB_PassLevel(20);
  StartDay(0);
  ASSERT_EQ(Events::OfferedEvent(), 5);
  StartDay(1);
  ASSERT_EQ(Events::OfferedEvent(), 3);
  EXPECT_TRUE(Events::Join(3));
  EXPECT_FALSE(Events::Join(3)) << "running already";
  EXPECT_EQ(Events::SecondsLeft(3), 14400);
  SetLocal(1, 10 * 3600 + 14399);
  EXPECT_TRUE(Events::IsRunning(3));
  SetLocal(1, 10 * 3600 + 14400);
  EXPECT_FALSE(Events::IsRunning(3));
  EXPECT_EQ(Events::WinActive(), -1);
  EXPECT_FALSE(Events::Join(3)) << "once a day";
}

TEST_F(EventsTest, TheClockMovedBackOrForwardNeverStretchesAnEventNorRunsTwo) {
  UserData::DB_PassLevel(20);
  StartDay(0);
  ASSERT_TRUE(Events::Join(5));
  SetLocal(-1, 10 * 3600);  // a day back: the end lies further off than the event's length
  EXPECT_FALSE(Events::IsRunning(5));
  EXPECT_FALSE(Events::Join(5));
  SetLocal(0, 11 * 3600);
  EXPECT_EQ(Events::SecondsLeft(5), 86400 - 3600);
  // A stale end left by an earlier day must not let a second event run beside the joined one.
  EventsRecord::DB_WinActiveIndex(2);
  EventsRecord::DB_PickUpWinActive(false);
  EXPECT_FALSE(Events::Join(3));
  StartDay(3);  // far ahead: the step clears every end time
  EXPECT_EQ(Events::OfferedEvent(), 4);
  for (int n = 3; n <= 5; ++n) EXPECT_FALSE(Events::IsRunning(n)) << n;
}

TEST_F(EventsTest, AGoalPaysItsRewardOnceAndEndsTheEvent) {
  UserData::DB_PassLevel(20);
  for (int day = 0; day < 3; ++day) {
    StartDay(day);
    Events::OfferedEvent();
  }
  ASSERT_EQ(Events::OfferedEvent(), 4);
  UserData::DB_WinActive4TargetCount(5);
  ASSERT_TRUE(Events::Join(4));
  EXPECT_EQ(UserData::DB_WinActive4TargetCount(), 0) << "joining starts the count afresh";
  // The table counts its wild cards while the map's entry 3 (event 4) runs.
  EXPECT_TRUE(MapUI::IsEventRunning(3));
  EXPECT_FALSE(MapUI::IsEventRunning(1));
  UserData::DB_WinActive4TargetCount(1);
  EXPECT_FALSE(Events::ClaimGoal(4)) << "goal open";
  UserData::DB_WinActive4TargetCount(3);
  const int wild = UserData::DB_Props(PropsType::Wild);
  EXPECT_TRUE(Events::ClaimGoal(4));
  EXPECT_FALSE(Events::ClaimGoal(4));
  EXPECT_EQ(UserData::DB_Props(PropsType::Wild), wild + 4);
  EXPECT_FALSE(Events::IsRunning(4));
  EXPECT_EQ(UserData::DB_WinActive4TargetCount(), 0);
}

TEST_F(EventsTest, TheGiftsAreOfferedWhenShortAndPaidOnceWhateverIsTapped) {
  // Neither free-coin gift ready: both were just taken.
  FreeCoinsRecord::SetLastTime();
  FreeCoinsRecord::DB_FreeAdsCoinLastTime(UserData::GetCurrentSecond());
  UserData::DB_Coin(100);
  EXPECT_FALSE(Events::OfferGift(100)) << "affordable";
  EXPECT_TRUE(Events::OfferGift(500));
  EXPECT_NE(MyUiManager::GetUI<Active1UI>(), nullptr);
  EXPECT_TRUE(Events::ClaimGift(1));
  EXPECT_FALSE(Events::ClaimGift(1));
  EXPECT_EQ(UserData::DB_Coin(), 20100);
  EXPECT_EQ(UserData::DB_Props(PropsType::FreePlay), 5);
  UserData::DB_Coin(100);
  EXPECT_TRUE(Events::OfferGift(500));
  EXPECT_NE(MyUiManager::GetUI<Active2UI>(), nullptr);
  EXPECT_FALSE(Events::OfferGift(500)) << "once a day";
  EXPECT_TRUE(Events::ClaimGift(2));
  EXPECT_FALSE(Events::ClaimGift(2));
  EXPECT_EQ(UserData::DB_Props(PropsType::FreePlay), 7);
}

// The video prize keeps the one-time gift away only when the player could take it now: a video
// is ready and the player watches them. One never watched, or a build without videos, is no
// coins the player has.
TEST_F(EventsTest, AVideoPrizeThePlayerCannotTakeDoesNotKeepTheGiftAway) {
  struct Case {
    const char* name;
    bool watchedBefore;
    bool host;
    bool gift;
  };
  const Case cases[] = {
      {"never watched, a video ready", false, true, true},
      {"watched before, no host", true, false, true},
      {"watched before, a video ready", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlatformSettings::Current() = PlatformSettings{c.host ? PlatformKind::Android : PlatformKind::Other, false};
    NativeHost::Install(c.host ? std::make_unique<RecordingNativeHost>() : nullptr);
    SDKVarnel::ResetForTests();
    SDKVarnel::Create();
    EventsRecord::DB_Active1(false);
    FreeCoinsRecord::SetLastTime();  // the timed gift was just taken
    FreeCoinsRecord::DB_FreeAdsCoinLastTime(c.watchedBefore ? UserData::GetCurrentSecond() - 3600 : 0);
    UserData::DB_Coin(100);
    EXPECT_EQ(Events::OfferGift(500), c.gift);
    EXPECT_EQ(EventsRecord::DB_Active1(), c.gift);
  }
  SDKVarnel::ResetForTests();
  NativeHost::Install(nullptr);
  PlatformSettings::Current() = PlatformSettings{};
}

// A gift window says what it gives, in the amounts the claim credits; the once-ever gift is not
// given up by one press of its close button (or Escape) without a word.
TEST_F(EventsTest, GiftWindowsShowTheirPrizeAndTheOnceEverGiftAsksBeforeItIsLeft) {
  MyUiManager::SetTranslator(nullptr);
  DataLangauge::Instance().SetLanguageKey(DataLangaugeType::English);
  struct Case {
    int num;
    const char* prize;
    bool asks;
  };
  const Case cases[] = {{1, "+20,000 Coins   +5 Free Play", true}, {2, "+2 Free Play", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.num);
    GiftUI* w = c.num == 1 ? static_cast<GiftUI*>(MyUiManager::OpenUI<Active1UI>())
                           : static_cast<GiftUI*>(MyUiManager::OpenUI<Active2UI>());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetNode()->Find("rect/Prize")->GetComponent<tp::Text>()->GetText(), c.prize);
    const int coins = UserData::DB_Coin();
    w->OnClose();
    const bool stillOpen = MyUiManager::GetUI(c.num == 1 ? "Active1UI" : "Active2UI") != nullptr;
    EXPECT_EQ(stillOpen, c.asks);
    if (c.asks) {
      EXPECT_EQ(w->GetNode()->Find("rect/Text")->GetComponent<tp::Text>()->GetText(),
                "Leave this gift? It will not be offered again.");
      w->OnClose();
      EXPECT_EQ(MyUiManager::GetUI("Active1UI"), nullptr) << "the second close leaves it";
    }
    EXPECT_EQ(UserData::DB_Coin(), coins) << "closing pays nothing";
  }
}

}  // namespace
}  // namespace game::featuretest
