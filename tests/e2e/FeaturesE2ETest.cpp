// The meta features through the real binary: a queens task counted on the table and claimed, the
// leaderboard's week paid into the mailbox and claimed once, the daily gift once a day, and
// screenshots of the feature windows (build folder: test-output/features/).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SessionE2ESupport.h"

namespace {

namespace fs = std::filesystem;
using e2e::Adjacent;
using e2e::Session;
using nlohmann::json;

// Plays the game's side features through a live Session, where each Ask sends one command and
// returns its answer, so the next command can depend on the last. Tests prepare a situation with
// preferences and the clock, open a window, look up the button's path in the state and tap it,
// then compare coins, tasks or messages before and after. Time moves on through advance commands,
// so windows and payouts need one before the state is read again. Task and Button do the lookups
// that the tests share.
class FeaturesE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(TP_BINARY_DIR) / "e2e-features" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The save lives in here and must start empty, while the screenshot folder below is shared by
    // the tests and is not cleared.
    fs::remove_all(dir);
    fs::create_directories(dir);
    shots = fs::path(TP_BINARY_DIR) / "test-output" / "features";
    fs::create_directories(shots);
  }
  static json Task(const json& state, int key) {
    for (const json& t : state["tasks"])
      if (t["key"] == key) return t;
    // A missing task gives null, and indexing that temporary gives null again, so a comparison
    // fails with a message instead of throwing.
    return json();
  }
  // Finds a button by the end of its path, so tests need not spell out the window's full
  // hierarchy. "Msg0/Button" does not match a path ending in "MsgPHB0/Button". An empty result
  // means that the window is not open or has no such button, and tests use it to prove a button is
  // gone.
  static std::string Button(const json& state, const std::string& window, const std::string& tail) {
    for (const json& w : state["windows"])
      if (w["name"] == window)
        for (const json& b : w["buttons"]) {
          const std::string path = b["path"];
          // The length check comes first because the sizes are unsigned, and a tail longer than
          // the path would wrap the subtraction to a huge offset.
          if (path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0)
            return path;
        }
    return "";
  }
  fs::path dir, shots;
};

TEST_F(FeaturesE2E, AQueensTaskCountsQueensClearedOnTheTableAndPaysOnceWhenClaimed) {
  Session game(dir / "save");
  // The task starts at five queens, so a single one cleared on the table brings it to six and
  // completes it.
  for (const char* c : {"seed 3", "prefs set PassLevel int 7", "prefs set GetTaskCompleteSchedule7ClearQCard int 5",
                        "play 12", "advance 4"})
    ASSERT_FALSE(game.Ask(c).contains("error")) << c;
  int queens = 0;
  // Plays greedily: tap a matching card, else turn the stock, else give up. The bound of 120 steps
  // ends the loop even if the table stops changing.
  for (int step = 0; step < 120; ++step) {
    const json s = game.Ask("state");
    const json& t = s["table"];
    if (t["outGame"] == true || t["tableau"].empty() || t["waste"].empty()) break;
    const int top = t["waste"].back()["rank"];
    int pick = -1, pickRank = 0;
    // The first match is kept unless a queen, rank 12, also matches. With a jack on the waste and
    // an open 10 and queen, the 10 is picked first and the queen then replaces it.
    for (const json& c : t["tableau"])
      if (c["faceUp"] == true && c["covered"] == false && Adjacent(c["rank"], top) && (pick < 0 || c["rank"] == 12)) {
        pick = c["slot"];
        pickRank = c["rank"];
        // A card with a special kind is still tapped, but a rank of 0 keeps it out of the queens
        // counted here.
        if (c["kind"] != "None") pickRank = 0;
      }
    if (pick >= 0) {
      game.Ask("tap card " + std::to_string(pick));
      if (pickRank == 12) ++queens;
    } else if (!t["stock"].empty()) {
      game.Ask("tap stock");
    } else {
      break;
    }
    game.Ask("advance 0.5");
    if (queens >= 1) break;
  }
  ASSERT_GE(queens, 1) << "this deal lets a queen be cleared";
  json s = game.Ask("state");
  // The loop counts taps on queens, so this also proves that the game counted each of them.
  EXPECT_EQ(Task(s, 7)["count"], 5 + queens);
  EXPECT_EQ(Task(s, 7)["state"], "done");
  game.Ask("open TaskRewardUI");
  game.Ask("advance 3");
  s = game.Ask("state");
  const std::string claim = Button(s, "TaskRewardUI", "Task7/Button");
  ASSERT_FALSE(claim.empty()) << s["windows"].dump();
  game.Ask("screenshot " + (shots / "TaskRewardUI.png").string());
  EXPECT_FALSE(game.Ask("tap ui " + claim).contains("error"));
  game.Ask("advance 4");
  EXPECT_EQ(game.Ask("prefs get Props_Times")["int"], 1) << "the task's extra-time booster";
  s = game.Ask("state");
  EXPECT_EQ(Task(s, 7)["state"], "claimed");
  game.Ask("open TaskRewardUI");
  game.Ask("advance 3");
  // The window is opened afresh, so the missing button shows that the claim was recorded, not
  // merely that the old window had closed.
  EXPECT_TRUE(Button(game.Ask("state"), "TaskRewardUI", "Task7/Button").empty()) << "a claimed task is gone";
  EXPECT_EQ(game.Ask("prefs get Props_Times")["int"], 1);
}

