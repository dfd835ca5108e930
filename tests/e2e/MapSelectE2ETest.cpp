// The map pages and lines through the real binary on the simulated host: a reached page of line
// a opened from the picker, line b bought and its first page opened, level 5 of line c opened
// from the grid and played, and a line bought by a run killed right after the grant recorded
// once at the next start. Pictures of the shop, the offer, the map-pages window on the a tab and
// on the d grid, and the line purchase window at 1280x720 and in a portrait 540x1170 window go
// to test-output/mapselect/ for people to look at.
#include <chrono>

#include "tests/e2e/TableE2ESupport.h"

namespace e2e {
namespace {

constexpr const char* kSelect = "MyUiManager/UICanvas/_nor/MapSelectUI/rect/";
constexpr const char* kLineB = "varnel.tripeaks.open.1";

std::string TapSelect(const std::string& path) { return "tap ui " + std::string(kSelect) + path; }

bool HasButton(const json& state, const std::string& path) {
  for (const json& w : state["windows"])
    for (const json& b : w["buttons"])
      if (b["path"] == path) return true;
  return false;
}

// Whole seconds since 0001-01-01 of a local date and time: how the record keeps times.
int64_t RecordSeconds(int y, unsigned m, unsigned d, int h, int min) {
  using namespace std::chrono;
  const auto days = (sys_days{year{y} / m / d} - sys_days{year{1} / 1 / 1}).count();
  return days * 86400LL + h * 3600 + min * 60;
}

class MapSelectE2E : public FolderE2E {
 protected:
  // Preferences the game reads only as it starts, set by a run of their own.
  void Save(const std::vector<std::string>& prefs) {
    std::vector<std::string> commands = prefs;
    commands.push_back("quit");
    Run(commands);
  }
};

TEST_F(MapSelectE2E, APageOfLineAThenLineBBoughtAndItsFirstPage) {
  Save({"prefs set PassLevel int 40"});  // page 3
  const std::string buy = "MyUiManager/UICanvas/_nor/BuyMapUI/rect/Buy";
  const std::vector<std::string> commands{
      "advance 1",
      "open MapSelectUI",
      "state",  // 0..2
      TapSelect("map_BigImg_a/MapList/Group1/Page4"),
      "advance 2.5",
      "state",  // 3..5: a page not reached yet
      TapSelect("map_BigImg_a/MapList/Group1/Page2"),
      "advance 2.5",
      "state",  // 6..8
      "open MapSelectUI",
      TapSelect("Tabs/Tab1"),
      "state",  // 9..11
      TapSelect("LockPanel/Buy"),
      "advance 0.5",
      "tap ui " + buy,
      "state",  // 12..15
      "host pay duplicate",
      "advance 6",
      "state",  // 16..18: the store reports the success twice
      "host fire VarnelPaySuccessCallBack " + std::string(kLineB),
      "advance 6",
      "state",  // 19..21: and once more later
      TapSelect("map_BigImg_b/MapList/Group1/Page1"),
      "advance 2.5",
      "state",  // 22..24
  };
  const auto a = RunOn("MainScene", commands, "--host sim");
  ASSERT_EQ(a.size(), commands.size());
  EXPECT_EQ(a[2]["map"]["line"], "a");
  EXPECT_EQ(a[2]["map"]["page"], 3);
  EXPECT_EQ(a[2]["mapSelect"]["tab"], 0);
  EXPECT_TRUE(HasButton(a[2], std::string(kSelect) + "map_BigImg_a/MapList/Group1/Page2")) << a[2]["windows"].dump();
  EXPECT_TRUE(HasButton(a[2], std::string(kSelect) + "Tabs/Tab3"));
  EXPECT_TRUE(HasButton(a[2], std::string(kSelect) + "Close"));

  EXPECT_EQ(a[5]["map"]["page"], 3) << "page 4 is shut";
  EXPECT_TRUE(HasWindow(a[5], "MapSelectUI"));
  EXPECT_EQ(a[8]["map"]["page"], 2);
  EXPECT_EQ(a[8]["map"]["line"], "a");
  EXPECT_FALSE(HasWindow(a[8], "MapSelectUI"));

  EXPECT_EQ(a[11]["mapSelect"]["locked"], true);
  EXPECT_TRUE(HasButton(a[11], std::string(kSelect) + "LockPanel/Buy"));
  EXPECT_EQ(a[15]["host"]["pendingPurchase"], kLineB);
  EXPECT_EQ(a[15]["shop"]["linesBought"], json::array({false, false, false})) << "not before the store answers";
  const int coins = a[15]["coins"];
  EXPECT_EQ(a[18]["shop"]["linesBought"], json::array({true, false, false}));
  EXPECT_EQ(a[18]["coins"], coins + 5000);
  EXPECT_FALSE(HasWindow(a[18], "BuyMapUI"));
  EXPECT_EQ(a[18]["mapSelect"]["tab"], 1);
  EXPECT_EQ(a[18]["mapSelect"]["locked"], false) << "the bought line is on show";
  EXPECT_EQ(a[21]["coins"], coins + 5000) << "reported again: paid once";

  EXPECT_EQ(a[24]["map"]["line"], "b");
  EXPECT_EQ(a[24]["map"]["page"], 1);
  EXPECT_EQ(a[24]["map"]["nodes"][0]["state"], "current");
}

TEST_F(MapSelectE2E, LevelFiveOfLineCFromTheGrid) {
  Save({"prefs set IsBuyMapLine1 int 1", "prefs set IsBuyMapLine2 int 1", "prefs set PassLevelUI2_150 int 6"});
  const std::vector<std::string> commands{
      "open MapSelectUI",
      TapSelect("Tabs/Tab2"),
      "state",
      TapSelect("map_LittleImg_c/Item5"),
      "advance 0.5",
      "state",  // 0..5
      "tap ui MyUiManager/UICanvas/_nor/PlayUI/rect/Play",
      "advance 2.5",
      "state",  // 6..8
  };
  const auto a = RunOn("MainScene", commands);
  ASSERT_EQ(a.size(), commands.size());
  const json& grid = a[2]["mapSelect"];
  EXPECT_EQ(grid["tab"], 2);
  ASSERT_EQ(grid["levels"].size(), 24u);
  EXPECT_EQ(grid["levels"][4]["label"], "419");
  EXPECT_EQ(grid["levels"][4]["locked"], false);
  EXPECT_EQ(grid["levels"][6]["locked"], true);
  EXPECT_TRUE(HasWindow(a[5], "PlayUI")) << a[5]["windows"].dump();
  EXPECT_EQ(a[5]["map"]["line"], "c");
  EXPECT_EQ(a[8]["scene"], "GameScene");
  EXPECT_EQ(a[8]["table"]["level"], 5);
}

TEST_F(MapSelectE2E, ALineBoughtByARunKilledAfterTheGrantIsRecordedOnce) {
  // What the grant writes first, the whole batch, and the purchase still waiting: the run ends there.
  Save(
      {"prefs set Coin int 700", "prefs set PendingPurchases str " + std::string(kLineB) + "|",
       R"(prefs set PendingRecordBatch str [{"k":"payremenber","v":1},{"k":"Coin","v":5700},{"k":"IsBuyMapLine1","v":1},{"k":"PendingPurchases","v":""}])"});
  const std::vector<std::string> commands{"state", "host fire VarnelPaySuccessCallBack " + std::string(kLineB),
                                          "advance 6", "state", "prefs get PendingRecordBatch"};
  const auto a = RunOn("MainScene", commands, "--host sim");
  ASSERT_EQ(a.size(), commands.size());
  EXPECT_EQ(a[0]["coins"], 5700);
  EXPECT_EQ(a[0]["shop"]["linesBought"], json::array({true, false, false}));
  EXPECT_EQ(a[0]["host"]["awaitingGrant"], json::array());
  EXPECT_EQ(a[3]["coins"], 5700) << "the store's late report pays nothing more";
  EXPECT_EQ(a[4]["absent"], true);
}

TEST_F(MapSelectE2E, Screenshots) {
  const fs::path shots = fs::path(TP_BINARY_DIR) / "test-output" / "mapselect";
  fs::create_directories(shots);
  const int64_t end = RecordSeconds(2026, 3, 2, 10, 47);
  for (const char* size : {"1280x720", "540x1170"}) {
    SCOPED_TRACE(size);
    fs::remove_all(dir / "save");
    Save({"prefs set PassLevel int 40", "prefs set LevelStar5 str 1,1,1", "prefs set LevelStar20 str 1,0,1"});
    auto shot = [&](const std::string& name) {
      return "screenshot " + (shots / (name + "_" + size + ".png")).string();
    };
    const std::vector<std::string> commands{
        "clock 2026-03-02T10:00:00+01:00",
        "advance 1",
        "open MapSelectUI",
        "advance 1",
        shot("mapselect_a"),
        "close MapSelectUI",
        "prefs set IsBuyMapLine1 int 1",
        "prefs set IsBuyMapLine2 int 1",
        "prefs set IsBuyMapLine3 int 1",
        "prefs set PassLevelUI3_600 int 30",
        "prefs set LevelStarUI3_Star25 str 1,1,1",
        "prefs set LevelStarUI3_Star26 str 1,1,0",
        "prefs set LevelStarUI3_Star29 str 1,0,0",
        "advance 1",
        "open MapSelectUI",
        TapSelect("Tabs/Tab3"),
        "advance 1",
        shot("mapselect_d"),
        "state",
        "close MapSelectUI",
        "advance 1",
        "open BuyMapUI",
        "advance 1",
        shot("buymap"),
        "close BuyMapUI",
        "advance 1",
        "open ShopUI",
        "advance 1",
        shot("shop"),
        "close ShopUI",
        "advance 1",
        "prefs set Shop01ActiveIsStart20260302 int 1",
        "prefs set Shop01ActiveEndTimeEndTime20260302 str " + std::to_string(end),
        "open Shop01WindowsUI",
        "advance 1",
        shot("shop01"),
    };
    const auto a = RunOn("MainScene", commands, "--host sim --size " + std::string(size));
    ASSERT_EQ(a.size(), commands.size());
    EXPECT_EQ(a[18]["mapSelect"]["tab"], 3);
    EXPECT_EQ(a[18]["mapSelect"]["screen"], 2) << "level 30 is on the second screen";
  }
}

}  // namespace
}  // namespace e2e
