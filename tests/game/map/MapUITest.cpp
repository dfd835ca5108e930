// The map HUD: its red dots and how they follow the features, the event button and the daily
// rotation of the events, the first offer's hour, and the lock while the hand points at the
// map-pages button. Buttons are tapped through the input path, as a player taps them.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/gfx/Canvas.h"
#include "game/features/events/Events.h"
#include "game/features/freecoins/FreeCoinsRecord.h"
#include "game/features/shop/ShopRecord.h"
#include "game/map/MapUI.h"
#include "game/screens/ShopUI.h"
#include "game/ui/MyUiManager.h"
#include "tests/game/map/MapTestSupport.h"

namespace game::maptest {
namespace {

using uitest::Ms;

// The windows the HUD opens, as probes, so the test sees which one a tap reached.
constexpr const char* kTargets[] = {"FreeCoinsUI",  "ShopUI",          "Shop01WindowsUI", "Shop02WindowsUI",
                                    "SystemUserUI", "Qiandao_KaPaiUI", "MessageRewardUI", "PaiHangUI",
                                    "TaskRewardUI", "Active5UI",       "Active3UI",       "Active4UI"};

class MapUITest : public MapTest {
 protected:
  static constexpr int kPages = 15;  // what the page index reads once the map set its page
  void SetUp() override {
    MapTest::SetUp();
    // Pages of three levels: room for the levels where the HUD changes (15, 20).
    const fs::path pages = ScratchData() / "resources" / "Prefab" / "Map0";
    for (int page = 3; page <= kPages; ++page)
      std::ofstream(pages / ("Map" + std::to_string(page) + ".json")) << FixturePage(page).dump();
    UserData::MaxMapNumber = kPages;
    tp::Clock::SetManual(Ms("2026-12-01T10:00:00Z"), 0);
    // Today's sign-in again, now that the clock moved.
    tp::PreferenceStore::Current().SetInt(SignInRecord::kLastDayKey, UserData::GetNowDay());
    for (const char* name : kTargets) MyUiManager::RegisterWindow<uitest::ProbeUI>(name);
  }
  void TearDown() override {
    tp::Clock::UseSystem();
    // The stand-ins go; the shop's own class comes back for the other tests.
    for (const char* name : kTargets) MyUiManager::UnregisterWindow(name);
    MyUiManager::RegisterBuiltInWindows();
    RegisterShop();
    MapTest::TearDown();
  }
  static MapUI& Hud() {
    MapUI* ui = MapUI::instance.Get();
    EXPECT_TRUE(ui);
    return *ui;
  }
  static tp::Node* Part(const std::string& path) { return Hud().GetNode()->Find(path); }
  static bool Shown(const std::string& path) {
    const tp::Node* n = Part(path);
    return n && n->ActiveInHierarchy();
  }
  // A player's tap on the centre of the HUD element at `path`.
  void Tap(const std::string& path) {
    tp::Node* n = Part(path);
    ASSERT_TRUE(n) << path;
    const tp::Canvas* canvas = nullptr;
    for (tp::Node* p = n; p; p = p->Parent())
      if (auto* c = p->GetComponent<tp::Canvas>()) canvas = c;
    tp::Rect rect;
    ASSERT_TRUE(canvas && canvas->ScreenRect(*n, rect)) << path;
    tp::Input::InjectTap(rect.Center());
    Frames(2);
  }
  static std::vector<std::string> OpenNames() {
    std::vector<std::string> out;
    for (MyUIBase* ui : MyUiManager::OpenWindows()) out.push_back(ui->GetNode()->Name());
    return out;
  }
  static void CloseAll() {
    for (MyUIBase* ui : MyUiManager::OpenWindows()) ui->Hide();
  }
};

TEST_F(MapUITest, RedDotsFollowEachFeaturesQuery) {
  struct Case {
    const char* name;
    int64_t giftAgoMinutes;  // since the last free-coin gift
    int spins;               // free wheel spins owned
    int playDays;            // DB_GameDayTime before this start's rollover
    bool messageClaimed;     // today's daily message 0 was taken
    bool freeDot, msgDot;
  };
  const Case cases[] = {
      {"nothing waits", 5, 0, 1, true, false, false},
      {"the gift's 20 minutes are up", 20, 0, 1, true, true, false},
      {"a free spin is owned", 5, 1, 1, true, true, false},
      {"the first day of play has no message dot", 5, 0, 0, false, false, false},
      {"a later day's daily coins wait", 5, 0, 1, false, false, true},
  };
  auto& store = tp::PreferenceStore::Current();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreeCoinsRecord::DB_FreeCoinLastTime(UserData::GetCurrentSecond() - c.giftAgoMinutes * 60);
    UserData::DB_Props(PropsType::FreeZhuanPan, c.spins - UserData::DB_Props(PropsType::FreeZhuanPan));
    // The start's rollover counts today as one more day of play.
    store.SetInt("MessageNumber", UserData::GetNowDay() - 1);
    store.SetInt("GameDayTime", c.playDays);
    store.SetInt("MessageNumberIsGet0_" + UserData::GetNowTime_Day(), c.messageClaimed ? 1 : 0);
    store.SetInt("OneInGame", 1);
    OpenMap(5);
    EXPECT_EQ(Shown("FreeCoins/RedPoint"), c.freeDot);
    EXPECT_EQ(Shown("Message/RedPoint"), c.msgDot);
    EXPECT_EQ(FreeCoinDotWanted(), c.freeDot);
    EXPECT_EQ(MessageDotWanted(), c.msgDot);
  }
}

TEST_F(MapUITest, TheFreeCoinDotComesWithinThreeSecondsOfTheGiftAndGoesWithItsClaim) {
  tp::PreferenceStore::Current().SetInt("OneInGame", 1);  // no first-start spin
  FreeCoinsRecord::SetLastTime();
  OpenMap(5);
  EXPECT_FALSE(Shown("FreeCoins/RedPoint"));
  tp::Clock::Advance(20 * 60 - 2);
  Seconds(3.1);
  EXPECT_TRUE(Shown("FreeCoins/RedPoint")) << "the 3 s update saw the gift";
  ASSERT_TRUE(FreeCoins::TakeGift(FreeCoins::bonusCoins));
  MapUI::CloseFreeCoinAnim();
  EXPECT_FALSE(Shown("FreeCoins/RedPoint")) << "taken at once, not 3 s later";
}

TEST_F(MapUITest, TheEventButtonOpensAtLevelTwentyAndTheEventsTakeTurnsDaily) {
  OpenMap(19);
  EXPECT_FALSE(Shown("Active")) << "no event below level 20";
  EXPECT_EQ(MapUI::WinActive(), -1);

  // Three day changes, each with a start of the map: 5, 3, 4; a second start the same day keeps it.
  const char* days[] = {"2026-12-02T09:00:00Z", "2026-12-03T09:00:00Z", "2026-12-04T09:00:00Z"};
  const int events[] = {5, 3, 4};
  for (int d = 0; d < 3; ++d) {
    SCOPED_TRACE(days[d]);
    tp::Clock::SetManual(Ms(days[d]), 0);
    tp::PreferenceStore::Current().SetInt(SignInRecord::kLastDayKey, UserData::GetNowDay());
    for (int again = 0; again < 2; ++again) {
      OpenMap(20);
      EXPECT_EQ(Events::OfferedEvent(), events[d]);
      EXPECT_TRUE(Shown("Active"));
      for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown("Active/Icon" + std::to_string(i + 1)), i == d) << i;
    }
  }
  Tap("Active");
  EXPECT_EQ(OpenNames(), std::vector<std::string>{"Active4UI"});
}

