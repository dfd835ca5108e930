// The game at its edges, through the real binary: bad data folders, taps before a scene has
// started, extreme numbers in the save.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/TableE2ESupport.h"

namespace {

namespace fs = std::filesystem;
using e2e::json;

class EdgeCasesE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(TP_BINARY_DIR) / "test-output" / "e2e-edges" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }

  // Runs the game over `commands`; `rc` is its exit status (-1 when a signal ended it).
  std::vector<json> Game(const std::vector<std::string>& commands, const fs::path& data, int& rc, std::string& errors,
                         const std::string& options = "") {
    std::string input;
    for (const auto& c : commands) input += c + "\n";
    std::ofstream(dir / "in.txt") << input;
    rc = e2e::RunShell("timeout -s KILL 60 '" + std::string(TP_GAME_BIN) + "' --headless --drive " + options +
                       " --data " + e2e::Quote(data) + " --save " + e2e::Quote(dir / "save") + " < " +
                       e2e::Quote(dir / "in.txt") + " > " + e2e::Quote(dir / "out.txt") + " 2> " +
                       e2e::Quote(dir / "err.txt"));
    errors = e2e::ReadAll(dir / "err.txt");
    std::vector<json> answers;
    std::ifstream out(dir / "out.txt");
    for (std::string line; std::getline(out, line);) answers.push_back(json::parse(line, nullptr, false));
    return answers;
  }

  // The built data folder as a tree of links, without `missing`.
  fs::path DataWithout(const std::string& missing) {
    const fs::path data = dir / "data";
    e2e::RunShell("cp -rs " + e2e::Quote(fs::canonical(TP_DATA_DIR)) + " " + e2e::Quote(data));
    fs::remove_all(data / missing);
    return data;
  }

  fs::path dir;
};

// ---- Bad data folders ---------------------------------------------------------------------

TEST_F(EdgeCasesE2E, AFolderWithoutLevelFilesIsOneClearLine) {
  fs::create_directories(dir / "empty");
  for (const fs::path& data : {dir / "no-such-folder", dir / "empty"}) {
    SCOPED_TRACE(data.string());
    int rc = 0;
    std::string errors;
    const auto answers = Game({"state", "quit"}, data, rc, errors);
    EXPECT_EQ(rc, 2) << errors;
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(errors, "tripeaks: the data folder " + data.string() +
                          " has no level files: run ./play to generate it, or give --data the folder that "
                          "tripeaks-data generate wrote\n");
  }
}

TEST_F(EdgeCasesE2E, AMissingMapPageStopsTheStartWithItsName) {
  const fs::path data = DataWithout("resources/Prefab/Map0/Map3.json");
  int rc = 0;
  std::string errors;
  Game({"state", "quit"}, data, rc, errors);
  EXPECT_EQ(rc, 2) << errors;
  EXPECT_NE(errors.find("tripeaks: the data folder " + data.string() + " is incomplete: map page"), std::string::npos)
      << errors;
  EXPECT_NE(errors.find("Map3.json"), std::string::npos) << errors;
}

// Files the game can play on without: each is a logged error and a default, never an exit.
TEST_F(EdgeCasesE2E, AMissingOptionalFileIsLoggedAndPlayedAround) {
  for (const char* missing : {"GameData/DataLangauge.data", "resources/GameData/DataTask.txt",
                              "resources/GameData/DataShop.txt", "resources/UI/WarnUI.json", "a/a002"}) {
    SCOPED_TRACE(missing);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path data = DataWithout(missing);
    const std::vector<std::string> commands{"frames 1",  "advance 3",       "open TaskUI", "open ShopUI",
                                            "advance 1", "scene GameScene", "advance 5",   "state"};
    int rc = 0;
    std::string errors;
    const auto answers = Game(commands, data, rc, errors);
    EXPECT_EQ(rc, 0) << errors;
    ASSERT_EQ(answers.size(), commands.size()) << errors;
    EXPECT_EQ(answers.back()["scene"], "GameScene");
  }
}

// ---- Taps before a scene has started ------------------------------------------------------

TEST_F(EdgeCasesE2E, ALotteryCardTappedBeforeTheSceneStartsIsRefused) {
  const std::string card = "tap ui Canvas/LotteryScene/Cards/Card0";
  int rc = 0;
  std::string errors;
  // The scene loads at the end of the frame `scene` steps; the first tap falls in the next one.
  const auto a = Game({"frames 1", "scene LotteryScene", card, "state", card, "state"}, TP_DATA_DIR, rc, errors);
  EXPECT_EQ(rc, 0) << errors;
  ASSERT_EQ(a.size(), 6u) << errors;
  // Cards fly in while the deal runs, so the later tap turns whichever card is under it.
  auto turned = [](const json& state) {
    int n = 0;
    for (const auto& c : state["lottery"]["cards"]) n += c["turned"] == true;
    return n;
  };
  EXPECT_EQ(turned(a[3]), 0) << a[3]["lottery"].dump();
  EXPECT_EQ(turned(a[5]), 1) << a[5]["lottery"].dump();
}

}  // namespace

