// How a game ends and what it leaves behind: the stars of a loss, the deal stopped by an early
// end, the clock after bought time, and the effects switch on the table.
#include <gtest/gtest.h>

#include <string>

#include "TableDriverFixture.h"
#include "engine/audio/AudioDevice.h"
#include "game/audio/AudioManage.h"
#include "game/screens/WinUI.h"
#include "game/table/GameUI.h"

namespace game::tabletest {
namespace {

using TableEnd = TableDriverTest;

// Both ways of losing come with time still on the clock and no card played, so a loss must not
// hand out stars for the seconds left. All six cards of PeakLevel are still counted.
TEST_F(TableEnd, ALossEarnsOnlyTheStarsReachedDuringTheGame) {
  struct Case {
    const char* name;
    bool bomb;
  };
  for (const Case& c : {Case{"giving up", false}, Case{"a bomb going off", true}}) {
    SCOPED_TRACE(c.name);
    // The fixture has already started an engine for the test, so each case stops it and starts a
    // fresh one. The last SetUp is paired with the TearDown that gtest runs.
    TearDown();
    SetUp();
    Start(PeakLevel(), 5);
    ASSERT_GT(Run("state")["hud"]["seconds"].get<double>(), 0);
    if (c.bomb) {
      GameManage::instance->outGame = true;  // the explosion stops input first
      GameManage::instance->LoseByExplosion();
    } else {
      Run("table giveup");
    }
    Run("advance 3");
    const Json s = Run("state");
    EXPECT_TRUE(s["hud"]["stars"].empty()) << s["hud"].dump();
    EXPECT_EQ(s["hud"]["cardsLeft"], 6) << "the card counter shows the cards the player left";
  }
}

TEST_F(TableEnd, AnEndDuringTheDealStopsTheOpening) {
  struct Case {
    const char* name;
    bool win;
  };
  for (const Case& c : {Case{"won", true}, Case{"lost", false}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    GameManage::levelType(LevelType::Gamel);
    LevelManage::templeveldata = PeakLevel();
    LevelManage::chooseLevel = 5;
    LevelManage::lastPath = "a";
    Run("play " + std::to_string(5));
    Run("advance 0.4");  // the cards are flying in
    ASSERT_FALSE(GameManage::gameStar);
    GameManage::instance->OutGame(c.win);
    Run("advance 6");
    const Json t = Table();
    EXPECT_FALSE(t["gameStar"]);
    EXPECT_FALSE(t["canClick"]);
    EXPECT_TRUE(t["waste"].empty()) << "no stock card is turned behind the result";
    EXPECT_EQ(Run("state")["hud"]["seconds"], 0) << "the level timer never starts";
  }
}

// The whole win, the double-coins power-up included, is in the record in the frame the table is
// cleared; the cashing of the stock and the win screen that follow only show it.
TEST_F(TableEnd, TheWholeWinIsCreditedTheMomentTheTableIsClearedAndOnlyShownAfter) {
  for (const bool doubled : {false, true}) {
    SCOPED_TRACE(doubled ? "double coins" : "plain");
    TearDown();
    SetUp();
    UserData::DB_PassLevel(5);  // level 5 is the frontier: its win moves it on by one
    Start(PeakLevel(), 5);
    UserData::dic[PropsType::Coin2] = doubled;
    const int before = UserData::DB_Coin();
    const int stock = static_cast<int>(GameManage::instance->cards_BottomPos2.size());
    ASSERT_GT(stock, 0);
    GameManage::instance->OutGame(true);
    Run("frames 1");
    const int credited = UserData::DB_Coin() - before;
    EXPECT_EQ(credited, (doubled ? 2 : 1) * GameManage::instance->finished.totalBonus);
    EXPECT_EQ(GameManage::bootom2OutCount, stock);
    EXPECT_EQ(UserData::DB_PassLevel(), 6);
    Run("advance 7");
    const Json s = Run("state");
    EXPECT_EQ(UserData::DB_Coin() - before, credited) << "the show paid something again";
    Json shown;
    for (const Json& w : s["windows"])
      if (w["name"] == "WinUI") shown = w["labels"]["rect/Lines/total/Value"];
    EXPECT_EQ(shown, WinUI::GetStr(credited)) << s["windows"].dump();
    UserData::dic.clear();
  }
}

TEST_F(TableEnd, TimeBoughtAfterTheClockRanOutTicksAgain) {
  auto level = PeakLevel();
  level->timeStarR = 2;
  Start(level, 5);
  Run("advance 4");
  ASSERT_EQ(Run("state")["hud"]["seconds"], 0);
  // A clock that stayed stopped would still read 0 after the purchase, and one that was refilled
  // but not restarted would not have moved.
  GameUI::UseTimeProps();
  Run("advance 5.5");
  EXPECT_EQ(Run("state")["hud"]["seconds"], 25);
}

TEST_F(TableEnd, TheEffectsSwitchSilencesTheTable) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "effects on" : "effects off");
    TearDown();
    SetUp();
    AudioManage::orMusicEffect(on);
    Start(PeakLevel(), 5);
    // Drops the sounds of the deal, so that the count below covers just the played card and the
    // stock turn.
    tp::AudioDevice::Current().ClearPlayed();
    Run("tap card 5");  // the 8 on the 7
    Run("advance 0.6");
    Run("tap stock");
    Run("advance 0.4");
    int effects = 0;
    // Music is left out of the count, as this test is about the effects switch.
    for (const tp::PlayRecord& p : tp::AudioDevice::Current().Played())
      if (p.kind != tp::AudioKind::Music) ++effects;
    EXPECT_EQ(effects > 0, on);
  }
}

}  // namespace
}  // namespace game::tabletest