TEST_F(MapUITest, TheEventButtonGoesWhenTheRunningDoubleLotteryEnds) {
  // Day 2 of the rotation: event 3, joined.
  tp::PreferenceStore::Current().SetInt("WinActiveNumber", 1);
  OpenMap(20);
  ASSERT_EQ(Events::OfferedEvent(), 3);
  ASSERT_TRUE(Events::Join(3));
  OpenMap(20);
  EXPECT_TRUE(Hud().active3_ie);
  EXPECT_TRUE(Shown("Active/Icon2"));
  tp::Clock::Advance(static_cast<double>(Events::Duration(3)) - 0.5);
  Seconds(2);
  EXPECT_FALSE(Shown("Active")) << "picked up today and over: nothing more on offer";
}

TEST_F(MapUITest, TheFirstOfferRunsOneHourFromTheFirstMapOfTheDay) {
  OpenMap(14);
  EXPECT_FALSE(Shown("Shop01"));
  EXPECT_FALSE(Hud().FirstOfferSeconds());
  EXPECT_FALSE(ShopRecord::DB_Shop01ActiveIsStart()) << "below level 15 the day's hour is not spent";

  OpenMap(15);
  ASSERT_TRUE(Shown("Shop01"));
  EXPECT_EQ(Hud().FirstOfferSeconds(), 3600);
  EXPECT_EQ(Hud().shop01ActiveTimeText->GetText(), "01:00:00");
  Seconds(10.05);
  EXPECT_EQ(Hud().FirstOfferSeconds(), 3590);
  EXPECT_EQ(Hud().shop01ActiveTimeText->GetText(), "00:59:50");

  // A later map the same day goes on with the same hour.
  tp::Clock::Advance(1800);
  OpenMap(15);
  EXPECT_EQ(Hud().FirstOfferSeconds(), 1790);
  tp::Clock::Advance(1790);
  Seconds(2);
  EXPECT_FALSE(Shown("Shop01")) << "the hour ran out";
  OpenMap(15);
  EXPECT_FALSE(Shown("Shop01")) << "and stays gone for the rest of the day";

  tp::Clock::SetManual(Ms("2026-12-02T08:00:00Z"), 0);
  tp::PreferenceStore::Current().SetInt(SignInRecord::kLastDayKey, UserData::GetNowDay());
  OpenMap(15);
  EXPECT_EQ(Hud().FirstOfferSeconds(), 3600) << "a new day, a new hour";
}