// ---- Extreme numbers in the save ----------------------------------------------------------

TEST_F(EdgeCasesE2E, LevelNumbersAtTheEndsOfAnIntReadClampedIntoTheirLine) {
  struct Case {
    const char* line;  // GameLevelType
    const char* key;
    long long stored;
    int pass;
  };
  const Case cases[] = {
      {"0", "PassLevel", INT_MAX, 215},
      {"0", "PassLevel", INT_MIN, 1},
      {"1", "PassLevelUI1_220", INT_MAX, 200},
      {"3", "PassLevelUI3_600", INT_MAX, 601},
  };
  std::vector<std::string> commands;
  for (const Case& c : cases) {
    commands.push_back(std::string("prefs set GameLevelType int ") + c.line);
    commands.push_back(std::string("prefs set ") + c.key + " int " + std::to_string(c.stored));
    commands.push_back("state");
  }
  int rc = 0;
  std::string errors;
  const auto a = Game(commands, TP_DATA_DIR, rc, errors);
  EXPECT_EQ(rc, 0) << errors;
  ASSERT_EQ(a.size(), commands.size()) << errors;
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].key + std::string(" ") + std::to_string(cases[i].stored));
    const json& progress = a[3 * i + 2]["progress"];
    EXPECT_EQ(progress["passLevel"], cases[i].pass) << progress.dump();
  }
}

// ---- Closing the window -------------------------------------------------------------------

TEST_F(EdgeCasesE2E, ClosingTheWindowMidGameAsksThenRecordsTheLossAndEnds) {
  const std::string tip = "tap ui MyUiManager/UICanvas/_nor/ExitGameTipUI/rect/";
  int rc = 0;
  std::string errors;
  // Staying keeps the game; closing again and leaving records the loss and ends the run, so the
  // last state is never answered.
  const std::vector<std::string> commands{
      "prefs set Streak int 4", "scene GameScene", "advance 4", "close window", tip + "Stay", "advance 1",
      "close window",           tip + "Leave",     "advance 5", "state"};
  const auto a = Game(commands, TP_DATA_DIR, rc, errors);
  EXPECT_EQ(rc, 0) << errors;
  ASSERT_EQ(a.size(), commands.size() - 1) << errors;
  EXPECT_EQ(a[3]["closing"], false) << "the game asks first";
  EXPECT_EQ(a[6]["closing"], false);
  const auto after = Game({"prefs get Streak", "prefs get SameLevelContinuousFail"}, TP_DATA_DIR, rc, errors);
  ASSERT_EQ(after.size(), 2u) << errors;
  EXPECT_EQ(after[0]["int"], 0) << "the loss ends the streak";
  EXPECT_EQ(after[1]["int"], 1) << "and counts as a loss of the level";

  // With no game running the window closes at once.
  const auto map = Game({"scene MainScene", "frames 1", "close window", "state"}, TP_DATA_DIR, rc, errors);
  EXPECT_EQ(rc, 0) << errors;
  ASSERT_EQ(map.size(), 3u) << errors;
  EXPECT_EQ(map[2]["closing"], true);
}

// ---- A newcomer's terminal ----------------------------------------------------------------

// ./play builds first: with nothing to build (the tool is built before these tests run) it says
// nothing at all.
TEST_F(EdgeCasesE2E, ABuildWithNothingToDoIsSilent) {
  const fs::path out = dir / "build.txt";
  const int rc = e2e::RunShell("TP_BUILD_JOBS=1 TP_BUILD_DIR=" + e2e::Quote(TP_BINARY_DIR) + " " +
                               e2e::Quote(fs::path(TP_SOURCE_DIR) / "scripts" / "build") +
                               " --target tripeaks-data > " + e2e::Quote(out) + " 2>&1");
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(e2e::ReadAll(out), "");
}

// The level loader's trace stays in the log; --verbose shows the information lines, not it.
TEST_F(EdgeCasesE2E, VerboseShowsNoLoaderTrace) {
  int rc = 0;
  std::string errors;
  const auto a = Game({"scene GameScene", "advance 3", "log"}, TP_DATA_DIR, rc, errors, "--verbose");
  EXPECT_EQ(rc, 0) << errors;
  EXPECT_NE(errors.find("scene loaded: GameScene"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("________"), std::string::npos) << errors;
  ASSERT_EQ(a.size(), 3u);
  EXPECT_NE(a[2]["lines"].dump().find("________a________001"), std::string::npos) << "the trace is kept in the log";
}
