// Drives the real game binary through its automation protocol.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs the game binary as a separate process for each scenario and judges it from outside, by its
// exit code, standard output and standard error. Commands go in as one prepared text, one per
// line, and the answers come back as lines matched to the commands by position. Runs within one
// test share a save folder, so a later run sees what an earlier one stored unless the test deletes
// that folder in between. The input is fixed before a run starts, so a test that needs an answer
// to build its next commands runs the game twice.
struct Outcome {
  int exitCode = -1;
  std::vector<std::string> lines;  // standard output
  std::string errors;              // standard error
};

// Gives each test a folder named after it, wiped at the start and left in place afterwards, so the
// files of the last run can be read when a test fails.
class DriverE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(TP_BINARY_DIR) / "e2e-driver" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }

  // Runs the game with `args`, feeding `input` on standard input.
  Outcome Game(const std::string& args, const std::string& input, const std::string& env = "") {
    fs::path in = dir / "in.txt", out = dir / "out.txt", err = dir / "err.txt";
    // The temporary stream closes at the end of this statement, which puts the whole input on disk
    // before the shell opens the file.
    std::ofstream(in) << input;
    // The shell splits `args` and `env` into words, so callers quote paths themselves. `env`
    // stands in front of timeout and can therefore be an env command that alters the surroundings
    // of both timeout and the game. A game still running after 60 seconds is sent a termination
    // signal, and timeout then reports 124.
    std::string cmd = env + " timeout 60 '" + std::string(TP_GAME_BIN) + "' " + args + " --save '" +
                      (dir / "save").string() + "' < '" + in.string() + "' > '" + out.string() + "' 2> '" +
                      err.string() + "'";
    int status = std::system(cmd.c_str());
    Outcome r;
    // std::system returns a wait status, not an exit code, so it is unpacked before tests compare
    // it with 0 or 2. -1 lies outside the range of real exit codes and marks a shell that did not
    // exit normally.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream o(out);
    for (std::string line; std::getline(o, line);) r.lines.push_back(line);
    std::stringstream e;
    // An empty error file makes this insertion set the stream's fail bit, but str() still returns
    // the empty text.
    e << std::ifstream(err).rdbuf();
    r.errors = e.str();
    return r;
  }

  fs::path dir;
};

