// The scene flow on the headless engine: the covering transition, what a scene change does to
// the windows, the loading scene's first-start grant and day rollover across clock changes, and
// the win, lose and multiplier windows from the shipped templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/gfx/SceneRenderer.h"
#include "engine/gfx/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SqliteStore.h"
#include "game/data/LevelManage.h"
#include "game/platform/SDKVarnel.h"
#include "game/screens/LoadIng.h"
#include "game/screens/LoseUI.h"
#include "game/screens/SceneFlow.h"
#include "game/screens/WinAdsUI.h"
#include "game/screens/WinUI.h"
#include "game/table/GameManage.h"
#include "game/table/GameUI.h"
#include "game/ui/CoinText.h"
#include "game/ui/RewardUI.h"
#include "game/ui/Route.h"
#include "game/ui/Transition.h"
#include "tests/game/ui/UiTestSupport.h"

namespace game::uitest {
namespace {

// Fixture that gives each test the same starting state: a fixed manual clock, the scene flow
// registered, and four plain scenes whose builder only adds the UI manager. Tests then move time
// by hand through Frames and Seconds, so waits such as Seconds(3.3) can be matched to the
// animation lengths of the windows.
class SceneFlowTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Day rollover depends on the date, so the clock is pinned; tests that need another day set it
    // again.
    tp::Clock::SetManual(Ms("2026-12-23T10:00:00Z"), 0);
    auto& scenes = tp::SceneManager::Global();
    RegisterSceneFlow();
    for (const char* name : {"GameScene", "MainScene", "SceneA", "SceneB"})
      scenes.RegisterScene(name, [](tp::Node& root) { MyUiManager::AddToScene(root); });
    // The hook, the power-up flags and the level cache are static and outlive a single test, so
    // they are put back here before any window or scene reads them.
    LoadIng::leaderboardDayTurn = nullptr;
    UserData::dic[PropsType::Coin2] = false;
    LevelManage::ClearCache();
    tp::SceneRenderer::InstallRaycasters();
  }
  // The day-turn hook has to be cleared here because a test may install a lambda that captures its
  // own locals by reference, and those are gone once the test returns. The system clock comes back
  // last, after the base class has torn down.
  void TearDown() override {
    SDKVarnel::ResetForTests();
    LoadIng::leaderboardDayTurn = nullptr;
    UiTest::TearDown();
    tp::Clock::UseSystem();
  }
  std::string Scene() { return tp::SceneManager::Global().CurrentSceneName(); }
  // Loads directly through the scene manager, not through Transition, so there is no covering time
  // to wait for and no route is handed to the new scene.
  void Load(const std::string& name) {
    tp::SceneManager::Global().LoadScene(name);
    Frames(2);  // loaded at the end of the first, started in the second
  }
  // The figures of a finished game of `level` of the current line, as the card table hands them
  // to its result screen.
  static FinishedGame Result(int coal, int streak, int speed, std::map<int, bool> stars, int level = 1) {
    // The total is the plain sum of the three parts, and startCoin is read at the time of the
    // call. A test that wants a certain balance must therefore set DB_Coin before it calls Result.
    return {.line = UserData::DB_LevelType(),
            .level = level,
            .stars = std::move(stars),
            .coal = coal,
            .streak = streak,
            .speed = speed,
            .totalBonus = coal + streak + speed,
            .startCoin = UserData::DB_Coin()};
  }
};

