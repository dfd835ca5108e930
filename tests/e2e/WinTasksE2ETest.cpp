// The win screen's way on through the real game binary: a won level whose tasks moved opens the
// task window first, from continue and from replay alike, and closing it goes where the button
// meant (the map, or the level dialog over the table). Without it the first task claim and its
// hint are never seen.
#include <gtest/gtest.h>

#include "tests/e2e/TableE2ESupport.h"

namespace e2e {
namespace {

const std::string kWinTasksRoot = "MyUiManager/UICanvas/_nor/";

class WinTasksE2E : public FolderE2E {};

struct WayOn {
  const char* button;
  const char* scene;   // where closing the task window leads
  const char* window;  // a window that must be open there, or none
};

TEST_F(WinTasksE2E, AWinWithTaskProgressShowsTheTaskWindowBeforeGoingOn) {
  const fs::path data = DataWithLevel(dir, "a", 37, FixedLevelData({5, 2, 7, 4}));
  const json moves = SolverLine(dir, data, "a", 37);
  ASSERT_TRUE(moves.is_array());
  for (const WayOn& c : {WayOn{"ContinueBtn", "MainScene", nullptr}, WayOn{"ReplayBtn", "GameScene", "PlayUI"}}) {
    SCOPED_TRACE(c.button);
    fs::remove_all(dir / "save");
    std::string errors;
    RunGame(dir, data, {"prefs set PassLevel int 37", "prefs set Coin int 50000", "quit"}, errors);
    std::vector<std::string> commands = {"scene MainScene", "frames 3",
                                         "advance 2",       "tap node 37",
                                         "advance 0.5",     "tap ui " + kWinTasksRoot + "PlayUI/rect/Play",
                                         "advance 2",       "advance 4"};
    AppendMoves(commands, moves);
    const size_t won = commands.size() + 1;
    commands.insert(commands.end(),
                    {"advance 8", "state", "tap ui " + kWinTasksRoot + "WinUI/rect/nextObjs/" + c.button, "advance 1",
                     "state", "advance 3", "tap ui " + kWinTasksRoot + "TaskRewardUI/rect/Close", "advance 3", "state",
                     "quit"});
    const auto a = RunGame(dir, data, commands, errors);
    ASSERT_EQ(a.size(), commands.size()) << errors;
    ASSERT_TRUE(HasWindow(a[won], "WinUI")) << a[won]["windows"].dump();
    const json& tasks = a[won + 3];
    EXPECT_EQ(tasks["scene"], "GameScene");
    EXPECT_TRUE(HasWindow(tasks, "TaskRewardUI")) << tasks["windows"].dump();
    EXPECT_FALSE(HasWindow(tasks, "WinUI"));
    EXPECT_FALSE(HasWindow(tasks, "PlayUI")) << "the dialog waits for the task window";
    const json& after = a[won + 7];
    EXPECT_EQ(after["scene"], c.scene);
    EXPECT_FALSE(HasWindow(after, "TaskRewardUI"));
    if (c.window) {
      EXPECT_TRUE(HasWindow(after, c.window)) << after["windows"].dump();
    }
  }
}

}  // namespace
}  // namespace e2e
