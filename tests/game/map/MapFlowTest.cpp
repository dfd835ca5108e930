// The map's return from a level on the shipped levels: the next level's dialog, the lottery at
// the chest, the one-time gifts when the next level cannot be afforded, the iOS shop offers, the
// rating prompt after the lottery, the sign-in at the first map of a start and the finished line;
// and what the chest progress window shows.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "game/data/LevelManage.h"
#include "game/features/events/ActiveUI.h"
#include "game/features/events/EventsRecord.h"
#include "game/features/freecoins/FreeCoinsRecord.h"
#include "game/features/signin/Qiandao_KaPaiUI.h"
#include "game/features/signin/SignInRecord.h"
#include "game/map/HaopingUI.h"
#include "game/map/MapRewardBoxUI.h"
#include "game/map/MapUI.h"
#include "game/platform/SDKVarnel.h"
#include "game/screens/LoseUI.h"
#include "game/screens/ShopUI.h"
#include "game/screens/WinUI.h"
#include "game/ui/Route.h"
#include "tests/game/map/MapTestSupport.h"

namespace game::maptest {
namespace {

// What the map has done a few seconds after it opened.
struct Outcome {
  std::string window;  // the window on top ("" for none)
  std::string scene;
  // Read from the route after the map has run, so it shows the level the map settled on, which can
  // differ from the one the player came back from.
  int chooseLevel;
};

// Replays a return to the map. A test sets the save, the map's static flags and `arriving`;
// Return() then opens the map and lets it run, and the checks read the top window, the scene name
// and the route. The flags are statics that outlive a test, so SetUp gives them known values.
class MapFlowTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    LinkShippedLevels(true);
    LevelManage::ClearCache();
    auto& scenes = tp::SceneManager::Global();
    // Empty builders are enough: the tests tell that the map has left for another scene by the
    // current scene's name alone.
    for (const char* s : {"GameScene", "LotteryScene"}) scenes.RegisterScene(s, [](tp::Node&) {});
    MyUiManager::RegisterWindow<Active1UI>(Active1UI::kWindowName);
    MyUiManager::RegisterWindow<Active2UI>(Active2UI::kWindowName);
    MyUiManager::RegisterWindow<Qiandao_KaPaiUI>(Qiandao_KaPaiUI::kWindowName);
    // The shop's windows are only looked at, never used.
    for (const char* w : {"ShopUI", "Shop01WindowsUI", "Shop02WindowsUI"})
      MyUiManager::RegisterWindow<uitest::ProbeUI>(w);
    // Neither free-coin gift is ready: both were just taken.
    FreeCoinsRecord::SetLastTime();
    FreeCoinsRecord::DB_FreeAdsCoinLastTime(UserData::GetCurrentSecond());
    SDKVarnel::isios = false;
    Map::isInitTCPos = true;
    // The starting point of the alternation: with true the next iOS offer is Shop02WindowsUI, then
    // ShopUI, then Shop02WindowsUI again.
    Map::secondOfferNext = true;
    MapUI::tcRewardGame = 0;
    // Today's rollover has run, as the loading scene runs it before any map: the HUD's own
    // start then counts no extra day of play.
    UserData::DB_MessageNumber(UserData::GetNowDay());
    Map::CloseState();
  }
  void TearDown() override {
    Map::CloseState();
    // SetUp switched this static off, and single cases switch it on. It is left at true whatever
    // the test did, so later tests in the process do not depend on which case ran last.
    SDKVarnel::isios = true;
    MapUI::playMapHandAnim = nullptr;
    for (const char* s : {"GameScene", "LotteryScene"}) tp::SceneManager::Global().UnregisterScene(s);
    MapTest::TearDown();
  }
  // The price the map compares with the purse. Tests use it as a boundary: exactly this many coins
  // opens the level's dialog, one fewer brings the gift.
  static int Cost(int level) { return LevelManage::GetLevelData(level)->entryGameCoin; }