TEST_F(SceneFlowTest, TransitionCoversLoadsWhileCoveredUncoversAndRefusesASecondChange) {
  Load("SceneA");
  int inLoads = 0, otherInLoads = 0;
  std::string sceneAtInLoad;
  // The callback notes which scene is current when it runs, so the order of callback and scene
  // change can be checked later, not just the fact that it ran.
  ASSERT_TRUE(Transition::LoadLevel("SceneB", 0.5f, [&] {
    ++inLoads;
    sceneAtInLoad = Scene();
  }));
  const tp::Vec2 centre = tp::Screen::Size() * 0.5f;
  Frames(1);
  EXPECT_TRUE(static_cast<bool>(tp::Input::Raycast(centre))) << "the blocker swallows every tap";
  // Emptying the log first means that a "refused" line found below can only come from the calls
  // after this point.
  tp::Log::Clear();
  EXPECT_FALSE(Transition::LoadLevel("SceneA", 0.2f, [&] { ++otherInLoads; })) << "one change at a time";
  bool logged = false;
  for (const auto& line : tp::Log::Lines()) logged = logged || line.find("refused") != std::string::npos;
  EXPECT_TRUE(logged);
  EXPECT_FALSE(Transition::LoadLevel("NoSuchScene", 0.2f));

  // Together with the single frame above this is still short of the load at about 1.05 s; the next
  // 0.3 s step goes past it. The two waits bracket the moment of the load.
  Seconds(0.9);
  EXPECT_EQ(Scene(), "SceneA") << "still covering";
  EXPECT_EQ(inLoads, 0);
  Seconds(0.3);
  EXPECT_EQ(Scene(), "SceneB") << "loaded at about 1.05 s";
  EXPECT_EQ(inLoads, 1);
  EXPECT_EQ(sceneAtInLoad, "SceneA") << "the caller cleans up before the old scene goes";
  EXPECT_TRUE(Transition::IsRunning()) << "uncovering over the new scene";
  ASSERT_NE(Transition::AnimationNode(), nullptr);
  // About 2.2 s in all since the change was asked for, which is enough for covering, loading and
  // uncovering. The persistent root must then hold no transition node, since anything left there
  // would stay over later scenes.
  Seconds(1.0);
  EXPECT_FALSE(Transition::IsRunning());
  EXPECT_EQ(tp::SceneManager::Global().PersistentRoot().Find("Transition"), nullptr);
  EXPECT_FALSE(static_cast<bool>(tp::Input::Raycast(centre))) << "no blocker left behind";
  // The callback of the refused change is checked only now, after the accepted one has run to its
  // end, so a late call would show up too.
  EXPECT_EQ(otherInLoads, 0);
  EXPECT_TRUE(Transition::LoadLevel("SceneA", 1.0f)) << "the next change is taken again";
}

// A route reaches the one scene load it was made for; a refused change gives back what its
// caller took for it, an accepted one never does.
TEST_F(SceneFlowTest, ARouteReachesOnlyItsSceneAndARefusedChangeGivesBack) {
  Load("SceneA");
  int givenBack = 0;
  // Each route carries its own level number, which tells later which of them arrived, while all of
  // them share one giveBack counter.
  auto route = [&](int level) {
    return Arrival{.level = level, .result = GameResult::Won, .next = true, .giveBack = [&] { ++givenBack; }};
  };
  ASSERT_TRUE(Transition::LoadLevel("SceneB", 0.5f, route(7)));
  EXPECT_FALSE(Transition::LoadLevel("SceneA", 0.5f, route(8))) << "one change at a time";
  EXPECT_EQ(givenBack, 1) << "the refused change gave back at once";
  EXPECT_FALSE(Transition::LoadLevel("NoSuchScene", 0.5f, route(9)));
  EXPECT_EQ(givenBack, 2);
  // SceneA was loaded without a route, so its level is 0. Neither the accepted change still in
  // progress nor the refused ones may alter it before the new scene loads.
  EXPECT_EQ(Route::Here().level, 0) << "the scene on show keeps its own arrival";
  Seconds(2.2);
  ASSERT_EQ(Scene(), "SceneB");
  EXPECT_EQ(Route::Here().level, 7) << "the accepted change's route";
  // Loading the same scene again without a route must give a blank arrival; a level of 7 here
  // would mean the route was not used up by its first load.
  Load("SceneB");
  EXPECT_EQ(Route::Here().level, 0) << "nothing is handed on to a later load";

  // The route leaves `from` unset. Leaving from GameScene shows that the change fills it in
  // itself, as From::Table.
  Load("GameScene");
  ASSERT_TRUE(Transition::LoadLevel("MainScene", 0.5f, route(7)));
  Seconds(2.2);
  ASSERT_EQ(Scene(), "MainScene");
  EXPECT_EQ(Route::Here().from, From::Table) << "from the scene on show";
  EXPECT_TRUE(Route::Here().WinNext());
  EXPECT_EQ(Route::Here().level, 7);
  EXPECT_EQ(givenBack, 2) << "a change that happened keeps what it took";
  Load("SceneB");
  EXPECT_FALSE(Route::Here().WinNext()) << "a route never outlives its scene";
}

