// Whole games on the card table through the real game binary: solver solutions replayed to a win,
// a loss by giving up, and a level file that cannot be loaded.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TableE2ESupport.h"

namespace {

namespace fs = std::filesystem;
using e2e::FixedLevel;
using e2e::FixedLevelData;
using e2e::kStockCount;
using e2e::Quote;
using e2e::ReadAll;
using e2e::StockRank;
using e2e::TableauRank;
using nlohmann::json;

// What one run of the game left behind. When the run went through, `answers` runs parallel to the
// command list, so a test finds an answer by its command's index; `out` and `errors` serve mostly
// as text for failure messages.
struct Outcome {
  // Stays -1 until Run stores a status, and Run also gives -1 when the shell did not exit
  // normally, so a check against 0 fails in both cases.
  int exitCode = -1;
  std::vector<json> answers;  // one per command answered
  std::string out, errors;
};

// Keeps the data folder, the save and the captured output of one test together under `dir`, which
// is named after the test so that two tests never share a save.
class TableE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(TP_BINARY_DIR) / "e2e-table" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Removing the old folder deletes the links inside it and not what they point to, so the real
    // data folder survives.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }

  // std::system returns a wait status, not an exit code, so the code has to be unpacked first.
  static int Run(const std::string& cmd) {
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // A data folder that is the built one except for level `number` of line b, which gets `bytes`.
  fs::path DataWithLineBLevel(int number, const std::string& xmlOrBytes, bool encode) {
    const fs::path data = dir / "data", real = TP_DATA_DIR;
    // Folder b is a real directory while its siblings become links, because one file inside it has
    // to differ.
    fs::create_directories(data / "b");
    for (const auto& e : fs::directory_iterator(real))
      if (e.path().filename() != "b") fs::create_directory_symlink(e.path(), data / e.path().filename());
    char name[16];
    // Pads the number to three digits: level 12 becomes "b012", level 40 "b040".
    std::snprintf(name, sizeof name, "b%03d", number);
    // The replaced level must not be linked, since writing to that name would go through the link
    // and overwrite the real file.
    for (const auto& e : fs::directory_iterator(real / "b"))
      if (e.path().filename() != name) fs::create_symlink(e.path(), data / "b" / e.path().filename());
    if (encode) {
      // The temporary stream closes at the end of the statement, so the whole XML is on disk
      // before the tool reads it.
      std::ofstream(dir / "level.xml") << xmlOrBytes;
      const int rc = Run("'" + std::string(TP_TOOL_BIN) + "' level encode " + Quote(dir / "level.xml") + " " +
                         Quote(data / "b" / name) + " > " + Quote(dir / "encode.txt") + " 2>&1");
      EXPECT_EQ(rc, 0) << ReadAll(dir / "encode.txt");
    } else {
      // Written as they are, past the encoder, so that the game meets content which is no encoded
      // level.
      std::ofstream(data / "b" / name, std::ios::binary) << xmlOrBytes;
    }
    return data;
  }

  // Runs the game on `data` with one command per line of `commands`.
  Outcome Game(const fs::path& data, const std::vector<std::string>& commands) {
    std::string input;
    for (const auto& c : commands) input += c + "\n";
    const fs::path in = dir / "in.txt", out = dir / "out.txt", err = dir / "err.txt";
    std::ofstream(in) << input;
    Outcome r;
    // `timeout` ends a hanging game after 120 seconds and exits with 124, which shows up as a
    // failed exit code instead of a stuck test.
    r.exitCode = Run("timeout 120 '" + std::string(TP_GAME_BIN) + "' --headless --drive --data " + Quote(data) +
                     " --save " + Quote(dir / "save") + " < " + Quote(in) + " > " + Quote(out) + " 2> " + Quote(err));
    std::ifstream o(out);
    for (std::string line; std::getline(o, line);) {
      r.out += line + "\n";
      // With exceptions off, a bad line parses to a discarded value. It is still stored, so later
      // answers keep the index of their command.
      json j = json::parse(line, nullptr, false);
      EXPECT_FALSE(j.is_discarded()) << "not JSON: " << line;
      r.answers.push_back(j);
    }
    r.errors = ReadAll(err);
    return r;
  }

  static bool HasWindow(const json& state, const std::string& name) {
    for (const json& w : state["windows"])
      if (w["name"] == name) return true;
    return false;
  }

  fs::path dir;
};

// Commands that start level `number` of line b (a fresh save has never won it, so its stock is
// the level file's) and let the opening deal finish.
std::vector<std::string> StartLineB(int number) {
  // The final "state" is command 3, where the win test reads the dealt table.
  return {"prefs set GameLevelType int 1", "play " + std::to_string(number), "advance 4", "state"};
}

// For each fixed level the tool's solver plans a win, the plan becomes taps with a state query
// after each, and the answers are then compared with the file's ranks, move by move, and with the
// payout.
TEST_F(TableE2E, SolverSolutionsReplayedThroughTheGameAreLegalAndWin) {
  // With {5, 2, 7, 4}, slot 0 gets rank 2 % 13 + 1 = 3 and slot 1 rank 7 % 13 + 1 = 8; the stock
  // starts with 5, then 12. No step is a multiple of 13, so 13 cards in a row cover all ranks.
  const std::vector<FixedLevel> levels = {{5, 2, 7, 4}, {7, 1, 5, 9}, {3, 11, 8, 0}};
  constexpr int kLevel = 40;
  for (size_t n = 0; n < levels.size(); ++n) {
    SCOPED_TRACE("fixed level " + std::to_string(n));
    const FixedLevel& f = levels[n];
    // SetUp ran once for the whole loop. Without emptying the folder again, creating the links
    // would fail on the existing ones, and the earlier save would still be there when the streak
    // is expected to be 1.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path data = DataWithLineBLevel(kLevel, game::LevelFile::WriteXml(FixedLevelData(f)), true);
    const fs::path solved = dir / "solve.json";
    const int rc = Run("'" + std::string(TP_TOOL_BIN) + "' solve --data " + Quote(data) + " --line b --level " +
                       std::to_string(kLevel) + " --deals 1 --purchases 0 --moves > " + Quote(solved) + " 2>&1");
    ASSERT_EQ(rc, 0) << ReadAll(solved);
    const json solution = json::parse(ReadAll(solved))["solution"];
    // A null solution means that no winning line was found, which leaves nothing to replay.
    ASSERT_TRUE(solution.is_object()) << "the solver found no win: " << ReadAll(solved);
    ASSERT_EQ(solution["purchases"], 0);
    const json moves = solution["moves"];

    // The first game is also photographed: after the deal, half way and on the win screen
    // (build folder: test-output/table/), for people to look at.
    const fs::path shots = fs::path(TP_BINARY_DIR) / "test-output" / "table";
    std::vector<std::string> commands = StartLineB(kLevel);
    auto shoot = [&](const std::string& name) {
      if (n == 0) commands.push_back("screenshot " + (shots / (name + ".png")).string());
    };
    shoot("deal");
    for (size_t k = 0; k < moves.size(); ++k) {
      const std::string move = moves[k].get<std::string>();
      commands.push_back(move == "stock" ? "tap stock" : "tap card " + move);
      commands.push_back(move == "stock" ? "advance 0.4" : "advance 0.6");
      // Each move adds exactly three commands (tap, advance, state); the index arithmetic below
      // depends on it.
      commands.push_back("state");
      if (k == moves.size() / 2) shoot("middle");
    }
    commands.insert(commands.end(), {"advance 8", "state"});
    shoot("end");
    commands.insert(commands.end(), {"prefs get Streak", "quit"});
    if (n == 0) fs::create_directories(shots);
    Outcome r = Game(data, commands);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_EQ(r.answers.size(), commands.size()) << r.out << r.errors;
    // Takes the screenshots out of both lists so that the fixed indices hold for the first game
    // too. Going backwards keeps the indices still to be visited valid while entries are erased.
    for (size_t i = commands.size(); i-- > 0;) {
      if (commands[i].rfind("screenshot ", 0) != 0) continue;
      // 11 is the length of "screenshot " with its space, so the rest is the path.
      const fs::path file = commands[i].substr(11);
      EXPECT_EQ(r.answers[i]["ok"], true) << r.answers[i].dump();
      EXPECT_GT(fs::exists(file) ? fs::file_size(file) : 0, 20000u) << file << ": a picture, not an empty screen";
      r.answers.erase(r.answers.begin() + static_cast<long>(i));
      commands.erase(commands.begin() + static_cast<long>(i));
    }
    for (size_t i = 0; i < r.answers.size(); ++i)
      ASSERT_FALSE(r.answers[i].contains("error")) << commands[i] << " -> " << r.answers[i].dump();

    // The dealt table is the file's: every slot with its rank, the stock in file order.
    const json dealt = r.answers[3]["table"];
    ASSERT_EQ(dealt["level"], kLevel);
    ASSERT_EQ(dealt["tableau"].size(), 28u);
    for (const json& c : dealt["tableau"]) EXPECT_EQ(c["rank"], TableauRank(f, c["slot"])) << c.dump();
    // The file lists 21 stock cards: entry 0 opens the waste pile and entries 1 to 20 form the
    // stock, hence the k + 1 below.
    ASSERT_EQ(dealt["waste"].size(), 1u);
    EXPECT_EQ(dealt["waste"][0]["rank"], StockRank(f, 0));
    ASSERT_EQ(dealt["stock"].size(), size_t(kStockCount));
    for (int k = 0; k < kStockCount; ++k) EXPECT_EQ(dealt["stock"][k]["rank"], StockRank(f, k + 1)) << k;
    const int coinsBefore = r.answers[3]["coins"];

    // Every move is taken: a tapped card lands on the waste pile, a stock tap turns the top card.
    json before = dealt;
    for (size_t m = 0; m < moves.size(); ++m) {
      // Four opening commands, then three per move with the state last: move 0 is read at index 6,
      // move 1 at 9.
      const json after = r.answers[4 + 3 * m + 2]["table"];
      const std::string move = moves[m];
      if (move == "stock") {
        ASSERT_EQ(after["stock"].size() + 1, before["stock"].size()) << "move " << m << ": stock refused";
        EXPECT_EQ(after["waste"].back()["rank"], before["stock"][0]["rank"]) << m;
        // Turning a stock card ends the run of cards taken in a row; the tableau branch expects
        // that count to grow by one per card.
        EXPECT_EQ(after["lastCount"], 0);
      } else if (m + 1 < moves.size()) {
        ASSERT_EQ(after["tableau"].size() + 1, before["tableau"].size())
            << "move " << m << ": slot " << move << " refused";
        EXPECT_EQ(after["waste"].back()["rank"], after["current"]["rank"]);
        EXPECT_EQ(after["lastCount"], before["lastCount"].get<int>() + 1);
      }
      before = after;
    }
    EXPECT_TRUE(before["outGame"]) << "the last move cleared the tableau";
    EXPECT_TRUE(before["tableau"].empty());

    // The win: the remaining stock is cashed, every payout is credited, the win is counted.
    const json end = r.answers[r.answers.size() - 3];
    EXPECT_TRUE(HasWindow(end, "WinUI")) << end["windows"].dump();
    EXPECT_TRUE(end["table"]["stock"].empty());
    const json p = end["table"]["payout"];
    const int credited = end["coins"].get<int>() - coinsBefore;
    // The coins may change by these four payouts and nothing else between the deal and the final
    // state.
    EXPECT_EQ(credited, p["streakBonus"].get<int>() + p["stockBonus"].get<int>() + p["completionBonus"].get<int>() +
                            p["timeBonus"].get<int>());
    EXPECT_GT(p["streakBonus"].get<int>(), 0);
    // `before` now holds the table after the last move, so a stock bonus is due exactly when cards
    // were still left in the stock.
    EXPECT_EQ(p["stockBonus"].get<int>() > 0, before["stock"].size() > 0);
    // A won level pays back its entry cost (1200), short of at most the 1 % the top-up truncates.
    EXPECT_GE(credited, 1200 - 12);
    EXPECT_EQ(r.answers[r.answers.size() - 2]["int"], 1) << "the win streak counts the win";
  }
}

TEST_F(TableE2E, GivingUpLosesWithoutPayingAndIsRefusedOnceOver) {
  // The streak is set to 3 beforehand so that the 0 read at the end proves a reset and not just an
  // untouched default. The answers are read by position: 4 is the deal, 7 the first give-up, 9 the
  // lost table, 10 the second give-up.
  const std::vector<std::string> commands = {
      "seed 11",     "prefs set Streak int 3", "play 7",    "advance 4", "state",        "tap stock",
      "advance 0.4", "table giveup",           "advance 3", "state",     "table giveup", "prefs get Streak",
      "quit"};
  const Outcome r = Game(TP_DATA_DIR, commands);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  ASSERT_EQ(r.answers.size(), commands.size()) << r.out << r.errors;
  const json dealt = r.answers[4];
  ASSERT_EQ(dealt["table"]["level"], 7);
  EXPECT_FALSE(dealt["table"]["tableau"].empty());
  EXPECT_FALSE(r.answers[7].contains("error")) << r.answers[7].dump();
  const json lost = r.answers[9];
  EXPECT_TRUE(HasWindow(lost, "LoseUI")) << lost["windows"].dump();
  EXPECT_FALSE(HasWindow(lost, "WinUI"));
  EXPECT_TRUE(lost["table"]["outGame"]);
  EXPECT_TRUE(lost["table"]["tableau"].empty());
  EXPECT_TRUE(lost["table"]["stock"].empty());
  EXPECT_TRUE(lost["table"]["waste"].empty());
  EXPECT_EQ(lost["coins"], dealt["coins"]) << "no card was played, so nothing is paid";
  EXPECT_TRUE(r.answers[10].contains("error")) << "a second give-up: " << r.answers[10].dump();
  EXPECT_EQ(r.answers[11]["int"], 0) << "the loss ends the win streak";
}

TEST_F(TableE2E, ABrokenLevelFileShowsANoticeNamesTheFileAndReturnsToTheMap) {
  const fs::path data = DataWithLineBLevel(12, "these bytes are no enciphered level", false);
  const std::vector<std::string> commands = {"prefs set GameLevelType int 1",
                                             "play 12",
                                             "advance 0.5",
                                             "state",
                                             "tap screen 640 360",
                                             "advance 4",
                                             "state",
                                             "quit"};
  const Outcome r = Game(data, commands);
  // A game that stopped at the broken file would answer fewer commands, so the count is checked
  // before any answer is read by index.
  ASSERT_EQ(r.answers.size(), commands.size()) << r.out << r.errors;
  const json notice = r.answers[3];
  EXPECT_EQ(notice["scene"], "GameScene");
  ASSERT_TRUE(HasWindow(notice, "WarnUI")) << notice["windows"].dump();
  EXPECT_TRUE(notice["table"]["outGame"]) << "no taps on a table without a level";
  EXPECT_TRUE(notice["table"]["tableau"].empty());
  // After the notice the player is back on the map, and the program goes on.
  EXPECT_EQ(r.answers[6]["scene"], "MainScene") << r.answers[6].dump();
  // The error output has to name the file by folder and padded number, so that a bad level can be
  // found.
  EXPECT_NE(r.errors.find("b/b012"), std::string::npos) << r.errors;
  EXPECT_EQ(r.exitCode, 0) << r.errors;
}

}  // namespace