TEST_F(FeaturesE2E, TheWeekPaysThePlayersRankAsAMessageClaimedOnce) {
  Session game(dir / "save");
  for (const char* c :
       {"clock 2026-12-23T10:00:00+01:00", "prefs set PassLevel int 12", "prefs set PHBRedStarCount-100 int 900",
        "scene GameScene", "advance 4", "open PaiHangUI", "advance 1.5"})
    ASSERT_FALSE(game.Ask(c).contains("error")) << c;
  json s = game.Ask("state");
  EXPECT_EQ(s["leaderboard"]["rank"], 1);
  // Sunday 00:00, less the seconds the frames have moved the clock.
  EXPECT_NEAR(s["leaderboard"]["weekEndsInSeconds"].get<double>(), 3 * 86400 + 14 * 3600, 10);
  game.Ask("screenshot " + (shots / "PaiHangUI.png").string());
  // Seven days on the leaderboard window's countdown settles the week.
  game.Ask("clock 2026-12-30T10:00:00+01:00");
  game.Ask("advance 1.5");
  s = game.Ask("state");
  ASSERT_EQ(s["messages"].size(), 2u) << s["messages"].dump();  // the daily coins and the week's prize
  EXPECT_EQ(s["messages"][1]["kind"], "PhbReward");
  EXPECT_EQ(s["messages"][1]["reward"]["Coins"], 6000);  // the first rank's prize
  EXPECT_EQ(s["leaderboard"]["stars"], 0) << "counts restart";
  game.Ask("close PaiHangUI");
  game.Ask("open MessageRewardUI");
  game.Ask("advance 1");
  s = game.Ask("state");
  game.Ask("screenshot " + (shots / "MessageRewardUI.png").string());
  const std::string claim = Button(s, "MessageRewardUI", "MsgPHB0/Button");
  ASSERT_FALSE(claim.empty()) << s["windows"].dump();
  // Read before the tap, so that the check below measures the prize alone and does not depend on
  // the starting coins.
  const int coins = s["coins"];
  game.Ask("tap ui " + claim);
  game.Ask("advance 4");
  s = game.Ask("state");
  EXPECT_EQ(s["coins"], coins + 6000);
  ASSERT_EQ(s["messages"].size(), 1u);
  EXPECT_EQ(s["messages"][0]["kind"], "DayReward");
  // Further time must not pay the prize a second time.
  game.Ask("advance 2");
  EXPECT_EQ(game.Ask("state")["coins"], coins + 6000) << "paid once";
}

TEST_F(FeaturesE2E, TheDailyGiftIsClaimableOnceADay) {
  Session game(dir / "save");
  for (const char* c : {"clock 2026-12-23T10:00:00+01:00", "scene GameScene", "advance 4"})
    ASSERT_FALSE(game.Ask(c).contains("error")) << c;
  // Tries to claim the gift and returns the coins gained. With no button to tap nothing is tapped
  // and the result is 0, so a refused claim is a number to compare and not a failure.
  auto claim = [&game]() {
    game.Ask("open MessageRewardUI");
    game.Ask("advance 1");
    const std::string b = Button(game.Ask("state"), "MessageRewardUI", "Msg0/Button");
    const int before = game.Ask("state")["coins"];
    if (!b.empty()) game.Ask("tap ui " + b);
    game.Ask("advance 4");
    game.Ask("close MessageRewardUI");
    return game.Ask("state")["coins"].get<int>() - before;
  };
  EXPECT_EQ(claim(), 3000);
  EXPECT_EQ(claim(), 0) << "the same day";
  // Turning the clock back must not make the gift claimable again, although the date differs from
  // that of the last claim.
  game.Ask("clock 2026-12-22T10:00:00+01:00");
  EXPECT_EQ(claim(), 0) << "a day back";
  game.Ask("clock 2026-12-24T10:00:00+01:00");
  EXPECT_EQ(claim(), 3000) << "the next day";
}

