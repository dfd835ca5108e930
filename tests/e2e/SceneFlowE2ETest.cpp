// The whole loop through the real game binary from a fresh save: the loading scene, level 1 of
// line a won by replaying a solver solution, the win screen's stars and counted coins, "next"
// through the transition to level 2, a loss there and the lose screen, and on the second start
// the map scene with level 2 current.
#include <string>
#include <vector>

#include "TableE2ESupport.h"
#include "game/ui/CoinText.h"

namespace {

using namespace e2e;

const std::string kWinUI = "MyUiManager/UICanvas/_nor/WinUI/";

class SceneFlowE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(TP_BINARY_DIR) / "e2e-scene" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  fs::path dir;
};

const json* Window(const json& state, const std::string& name) {
  for (const json& w : state["windows"])
    if (w["name"] == name) return &w;
  return nullptr;
}

bool HasText(const json& window, const std::string& text) {
  for (const json& t : window["texts"])
    if (t == text) return true;
  return false;
}

TEST_F(SceneFlowE2E, FreshSaveLoadsWinsLevelOneGoesOnLosesLevelTwoAndReopensOnTheMap) {
  const fs::path data = DataWithLevel(dir, "a", 1, FixedLevelData({5, 2, 7, 4}));
  const json moves = SolverLine(dir, data, "a", 1);
  ASSERT_TRUE(moves.is_array());

  // The first scene loads at the end of the first frame.
  std::vector<std::string> commands = {"frames 1", "state", "advance 2.2", "state", "advance 4", "state"};
  AppendMoves(commands, moves);
  const size_t won = commands.size() + 1;
  // "Next" opens the next level's dialog over the table; its play button starts the level.
  commands.insert(commands.end(),
                  {"advance 8", "state", "tap ui " + kWinUI + "rect/nextObjs/NextBtn", "advance 0.5",
                   "tap ui MyUiManager/UICanvas/_nor/PlayUI/rect/Play", "advance 0.5", "state", "advance 5", "state",
                   "table giveup", "advance 3", "state",
                   "tap ui MyUiManager/UICanvas/_nor/LoseUI/rect/nextObjs/BackBtn", "advance 7", "state", "quit"});
  std::string errors;
  const std::vector<json> a = RunGame(dir, data, commands, errors);
  ASSERT_EQ(a.size(), commands.size()) << errors;
  for (size_t i = 0; i < a.size(); ++i) ASSERT_FALSE(a[i].contains("error")) << commands[i] << " -> " << a[i].dump();

  EXPECT_EQ(a[1]["scene"], "LoadingScene");
  EXPECT_EQ(a[1]["loading"]["progress"], 0.0);
  EXPECT_EQ(a[3]["scene"], "GameScene") << "the very first start goes to the table";
  EXPECT_EQ(a[5]["table"]["level"], 1);
  EXPECT_EQ(a[5]["progress"]["line"], "a");

  const json& win = a[won];
  const json* winUI = Window(win, "WinUI");
  ASSERT_NE(winUI, nullptr) << win["windows"].dump();
  const int total = win["table"]["totals"]["totalBonus"];
  EXPECT_GT(total, 0);
  EXPECT_TRUE(HasText(*winUI, "LEVEL 1")) << winUI->dump();
  EXPECT_TRUE(HasText(*winUI, game::CoinText(total))) << "the counted total: " << winUI->dump();
  bool listed = false;
  for (const json& b : (*winUI)["buttons"]) listed = listed || b["path"] == kWinUI + "rect/nextObjs/NextBtn";
  EXPECT_TRUE(listed) << (*winUI)["buttons"].dump();
  EXPECT_EQ(win["progress"]["passLevel"], 2);
  EXPECT_GE(win["progress"]["stars"]["1"].get<int>(), 1) << win["progress"].dump();

  const json& covering = a[won + 5];
  EXPECT_EQ(covering["table"]["level"], 1) << "the old table is still there under the cover";
  EXPECT_EQ(Window(covering, "WinUI"), nullptr) << "the win screen is gone";
  const json& next = a[won + 7];
  EXPECT_EQ(next["scene"], "GameScene");
  EXPECT_EQ(next["table"]["level"], 2);
  EXPECT_TRUE(next["windows"].empty()) << next["windows"].dump();
  const json& lost = a[won + 10];
  EXPECT_NE(Window(lost, "LoseUI"), nullptr) << lost["windows"].dump();
  EXPECT_EQ(lost["progress"]["passLevel"], 2);
  // The "next" of level 1 was used up by level 2's table: the map after the loss offers nothing new.
  const json& map = a[won + 13];
  EXPECT_EQ(map["scene"], "MainScene");
  EXPECT_EQ(map["progress"]["chooseLevel"], 2);
  EXPECT_EQ(Window(map, "PlayUI"), nullptr) << map["windows"].dump();

  const std::vector<json> again = RunGame(dir, data, {"frames 1", "advance 2.5", "state", "quit"}, errors);
  ASSERT_EQ(again.size(), 4u) << errors;
  EXPECT_EQ(again[2]["scene"], "MainScene") << "every later start opens the map";
  EXPECT_EQ(again[2]["progress"]["passLevel"], 2);
  EXPECT_EQ(again[2]["progress"]["chooseLevel"], 2);
}

// A new table started straight after a game ended finds no result window over it.
TEST_F(SceneFlowE2E, ATableStartedAfterAGameEndedIsNotCoveredByTheOldResultWindow) {
  const std::vector<std::string> commands = {"scene GameScene", "advance 4",       "table giveup", "advance 3",
                                             "state",           "scene GameScene", "advance 4",    "state",
                                             "tap stock",       "state",           "quit"};
  std::string errors;
  const std::vector<json> a = RunGame(dir, TP_DATA_DIR, commands, errors);
  ASSERT_EQ(a.size(), commands.size()) << errors;
  EXPECT_NE(Window(a[4], "LoseUI"), nullptr) << a[4]["windows"].dump();
  // Only the first level's walkthrough may lie over the new table.
  for (const json& w : a[7]["windows"]) EXPECT_EQ(w["name"], "GuideGreenPointUI") << a[7]["windows"].dump();
  EXPECT_EQ(a[9]["table"]["stock"].size() + 1, a[7]["table"]["stock"].size()) << "the new table takes taps";
}

}  // namespace