TEST_F(SceneFlowTest, ASceneChangeHidesTheOldScenesWindowsButLetsARewardFinishCrediting) {
  Load("SceneA");
  MyUiManager::OpenUI<LoseUI>();
  // Two tiles are queued and only two frames pass before the scene changes, so the credits checked
  // below have to be finished after the change.
  MyUiManager::OpenUI<RewardUI>({RewardMap{{PropsType::Wild, 1}, {PropsType::Volcano, 2}}});
  Frames(2);
  Load("SceneB");
  // The window is still registered after the change: it is hidden, not removed, which is why the
  // test looks at its active flag.
  auto* lose = MyUiManager::GetUI<LoseUI>();
  ASSERT_NE(lose, nullptr);
  EXPECT_FALSE(lose->GetNode()->ActiveSelf()) << "a result window never stays over the next scene";
  Seconds(1.0);
  EXPECT_EQ(UserData::DB_Props(PropsType::Wild), 1);
  EXPECT_EQ(UserData::DB_Props(PropsType::Volcano), 2) << "the reward credits its last tile in the new scene";
  // The reward window has to finish and stop blocking input; the centre of the screen is where it
  // would still catch a tap.
  Seconds(4.0);
  EXPECT_FALSE(static_cast<bool>(tp::Input::Raycast(tp::Screen::Size() * 0.5f))) << "taps reach the new scene";
}

TEST_F(SceneFlowTest, FirstStartGrantsOnceAndTheDayRollsOverAcrossClockChanges) {
  int turns = 0, lastGap = 0;
  LoadIng::leaderboardDayTurn = [&](int gap) {
    ++turns;
    lastGap = gap;
  };
  Load("LoadingScene");
  EXPECT_EQ(UserData::DB_Props(PropsType::FreeZhuanPan), 1);
  // The default of -1 coming back shows that the key was never written.
  EXPECT_EQ(tp::PreferenceStore::Current().GetInt("ChooseLevel", -1), -1) << "the level played is no part of the save";
  EXPECT_EQ(UserData::DB_OneInGameDay(), "20261223");
  const int days = UserData::DB_GameDayTime();
  EXPECT_EQ(days, 1);
  Seconds(2.1);
  EXPECT_EQ(Scene(), "GameScene") << "the very first start plays level 1";

  UserData::DB_PassLevelGame(12);  // the leaderboard is open from level 10
  struct Case {
    const char* clock;
    int dayCount, gap, turns;
  };
  // The rows build on each other: every start compares with the day saved by the row before, and
  // `turns` is a running total. Dec 24 to Dec 31 gives a gap of 7, and going back to Dec 30 gives
  // -1, yet the day count still rises from 3 to 4. The count is thus the number of day changes
  // seen, not of calendar days passed.
  for (const Case& c : {Case{"2026-12-23T22:00:00Z", 1, 1, 0},    // the same day: nothing
                        Case{"2026-12-24T08:00:00Z", 2, 1, 1},    // a day forward
                        Case{"2026-12-31T08:00:00Z", 3, 7, 2},    // a week forward
                        Case{"2026-12-30T08:00:00Z", 4, -1, 3}})  // set back a day: a new day, never a grant
  {
    SCOPED_TRACE(c.clock);
    tp::Clock::SetManual(Ms(c.clock), 0);
    Load("LoadingScene");
    EXPECT_EQ(UserData::DB_GameDayTime(), c.dayCount);
    EXPECT_EQ(UserData::DB_MessageGapDay(), c.gap);
    EXPECT_EQ(turns, c.turns);
    // The hook has not been called while turns is 0, so lastGap holds nothing to compare until the
    // second row.
    if (c.turns) {
      EXPECT_EQ(lastGap, c.gap);
    }
    EXPECT_EQ(UserData::DB_Props(PropsType::FreeZhuanPan), 1) << "the first-start spin is granted once";
    Seconds(2.1);
    EXPECT_EQ(Scene(), "MainScene");
    EXPECT_EQ(Route::Here().from, From::Loading) << "the first map of a start knows it";
  }
}

