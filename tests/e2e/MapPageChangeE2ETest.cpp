// The page change after a win at the end of a map page, through the real game binary: the page
// just finished gets its check, the new page stays shut and dark, without the highlight, until
// its animation opens it, and only then turns the highlight on.
#include <gtest/gtest.h>

#include "tests/e2e/SessionE2ESupport.h"
#include "tests/e2e/TableE2ESupport.h"

namespace e2e {
namespace {

const std::string kPageUi = "MyUiManager/UICanvas/_nor/";

class MapPageChangeE2E : public FolderE2E {};

const json* PageOf(const json& state, int page) {
  for (const json& p : state["mapSelect"]["pages"])
    if (p["page"] == page) return &p;
  return nullptr;
}

TEST_F(MapPageChangeE2E, TheNewPageIsHighlightedOnlyOnceItOpens) {
  Run({"prefs set Coin int 100000", "prefs set PassLevel int 15", "quit"});
  Session game(dir / "save", "--developer");
  ASSERT_TRUE(game.Ask("play 15").value("ok", false));
  game.Ask("advance 5");
  ASSERT_EQ(game.Ask("tap ui HUD/GameUI/testBTs/Win").value("ok", false), true);
  game.Ask("advance 10");
  game.Ask("tap ui " + kPageUi + "WinUI/rect/nextObjs/ContinueBtn");
  game.Ask("advance 0.3");
  json state = game.Ask("state");
  // A win that moved a task shows the task window first.
  if (HasWindow(state, "TaskRewardUI")) {
    game.Ask("tap ui " + kPageUi + "TaskRewardUI/rect/Close");
    game.Ask("advance 0.3");
    state = game.Ask("state");
  }
  ASSERT_TRUE(HasWindow(state, "MapSelectUI")) << state["windows"].dump();
  const json* fresh = PageOf(state, 2);
  ASSERT_NE(fresh, nullptr) << state["mapSelect"].dump();
  EXPECT_TRUE((*fresh)["locked"]);
  EXPECT_FALSE((*fresh)["highlight"]) << "not before the change";
  EXPECT_TRUE(state["mapSelect"]["arrow"]);

  game.Ask("advance 2");
  state = game.Ask("state");
  fresh = PageOf(state, 2);
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE((*fresh)["locked"]);
  EXPECT_TRUE((*fresh)["highlight"]);
  const json* done = PageOf(state, 1);
  ASSERT_NE(done, nullptr);
  EXPECT_TRUE((*done)["checked"]);
  EXPECT_FALSE((*done)["highlight"]);
}

}  // namespace
}  // namespace e2e
