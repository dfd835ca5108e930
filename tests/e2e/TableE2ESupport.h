// What the end-to-end tests of the card table share: shell helpers, a data folder with one level
// replaced, and a run of the game binary over a list of driver commands.
#pragma once
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/LevelFile.h"

namespace e2e {

namespace fs = std::filesystem;
using nlohmann::json;

inline std::string ReadAll(const fs::path& p) {
  std::stringstream s;
  s << std::ifstream(p).rdbuf();
  return s.str();
}

inline std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

inline int RunShell(const std::string& cmd) {
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline constexpr const char* kFaces[] = {"Ace",   "Two",  "Three", "Four", "Five",  "Six", "Seven",
                                         "Eight", "Nine", "Ten",   "Jack", "Queen", "King"};
inline constexpr const char* kSuits[] = {"Spade", "Heart", "Club", "Diamond"};

// The .NET-written three-peak level, read with the game's own level reader.
inline game::MyGameData DotnetLevel() {
  return game::LevelFile::ParseXml(ReadAll(fs::path(TP_FIXTURES_DIR) / "dotnet" / "a001.xml"), "a001.xml");
}

// A card of the given rank (1 ace .. 13 king) and suit index (0 spade, 1 heart, 2 club, 3 diamond).
inline game::MyCardData CardOf(int rank, int suit, game::CardType type = game::CardType::Normal) {
  game::MyCardData c;
  c.myCardType = type;
  c.myCardFaceValue = static_cast<game::FaceValue>(rank);
  c.cardColor = static_cast<game::Suit>(suit + 1);
  return c;
}

// No special card in the stock, neither listed nor dealt with bought cards, and no bonus coins.
inline void WithoutSpecials(game::MyGameData& level) {
  for (auto* m : {&level.bottom2RedMin, &level.bottom2RedMax, &level.bottom2BlackMin, &level.bottom2BlackMax,
                  &level.bottom2GoldenMin, &level.bottom2GoldenMax, &level.bottom2BlossomMin, &level.bottom2BlossomMax,
                  &level.bottom2VolcanoMin, &level.bottom2VolcanoMax})
    *m = 0;
  level.myBonusCardChance = 0;
}

inline bool HasWindow(const json& state, const std::string& name) {
  for (const json& w : state["windows"])
    if (w["name"] == name) return true;
  return false;
}

// The built data folder under `dir`, with level `level` of line folder `line` ("a", "b" ...)
// replaced by the encoded `xml`; everything else is linked to the real folder.
inline fs::path DataWithLevel(const fs::path& dir, const std::string& line, int level,
                              const game::MyGameData& levelData) {
  const std::string xml = game::LevelFile::WriteXml(levelData);
  const fs::path data = dir / "data", real = TP_DATA_DIR;
  fs::create_directories(data / line);
  for (const auto& e : fs::directory_iterator(real))
    if (e.path().filename() != line) fs::create_directory_symlink(e.path(), data / e.path().filename());
  char name[16];
  std::snprintf(name, sizeof name, "%s%03d", line.c_str(), level);
  for (const auto& e : fs::directory_iterator(real / line))
    if (e.path().filename() != name) fs::create_symlink(e.path(), data / line / e.path().filename());
  std::ofstream(dir / "level.xml") << xml;
  const int rc = RunShell("'" + std::string(TP_TOOL_BIN) + "' level encode " + Quote(dir / "level.xml") + " " +
                          Quote(data / line / name) + " > " + Quote(dir / "encode.txt") + " 2>&1");
  EXPECT_EQ(rc, 0) << ReadAll(dir / "encode.txt");
  return data;
}

// Faces and suits of one fully fixed level: every tableau and stock card has its rank and suit
// in the file and there are no special cards or bonus coins, so the game and the solver deal the
// same table whatever their random draws.
struct FixedLevel {
  int tableauStep, tableauStart;  // rank of slot i: (i * step + start) mod 13 + 1
  int stockStep, stockStart;      // rank of stock card k, likewise
};

constexpr int kStockCount = 20;  // bottom2CardCount; line b deals one more

inline int TableauRank(const FixedLevel& f, int i) { return (i * f.tableauStep + f.tableauStart) % 13 + 1; }
inline int StockRank(const FixedLevel& f, int k) { return (k * f.stockStep + f.stockStart) % 13 + 1; }

// The .NET-written three-peak level with its faces, suits, specials and stock replaced.
inline game::MyGameData FixedLevelData(const FixedLevel& f) {
  game::MyGameData level = DotnetLevel();
  EXPECT_EQ(level.myCardPost.size(), 28u);
  for (size_t i = 0; i < level.myCardPost.size(); ++i) {
    game::MyCardData& card = level.myCardPost[i];
    const game::MyCardData fixed = CardOf(TableauRank(f, int(i)), int(i % 4));
    card.myCardType = fixed.myCardType;
    card.myCardFaceValue = fixed.myCardFaceValue;
    card.cardColor = fixed.cardColor;
  }
  WithoutSpecials(level);
  level.bottom2Data.clear();
  for (int k = 0; k <= kStockCount; ++k) level.bottom2Data.push_back(CardOf(StockRank(f, k), (k + 1) % 4));
  EXPECT_EQ(level.bottom2CardCount, kStockCount);
  return level;
}

// A solver line for level `level` of line folder `line` in `data` ("stock" or a card slot per
// move; null when none was found), with the solver's output kept under `dir`.
inline json SolverLine(const fs::path& dir, const fs::path& data, const std::string& line, int level) {
  const fs::path solved = dir / "solve.json";
  const int rc =
      RunShell("'" + std::string(TP_TOOL_BIN) + "' solve --data " + Quote(data) + " --line " + line + " --level " +
               std::to_string(level) + " --deals 1 --purchases 0 --moves > " + Quote(solved) + " 2>&1");
  EXPECT_EQ(rc, 0) << ReadAll(solved);
  const json out = json::parse(ReadAll(solved), nullptr, false);
  const json solution = out.is_object() && out.contains("solution") ? out["solution"] : json();
  EXPECT_TRUE(solution.is_object()) << ReadAll(solved);
  return solution.is_object() ? solution["moves"] : json();
}

// The driver commands that play `moves` with time for each to settle.
inline void AppendMoves(std::vector<std::string>& commands, const json& moves) {
  for (const json& m : moves) {
    const std::string move = m.get<std::string>();
    commands.push_back(move == "stock" ? "tap stock" : "tap card " + move);
    commands.push_back(move == "stock" ? "advance 0.4" : "advance 0.6");
  }
}

// Runs the game headless over `commands` (one answer per line); `errors` gets the exit status
// and the standard error.
inline std::vector<json> RunGame(const fs::path& dir, const fs::path& data, const std::vector<std::string>& commands,
                                 std::string& errors, const std::string& options = "") {
  std::string input;
  for (const auto& c : commands) input += c + "\n";
  const fs::path in = dir / "in.txt", out = dir / "out.txt", err = dir / "err.txt";
  std::ofstream(in) << input;
  const int rc = RunShell("timeout 120 '" + std::string(TP_GAME_BIN) + "' --headless --drive " + options + " --data " +
                          Quote(data) + " --save " + Quote(dir / "save") + " < " + Quote(in) + " > " + Quote(out) +
                          " 2> " + Quote(err));
  errors = "exit " + std::to_string(rc) + "\n" + ReadAll(err);
  std::vector<json> answers;
  std::ifstream o(out);
  for (std::string line; std::getline(o, line);) answers.push_back(json::parse(line, nullptr, false));
  return answers;
}

// A test with its own output folder (test-output/e2e/<test name>, emptied first) whose Run
// expects one answer per command and no error among them.
class FolderE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(TP_BINARY_DIR) / "test-output" / "e2e" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  std::vector<json> Run(const std::vector<std::string>& commands, const std::string& options = "") {
    std::string errors;
    auto answers = RunGame(dir, TP_DATA_DIR, commands, errors, options);
    EXPECT_EQ(answers.size(), commands.size()) << errors;
    for (size_t i = 0; i < answers.size(); ++i)
      EXPECT_FALSE(answers[i].contains("error")) << commands[i] << " -> " << answers[i].dump();
    return answers;
  }
  // The same on scene `scene`, sent first so a fresh save's loading scene does not move on after
  // two seconds (a scene change closes the windows of the old one), and one frame for the scene
  // to start (it takes no taps before); their answers are dropped.
  std::vector<json> RunOn(const std::string& scene, const std::vector<std::string>& commands,
                          const std::string& options = "") {
    std::vector<std::string> all = {"scene " + scene, "frames 1"};
    all.insert(all.end(), commands.begin(), commands.end());
    auto answers = Run(all, options);
    answers.erase(answers.begin(), answers.begin() + std::min<size_t>(2, answers.size()));
    return answers;
  }
  fs::path dir;
};

}  // namespace e2e