TEST_F(SceneFlowTest, LoadingBarReadsFromZeroToHundredPercentAndRequestsItsSceneOnce) {
  // Marks the first start as already done, so the loading scene goes on to the map instead of to
  // level 1.
  UserData::DB_OneInGame(1);
  // Load would run two frames; only one is wanted here, so that the bar is read before it has
  // moved.
  tp::SceneManager::Global().LoadScene("LoadingScene");
  Frames(1);
  ASSERT_NE(LoadIng::instance, nullptr);
  EXPECT_EQ(LoadIng::instance->fillText->GetText(), "0%");
  // Half the bar after one second means about two seconds for all of it, which is why other tests
  // wait 2.1 s before they expect the next scene.
  Seconds(1.0);
  EXPECT_EQ(LoadIng::instance->fillText->GetText(), "50%");
  // Taken before the bar is full. The count may rise by just one even though frames go on running
  // after 100% until the scene changes.
  const int loads = tp::SceneManager::Global().LoadCount();
  Seconds(1.2);
  EXPECT_EQ(Scene(), "MainScene");
  EXPECT_EQ(tp::SceneManager::Global().LoadCount(), loads + 1);
  EXPECT_EQ(LoadIng::instance, nullptr);
}

TEST_F(SceneFlowTest, WinRecordsTheLevelMergesStarsAndCountsTheLinesUp) {
  struct Case {
    int passBefore, level;
    const char* storedStars;
    std::map<int, bool> reached;
    int passAfter;
    const char* starsAfter;
    int newStars, redStarsAdded;
  };
  // Stars are merged, not replaced: stored "1,0,0" with stars 0 and 2 reached becomes "1,0,1", and
  // only star 2 counts as new. An unreadable stored value counts as no stars. The red star counter
  // moves only in the row with progress 12 and a new star; the rows at 1, 3 and 4 gain stars
  // without it. Winning level 6 with progress 4 moves the frontier to 5, not 7.
  for (const Case& c : {Case{1, 1, "0,0,0", {{0, true}, {1, true}, {2, true}}, 2, "1,1,1", 3, 0},
                        Case{12, 5, "1,0,0", {{0, true}, {2, true}}, 12, "1,0,1", 1, 1},   // a replay: no frontier move
                        Case{12, 12, "1,1,1", {{0, true}, {1, true}}, 13, "1,1,1", 0, 0},  // nothing new to count
                        Case{3, 3, "garbage", {{1, true}}, 4, "0,1,0", 1, 0},
                        Case{4, 6, "0,0,0", {{0, true}}, 5, "1,0,0", 1, 0}}) {  // beyond it: one level at most
    SCOPED_TRACE(std::to_string(c.level) + " " + c.storedStars);
    UserData::DB_PassLevelGame(c.passBefore);
    UserData::DB_LevelStar(c.level, c.storedStars);
    // The counter carries over from row to row, so only the difference is compared.
    const int red = UserData::DB_PHBRedStarCountPlay();
    auto* win = MyUiManager::OpenUI<WinUI>({Result(100, 1500, 1234567, c.reached, c.level)});
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(UserData::DB_PassLevel(), c.passAfter);
    EXPECT_EQ(UserData::DB_LevelStar(c.level), c.starsAfter);
    EXPECT_EQ(win->newStars, c.newStars);
    EXPECT_EQ(UserData::DB_PHBRedStarCountPlay() - red, c.redStarsAdded);
    EXPECT_EQ(win->levelText->GetText(), MyUiManager::Translate("LEVEL") + " " + std::to_string(c.level));
    EXPECT_FALSE(win->nextObjs->ActiveSelf());
    // Four count-ups of 0.8 s take 3.2 s, so 3.3 s is just past the last one. The total shown is
    // 100 + 1500 + 1234567 = 1236167.
    Seconds(3.3);
    EXPECT_TRUE(win->nextObjs->ActiveSelf()) << "the choices come after the four 0.8 s count-ups";
    EXPECT_EQ(win->coalBonusText->GetText(), "100");
    EXPECT_EQ(win->streakBonusText->GetText(), "1,500");
    EXPECT_EQ(win->totalBonusText->GetText(), "1,236,167");
    for (const auto& [index, on] : c.reached) EXPECT_TRUE(win->stars[index]->ActiveSelf()) << index;
    // Close the window and let a frame pass before the next row opens it again with other figures.
    win->Des();
    Frames(1);
  }
}