  // The routes the map is reached by.
  static Arrival WonWithNext() { return {.from = From::Table, .result = GameResult::Won, .next = true}; }
  static Arrival RefusedReplay() { return {.from = From::Table, .result = GameResult::Lost, .replayRefused = true}; }
  // Back from level `chosen` with the line at `pass` by the route `arriving`, then `seconds` of
  // the map.
  Outcome Return(int pass, int chosen, double seconds = 4) {
    arriving.line = UserData::DB_LevelType();
    arriving.level = chosen;
    // The exchange leaves `arriving` empty, so each route serves one return. A second Return()
    // without setting it again arrives with a default route, carrying only the line and level
    // filled in above.
    Reopen(pass, std::exchange(arriving, Arrival{}));
    Seconds(seconds);
    return {Top(), tp::SceneManager::Global().CurrentSceneName(), Route::Level()};
  }
  // The window on top, by its template's name ("" for none).
  static std::string Top() {
    const auto open = MyUiManager::OpenWindows();
    return open.empty() ? "" : open.back()->GetNode()->Name();
  }
  // The map opened again; the page index of the line resets the page count, which the two
  // fixture pages keep at 2.
  void Reopen(int pass, Arrival arrival = {}) {
    UserData::MaxMapNumber = 2;
    OpenMap(pass, std::move(arrival));
  }
  // Called between cases that share one test, so that a window left by the previous case cannot be
  // taken by Top() for the next one's result.
  void CloseAll() {
    for (MyUIBase* w : MyUiManager::OpenWindows()) MyUiManager::DesUI(w);
    Frames(1);
  }
  Arrival arriving;
  // The z coordinate is dropped so the result compares directly with the camera's 2D position.
  static tp::Vec2 NodeAt(int level) {
    const tp::Vec3 p = Map::instance->FindBt(level)->GetNode()->Position();
    return {p.x, p.y};
  }
};