TEST_F(MapUITest, WhileTheHandPointsAtTheMapPagesOnlyThatButtonWorks) {
  FreeCoinsRecord::DB_FreeCoinLastTime(UserData::GetCurrentSecond());
  OpenMap(20);  // leaderboard and event button shown
  ASSERT_TRUE(Shown("PaiHang"));
  ASSERT_TRUE(Shown("Active"));
  MapUI::PlayMapHandAnim();
  EXPECT_TRUE(Hud().MaskClick);
  EXPECT_FALSE(Shown("Hand")) << "the hand comes 1.5 s later";
  Seconds(1.6);
  EXPECT_TRUE(Shown("Hand"));
  EXPECT_EQ(Hud().anim, "MapHand");
  for (const char* bt : {"FreeCoins", "Shop", "Shop02", "Settings", "Qiandao", "Message", "PaiHang", "Lottery",
                         "MapRewardBox", "Active"}) {
    SCOPED_TRACE(bt);
    Tap(bt);
    EXPECT_TRUE(OpenNames().empty());
    EXPECT_FALSE(tp::SceneManager::Global().HasPendingLoad());
  }
  // The map-pages tap unlocks the HUD and opens the window.
  Tap("MapSelect");
  EXPECT_FALSE(Hud().MaskClick);
  EXPECT_FALSE(Shown("Hand"));
  EXPECT_EQ(Hud().anim, "MapIdle");
  EXPECT_EQ(OpenNames(), std::vector<std::string>{"MapSelectUI"});
  MyUiManager::CloseUI("MapSelectUI");
  Seconds(1);
  Tap("Shop");
  EXPECT_EQ(OpenNames(), std::vector<std::string>{"ShopUI"});
}

TEST_F(MapUITest, EveryButtonOpensItsWindow) {
  tp::PreferenceStore::Current().SetInt("PassLevel", 20);
  OpenMap(20);
  struct Case {
    const char* button;
    const char* window;
  };
  const Case cases[] = {{"FreeCoins", "FreeCoinsUI"},   {"Shop", "ShopUI"},           {"Shop01", "Shop01WindowsUI"},
                        {"Shop02", "Shop02WindowsUI"},  {"Settings", "SystemUserUI"}, {"Qiandao", "Qiandao_KaPaiUI"},
                        {"Message", "MessageRewardUI"}, {"PaiHang", "PaiHangUI"},     {"Active", "Active5UI"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(Shown(c.button));
    Tap(c.button);
    EXPECT_EQ(OpenNames(), std::vector<std::string>{c.window});
    CloseAll();
  }
  // Windows of other parts that may not be there yet: a tap is harmless either way.
  for (const char* bt : {"MapRewardBox", "MapSelect"}) Tap(bt);
}

TEST_F(MapUITest, TheLevelAndTheChestProgress) {
  struct Case {
    const char* name;
    int pass, chest, baseline;
    const char* text;
    float fill;
  };
  const Case cases[] = {
      {"halfway", 12, 14, 10, "12/14", 0.5f},
      {"at the chest", 14, 14, 10, "14/14", 1.0f},
      {"chest on the baseline", 10, 10, 10, "10/10", 1.0f},
      {"the last chest is behind", 20, 21, 18, "20/20", 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The main line's end, brought down to this small map.
    UserData::MaxLevel_A = c.chest == 21 ? 21 : 215;
    OpenMap(c.pass);
    MapUI::TcReward(c.chest);
    MapUI::tcRewardLast = c.baseline;
    MapUI::SetLevelText();
    EXPECT_EQ(Hud().levelText->GetText(), std::to_string(c.pass));
    EXPECT_EQ(Hud().fill_levelText->GetText(), c.text);
    EXPECT_FLOAT_EQ(Hud().fillLevelImg->fill.amount, c.fill);
  }
  UserData::MaxLevel_A = 215;
}

}  // namespace
}  // namespace game::maptest