TEST_F(SceneFlowTest, DoubleCoinsAndTheVideoMultiplierArePaidExactlyOnce) {
  SDKVarnel::Create();
  UserData::DB_Coin(5000);
  UserData::dic[PropsType::Coin2] = true;
  // The game's total is 200 + 300 + 500 = 1000, and the balance goes from 5000 to 6000. The window
  // pays only the extra 1000 of the doubling; it does not add the game's plain total as well.
  auto* win = MyUiManager::OpenUI<WinUI>({Result(200, 300, 500, {{0, true}})});
  EXPECT_EQ(UserData::DB_Coin(), 6000) << "the power-up doubles the win at once";
  EXPECT_EQ(win->_coin2, 2);
  EXPECT_TRUE(win->starsx2[0]->ActiveSelf());
  Seconds(3.3);
  EXPECT_EQ(win->totalBonusText->GetText(), "2,000");
  ASSERT_TRUE(win->winAdsObj->ActiveSelf()) << "a video is ready on a desktop build";
  win->WinAdsClick();
  win->WinADsReward();  // a second callback finds the offer used
  auto* meter = MyUiManager::GetUI<WinAdsUI>();
  ASSERT_NE(meter, nullptr);
  EXPECT_FALSE(win->nextObjs->ActiveSelf());
  // The sweep starts at 50 and moves one point a step, so 23 steps bring it to 73. Stepping by
  // hand makes the multiplier exact instead of dependent on frame time.
  for (int i = 0; i < 23; ++i) meter->Step();
  ASSERT_EQ(meter->value, 73);
  meter->Stop();
  // A second stop must not pay the multiplier again.
  meter->Stop();
  Seconds(1.1);
  // 2 x 1000 x 1.73 = 3460, so 1460 more; the count-up only shows it.
  EXPECT_EQ(UserData::DB_Coin(), 6000 + 1460);
  Seconds(3.3);
  EXPECT_EQ(win->totalBonusText->GetText(), "3,460");
  EXPECT_TRUE(win->nextObjs->ActiveSelf());
  EXPECT_FALSE(win->winAdsObj->ActiveSelf());
  // A callback arriving after the payout must change nothing either, which the unchanged balance
  // after two more seconds confirms.
  win->WinADsReward();
  Seconds(2);
  EXPECT_EQ(UserData::DB_Coin(), 6000 + 1460);
}

TEST_F(SceneFlowTest, TheMeterSweepsFiftyToHundredAndBack) {
  auto* meter = MyUiManager::OpenUI<WinAdsUI>();
  ASSERT_NE(meter, nullptr);
  // The sweep is released by hand, as no win window starts it in this test.
  meter->isStop = false;
  std::vector<int> seen;
  // From 50, the 50th step (index 49) reaches 100, the next one only turns round, and the way down
  // is back at 50 around index 100. 160 steps therefore cover both turning points and part of a
  // second climb, so the minimum and maximum below would catch an overshoot at either end.
  for (int i = 0; i < 160; ++i) {
    meter->Step();
    seen.push_back(meter->value);
  }
  EXPECT_EQ(seen[49], 100);
  EXPECT_EQ(seen[50], 100) << "the top is held one step as it turns";
  EXPECT_EQ(seen[51], 99);
  EXPECT_EQ(*std::min_element(seen.begin(), seen.end()), 50);
  EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), 100);
  EXPECT_EQ(meter->text->GetText(), std::to_string(meter->value) + "%");
}

