// Replays through the real binary: a whole level recorded through the driver plays back to the
// same state field for field, headless with and without the driver; a replay made with other
// content, or damaged, is refused with its reason and changes nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TableE2ESupport.h"

namespace {

using namespace e2e;

// The level written into the data, solved and played must be the same one, so the tests share this
// number.
constexpr int kReplayLevel = 40;

// RunGame hands back parsed answers; the replay checks also need the exit status and the raw text
// of both output streams, so Game goes through the shell.
class ReplayE2E : public FolderE2E {
 protected:
  // The game on `data` with `options`; standard output and error, and the exit status.
  int Game(const fs::path& data, const std::string& options, const std::string& input, std::string& out,
           std::string& err) {
    // The temporary stream closes at the end of this statement, so the input is complete before
    // the shell opens it. An empty `input` still creates the file, and the game then reads end of
    // input at once.
    std::ofstream(dir / "replay-in.txt") << input;
    // `options` is pasted into the command unquoted, so callers quote the paths inside it. A game
    // that hangs is ended after 120 seconds and returns a nonzero status.
    const int rc = RunShell("timeout 120 '" + std::string(TP_GAME_BIN) + "' --headless " + options + " --data " +
                            Quote(data) + " < " + Quote(dir / "replay-in.txt") + " > " + Quote(dir / "replay-out.txt") +
                            " 2> " + Quote(dir / "replay-err.txt"));
    out = ReadAll(dir / "replay-out.txt");
    err = ReadAll(dir / "replay-err.txt");
    return rc;
  }
};

TEST_F(ReplayE2E, AWholeLevelRecordedThroughTheDriverReplaysToTheSameState) {
  const fs::path data = DataWithLevel(dir, "b", kReplayLevel, FixedLevelData({5, 2, 7, 4}));
  const json moves = SolverLine(dir, data, "b", kReplayLevel);
  ASSERT_FALSE(moves.empty());
  std::vector<std::string> commands = {"prefs set GameLevelType int 1", "play " + std::to_string(kReplayLevel),
                                       "advance 4", "key h"};
  AppendMoves(commands, moves);
  commands.insert(commands.end(), {"advance 8", "state"});
  const fs::path record = dir / "level.replay";
  std::string errors;
  // Only this run is given the seed. The replays below pass none, so they can match only if the
  // record brings along all that the outcome depends on.
  const std::vector<json> answers = RunGame(dir, data, commands, errors, "--seed 9 --record " + Quote(record));
  ASSERT_EQ(answers.size(), commands.size()) << errors;
  const json recorded = answers.back();
  ASSERT_TRUE(HasWindow(recorded, "WinUI")) << "the level was won: " << recorded["windows"].dump();

  // Headless without the driver the replay prints the state it ends in.
  std::string out, err;
  ASSERT_EQ(Game(data, "--replay " + Quote(record), "", out, err), 0) << err;
  // Parsing without exceptions turns bad output into a discarded value, so the assertion below can
  // print the text.
  const json replayed = json::parse(out, nullptr, false);
  ASSERT_FALSE(replayed.is_discarded()) << out;
  EXPECT_EQ(replayed, recorded) << "replayed: " << out;
  // With the driver, play goes on from there.
  ASSERT_EQ(Game(data, "--drive --replay " + Quote(record), "state\nquit\n", out, err), 0) << err;
  // The driver answers one line per command: the first line belongs to `state`, and what follows
  // is left out.
  EXPECT_EQ(json::parse(out.substr(0, out.find('\n')), nullptr, false), recorded);
}

TEST_F(ReplayE2E, OtherContentOrADamagedFileIsRefusedWithItsReason) {
  // Separate folders keep the two data sets apart; they differ only in the cards of this one
  // level.
  const fs::path data = DataWithLevel(dir / "one", "b", kReplayLevel, FixedLevelData({5, 2, 7, 4}));
  const fs::path other = DataWithLevel(dir / "two", "b", kReplayLevel, FixedLevelData({7, 1, 5, 9}));
  const fs::path record = dir / "short.replay";
  std::string errors;
  RunGame(dir, data, {"scene GameScene", "advance 2", "tap stock"}, errors, "--record " + Quote(record));
  const std::string good = ReadAll(record);
  ASSERT_FALSE(good.empty()) << errors;
  std::ofstream(dir / "cut.replay") << good.substr(0, good.size() - 10);
  std::string flipped = good;
  // Changing the case of one letter keeps the length, so this file is damaged without being short.
  flipped[flipped.find("tap stock")] = 'T';
  std::ofstream(dir / "flipped.replay") << flipped;

  // `says` is a piece of the expected error text; an empty one marks the case that must play. That
  // first case shows the record itself is good, so the refusals come from what the others change.
  struct Case {
    const char* what;
    fs::path data, file;
    const char* says;
  } cases[] = {
      {"the same content plays", data, record, ""},
      {"one level changed", other, record, "recorded with other game content"},
      {"cut short", data, dir / "cut.replay", "cut short"},
      {"a byte changed", data, dir / "flipped.replay", "checksum does not match"},
      {"no such file", data, dir / "none.replay", "cannot read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out, err;
    const int rc = Game(c.data, "--replay " + Quote(c.file), "", out, err);
    if (*c.says == 0) {
      EXPECT_EQ(rc, 0) << err;
      continue;
    }
    // A replay that plays prints its final state, so status 2 with empty output means it was
    // refused before play.
    EXPECT_EQ(rc, 2) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_TRUE(out.empty()) << "nothing was played: " << out;
  }
}

TEST_F(ReplayE2E, AReplayWritesNoFilesOfItsOwn) {
  const fs::path record = dir / "shots.replay", shot = dir / "shot.png";
  std::string errors;
  RunGame(dir, TP_DATA_DIR, {"scene GameScene", "advance 1", "screenshot " + shot.string()}, errors,
          "--record " + Quote(record));
  ASSERT_TRUE(fs::exists(shot)) << errors;
  // The recorded run made both the picture and the save. With them removed, whatever exists after
  // the replay was written by the replay.
  fs::remove(shot);
  fs::remove_all(dir / "save");
  std::string out, err;
  EXPECT_EQ(Game(TP_DATA_DIR, "--replay " + Quote(record) + " --save " + Quote(dir / "save"), "", out, err), 0) << err;
  EXPECT_FALSE(fs::exists(shot)) << "the screenshot the recorded run took is not taken again";
  EXPECT_FALSE(fs::exists(dir / "save")) << "the replay plays on a copy of the save";
}

}  // namespace

// The save goes into the first line whole: a long-time player's is far larger than any command.
TEST_F(ReplayE2E, ALongTimePlayersSaveRecordsAndReplays) {
  std::vector<std::string> grow;
  const std::string text(400, 'x');
  // 400 values of 400 characters make 160,000 characters, well above the 65,536 checked below.
  for (int day = 0; day < 400; ++day) grow.push_back("prefs set Played" + std::to_string(day) + " str " + text);
  std::string errors;
  // This run only fills the save in `dir`; the recorded run starts from it.
  ASSERT_EQ(RunGame(dir, TP_DATA_DIR, grow, errors).size(), grow.size()) << errors;
  const fs::path record = dir / "long.replay";
  const std::vector<std::string> commands{"scene GameScene", "advance 2", "tap stock", "advance 1", "state"};
  const auto answers = RunGame(dir, TP_DATA_DIR, commands, errors, "--seed 3 --record " + Quote(record));
  ASSERT_EQ(answers.size(), commands.size()) << errors;
  const std::string file = ReadAll(record);
  // The position of the first line break is the length of the first line. Without this check a
  // smaller save would let the test pass without trying a long line.
  ASSERT_GT(file.find('\n'), size_t{1} << 16) << "the save makes the first line longer than a command may be";
  std::string out, err;
  ASSERT_EQ(Game(TP_DATA_DIR, "--replay " + Quote(record), "", out, err), 0) << err;
  EXPECT_EQ(json::parse(out, nullptr, false), answers.back());
}
