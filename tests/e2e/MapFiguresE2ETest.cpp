// What the map shows around its nodes, through the real game binary: the balloon only on the page
// of the current level and the stars it leaves as it sets off, the double-reward chest while
// event 3 runs, the chest bar of the first map of a start (never a goal of 0), and a tapped
// decoration playing its touch animation. Pictures go to test-output/map/.
#include <gtest/gtest.h>

#include "tests/e2e/TableE2ESupport.h"

namespace e2e {
namespace {

class MapFiguresE2E : public FolderE2E {
 protected:
  // Only builds the command text; the picture is taken when a run reaches that command. The folder
  // is made here so that it exists by then.
  std::string Shot(const char* name) const {
    const fs::path shots = fs::path(TP_BINARY_DIR) / "test-output" / "map";
    fs::create_directories(shots);
    return "screenshot " + (shots / (std::string(name) + ".png")).string();
  }
};

TEST_F(MapFiguresE2E, TheBalloonShowsOnlyOnThePageOfTheCurrentLevel) {
  struct Case {
    int page;
    bool shown;
  };
  // Pages 1 to 4 hold 15 levels each, so level 37 lies on page 3 (31 to 45); pages 1 and 4 are
  // without the current level.
  for (const Case& c : {Case{1, false}, Case{3, true}, Case{4, false}}) {
    SCOPED_TRACE("page " + std::to_string(c.page));
    fs::remove_all(dir / "save");
    // MapNumber picks the page on show apart from PassLevel, which stays at 37 in all three cases.
    const auto a = Run({"prefs set PassLevel int 37", "prefs set MapNumber int " + std::to_string(c.page),
                        "scene MainScene", "advance 1", "state", "quit"});
    // One answer comes back per command, quit included, so a[4] answers the fifth command, state.
    // A command put in before it shifts that index.
    ASSERT_EQ(a.size(), 6u);
    EXPECT_EQ(a[4]["map"]["page"], c.page);
    EXPECT_EQ(!a[4]["map"]["balloon"].is_null(), c.shown) << a[4]["map"]["balloon"].dump();
  }
}

TEST_F(MapFiguresE2E, TheBalloonLeavesAStarBurstAsItFliesOn) {
  // The balloon's last node is set one behind the current level, both on page 3, so it has a
  // flight from 36 to 37 to make. Three frames end before it sets off; 0.6 s more passes its
  // half-second wait.
  const auto a =
      Run({"prefs set PassLevel int 37", "prefs set MapNumber int 3", "prefs set MapLastQiQiuBtNumber int 36",
           "scene MainScene", "frames 3", "state", "advance 0.6", "state", Shot("balloon_stars"), "quit"});
  ASSERT_EQ(a.size(), 10u);
  EXPECT_EQ(a[5]["map"]["starBurst"], 0) << "not before it sets off";
  EXPECT_GT(a[7]["map"]["starBurst"].get<int>(), 0) << "stars as it sets off";
}

TEST_F(MapFiguresE2E, TheDoubleRewardChestStandsThereWhileEventThreeRunsAndGoesWhenItEnds) {
  for (const bool running : {false, true}) {
    SCOPED_TRACE(running ? "event 3 running" : "no event");
    fs::remove_all(dir / "save");
    // Level 20 is on page 2 (16 to 30), so that page is opened to have its chest in the state.
    std::vector<std::string> commands{"clock 2026-03-02T10:00:00+01:00", "prefs set PassLevel int 20",
                                      "prefs set WinActiveNumber int 2", "prefs set MapNumber int 2"};
    if (running)
      for (const char* c : {"open Active3UI", "tap ui MyUiManager/UICanvas/_nor/Active3UI/rect/Click", "advance 1"})
        commands.push_back(c);
    for (const char* c : {"scene MainScene", "advance 1", "state"}) commands.push_back(c);
    commands.push_back(Shot(running ? "chest_x2" : "chest"));
    // A day later the event is over, and the double chest goes while the map is on show.
    for (const char* c : {"clock 2026-03-03T10:00:00+01:00", "advance 2", "state", "quit"}) commands.push_back(c);
    const auto a = RunOn("MainScene", commands);
    ASSERT_EQ(a.size(), commands.size());
    // Counted from the end, because joining the event puts three more commands in front: the last
    // six are state, screenshot, clock, advance, state, quit.
    const json& map = a[commands.size() - 6]["map"];
    ASSERT_FALSE(map["chest"].is_null()) << map.dump();
    EXPECT_EQ(map["chestX2"], running);
    EXPECT_EQ(a[commands.size() - 2]["map"]["chestX2"], false) << "the event is over";
  }
}

TEST_F(MapFiguresE2E, TheChestBarOfTheFirstMapOfAStartNeverReadsAGoalOfNothing) {
  // This run only leaves a save behind. With OneInGame set, the next start goes from loading to
  // the map instead of to the table.
  Run({"prefs set OneInGame int 1", "prefs set PassLevel int 2", "quit"});
  std::vector<std::string> commands = {"advance 2"};
  // Single frames with a state after each, so that a wrong text standing for just one frame is
  // still caught. The states land on the even indices from 2 to 80.
  for (int i = 0; i < 40; ++i) commands.insert(commands.end(), {"frames 1", "state"});
  commands.push_back("quit");
  const auto a = Run(commands);
  ASSERT_EQ(a.size(), commands.size());
  int onMap = 0;
  for (size_t i = 2; i < a.size(); i += 2) {
    if (a[i]["scene"] != "MainScene") continue;
    ++onMap;
    EXPECT_NE(a[i]["mapHud"]["chest"]["text"], "2/0") << "frame " << a[i]["frame"];
  }
  // Without a frame on the map the loop above would have checked nothing and still passed.
  ASSERT_GT(onMap, 0);
  const json& last = a[a.size() - 2];
  ASSERT_FALSE(last["map"]["chest"].is_null()) << last["map"].dump();
  const int chest = last["map"]["chest"];
  EXPECT_EQ(last["mapHud"]["chest"]["text"], "2/" + std::to_string(chest));
  EXPECT_EQ(last["mapHud"]["chest"]["fill"], 0.0) << "the bar starts where this start began";
}

TEST_F(MapFiguresE2E, ATappedDecorationPlaysItsTouchAnimation) {
  // Touch type to the animation expected after a tap; a type outside 0 to 4 makes at() throw and
  // fails the test.
  const std::map<int, std::string> kTouch = {
      {0, "collect"}, {1, "touch"}, {2, "touchAnimation"}, {3, "girl_walk_down"}, {4, "animation2"}};
  // The first run finds where the decorations stand; the second opens the same page from the save
  // it leaves and waits the same two seconds, so the positions still hold for the taps.
  const auto before =
      Run({"prefs set PassLevel int 37", "prefs set MapNumber int 3", "scene MainScene", "advance 2", "state", "quit"});
  ASSERT_EQ(before.size(), 6u);
  std::vector<std::string> commands = {"scene MainScene", "advance 2"};
  std::vector<json> tapped;
  // Those clear of the HUD, as a player finds them.
  for (const json& d : before[4]["map"]["decorations"]) {
    if (d["screen"].is_null()) continue;
    const int x = d["screen"][0], y = d["screen"][1];
    if (x < 180 || x > 1100 || y < 120 || y > 640) continue;
    commands.push_back("tap screen " + std::to_string(x) + " " + std::to_string(y));
    tapped.push_back(d);
  }
  ASSERT_FALSE(tapped.empty());
  // The state is read two frames after the last tap, while the touch animations should still be
  // playing.
  commands.insert(commands.end(), {"frames 2", "state", Shot("decoration_touched"), "quit"});
  const auto a = Run(commands);
  ASSERT_EQ(a.size(), commands.size());
  const json& after = a[commands.size() - 3]["map"]["decorations"];
  for (const json& d : tapped) {
    SCOPED_TRACE(d["name"].get<std::string>());
    const json* now = nullptr;
    // Decorations are paired across the two runs by name, so names must be unique on the page: of
    // two alike, the last would be taken.
    for (const json& e : after)
      if (e["name"] == d["name"]) now = &e;
    ASSERT_NE(now, nullptr);
    EXPECT_EQ((*now)["animation"], kTouch.at(d["touchType"].get<int>()));
  }
}

}  // namespace
}  // namespace e2e