TEST_F(SceneFlowTest, LoseCountsTheGamesCoinsKeepsStoredStarsAndDoublesOnce) {
  SDKVarnel::Create();
  struct Case {
    LevelType line;  // line a ends at 215: the 220 bound is met on line d
    int passLevel, total;
    bool video;
  };
  // The video is offered only when the total is above 1000 and the passed level is below 220. The
  // rows sit on both edges: 1000 against 1001, and 219 against 220, where even 5000 coins bring no
  // offer.
  for (const Case& c : {Case{LevelType::Gamel, 5, 1000, false}, Case{LevelType::Gamel, 215, 1001, true},
                        Case{LevelType::UI3, 219, 1001, true}, Case{LevelType::UI3, 220, 5000, false}}) {
    SCOPED_TRACE(std::to_string(c.passLevel) + " " + std::to_string(c.total));
    // The line is set before the pass level because 219 and 220 lie beyond the end of line a.
    GameManage::levelType(c.line);
    UserData::DB_PassLevel(c.passLevel);
    UserData::DB_LevelStar(4, "0,1,0");
    UserData::DB_Coin(100);
    const int fails = UserData::DB_SameLevelContinuousFail();
    // The parts are chosen to add up to c.total, for example 999 + 1 = 1000. The reached stars 0
    // and 2 differ from the stored "0,1,0", so storing or merging them by mistake would be
    // visible.
    auto* lose = MyUiManager::OpenUI<LoseUI>({Result(c.total - 1, 1, 0, {{0, true}, {2, true}}, 4)});
    EXPECT_EQ(UserData::DB_SameLevelContinuousFail(), fails + 1);
    Seconds(1.6);
    EXPECT_EQ(UserData::DB_LevelStar(4), "0,1,0") << "a lost game's stars are never stored";
    EXPECT_TRUE(lose->stars[2]->ActiveSelf());
    EXPECT_EQ(lose->totalBonusText->GetText(), CoinText(c.total));
    EXPECT_TRUE(lose->nextObjs->ActiveSelf());
    EXPECT_EQ(lose->winAdsObj->ActiveSelf(), c.video);
    if (c.video) {
      lose->WinAdsClick();
      // The extra callback after the click must not pay again. With a total of 1001 the balance
      // ends at 100 + 1001 = 1101, while the text shows the doubled 2002.
      lose->WinADsReward();
      Seconds(0.6);
      EXPECT_EQ(UserData::DB_Coin(), 100 + c.total) << "doubled once: the game's coins once more";
      EXPECT_EQ(lose->totalBonusText->GetText(), CoinText(2 * c.total));
    }
    lose->Des();
    Frames(1);
  }
}

TEST_F(SceneFlowTest, OutOfRangeProgressIsClampedAtTheStartBeforeTheMapOrTheWinScreenReadsIt) {
  // Written straight to the store, as a damaged or old save would hold it, so that the loading
  // scene is what has to bring the value into range.
  tp::PreferenceStore::Current().SetInt("PassLevel", 9999);
  tp::PreferenceStore::Current().SetInt("ChooseLevel", -4);
  UserData::DB_OneInGame(1);
  Load("LoadingScene");
  EXPECT_EQ(UserData::DB_PassLevel(), UserData::MaxLevel_A);
  // No route was handed over, so the level falls back to the clamped frontier; the stored -4 plays
  // no part.
  EXPECT_EQ(Route::Level(), UserData::MaxLevel_A) << "an old save's chosen level is no part of it any more";
  const nlohmann::json progress = ProgressState();
  EXPECT_EQ(progress["line"], "a");
  EXPECT_EQ(progress["passLevel"], UserData::MaxLevel_A);
  // Winning the line's last level does not push the frontier past it.
  MyUiManager::OpenUI<WinUI>({Result(0, 0, 0, {}, UserData::MaxLevel_A)});
  // With the frontier already at the maximum, the usual step of one level after a win must not
  // happen.
  EXPECT_EQ(UserData::DB_PassLevel(), UserData::MaxLevel_A);
}

