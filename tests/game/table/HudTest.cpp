// The HUD: the streak meter and its milestones, the stars, the timer text, the buttons beside the
// table with the purchase window, and the end-of-stock panel that sells five more cards.
#include <algorithm>

#include "SkillTableFixture.h"
#include "engine/gfx/Button.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Canvas.h"
#include "engine/scene/SceneManager.h"
#include "game/features/freecoins/FreeCoinsRecord.h"
#include "game/guide/GuideControl.h"
#include "game/platform/PlatformSettings.h"
#include "game/platform/RecordingNativeHost.h"
#include "game/platform/SDKVarnel.h"
#include "game/screens/LoseUI.h"
#include "game/screens/ResultUI.h"
#include "game/table/GameBt.h"
#include "game/table/GameUI.h"
#include "game/table/GameUIAdaptation.h"
#include "game/table/GreenPointUI.h"
#include "game/table/SkillItem.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/Route.h"

namespace game::testing {
namespace {

// The counters are statics of GameUI, so no table is needed. The reset runs once, before the loop,
// and each step goes on from the meter the step before it left; the rows therefore only hold in
// this order.
TEST(HudFigures, MeterKeepsCompletedGroupsOfFiveAfterABreak) {
  GameUI::ResetForNewGame();
  struct Step {
    int played;
    int meterAfterBreak;
    std::array<bool, 3> milestones;
  };
  // 7 leave 5; 5 + 4 = 9 leave 5; 5 + 6 = 11 leave 10.
  for (const Step& s :
       {Step{7, 5, {true, false, false}}, Step{4, 5, {true, false, false}}, Step{6, 10, {true, true, false}}}) {
    for (int i = 0; i < s.played; ++i) GameUI::Last(true, 10);
    // The break comes before the checks, so they read what survives it: the partial group is lost,
    // while a milestone already reached stays set.
    GameUI::Last(false, 10);
    EXPECT_EQ(GameUI::targetlastCount, s.meterAfterBreak);
    EXPECT_EQ(GameUI::flowersBool, s.milestones);
  }
}

// Star 0 needs an empty table, star 1 an empty table with time left, and star 2 a meter of 15
// whatever else happened. With 2 cards left, 12 s on the clock earn nothing, yet a meter of 15
// still earns star 2, and 14 does not.
TEST(HudFigures, StarsNeedAClearTableTimeLeftAndAFullMeter) {
  struct Case {
    int cardsLeft;
    float seconds;
    int meter;
    std::vector<int> stars;
  };
  for (const Case& c : {Case{0, 0, 15, {0, 2}}, Case{0, 12, 3, {0, 1}}, Case{0, 12, 15, {0, 1, 2}},
                        Case{2, 12, 15, {2}}, Case{2, 12, 14, {}}}) {
    GameUI::ResetForNewGame();
    GameUI::cardCount = c.cardsLeft;
    GameUI::times = c.seconds;
    GameUI::targetlastCount = c.meter;
    std::vector<int> got;
    // A star that was not earned may be listed with false, so only true entries are collected. The
    // comparison below depends on order, so the entries must come in ascending key order.
    for (const auto& [k, v] : GameUI::StarsReached(GameUI::cardCount, GameUI::times, GameUI::targetlastCount))
      if (v) got.push_back(k);
    EXPECT_EQ(got, c.stars) << c.cardsLeft << " left, " << c.seconds << " s, meter " << c.meter;
  }
}

// Minutes without a leading zero, seconds always in two digits: 65 s is "1:05", never "1:5".
TEST(HudFigures, TimerTextShowsSecondsInTwoDigits) {
  struct Case {
    int seconds;
    const char* text;
  };
  // 59 and 60 sit on either side of the minute, 600 shows that minutes may take two digits, and -3
  // shows that an overrun clock stops at 0:00 instead of going negative.
  for (const Case& c :
       {Case{65, "1:05"}, Case{60, "1:00"}, Case{59, "0:59"}, Case{0, "0:00"}, Case{-3, "0:00"}, Case{600, "10:00"}})
    EXPECT_EQ(GameUI::TimeText(c.seconds), c.text) << c.seconds;
}

class Hud : public SpecialTable {
 protected:
  // Each call takes a new snapshot. A value kept from before a click does not follow the table and
  // has to be read again.
  Json HudState() { return Run("state")["hud"]; }
  // Looks for the path under the scene's HUD first, then from the persistent root. It presses the
  // button component directly, so no screen position is involved. A failed ASSERT here ends only
  // this helper; the calling test runs on.
  void Click(const std::string& path) {
    tp::Node* n = tp::SceneManager::Global().SceneRoot().Find("HUD/GameUI/" + path);
    if (!n) n = tp::SceneManager::Global().PersistentRoot().Find(path);
    ASSERT_NE(n, nullptr) << path;
    auto* b = n->GetComponent<tp::Button>();
    ASSERT_NE(b, nullptr) << path;
    b->Click();
    // One frame lets the click take effect. Flights, purchases and windows that need time are left
    // to the caller, who advances the clock.
    engine->StepFrames(1);
  }
  // Finds a window by its node name on the _nor layer alone; a window on another layer counts as
  // missing. The path is relative to the window and must lead to a node with a Button.
  void ClickWindow(const std::string& window, const std::string& path) {
    MyUIBase* w = nullptr;
    for (tp::Node* layer : {tp::SceneManager::Global().PersistentRoot().Find("MyUiManager/UICanvas/_nor")})
      if (layer)
        if (tp::Node* n = layer->Find(window)) w = n->GetComponent<MyUIBase>();
    ASSERT_NE(w, nullptr) << window;
    auto* b = w->GetNode()->Find(path)->GetComponent<tp::Button>();
    b->Click();
    engine->StepFrames(1);
  }
  // Bought cards may carry planned special kinds; these tests want plain ones.
  void PlainStock() {
    // Changes just the cards that are in the stock at this moment, so call it after the bought
    // cards have arrived and before they are turned.
    for (Card* c : Gm().cards_BottomPos2) c->cardSkillType = CardSkillType::None;
  }
  // Turns the whole stock over.
  void EmptyStock() {
    // The limit of 40 turns a stock that no longer reacts into a failed test instead of an endless
    // loop. Callers that need the end-of-stock panel run this first.
    for (int i = 0; i < 40 && !Gm().cards_BottomPos2.empty(); ++i) {
      Run("tap stock");
      Run("advance 0.4");
    }
    ASSERT_TRUE(Gm().cards_BottomPos2.empty()) << "the stock stopped turning";
  }
};

TEST_F(Hud, TimerCountsDownFromTheLevelTime) {
  Start(TwoQueens());
  // Replaces the level's own clock with 60 s and a count of 2 cards, which comes back below as
  // cardsLeft.
  GameUI::StartTimes(60, 2);
  engine->StepFrames(1);
  EXPECT_EQ(HudState()["timer"], "1:00");
  // Slightly more than a second, so that the reading falls after the first tick and not on its
  // edge.
  Run("advance 1.05");
  EXPECT_EQ(HudState()["timer"], "0:59");
  EXPECT_EQ(HudState()["cardsLeft"], 2);
}

TEST_F(Hud, EndOfStockPanelSellsFiveMoreCardsAtRisingPrices) {
  struct Case {
    const char* name;
    int freePurchases, coins;
    std::string label;
    int coinsAfter;
    bool bought;
  };
  // At entry 1000 five more cards cost twice the entry cost, and once more each time after.
  const Case cases[] = {
      {"paid", 0, 2500, "2000", 500, true},
      {"free", 1, 2500, "Free", 2500, true},
      {"too few coins: the shop opens", 0, 1999, "2000", 1999, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row restarts the fixture by hand, because the price depends on what was bought earlier
    // in the same level. The row's user data is written after the restart.
    TearDown();
    SetUp();
    UserData::DB_FreeBuyMoreCardCount(c.freePurchases);
    UserData::DB_PassLevel(20);  // the buy-more-cards task is active
    Start(TwoQueens());
    EmptyStock();
    // Set only now, so that nothing the start or the turned cards did to the balance counts. The
    // paid row then ends at exactly 2500 - 2000 = 500, and 1999 is one coin short.
    UserData::DB_Coin(c.coins);
    Json h = HudState();
    ASSERT_TRUE(h["endOfStockPanel"]);
    EXPECT_EQ(h["buyMoreLabel"], c.label);
    Click("readyEndObj/buyMoreCardObj");
    Run("advance 0.5");
    EXPECT_EQ(UserData::DB_Coin(), c.coinsAfter);
    EXPECT_EQ(Gm().cards_BottomPos2.size(), c.bought ? 5u : 0u);
    EXPECT_EQ(HudState()["endOfStockPanel"], !c.bought);
    EXPECT_EQ(HasWindow("ShopUI"), !c.bought);
    EXPECT_EQ(TaskProgress(TaskType::UseAdd5Card), c.bought ? 1 : 0);
    // Only a purchase paid with coins raises this counter; the free one leaves it at 0.
    EXPECT_EQ(UserData::DB_SameLevelBuyMoreCard(), c.bought && c.freePurchases == 0 ? 1 : 0);
    if (c.bought) {
      EXPECT_EQ(UserData::DB_FreeBuyMoreCardCount(), 0);
      PlainStock();
      EmptyStock();
      // Expected after the free purchase too: it makes the next five dearer, 2000 to 3000, just as
      // the paid one does, although the counter checked above stayed at 0.
      EXPECT_EQ(HudState()["buyMoreLabel"], "3000") << "the next five cost more";
    }
  }
}

TEST_F(Hud, WildButtonBuysOneWhenNoneIsOwnedAndRefusesWhileOneWaits) {
  UserData::DB_Coin(7000);
  Start(TwoQueens());
  ASSERT_TRUE(HudState()["buttons"]["wild"]) << "level 5: the wild button shows";
  Click("Buttons/WildSlot/WildBt");
  ASSERT_TRUE(HasWindow("BuySkillUI"));
  // Opening the purchase window must not yet put a wild card on the table.
  EXPECT_FALSE(Gm().wild);
  ClickWindow("BuySkillUI", "rect/Buy");
  Run("advance 1");
  // The wild costs 6000, so 7000 leaves 1000. The owned count is 0 afterwards because the bought
  // card goes straight into play.
  EXPECT_EQ(UserData::DB_Coin(), 1000);
  EXPECT_TRUE(Gm().wild) << "bought and used at once";
  EXPECT_EQ(UserData::DB_Props(PropsType::Wild), 0);
  // No card has been played on the first wild, so it still waits. The refused click must not use
  // up one of these two.
  UserData::DB_Props(PropsType::Wild, 2);
  Click("Buttons/WildSlot/WildBt");
  Run("advance 1");
  EXPECT_EQ(UserData::DB_Props(PropsType::Wild), 2) << "a waiting wild refuses a second one";
}

TEST_F(Hud, BuyingWithTooFewCoinsOpensTheShopAndKeepsTheWindow) {
  UserData::DB_Coin(100);
  Start(TwoQueens());
  Click("Buttons/VolcanicSlot/VolcanicBt");
  ASSERT_FALSE(HudState()["buttons"]["volcanic"]) << "hidden before level 24 without volcanic cards";
  // The button is hidden on this level, so the handler is called directly to reach the purchase
  // window.
  Gm().volcanicBt->OnClick();
  engine->StepFrames(1);
  ASSERT_TRUE(HasWindow("BuySkillUI"));
  ClickWindow("BuySkillUI", "rect/Buy");
  // The shop opens while the purchase window stays, and the failed purchase changes neither the
  // coins nor the owned props.
  EXPECT_TRUE(HasWindow("ShopUI"));
  EXPECT_TRUE(HasWindow("BuySkillUI"));
  EXPECT_EQ(UserData::DB_Coin(), 100);
  EXPECT_EQ(UserData::DB_Props(PropsType::Volcano), 0);
}

TEST_F(Hud, WinsALevelWithAWildCardAnUndoAndFiveMoreCards) {
  UserData::DB_Props(PropsType::Wild, 1);
  UserData::DB_FreeGoBackCount(1);
  // A queen and a two; the stock opens on a seven and nothing fits until a wild.
  Start({{-1, 0, {}, FaceValue::Queen, Suit::Club}, {1, 0, {}, FaceValue::Two, Suit::Heart}});
  Click("Buttons/WildSlot/WildBt");
  Run("advance 0.6");
  // The queen does not fit the seven; it can go only because the wild now lies on the waste pile.
  // That leaves the two in slot 1.
  Run("tap card 0");
  Run("advance 0.6");
  ASSERT_EQ(TableauSlots(), std::vector<int>{1});
  // Turn a card, take it back, and turn the rest.
  Run("tap stock");
  Run("advance 0.4");
  ASSERT_TRUE(HudState()["buttons"]["undo"]);
  EXPECT_EQ(HudState()["undoLabel"], "Free");
  // Counted after the turn, so the undo has to bring back exactly one card.
  const size_t stock = Gm().cards_BottomPos2.size();
  Click("Buttons/BackSlot/BackBt");
  Run("advance 0.4");
  EXPECT_EQ(Gm().cards_BottomPos2.size(), stock + 1);
  EmptyStock();
  Click("readyEndObj/buyMoreCardObj");
  Run("advance 0.5");
  ASSERT_EQ(Gm().cards_BottomPos2.size(), 5u);
  PlainStock();
  // Make the next stock card fit the two, then play it.
  Gm().cards_BottomPos2.front()->number = 3;
  Run("tap stock");
  Run("advance 0.4");
  Run("tap card 1");
  // Leaves time for the last card's flight and the win sequence before the window is looked for.
  Run("advance 6");
  EXPECT_TRUE(HasWindow("WinUI"));
}

TEST_F(Hud, FreeCardsButtonOffersFiveCardsForAVideoOnTheEarlierLevels) {
  struct Case {
    const char* name;
    PlatformKind platform;
    int passLevel;
    bool shown;
  };
  const Case cases[] = {
      // The main line ends below 220, so other builds always offer it there.
      {"other builds at the main line's last level", PlatformKind::Other, 215, true},
      {"iOS up to level 99", PlatformKind::IOS, 99, true},
      {"iOS from level 100 on", PlatformKind::IOS, 100, false},
  };
  // The settings are shared by the whole process, so they are kept here and put back by hand;
  // tests that run later would otherwise see another platform.
  const PlatformSettings saved = PlatformSettings::Current();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    PlatformSettings::Current() = PlatformSettings{c.platform, true};
    // The bridge is built anew after the platform has been set, so that it starts under this row's
    // settings and not under those of the row before.
    SDKVarnel::ResetForTests();
    SDKVarnel::Create();
    UserData::DB_PassLevel(c.passLevel);
    Start(TwoQueens());
    EmptyStock();
    EXPECT_EQ(HudState()["buttons"]["freeCards"], c.shown);
  }

  // A player's desktop has no videos: the button hides and a tap on it pays nothing.
  TearDown();
  SetUp();
  PlatformSettings::Current() = PlatformSettings{PlatformKind::Other, false};
  SDKVarnel::ResetForTests();
  SDKVarnel::Create();
  Start(TwoQueens());
  EmptyStock();
  EXPECT_FALSE(HudState()["buttons"]["freeCards"]);
  // With the button hidden, the reward function is called directly: it must refuse by itself and
  // not rely on the button being out of reach.
  GameUI::LoseBuyMoreCard();
  Run("advance 0.5");
  EXPECT_TRUE(Gm().cards_BottomPos2.empty());
  // The part below runs under the settings the test began with, so it counts on those being the
  // ones of a development desktop build.
  PlatformSettings::Current() = saved;

  // On a development desktop build the video pays at once: five cards, no coins, no dearer price.
  TearDown();
  SetUp();
  SDKVarnel::ResetForTests();
  SDKVarnel::Create();
  UserData::DB_PassLevel(20);  // the buy-more-cards task is active
  Start(TwoQueens());
  EmptyStock();
  // Read just before the click, so the entry cost and the turned cards do not matter: the video
  // itself must leave the balance alone.
  const int coins = UserData::DB_Coin();
  Click("readyEndObj/loseFreeMoreCardObj");
  Run("advance 0.5");
  EXPECT_EQ(Gm().cards_BottomPos2.size(), 5u);
  EXPECT_EQ(UserData::DB_Coin(), coins);
  EXPECT_FALSE(HudState()["buttons"]["freeCards"]);
  EXPECT_EQ(TaskProgress(TaskType::UseAdd5Card), 1);
  PlainStock();
  EmptyStock();
  EXPECT_EQ(HudState()["buyMoreLabel"], "2000") << "the price of bought cards does not rise";
  SDKVarnel::ResetForTests();
}

TEST_F(Hud, OnAPhoneTheFreeCardsComeWithTheWatchedVideo) {
  const PlatformSettings saved = PlatformSettings::Current();
  PlatformSettings::Current() = PlatformSettings{PlatformKind::Android, false};
  // The recording host takes the place of the phone and has to be installed before the bridge is
  // created and the video asked for.
  NativeHost::Install(std::make_unique<RecordingNativeHost>());  // a video is ready
  SDKVarnel::ResetForTests();
  SDKVarnel& bridge = SDKVarnel::Create();
  Start(TwoQueens());
  EmptyStock();
  Click("readyEndObj/loseFreeMoreCardObj");
  Run("advance 0.5");
  EXPECT_TRUE(Gm().cards_BottomPos2.empty()) << "nothing before the video was watched";
  EXPECT_EQ(bridge.lastid, "LoseBuyMoreCard");
  // Plays the part of the phone reporting that the video was watched. The id must be the one the
  // bridge noted when the button was clicked; the cards arrive only after this call.
  bridge.VideoAdCallBackTest("LoseBuyMoreCard");
  Run("advance 0.5");
  EXPECT_EQ(Gm().cards_BottomPos2.size(), 5u);
  PlatformSettings::Current() = saved;
  SDKVarnel::ResetForTests();
  NativeHost::Install(nullptr);
}

TEST_F(Hud, DeveloperPanelShowsOnlyWithTheFastDealSwitch) {
  Start(TwoQueens());
  EXPECT_FALSE(HudState()["buttons"]["developer"]);
  TearDown();
  SetUp();
  // A static flag that outlives the table: it is set before the deal here and cleared at the end
  // of the test, so that later tests deal normally.
  GameManage::isSpeedCard = true;
  Start(TwoQueens());
  EXPECT_TRUE(HudState()["buttons"]["developer"]);
  struct Case {
    const char* button;
    CardSkillType kind;
  };
  for (const Case& c : {Case{"testBTs/Red", CardSkillType::Red}, Case{"testBTs/Golden", CardSkillType::Golden},
                        Case{"testBTs/AddCard3", CardSkillType::AddCard_3}}) {
    SCOPED_TRACE(c.button);
    // Counted again for each button, since the card added by the button before is already part of
    // the stock.
    const size_t stock = Gm().cards_BottomPos2.size();
    Click(c.button);
    Run("advance 0.5");
    ASSERT_EQ(Gm().cards_BottomPos2.size(), stock + 1);
    EXPECT_EQ(Gm().cards_BottomPos2.back()->cardSkillType, c.kind) << "appended to the end of the stock";
  }
  Click("testBTs/Coins100");
  EXPECT_EQ(UserData::DB_Coin(), 100);
  Click("testBTs/FastDeal");
  EXPECT_FALSE(GameManage::isSpeedCard);
  Click("testBTs/Win");
  Run("advance 8");
  EXPECT_TRUE(HasWindow("WinUI"));
  GameManage::isSpeedCard = false;
}

TEST_F(Hud, ReplayGoesBackToTheMapWhenTheNextGameCannotBePaid) {
  struct Case {
    const char* name;
    int passLevel, coins;
    bool toMap;
    bool giftReady = false;  // the free-coins gift (or its video) waits on the map
  };
  // The entry cost of the test level is 1000.
  const Case cases[] = {
      {"enough coins: the level starts again", 20, 5000, false},
      {"too few coins once the shop is open: the map", 20, 999, true},
      {"too few coins before the shop opens: the level starts again", 14, 999, false},
      {"a waiting gift and under five games' coins: the map", 14, 4999, true, true},
      {"a waiting gift with five games' coins: the level starts again", 14, 5000, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // An empty scene is enough here: the test asks only which scene is entered, not what the map
    // shows.
    tp::SceneManager::Global().RegisterScene("MainScene", [](tp::Node&) {});
    Start(TwoQueens());
    // Written after the start, so the entry cost of the first game cannot change the amounts. 999
    // is one coin short of a 1000 entry, and 4999 one short of five entries.
    UserData::DB_PassLevel(c.passLevel);
    UserData::DB_Coin(c.coins);
    // A timer just restarted is not ready; one that never ran is.
    FreeCoinsRecord::DB_FreeCoinLastTime(c.giftReady ? 0 : UserData::GetCurrentSecond());
    // The video's timer is restarted in every row, so the gift's own timer alone decides whether
    // something waits on the map.
    FreeCoinsRecord::DB_FreeAdsCoinLastTime(UserData::GetCurrentSecond());
    ResultUI::ReplayLevel(false, GameManage::levelType(), Route::Level());
    engine->Advance(1.2);  // the scene changes under the transition's cover
    EXPECT_EQ(tp::SceneManager::Global().CurrentSceneName(), c.toMap ? "MainScene" : "GameScene");
    // The map learns that the replay was refused; a table started again learns nothing of it.
    EXPECT_EQ(Route::Here().LoseNext(), c.toMap);
    EXPECT_EQ(Route::Here().from, From::Table);
  }
  // The scene registry outlives the test, and LeavingForTheMapClosesTheFirstLevelBubble begins by
  // expecting that no map is registered.
  tp::SceneManager::Global().UnregisterScene("MainScene");
}

TEST_F(Hud, BottomStripFollowsTheCameraWhileItSettles) {
  Start(TwoQueens());
  tp::Node* bottom = tp::SceneManager::Global().SceneRoot().Find("Bottom");
  ASSERT_NE(bottom, nullptr);
  EXPECT_FLOAT_EQ(bottom->Position().y, -TableCameraFit::kHalfHeight + TableCameraFit::kBottomMargin);
  // The screen changes shape just after the table is built (a phone turning as the game opens).
  Run("play 5");
  tp::Screen::SetOverride({1024, 768});
  Run("advance 0.2");
  // Looked up again because playing a level builds a new table; the node found earlier belonged to
  // the old one.
  bottom = tp::SceneManager::Global().SceneRoot().Find("Bottom");
  const float size = TableCameraFit::SizeFor(1024.0f / 768.0f);
  EXPECT_GT(size, TableCameraFit::kHalfHeight) << "a 4:3 screen sees a taller world";
  EXPECT_FLOAT_EQ(bottom->Position().y, -size + TableCameraFit::kBottomMargin) << "still above the bottom edge";
}

TEST_F(Hud, BannerHoldsForThreeSecondsAndIsThenDestroyed) {
  // Banners anywhere in the scene, shown or hidden.
  const auto Banners = [] {
    // The argument true includes inactive nodes, so a banner that was merely hidden would still be
    // counted.
    size_t n = 0;
    for (tp::Node* root : tp::SceneManager::Global().Roots())
      n += root->GetComponentsInChildren<GreenPointUI>(true).size();
    return n;
  };
  Start(TwoQueens());
  MyUiManager::OpenUI<GreenPointUI>({std::string("Golden!!!")});
  Run("advance 1.5");
  MyUiManager::OpenUI<GreenPointUI>({std::string("Wild!!!")});  // a second banner starts over
  // Now 4 s after the first banner but only 2.5 s after the second, so a banner still showing
  // proves that the hold was restarted. Another 0.7 s makes 3.2 s, past the hold of three.
  Run("advance 2.5");
  EXPECT_TRUE(HasWindow("GreenPointUI"));
  EXPECT_EQ(Banners(), 1u);
  Run("advance 0.7");
  EXPECT_FALSE(HasWindow("GreenPointUI"));
  EXPECT_EQ(Banners(), 0u) << "destroyed, not only hidden";
}

TEST_F(Hud, StreakMilestoneSendsASparkToItsMarkerThenPaysUnderIt) {
  Start(TwoQueens());
  // Five plays complete the first group of the meter, which reaches milestone 0.
  for (int k = 0; k < 5; ++k) GameUI::Last(true, 2);
  ASSERT_TRUE(GameUI::flowersBool[0]);
  // Late enough for the spark to have reached the marker, early enough that it still exists and
  // nothing has been paid; the payment shows by 1.15 s.
  Run("advance 0.95");
  tp::Node* spark = tp::SceneManager::Global().SceneRoot().Find("jieDianPar");
  ASSERT_NE(spark, nullptr);
  tp::Node* marker = tp::SceneManager::Global().SceneRoot().Find("HUD/GameUI/Meter/Marker0");
  ASSERT_NE(marker, nullptr);
  // The marker's place on the screen is the spark's.
  const tp::Vec2 at = tp::Camera::Main()->WorldToScreen(spark->Position());
  // The spark lives in the world and the marker on the canvas, so both are brought to screen
  // pixels before they are compared, with 2 pixels of tolerance.
  tp::Rect r;
  ASSERT_TRUE(tp::SceneManager::Global().SceneRoot().Find("HUD")->GetComponent<tp::Canvas>()->ScreenRect(*marker, r));
  EXPECT_NEAR(at.x, r.Center().x, 2);
  EXPECT_NEAR(at.y, r.Center().y, 2);
  EXPECT_FALSE(HasWindow("AddCoinTextUI"));
  Run("advance 0.2");
  EXPECT_TRUE(HasWindow("AddCoinTextUI"));
  EXPECT_NE(tp::SceneManager::Global().SceneRoot().Find("coinPS"), nullptr);
  Run("advance 2.5");
  EXPECT_EQ(tp::SceneManager::Global().SceneRoot().Find("coinPS"), nullptr) << "the coin burst is removed after 2 s";
}

TEST_F(Hud, BuyingAndUsingAWildCardIsReportedToAnalytics) {
  const PlatformSettings saved = PlatformSettings::Current();
  PlatformSettings::Current() = PlatformSettings{PlatformKind::Android, false};
  auto fake = std::make_unique<RecordingNativeHost>();
  // Ownership moves into NativeHost on the next line. This pointer is for reading the recorded
  // calls and is valid only while that host stays installed.
  RecordingNativeHost* host = fake.get();
  NativeHost::Install(std::move(fake));
  SDKVarnel::ResetForTests();
  SDKVarnel::Create();
  UserData::DB_Coin(7000);
  Start(TwoQueens());
  // Drops what starting the level reported, so that only the purchase and the use are compared.
  host->calls.clear();
  Click("Buttons/WildSlot/WildBt");
  ClickWindow("BuySkillUI", "rect/Buy");
  Run("advance 1");
  std::vector<std::string> events;
  for (const auto& call : host->CallsOf("AaddResourceEventWithFlowType")) {
    std::string line;
    for (const HostArg& a : call.args)
      line += (line.empty() ? "" : " ") + std::visit(
                                              [](const auto& v) {
                                                // Both branches must give a std::string, because
                                                // std::visit needs one return type for every
                                                // alternative; integers are converted, text passes
                                                // through.
                                                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, int>)
                                                  return std::to_string(v);
                                                else return v;
                                              },
                                              a);
    events.push_back(line);
  }
  // Coins spent on the card, the card gained, the card used.
  EXPECT_EQ(events, (std::vector<std::string>{"0 金币 6000 道具购买 Wild", "1 Wild 1 道具购买 Lv.5",
                                              "0 Wild 1 道具使用 Lv.5"}));
  SDKVarnel::ResetForTests();
  NativeHost::Install(nullptr);
  PlatformSettings::Current() = saved;
}

TEST_F(Hud, PropArrowPointsOnceAtTheBombRemoverOnLevel36) {
  const auto arrowShown = [] {
    // Searches the strip by kind and not by position, and counts a missing bomb remover as a
    // failure, so that a false result cannot simply mean the item was absent.
    for (SkillItem* item : GameUI::instance->skillItems)
      if (item->isShown && item->propsType == PropsType::Bomb) return item->arrowAnimObj->ActiveSelf();
    ADD_FAILURE() << "no bomb remover on the strip";
    return false;
  };
  const std::vector<Slot> bomb = {{-1, 0, {}, FaceValue::Queen, Suit::Club, CardSkillType::Bomb},
                                  {1, 0, {}, FaceValue::Two, Suit::Heart}};
  Start(bomb, FaceValue::Seven, 36);
  EXPECT_TRUE(arrowShown());
  Run("advance 5.5");
  EXPECT_FALSE(arrowShown()) << "gone after 5 s";
  EXPECT_TRUE(UserData::DB_SkillArrowWarn(PropsType::Bomb));
  Run("play 36");
  // Shorter than the 5 s the arrow stays, so an arrow shown a second time would still be visible
  // at the check.
  Run("advance 4");
  EXPECT_FALSE(arrowShown()) << "only once";
}

TEST_F(Hud, LeavingForTheMapClosesTheFirstLevelBubble) {
  Start(TwoQueens());
  std::vector<std::string> calls;
  GuideControl::standIn = [&calls](std::string_view call) {
    calls.emplace_back(call);
    return false;
  };
  GuideControl::isLevelGuide = true;
  // No map in this build yet: the table stays and says so.
  GameUI::Mains();
  engine->StepFrames(2);
  EXPECT_EQ(tp::SceneManager::Global().CurrentSceneName(), "GameScene");
  tp::SceneManager::Global().RegisterScene("MainScene", [](tp::Node&) {});
  GameUI::Mains();
  engine->Advance(1.2);  // the scene changes under the transition's cover
  EXPECT_EQ(tp::SceneManager::Global().CurrentSceneName(), "MainScene");
  // Both attempts ask for the bubble to close, including the first one, which found no map and
  // stayed at the table.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "CloseLevel1Item"), 2);
  GuideControl::ResetForTests();
  tp::SceneManager::Global().UnregisterScene("MainScene");
}

}  // namespace
}  // namespace game::testing