// Answers are checked by index, so a command inserted in the middle shifts the numbers below.
// Sixteen commands give fifteen answers, because the one after quit stays unread.
TEST_F(DriverE2E, AnswersEveryCommandWithOneJsonLine) {
  const std::vector<std::string> commands = {
      "state",
      "frobnicate now",  // unknown
      "advance soon",    // malformed
      "frames",          // missing argument
      "advance 1",
      "frames 3",
      "clock 2026-12-23T10:00:00Z",
      "clock yesterday",
      "seed 42",
      "prefs set DB_Coin int 1500",
      "prefs get DB_Coin",
      "prefs set nick str two words",
      "prefs get nick",
      "state",
      "quit",
      "state",  // after quit: not read any more
  };
  std::string input;
  for (const auto& c : commands) input += c + "\n";
  Outcome r = Game("--headless --drive --data '" + std::string(TP_DATA_DIR) + "'", input);
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  ASSERT_EQ(r.lines.size(), commands.size() - 1) << r.errors;
  std::vector<json> answers;
  for (const auto& line : r.lines) {
    // With exceptions off, bad text yields a discarded value, and the failure message can show the
    // offending line.
    json j = json::parse(line, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << "not JSON: " << line;
    ASSERT_TRUE(j.is_object()) << line;
    answers.push_back(j);
  }
  EXPECT_EQ(answers[0]["frame"], 0);
  EXPECT_TRUE(answers[0].contains("scene"));
  // The unknown command, the malformed number, the missing argument and the unreadable date each
  // still take one answer line, which keeps later indexes aligned.
  for (int i : {1, 2, 3, 7}) EXPECT_TRUE(answers[i].contains("error")) << commands[i] << " -> " << r.lines[i];
  EXPECT_EQ(answers[4]["frames"], 30);
  // One second is 30 frames and three more make 33, so the rejected commands before them must have
  // stepped none.
  EXPECT_EQ(answers[5]["frame"], 33);
  EXPECT_EQ(answers[6]["utcMs"], 1798020000000LL);
  EXPECT_EQ(answers[10]["int"], 1500);
  EXPECT_EQ(answers[12]["str"], "two words");
  EXPECT_EQ(answers[13]["frame"], 33);
  // The clock set by `clock` did not move without frames.
  EXPECT_EQ(answers[13]["utcMs"], 1798020000000LL);
  EXPECT_EQ(answers[14], json({{"ok", true}}));
}

TEST_F(DriverE2E, SavedPreferencesSurviveARestart) {
  Outcome first = Game("--headless --drive", "prefs set DB_PassLevel int 12\nquit\n");
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  // The same save folder is used, so the value can only come from what the first process stored.
  Outcome second = Game("--headless --drive", "prefs get DB_PassLevel\n");  // EOF ends it
  ASSERT_EQ(second.exitCode, 0) << second.errors;
  ASSERT_EQ(second.lines.size(), 1u);
  EXPECT_EQ(json::parse(second.lines[0])["int"], 12);
}

TEST_F(DriverE2E, DeveloperSwitchShowsTheTablesDeveloperPanel) {
  const std::string data = " --data '" + std::string(TP_DATA_DIR) + "'";
  const std::string input = "advance 6\nstate\ntap ui HUD/GameUI/testBTs/Win\nadvance 8\nstate\nquit\n";
  for (bool developer : {false, true}) {
    SCOPED_TRACE(developer ? "--developer" : "without the switch");
    // The first pass may leave progress behind; both passes must start from a fresh save for the
    // switch to be the only difference.
    fs::remove_all(dir / "save");
    Outcome r = Game("--headless --drive" + data + (developer ? " --developer" : ""), input);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_EQ(r.lines.size(), 6u) << r.errors;
    const auto before = json::parse(r.lines[1]);
    ASSERT_EQ(before["scene"], "GameScene");
    EXPECT_EQ(before["hud"]["buttons"]["developer"], developer);
    const auto tap = json::parse(r.lines[2]);
    // Without the switch the button cannot be tapped and the answer is an error; with it the tap
    // is accepted.
    EXPECT_EQ(tap.contains("error"), !developer) << tap.dump();
    const auto after = json::parse(r.lines[4]);
    bool won = false;
    for (const auto& w : after["windows"]) won = won || w["name"] == "WinUI";
    EXPECT_EQ(won, developer) << "the panel's win button ends the level at once";
  }
}

// Fingers driven through SDL touch events on the real table: the developer panel's win button
// ends the level when the finger holding it lifts a few pixels off, and not when a second finger
// that landed on it lifts.
TEST_F(DriverE2E, AFingerOnTheRealTableTapsOnceWhateverASecondFingerDoes) {
  const std::string args = "--headless --drive --developer --data '" + std::string(TP_DATA_DIR) + "'";
  // This run exists to learn where the button is: the answer to the tap carries its pixel
  // position, which the touches below are built from.
  Outcome where = Game(args, "advance 6\ntap ui HUD/GameUI/testBTs/Win\nquit\n");
  ASSERT_EQ(where.lines.size(), 3u) << where.errors;
  const json tap = json::parse(where.lines[1]);
  ASSERT_TRUE(tap.contains("x")) << tap.dump();
  const int x = tap["x"].get<int>(), y = tap["y"].get<int>();
  // Offsets are in pixels from the button: at("up", 1, 4, 2) with the button at 100, 200 gives
  // "touch up 1 104 202".
  auto at = [&](const char* phase, int id, int dx, int dy) {
    return std::string("touch ") + phase + " " + std::to_string(id) + " " + std::to_string(x + dx) + " " +
           std::to_string(y + dy);
  };
  auto won = [](const json& state) {
    for (const auto& w : state["windows"])
      if (w["name"] == "WinUI") return true;
    return false;
  };

  fs::remove_all(dir / "save");
  // Finger 1 stays down while finger 2 lands and lifts, and the state at index 5 is taken in
  // between. Finger 1 lifts at index 6, and its second lift at index 9 must be refused.
  const std::vector<std::string> commands = {
      "advance 6", at("down", 1, 0, 0), at("down", 2, 3, 3), at("up", 2, 3, 3), "advance 8",
      "state",     at("up", 1, 4, 2),   "advance 8",         "state",           at("up", 1, 0, 0),
      "quit"};
  std::string input;
  for (const auto& c : commands) input += c + "\n";
  Outcome r = Game(args, input);
  ASSERT_EQ(r.lines.size(), commands.size()) << r.errors;
  for (size_t i : {1u, 2u, 3u, 6u})
    EXPECT_EQ(json::parse(r.lines[i]).value("ok", false), true) << commands[i] << " -> " << r.lines[i];
  EXPECT_FALSE(won(json::parse(r.lines[5]))) << "the second finger pressed nothing";
  EXPECT_TRUE(won(json::parse(r.lines[8]))) << "the holding finger's lift is the tap";
  EXPECT_NE(r.lines[9].find("not down"), std::string::npos) << r.lines[9];
}

TEST_F(DriverE2E, WithoutADisplayTheWindowedGameExplainsAndStops) {
  // Exit code 124 from a hung game would also be nonzero, so the check for the hint on standard
  // error is what proves the game explained itself.
  Outcome r = Game("", "", "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.errors.find("--headless"), std::string::npos) << r.errors;
  EXPECT_TRUE(r.lines.empty());
}

TEST_F(DriverE2E, BadCommandLineIsRefused) {
  Outcome r = Game("--headless --seed many", "");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.errors.find("--seed"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(DriverE2E, ADamagedSaveIsKeptAsideAndThePlayerIsToldUntilTheyDismissIt) {
  const std::string ok = "tap ui MyUiManager/UICanvas/_multiple/SaveDamagedUI/rect/OK";
  for (const std::string& bytes : {std::string(4096, '\x5a'), std::string()}) {
    SCOPED_TRACE(bytes.empty() ? "an empty save" : "a save of garbage");
    fs::remove_all(dir / "save");
    fs::create_directories(dir / "save");
    std::ofstream(dir / "save" / "prefs.sqlite", std::ios::binary) << bytes;
    // Past the loading scene's two seconds and its change to the first scene, then dismissed.
    Outcome r = Game("--headless --drive --data '" + std::string(TP_DATA_DIR) + "'",
                     "state\nadvance 6\nstate\n" + ok + "\nadvance 1\nstate\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_EQ(r.lines.size(), 7u) << r.errors;
    fs::path kept;
    // The rest of the name after this prefix is not known in advance, so the folder is searched.
    for (const auto& e : fs::directory_iterator(dir / "save"))
      if (e.path().filename().string().rfind("prefs.sqlite.damaged-", 0) == 0) kept = e.path();
    ASSERT_FALSE(kept.empty()) << "the damaged file is kept, not deleted";
    // Gives the texts of the notice, or null when its window is not open. The return type is
    // spelled out because the two returns differ in type.
    auto notice = [](const json& state) -> json {
      for (const auto& w : state["windows"])
        if (w["name"] == "SaveDamagedUI") return w["texts"];
      return nullptr;
    };
    // Answer 0 comes before the scene change and answer 2 after it; both must show the whole
    // notice, including the path found on disk.
    for (int i : {0, 2}) {
      const json state = json::parse(r.lines[i]);
      const json texts = notice(state);
      ASSERT_TRUE(texts.is_array()) << i << ": " << state["windows"].dump();
      const std::string all = texts.dump();
      EXPECT_NE(all.find("the save file is damaged"), std::string::npos) << all;
      EXPECT_NE(all.find(kept.string()), std::string::npos) << "where it was kept: " << all;
      EXPECT_NE(all.find("new game: level 1, with 10,000 coins"), std::string::npos) << all;
    }
    EXPECT_NE(json::parse(r.lines[2])["scene"], "LoadingScene") << "the notice outlasts the scene change";
    EXPECT_TRUE(notice(json::parse(r.lines[5])).is_null()) << r.lines[5];
  }
}

}  // namespace

namespace {

// The bridge's analytics lines are diagnostics: kept in the log, on the terminal only when asked.
TEST_F(DriverE2E, AnalyticsLinesReachTheTerminalOnlyWhenVerbose) {
  for (bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "--verbose" : "default");
    fs::remove_all(dir / "save");
    Outcome r = Game("--headless --drive --data '" + std::string(TP_DATA_DIR) + "'" + (verbose ? " --verbose" : ""),
                     "advance 6\nlog\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_EQ(r.lines.size(), 3u) << r.errors;
    EXPECT_NE(r.lines[1].find("ALIType:login"), std::string::npos) << "the log keeps them";
    // Compares two booleans, so it fails both when the lines are missing with --verbose and when
    // they leak without it.
    EXPECT_EQ(r.errors.find("ALIType:") != std::string::npos, verbose) << r.errors;
  }
}

}  // namespace