TEST_F(MapFlowTest, AWinWithNextGoesToTheNextLevelOrItsChestOrItsGift) {
  if (!HasLevels() || !HasArt()) GTEST_SKIP() << "the generated data is not built";
  const int cost = Cost(2);
  struct Case {
    const char* name;
    // `pass` is the player's progress and `chosen` the level just won, so the map aims for chosen
    // + 1. A `chest` of 0 means that no chest is set up.
    int pass, chosen, chest, coins;
    bool ios;
    Outcome expected;
  };
  // The target is chosen + 1, held to the progress: pass 2 and chosen 1 give 2, while pass 2 and
  // chosen 5 give 2 instead of 6. With pass 5 and chosen 1 the target is again 2, but level 5
  // opens the second page, where node 2 does not stand, so no dialog comes.
  const Case cases[] = {
      {"the next level on the page: its dialog", 2, 1, 0, cost, false, {"PlayUI", "MainScene", 2}},
      {"a choice beyond the progress: no further than the current level",
       2,
       5,
       0,
       cost,
       false,
       {"PlayUI", "MainScene", 2}},
      {"an old level replayed, the next one off the page: nothing", 5, 1, 0, cost, false, {"", "MainScene", 2}},
      {"the chest on the next level: the lottery", 2, 1, 2, cost, false, {"", "LotteryScene", 2}},
      {"short of coins: the first gift", 2, 1, 0, cost - 1, false, {"Active1UI", "MainScene", 2}},
      {"on iOS past level 15, affording the level after: the second offer",
       16,
       4,
       0,
       1 << 30,
       true,
       {"Shop02WindowsUI", "MainScene", 5}},
      {"on iOS past level 15, short: the shop", 16, 4, 0, 0, true, {"ShopUI", "MainScene", 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CloseAll();
    // These flags and records survive from case to case. A leftover isgb would let the coins tab
    // check pass by itself, and a first gift already recorded as given would not come up in the
    // case that is short of coins.
    ShopUI::isgb = false;
    Map::isInitTCPos = true;
    MapUI::tcRewardGame = 0;
    EventsRecord::DB_Active1(false);
    UserData::DB_Coin(c.coins);
    SDKVarnel::isios = c.ios;
    if (c.chest) {
      Map::isInitTCPos = false;
      MapUI::tcRewardGame = c.chest;
    }
    arriving = WonWithNext();
    const Outcome o = Return(c.pass, c.chosen);
    EXPECT_EQ(o.window, c.expected.window);
    EXPECT_EQ(o.scene, c.expected.scene);
    EXPECT_EQ(o.chooseLevel, c.expected.chooseLevel);
    EXPECT_FALSE(Route::Here().WinNext()) << "consumed";
    if (c.chest) {
      EXPECT_EQ(MapUI::tcRewardGame, c.chest - 1) << "below the current level, placed anew";
    }
    if (c.expected.window == "PlayUI") {
      // Only y is compared. The view is as wide as the page, so the clamp holds the camera's x
      // near 0 wherever the node stands.
      const tp::Vec2 cam = Cam().Position(), at = NodeAt(c.expected.chooseLevel);
      EXPECT_NEAR(cam.y, at.y, 0.5) << "the camera went to the node first";
    }
    if (c.expected.window == "ShopUI") {
      EXPECT_TRUE(ShopUI::isgb) << "opens on its coins tab";
    }
  }
}

TEST_F(MapFlowTest, AClosedDialogLetsTheNextNodeTapOpenItAgain) {
  if (!HasLevels() || !HasArt()) GTEST_SKIP() << "the generated data is not built";
  Reopen(2);
  Seconds(3);
  // The current level first, then one already passed. The second round works only if closing the
  // first dialog left the nodes open to taps.
  for (int level : {2, 1}) {
    SCOPED_TRACE(level);
    // The node's world position is turned into a screen point, so the tap takes the same way
    // through the input as a finger's, and the next frame handles it.
    tp::Input::InjectTap(Cam().cam->WorldToScreen(Map::instance->FindBt(level)->GetNode()->Position()));
    Frames(1);
    Seconds(2);
    ASSERT_EQ(Top(), "PlayUI");
    EXPECT_EQ(Route::Level(), level);
    MyUiManager::GetUI("PlayUI")->Close();
    Seconds(1);
    EXPECT_EQ(Top(), "");
  }
}

TEST_F(MapFlowTest, ShortOfCoinsTheFirstGiftOnceTheSecondOnceADayThenTheDialog) {
  if (!HasLevels() || !HasArt()) GTEST_SKIP() << "the generated data is not built";
  UserData::DB_Coin(0);
  // One save runs through all four returns, so the order matters: each gift shown is recorded and
  // drops out of the next return. The second PlayUI shows that neither gift comes back on the same
  // day.
  const char* expected[] = {"Active1UI", "Active2UI", "PlayUI", "PlayUI"};
  for (const char* window : expected) {
    SCOPED_TRACE(window);
    CloseAll();
    arriving = WonWithNext();
    EXPECT_EQ(Return(2, 1).window, window);
  }
  EXPECT_TRUE(EventsRecord::DB_Active1());
  EXPECT_TRUE(UserData::DB_Active2());
}

TEST_F(MapFlowTest, AfterTheLotteryTheRatingPromptOnceFromTheSecondDayElseTheDialog) {
  if (!HasLevels() || !HasArt()) GTEST_SKIP() << "the generated data is not built";
  struct Case {
    const char* name;
    int day;
    std::string window;
  };
  // The cases share one save and must stay in this order: the second uses up the prompt, and the
  // last two rely on that.
  const Case cases[] = {
      {"first day: the dialog of the current level", 1, "PlayUI"},
      {"second day: the prompt", 2, "Haoping2UI"},
      {"second day again: the prompt was shown", 2, "PlayUI"},
      {"a later day: never again", 5, "PlayUI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CloseAll();
    UserData::DB_GameDayTime(c.day);
    arriving = {.from = From::Lottery};
    // The lottery comes back with the current level chosen.
    const Outcome quick = Return(2, 2, 0.5);
    EXPECT_EQ(quick.window, "") << "the map rests a second first";
    // Together with the first half second the map has now run 3.5 seconds, well past its rest.
    Seconds(3);
    EXPECT_EQ(Top(), c.window);
    EXPECT_NE(Route::Here().from, From::Lottery);
  }
  EXPECT_TRUE(UserData::DB_HaoPing1());
}

TEST_F(MapFlowTest, TheRatingPromptClosesOnceWhateverIsTapped) {
  for (const char* button : {"rect/Click", "rect/Close"}) {
    SCOPED_TRACE(button);
    auto* ui = MyUiManager::OpenUI<Haoping2UI>();
    ASSERT_NE(ui, nullptr);
    Seconds(1);
    tp::Node* b = ui->GetNode()->Find(button);
    ASSERT_NE(b, nullptr);
    // Both clicks land before another frame runs, so the second one meets a window that is already
    // on its way out and must not upset the closing.
    b->GetComponent<tp::Button>()->Click();
    b->GetComponent<tp::Button>()->Click();
    Seconds(1);
    EXPECT_EQ(Top(), "") << "closed";
  }
}

TEST_F(MapFlowTest, ARefusedReplayOpensTheOffersOnIOSAlternatingOtherwiseNothing) {
  CloseAll();
  SDKVarnel::isios = false;
  arriving = RefusedReplay();
  EXPECT_EQ(Return(2, 2, 1).window, "");
  // The refusal is used up even though no window opened; otherwise it would still be pending on
  // the next map.
  EXPECT_FALSE(Route::Here().LoseNext());
  SDKVarnel::isios = true;
  std::vector<std::string> seen;
  // Three returns rather than two, to show that the offers swap back again and do not stay on the
  // second one.
  for (int i = 0; i < 3; ++i) {
    CloseAll();
    arriving = RefusedReplay();
    seen.push_back(Return(2, 2, 1).window);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Shop02WindowsUI", "ShopUI", "Shop02WindowsUI"}));
  ASSERT_TRUE(Map::instance.Get());
  EXPECT_TRUE(Map::instance->ReopensPlayAfterShop());
}

TEST_F(MapFlowTest, TheFirstMapOfAStartOffersTheSignInInsteadOfTheNextLevel) {
  if (!HasLevels() || !HasArt()) GTEST_SKIP() << "the generated data is not built";
  // A stored last day of 0 makes the sign-in due today.
  tp::PreferenceStore::Current().SetInt(SignInRecord::kLastDayKey, 0);
  // A purse this full rules out the gifts for a player short of coins, so the window seen can only
  // come from the arrival route.
  UserData::DB_Coin(1 << 30);
  arriving = {.from = From::Loading};
  EXPECT_EQ(Return(3, 2).window, "Qiandao_KaPaiUI");
  EXPECT_NE(Route::Here().from, From::Loading);
  CloseAll();
  arriving = WonWithNext();
  EXPECT_EQ(Return(3, 2).window, "PlayUI") << "only the first map of a start";
}

TEST_F(MapFlowTest, AFinishedLinePointsAtTheMapPagesAndOpensNothing) {
  UserData::DB_Coin(1 << 30);
  arriving = WonWithNext();
  EXPECT_EQ(Return(UserData::MaxLevel_A, UserData::MaxLevel_A - 1).window, "");
  ASSERT_TRUE(MapUI::instance.Get());
  EXPECT_TRUE(MapUI::instance->MaskClick) << "the HUD locks while the hand points at the map pages";
  EXPECT_EQ(MapUI::instance->anim, "MapHand");
  EXPECT_FALSE(Route::Here().WinNext()) << "no pending win keeps the nodes from taps";
  UserData::DB_IsBuyMapLine(1, true, true);
  // No route was set this time: the win was used up by the return before, so this is a plain
  // opening of the map with the next line bought.
  Return(UserData::MaxLevel_A, UserData::MaxLevel_A);
  ASSERT_TRUE(MapUI::instance.Get());
  EXPECT_FALSE(MapUI::instance->MaskClick) << "the next line is unlocked";
}

TEST_F(MapFlowTest, TheBalloonFliesAfterAPageChangeToo) {
  // Level 4 opens page 2 with the balloon placed at once; the win after it flies 4 -> 5.
  UserData::DB_MapLastQiQiuBtNumber(2);
  // The balloon was last at node 2, on the first page. There is no path to fly across pages, so it
  // is put at node 4 and that number is saved, which gives the next win its starting point.
  Reopen(4);
  EXPECT_EQ(UserData::DB_MapLastQiQiuBtNumber(), 4);
  Reopen(5);
  // Read before any further frame runs, while the balloon still waits at node 4. The two seconds
  // that follow cover the 0.5 s wait and the 1.2 s flight.
  const float startY = MapState()["balloon"]["y"];
  Seconds(2);
  EXPECT_GT(MapState()["balloon"]["y"].get<float>(), startY + 1) << "from node 4 up to node 5";
}

// The balloon's flight and the HUD's coin count last as long at 60 frames a second as at 30.
TEST_F(MapFlowTest, TheBalloonAndTheCoinCountRunOnFrameTimeNotOnFrameCount) {
  // Steps the engine at 60 frames a second. Rounding keeps a product just below a whole number
  // from losing a frame: 1.1 s gives 66 frames.
  const auto run = [&](double seconds) {
    for (long i = 0; i < std::lround(seconds * 60); ++i) engine->Frame(1.0 / 60);
  };
  UserData::DB_MapLastQiQiuBtNumber(4);
  Reopen(5);
  const float startY = MapState()["balloon"]["y"];
  run(0.5 + 0.6);  // the wait, then half of the 1.2 s flight
  const float midY = MapState()["balloon"]["y"];
  // 2.1 s in all, past the 1.7 s at which the flight ends, so the next reading is the resting
  // height.
  run(1.0);
  const float endY = MapState()["balloon"]["y"];
  // Stops the test before the division below if the balloon has not moved.
  ASSERT_GT(endY - startY, 1.0f);
  // If every frame counted as 1/30 s, the 66 frames would stand for 2.2 s, the flight would be
  // over and this ratio would be 1 instead of 0.5.
  EXPECT_NEAR((midY - startY) / (endY - startY), 0.5f, 0.12f) << "halfway after half the flight";

  MapUI* hud = MapUI::instance.Get();
  ASSERT_TRUE(hud);
  const float from = hud->shownCoins;
  UserData::DB_Coin(static_cast<int>(from) + 1000);
  hud->CountCoins();
  run(MapUI::kCoinCountTime / 2);
  EXPECT_NEAR(hud->shownCoins - from, 500, 100) << "half counted after half the time";
  // One and a half times the counting time has now passed, so the count must have stopped exactly
  // on the new total and not run beyond it.
  run(MapUI::kCoinCountTime);
  EXPECT_EQ(hud->shownCoins, from + 1000);
}

TEST(MapRewardBoxTest, TheChestProgress) {
  struct Case {
    const char* name;
    int pass, chest, last;
    bool ui1;
    MapRewardBoxUI::Progress expected;
  };
  // The fill is (pass - last) / (chest - last): for 39, 41 and 37 that is 2 / 4 = 0.5. For 43 it
  // would be 1.5 and is held at 1, while the text keeps the true 43. Line b adds 214 to both
  // numbers shown, so 10 and 12 read 224 and 226. A chest at 218 is shown as the line's last
  // level, 215, with a full bar, whereas chest and baseline both at 5 leave nothing to divide by
  // and give 0.
  const Case cases[] = {
      {"at the start", 37, 41, 37, false, {41, "37/41", 0.0f}},
      {"half way", 39, 41, 37, false, {41, "39/41", 0.5f}},
      {"reached", 41, 41, 37, false, {41, "41/41", 1.0f}},
      {"past it, clamped", 43, 41, 37, false, {41, "43/41", 1.0f}},
      {"line b shows its numbers", 10, 12, 8, true, {226, "224/226", 0.5f}},
      {"the end of the line", 215, 218, 215, false, {215, "215/215", 1.0f}},
      {"a chest at the baseline fills nothing", 5, 5, 5, false, {5, "5/5", 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto p = MapRewardBoxUI::Compute(c.pass, c.chest, c.last, c.ui1);
    EXPECT_EQ(p.shownLevel, c.expected.shownLevel);
    EXPECT_EQ(p.fillText, c.expected.fillText);
    EXPECT_FLOAT_EQ(p.fill, c.expected.fill);
  }
}

TEST_F(MapFlowTest, TheChestWindowSaysWhichLevelInTheLanguage) {
  // Only the window's own text key gets a sentence, and other keys come back unchanged. The @
  // marks where the window must put the chest's level, so the check does not depend on the real
  // language tables.
  MyUiManager::SetTranslator([](const std::string& key) {
    return key == MapRewardBoxUI::kTextKey ? std::string("Reach level @ to get the treasure") : key;
  });
  UserData::DB_PassLevel(39);
  MapUI::tcRewardGame = 41;
  MapUI::tcRewardLast = 37;
  auto* ui = MyUiManager::OpenUI<MapRewardBoxUI>();
  ASSERT_NE(ui, nullptr);
  Frames(1);
  EXPECT_EQ(ui->xText->text, "Reach level 41 to get the treasure");
  EXPECT_EQ(ui->fill_levelText->text, "39/41");
  EXPECT_FLOAT_EQ(ui->fillLevelImg->GetFillAmount(), 0.5f);
}

}  // namespace
}  // namespace game::maptest