// The process killed in the middle of the win count-up: whatever a second reader of the save
// file sees then is what the next start has, and the next start pays nothing again.
TEST_F(SceneFlowTest, AKillDuringTheWinCountUpKeepsTheWinAndItsCoinsAndPaysNothingTwice) {
  // The process id keeps runs at the same time out of each other's folder; the removal below
  // clears what an earlier run with the same id may have left.
  const fs::path folder = fs::path(TP_BINARY_DIR) / "test-output" / "ui" / ("kill-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  // A store on disk is needed here, since the test is about what is in the files and not what is
  // in memory.
  tp::PreferenceStore::Install(std::make_unique<tp::SqliteStore>(folder));
  UserData::DB_OneInGame(1);
  UserData::DB_PassLevelGame(3);
  UserData::DB_Coin(1000);
  UserData::dic[PropsType::Coin2] = true;
  MyUiManager::OpenUI<WinUI>({Result(100, 200, 300, {{0, true}, {1, true}}, 3)});
  Seconds(1.2);  // the second of four count-ups

  // What a kill leaves: the files on disk as they are now, the journal included.
  const fs::path left = folder / "after-kill";
  fs::create_directories(left);
  // The copy goes into a subfolder, which the regular-file check skips. The .sqlite-shm file is
  // left out because SQLite rebuilds that index itself, while a -wal file must come along, as it
  // can hold commits not yet moved into the main database.
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file() && e.path().extension() != ".sqlite-shm")
      fs::copy_file(e.path(), left / e.path().filename());
  auto afterKill = std::make_unique<tp::SqliteStore>(left);
  ASSERT_TRUE(afterKill->DamagedCopy().empty());
  EXPECT_EQ(afterKill->GetInt("PassLevel", 0), 4) << "the level is won the moment the screen shows";
  EXPECT_EQ(afterKill->GetString("LevelStar3"), "1,1,0");
  // 1000 before, plus 600 for doubling 100 + 200 + 300. The whole sum is saved although the
  // count-up on screen is still at its second line.
  EXPECT_EQ(afterKill->GetInt("Coin", 0), 1600) << "the power-up's coins are in with it";

  // The next start runs on what the kill left.
  MyUiManager::ResetForTests();
  // The windows are reset before the store is swapped, so the half-finished win screen does not
  // carry on over the restored save.
  tp::PreferenceStore::Install(std::move(afterKill));
  MyUiManager::Instance();
  Load("LoadingScene");
  Seconds(2.5);
  EXPECT_EQ(Scene(), "MainScene");
  // 2200 here would mean that the restart had paid the 600 a second time.
  EXPECT_EQ(UserData::DB_Coin(), 1600);
  EXPECT_EQ(UserData::DB_PassLevel(), 4);
  // The store is replaced before its folder is deleted, so the installed store no longer works on
  // files that are being removed.
  tp::PreferenceStore::Install(std::make_unique<tp::MemoryStore>());
  fs::remove_all(folder);
}

// The cases sit at the edges of the grouping: 999 takes no comma, 1000 takes the first, and
// 1234567 takes two. For a negative number the sign stays outside the groups, giving "-1,500".
TEST(WinUIText, GetStrGroupsDigitsByThree) {
  struct Case {
    long long n;
    const char* text;
  };
  for (const Case& c :
       {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}, Case{1234567, "1,234,567"}, Case{-1500, "-1,500"}})
    EXPECT_EQ(WinUI::GetStr(c.n), c.text);
}

}  // namespace
}  // namespace game::uitest
