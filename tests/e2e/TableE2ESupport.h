// What the end-to-end tests of the card table share: shell helpers, a data folder with one level
// replaced, and a run of the game binary over a list of driver commands.
#pragma once
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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

inline constexpr const char* kFaces[] = {"Ace", "Two", "Three", "Four", "Five", "Six", "Seven",
                                         "Eight", "Nine", "Ten", "Jack", "Queen", "King"};
inline constexpr const char* kSuits[] = {"Spade", "Heart", "Club", "Diamond"};

inline bool HasWindow(const json& state, const std::string& name) {
  for (const json& w : state["windows"])
    if (w["name"] == name) return true;
  return false;
}

// The built data folder under `dir`, with level `level` of line folder `line` ("a", "b" ...)
// replaced by the encoded `xml`; everything else is linked to the real folder.
inline fs::path DataWithLevel(const fs::path& dir, const std::string& line, int level, const std::string& xml) {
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
inline std::string FixedLevelXml(const FixedLevel& f) {
  std::string xml = ReadAll(fs::path(TP_FIXTURES_DIR) / "dotnet" / "a001.xml");
  EXPECT_FALSE(xml.empty());
  int i = 0;
  std::string out;
  std::regex card("<myCardFaceValue>\\w+</myCardFaceValue>\\s*<cardColor>\\w+</cardColor>");
  auto begin = std::sregex_iterator(xml.begin(), xml.end(), card);
  size_t last = 0;
  for (auto it = begin; it != std::sregex_iterator(); ++it, ++i) {
    out += xml.substr(last, it->position() - last);
    out += std::string("<myCardFaceValue>") + kFaces[TableauRank(f, i) - 1] + "</myCardFaceValue><cardColor>" +
           kSuits[i % 4] + "</cardColor>";
    last = it->position() + it->length();
  }
  out += xml.substr(last);
  EXPECT_EQ(i, 28);
  out = std::regex_replace(out, std::regex("<myCardType>NormalBonus</myCardType>"), "<myCardType>Normal</myCardType>");
  for (const char* kind : {"Red", "Black", "Golden", "Blossom", "Volcano"}) {
    const std::string tag = std::string("bottom2") + kind + "Max>";
    out = std::regex_replace(out, std::regex("<" + tag + "1</" + tag), "<" + tag + "0</" + tag);
  }
  out = std::regex_replace(out, std::regex("<myBonusCardChance>10<"), "<myBonusCardChance>0<");
  std::string stock = "<bottom2Data>";
  for (int k = 0; k <= kStockCount; ++k)
    stock += std::string("<MyCardData><myCardType>Normal</myCardType><myCardFaceValue>") + kFaces[StockRank(f, k) - 1] +
             "</myCardFaceValue><cardColor>" + kSuits[(k + 1) % 4] + "</cardColor></MyCardData>";
  stock += "</bottom2Data>";
  out = std::regex_replace(out, std::regex("<bottom2Data />"), stock);
  EXPECT_NE(out.find("<bottom2CardCount>20<"), std::string::npos);
  return out;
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
  fs::path dir;
};

}  // namespace e2e