// The task window's tile of a running event counts down and shows the event's progress, not a
// still "24:00:00".
TEST_F(FeaturesE2E, TheTaskWindowsEventTileShowsTheRunningEventsTimeAndProgress) {
  Session game(dir / "save");
  for (const char* c : {"clock 2026-12-23T10:00:00+01:00", "prefs set PassLevel int 25", "scene MainScene", "advance 3",
                        "open Active5UI", "advance 1"})
    ASSERT_FALSE(game.Ask(c).contains("error")) << c;
  ASSERT_EQ(game.Ask("state")["events"]["offered"], 5) << "the coins event is today's";
  const std::string join = Button(game.Ask("state"), "Active5UI", "rect/Click");
  ASSERT_FALSE(join.empty());
  game.Ask("tap ui " + join);
  game.Ask("advance 1");
  for (const char* c : {"prefs set WinActive5TargetCount int 1200", "open TaskRewardUI", "advance 1"})
    ASSERT_FALSE(game.Ask(c).contains("error")) << c;
  // Asks for the state anew on each call, so the second use sees the later time. The state is held
  // in a variable because the loops refer into it.
  auto texts = [&game] {
    std::vector<std::string> out;
    const json state = game.Ask("state");
    for (const json& w : state["windows"])
      if (w["name"] == "TaskRewardUI")
        for (const json& t : w["texts"]) out.push_back(t);
    return out;
  };
  // Recognises a clock by its shape, since its value is not known: two colons in 7 or 8
  // characters, such as "9:59:58" or "23:59:57". "1200/50000" has no colon and is passed over.
  auto timeShown = [](const std::vector<std::string>& all) {
    for (const std::string& t : all)
      if (t.size() >= 7 && t.size() <= 8 && std::count(t.begin(), t.end(), ':') == 2) return t;
    return std::string();
  };
  const std::vector<std::string> first = texts();
  EXPECT_NE(std::find(first.begin(), first.end(), "1200/50000"), first.end()) << "the coins earned of the goal";
  const std::string before = timeShown(first);
  ASSERT_FALSE(before.empty());
  EXPECT_NE(before, "24:00:00") << "the event has been running a while";
  game.Ask("advance 2");
  EXPECT_NE(timeShown(texts()), before) << "the time runs on";
}

TEST_F(FeaturesE2E, SettingsLanguageAndTableOptionsScreenshots) {
  Session game(dir / "save");
  for (const char* c : {"seed 3", "play 7", "advance 4", "open SystemUserUI", "advance 1"})
    ASSERT_FALSE(game.Ask(c).contains("error")) << c;
  game.Ask("screenshot " + (shots / "SystemUserUI.png").string());
  json s = game.Ask("state");
  const std::string four = Button(s, "SystemUserUI", "FourColour/Button");
  ASSERT_FALSE(four.empty()) << s["windows"].dump();
  game.Ask("tap ui " + four);
  EXPECT_EQ(game.Ask("state")["options"]["fourColourSuits"], true);
  // The path comes from the state read before the first tap, which still holds because the
  // settings window has stayed open.
  game.Ask("tap ui " + Button(s, "SystemUserUI", "rect/Language"));
  game.Ask("advance 1");
  s = game.Ask("state");
  const std::string chinese = Button(s, "DuoYuYanUI", "Item7");
  ASSERT_FALSE(chinese.empty()) << s["windows"].dump();
  game.Ask("tap ui " + chinese);
  game.Ask("advance 0.5");
  s = game.Ask("state");
  EXPECT_EQ(s["options"]["language"], "Chinese");
  game.Ask("screenshot " + (shots / "DuoYuYanUI_Chinese.png").string());
  game.Ask("close DuoYuYanUI");
  game.Ask("advance 1");
  game.Ask("screenshot " + (shots / "table_four_colour.png").string());
  // The option must reach the stored preferences too, not just the running game's state.
  EXPECT_EQ(game.Ask("prefs get OptionFourColourSuits")["int"], 1);
  // The left-handed table, switched on during the game.
  game.Ask("open SystemUserUI");
  game.Ask("advance 1");
  const std::string left = Button(game.Ask("state"), "SystemUserUI", "LeftHanded/Button");
  ASSERT_FALSE(left.empty());
  game.Ask("tap ui " + left);
  game.Ask("close SystemUserUI");
  game.Ask("advance 1");
  s = game.Ask("state");
  EXPECT_EQ(s["options"]["leftHanded"], true);
  game.Ask("screenshot " + (shots / "table_left_handed.png").string());
  // The stock still turns where it now stands.
  const size_t stock = s["table"]["stock"].size();
  EXPECT_FALSE(game.Ask("tap stock").contains("error"));
  game.Ask("advance 0.5");
  EXPECT_EQ(game.Ask("state")["table"]["stock"].size(), stock - 1);
}

}  // namespace
