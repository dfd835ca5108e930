// The way from one scene to the next through the real binary, where a choice made in one scene
// used to outlive it: a level dialog closed right after its play button (the entry is given back
// when no level starts), the dialog that "next" opens over the table closed (the map neither
// keeps the win pending nor chooses a level beyond the line's progress), and a run that finishes
// line a and plays line b across two page ends (each page end leads on to the next page).
// Coins and progress are read from `state` and from the save after a restart.
#include <gtest/gtest.h>

#include "tests/e2e/SessionE2ESupport.h"
#include "tests/e2e/TableE2ESupport.h"

namespace e2e {
namespace {

const std::string kRouteUi = "MyUiManager/UICanvas/_nor/";
const std::string kRouteSelect = kRouteUi + "MapSelectUI/rect/";
const std::string kRouteWin = "tap ui HUD/GameUI/testBTs/Win";  // the developer panel's win button

class RouteE2E : public FolderE2E {
 protected:
  // Preferences written by a run of their own, as a save of an earlier run would hold them.
  void Save(std::vector<std::string> prefs) {
    prefs.push_back("quit");
    Run(prefs);
  }
  int Pref(const std::string& key) {
    const auto a = Run({"prefs get " + key, "quit"});
    return a.empty() ? -1 : a[0].value("int", -1);
  }
  static const json* Current(const json& state) {
    if (!state["map"].is_object()) return nullptr;
    for (const json& n : state["map"]["nodes"])
      if (n["state"] == "current") return &n;
    return nullptr;
  }
};

TEST_F(RouteE2E, ALevelDialogClosedRightAfterPlayOverTheTableGivesTheEntryBack) {
  struct Case {
    const char* name;
    int tickets;
  };
  for (const Case c : {Case{"coins", 0}, Case{"free-play ticket", 2}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir / "save");
    Save({"prefs set Coin int 100000", "prefs set PassLevel int 20",
          "prefs set Props_FreePlay int " + std::to_string(c.tickets)});
    // A loss, replay, play and at once close: the close's change to the map runs first.
    const auto a = Run({"play 12", "advance 5", "table giveup", "advance 4",
                        "tap ui " + kRouteUi + "LoseUI/rect/nextObjs/ReplayBtn", "advance 1", "state",
                        "tap ui " + kRouteUi + "PlayUI/rect/Play", "tap ui " + kRouteUi + "PlayUI/rect/Close",
                        "advance 6", "state", "quit"});
    ASSERT_EQ(a.size(), 12u);
    ASSERT_TRUE(HasWindow(a[6], "PlayUI")) << a[6]["windows"].dump();
    const int coins = a[6]["coins"];
    EXPECT_EQ(a[10]["scene"], "MainScene");
    EXPECT_EQ(a[10]["coins"], coins) << "no level started, so nothing is charged";
    EXPECT_EQ(Pref("Coin"), coins);
    EXPECT_EQ(Pref("Props_FreePlay"), c.tickets);
  }
  // Not closed, the replayed level starts, keeps its entry and asks for the replay's interstitial.
  fs::remove_all(dir / "save");
  Save({"prefs set Coin int 100000", "prefs set PassLevel int 60"});
  const auto a =
      Run({"play 12", "advance 5", "table giveup", "advance 4", "tap ui " + kRouteUi + "LoseUI/rect/nextObjs/ReplayBtn",
           "advance 1", "state", "prefs get LastAdsInsTime", "tap ui " + kRouteUi + "PlayUI/rect/Play", "advance 3",
           "state", "prefs get LastAdsInsTime", "quit"});
  ASSERT_EQ(a.size(), 13u);
  EXPECT_EQ(a[10]["scene"], "GameScene");
  EXPECT_EQ(a[10]["table"]["level"], 12);
  EXPECT_LT(a[10]["coins"].get<int>(), a[6]["coins"].get<int>()) << "the level that starts keeps its entry";
  EXPECT_EQ(a[7].value("int", 0), 0);
  EXPECT_GT(a[11].value("int", 0), 0) << "the replay asked for its interstitial";
}

TEST_F(RouteE2E, TheDialogOfNextClosedOverTheTableLeavesNoWinPendingAndNoLevelBeyondProgress) {
  Save({"prefs set Coin int 100000", "prefs set PassLevel int 4"});
  const auto a = Run({"play 4", "advance 5", kRouteWin, "advance 10", "state",
                      "tap ui " + kRouteUi + "WinUI/rect/nextObjs/NextBtn", "advance 1", "state",
                      "tap ui " + kRouteUi + "PlayUI/rect/Close", "advance 8", "state",
                      // The level the save holds as chosen is the one a table starts.
                      "scene GameScene", "advance 5", kRouteWin, "advance 10", "state", "quit"},
                     "--developer");
  ASSERT_EQ(a.size(), 17u);
  EXPECT_EQ(a[4]["progress"]["passLevel"], 5);
  ASSERT_TRUE(HasWindow(a[7], "PlayUI")) << a[7]["windows"].dump();
  EXPECT_EQ(a[7]["progress"]["chooseLevel"], 5);
  const json& map = a[10];
  EXPECT_EQ(map["scene"], "MainScene");
  EXPECT_FALSE(HasWindow(map, "PlayUI")) << "the closed dialog stays closed";
  ASSERT_TRUE(Current(map));
  EXPECT_EQ((*Current(map))["level"], 5);
  EXPECT_LE(map["progress"]["chooseLevel"].get<int>(), map["progress"]["passLevel"].get<int>());
  EXPECT_EQ(a[15]["table"]["level"], 5) << "level 5 was never played";
  EXPECT_EQ(a[15]["progress"]["passLevel"], 6) << "one win, one level further";
  EXPECT_EQ(Pref("PassLevel"), 6);
}

// Line a finished and line b opened in the same run: each page end of line b hands on to the
// map-pages window, whose next page shows the line's current level.
TEST_F(RouteE2E, PageEndsOfTheSecondLineLeadOnAfterTheLineChange) {
  Save({"prefs set Coin int 1000000", "prefs set PassLevel int 215", "prefs set IsBuyMapLine1 int 1",
        "prefs set PassLevelUI1_220 int 1"});
  int lastOfPage = 0;
  {
    Session game(dir / "save", "--developer");
    ASSERT_TRUE(game.Ask("scene MainScene").value("ok", false));
    game.Ask("advance 1");
    game.Ask("open MapSelectUI");
    game.Ask("tap ui " + kRouteSelect + "Tabs/Tab1");
    game.Ask("tap ui " + kRouteSelect + "map_BigImg_b/MapList/Group1/Page1");
    game.Ask("advance 3");
    json state = game.Ask("state");
    ASSERT_EQ(state["map"]["line"], "b");
    ASSERT_EQ(state["map"]["page"], 1);

    for (int page = 1; page <= 2; ++page) {
      SCOPED_TRACE("page end " + std::to_string(page));
      lastOfPage = state["map"]["nodes"].back()["level"];
      // The levels before the page's last were played earlier: the page is reloaded on that progress.
      game.Ask("prefs set PassLevelUI1_220 int " + std::to_string(lastOfPage));
      game.Ask("open MapSelectUI");
      game.Ask("tap ui " + kRouteSelect + "map_BigImg_b/MapList/Group1/Page" + std::to_string(page));
      game.Ask("advance 3");
      ASSERT_EQ(game.Ask("tap node " + std::to_string(lastOfPage)).value("ok", false), true);
      game.Ask("advance 1");
      game.Ask("tap ui " + kRouteUi + "PlayUI/rect/Play");
      game.Ask("advance 6");
      ASSERT_EQ(game.Ask(kRouteWin).value("ok", false), true);
      // The win cashes the stock card by card (0.15 s each, up to 50 cards) before the win screen.
      game.Ask("advance 20");
      game.Ask("tap ui " + kRouteUi + "WinUI/rect/nextObjs/NextBtn");
      game.Ask("advance 3");
      state = game.Ask("state");
      // A win that moved a task shows the task window first; the way on follows its close.
      if (HasWindow(state, "TaskRewardUI")) {
        game.Ask("tap ui " + kRouteUi + "TaskRewardUI/rect/Close");
        game.Ask("advance 3");
        state = game.Ask("state");
      }
      ASSERT_TRUE(HasWindow(state, "MapSelectUI")) << "the page end shows the page change: " << state["windows"].dump();
      EXPECT_EQ(state["progress"]["passLevel"], lastOfPage + 1);
      game.Ask("tap ui " + kRouteSelect + "map_BigImg_b/MapList/Group1/Page" + std::to_string(page + 1));
      game.Ask("advance 3");
      state = game.Ask("state");
      EXPECT_EQ(state["map"]["page"], page + 1);
      ASSERT_TRUE(Current(state)) << "the new page holds the current level";
      EXPECT_EQ((*Current(state))["level"], lastOfPage + 1);
    }
  }
  const auto again = Run({"scene MainScene", "advance 1", "state", "quit"});
  ASSERT_EQ(again.size(), 4u);
  EXPECT_EQ(again[2]["progress"]["passLevel"], lastOfPage + 1);
  ASSERT_TRUE(Current(again[2]));
  EXPECT_EQ((*Current(again[2]))["level"], lastOfPage + 1);
}

}  // namespace
}  // namespace e2e
