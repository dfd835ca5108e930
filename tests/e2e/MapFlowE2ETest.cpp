// The return from a level through the real game binary: from a save at level 37 the player taps
// node 37, plays, wins it by replaying a solver line and taps next; after the task window the win
// opens first, the map comes back with 38 current, the balloon flies from 37 to 38 and the dialog
// of 38 opens. The chest progress window and the rating prompt, whose rate button asks the store's rating page; their
// screenshots go to test-output/map/.
#include <gtest/gtest.h>

#include "tests/e2e/TableE2ESupport.h"

namespace e2e {
namespace {

// Each test first writes PassLevel 37 into a save with one short run of the game, then sends a
// whole script of commands to a second run on the same folder. The answers come back in command
// order, so every check reads a fixed index, and adding or removing a command shifts the indices
// after it. Paths of window buttons are built from the prefix below.
const std::string kUi = "MyUiManager/UICanvas/_nor/";

class MapFlowE2E : public FolderE2E {
 protected:
  // Gives a pointer into `map`, so the answer it came from must outlive the result; null means no
  // node has that level, which callers assert before dereferencing.
  const json* Node(const json& map, int level) {
    for (const json& n : map["nodes"])
      if (n["level"] == level) return &n;
    return nullptr;
  }
  std::string Shot(const char* name) const {
    // The folder lies outside the test's own `dir`, so pictures outlast the wiping of saves. The
    // function only creates it and returns the command text; the game takes the picture when it
    // reaches that command.
    const fs::path shots = fs::path(TP_BINARY_DIR) / "test-output" / "map";
    fs::create_directories(shots);
    return "screenshot " + (shots / (std::string(name) + ".png")).string();
  }
};

TEST_F(MapFlowE2E, WinningLevel37WithNextFliesTheBalloonTo38AndOpensItsDialog) {
  const fs::path data = DataWithLevel(dir, "a", 37, FixedLevelData({5, 2, 7, 4}));
  const json moves = SolverLine(dir, data, "a", 37);
  ASSERT_TRUE(moves.is_array());
  std::string errors;
  RunGame(dir, data, {"prefs set PassLevel int 37", "quit"}, errors);

  std::vector<std::string> commands = {"scene MainScene",
                                       "frames 3",
                                       "advance 2",
                                       "state",
                                       "tap node 37",
                                       "advance 0.5",
                                       "tap ui " + kUi + "PlayUI/rect/Play",
                                       "advance 2",
                                       "advance 4"};
  const size_t onMap = 3;
  AppendMoves(commands, moves);
  const size_t won = commands.size() + 1;
  // The covered change back takes about 2 s, the map waits 0.7 s, the balloon starts after 0.5 s
  // and flies 1.2 s, the dialog opens 1.5 s after the camera set off.
  commands.insert(commands.end(), {"advance 8", "state", "tap ui " + kUi + "WinUI/rect/nextObjs/NextBtn", "advance 0.5",
                                   "tap ui " + kUi + "TaskRewardUI/rect/Close", "advance 2.2", "state", "advance 3.5",
                                   "state", Shot("map_after_next"), "quit"});
  const auto a = RunGame(dir, data, commands, errors);
  ASSERT_EQ(a.size(), commands.size()) << errors;
  for (size_t i = 0; i < a.size(); ++i) ASSERT_FALSE(a[i].contains("error")) << commands[i] << " -> " << a[i].dump();

  const json& before = a[onMap]["map"];
  ASSERT_TRUE(Node(before, 37));
  EXPECT_EQ((*Node(before, 37))["state"], "current");
  const float at37 = before["balloon"]["y"];
  ASSERT_TRUE(HasWindow(a[won], "WinUI")) << a[won]["windows"].dump();
  EXPECT_EQ(a[won]["progress"]["passLevel"], 38);

  const json& back = a[won + 5];
  EXPECT_EQ(back["scene"], "MainScene");
  EXPECT_FALSE(HasWindow(back, "PlayUI")) << "not before the camera got there";
  EXPECT_NEAR(back["map"]["balloon"]["y"].get<float>(), at37, 0.01) << "still over 37";

  const json& after = a[won + 7];
  const json& map = after["map"];
  ASSERT_TRUE(Node(map, 38));
  EXPECT_EQ((*Node(map, 38))["state"], "current");
  EXPECT_EQ((*Node(map, 37))["state"], "passed");
  EXPECT_FALSE((*Node(map, 38))["screen"].is_null()) << "the camera is on 38";
  const float at38 = map["balloon"]["y"];
  EXPECT_GT(std::abs(at38 - at37), 0.5f) << "the balloon moved on";
  EXPECT_TRUE(HasWindow(after, "PlayUI")) << after["windows"].dump();
  EXPECT_EQ(after["progress"]["chooseLevel"], 38);
  int playUIs = 0;
  for (const json& w : after["windows"]) playUIs += w["name"] == "PlayUI";
  EXPECT_EQ(playUIs, 1);
}

TEST_F(MapFlowE2E, TheChestWindowAndTheRatingPromptOpenByNameAndRatingAsksTheStore) {
  std::string errors;
  RunGame(dir, TP_DATA_DIR, {"prefs set PassLevel int 37", "quit"}, errors);
  const auto a = RunOn("MainScene",
                       {"frames 3", "advance 2", "open MapRewardBoxUI", "advance 1", "state", Shot("map_reward_box"),
                        "tap ui " + kUi + "MapRewardBoxUI/rect/Close", "advance 1", "open Haoping2UI", "advance 1",
                        "state", Shot("haoping2"), "host calls", "tap ui " + kUi + "Haoping2UI/rect/Click", "advance 1",
                        "state", "host calls", "quit"},
                       "--host sim");
  ASSERT_EQ(a.size(), 18u);
  auto window = [](const json& state, const char* name) -> const json* {
    for (const json& w : state["windows"])
      if (w["name"] == name) return &w;
    return nullptr;
  };
  const json* box = window(a[4], "MapRewardBoxUI");
  ASSERT_NE(box, nullptr) << a[4]["windows"].dump();
  const int chest = a[4]["map"]["chest"];
  bool progress = false;
  // The text pairs the level reached with the chest's level, such as "37/40" when `chest` is 40.
  // The chest is read from the same state, so the test does not fix its place.
  for (const json& t : (*box)["texts"]) progress = progress || t == "37/" + std::to_string(chest);
  EXPECT_TRUE(progress) << box->dump();
  EXPECT_EQ(window(a[10], "MapRewardBoxUI"), nullptr);
  const json* rate = window(a[10], "Haoping2UI");
  ASSERT_NE(rate, nullptr) << a[10]["windows"].dump();
  std::vector<std::string> buttons;
  for (const json& b : (*rate)["buttons"]) buttons.push_back(b["path"]);
  // Compares the whole list, so an extra button or a changed order fails too.
  EXPECT_EQ(buttons, (std::vector<std::string>{kUi + "Haoping2UI/rect/Close", kUi + "Haoping2UI/rect/Click"}));
  EXPECT_EQ(window(a[15], "Haoping2UI"), nullptr);
  std::vector<std::string> calls;
  for (const json& c : a[16]["calls"]) calls.push_back(c["method"]);
  EXPECT_EQ(calls, std::vector<std::string>{"varnel_haoping"}) << "the store's rating page, once";
}

}  // namespace
}  // namespace e2e
