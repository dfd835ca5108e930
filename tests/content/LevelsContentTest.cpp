// The generated data folder's level files: every one loads with the level codec, makes a sound
// tableau, and sits on the difficulty curve recorded beside them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "game/data/LevelFile.h"
#include "game/solver/LevelRulesFromData.h"
#include "game/solver/Solver.h"
#include "tools/cli/Command.h"
#include "tools/levels/Layout.h"
#include "tools/solver/LevelFolder.h"

namespace tools {
namespace {

using nlohmann::json;

TEST(LevelsContent, EveryLevelLoadsAndMeetsTheRecordedCurve) {
  std::filesystem::path data = TP_DATA_DIR;
  std::ifstream in(CurveFile(data));
  ASSERT_TRUE(in) << CurveFile(data) << " missing beside the data folder";
  json curve = json::parse(in);
  double greedyMin = curve["bounds"]["greedyMin"].get<double>();
  const double noviceMin = curve["bounds"]["noviceMin"].get<double>();
  const json& early = curve["bounds"]["early"];
  int deals = curve["deals"].get<int>();
  int checked = 0;
  for (const LineInfo& line : Lines()) {
    const json& rows = curve["lines"][line.letter];
    ASSERT_EQ(int(rows.size()), line.count) << line.letter;
    for (int n = 1; n <= line.count; ++n) {
      FolderLevel level = LoadLevel(data, line.letter, n);  // throws on a broken file
      const json& row = rows[size_t(n - 1)];
      const game::MyGameData& d = level.data;
      std::string where = line.letter + std::to_string(n);
      ASSERT_EQ(row["level"].get<int>(), n);
      EXPECT_EQ(row["stock"].get<int>(), d.bottom2CardCount) << where;
      EXPECT_EQ(row["cards"].get<size_t>(), d.myCardPost.size()) << where;
      Layout l;
      for (const auto& c : d.myCardPost)
        l.cards.push_back({c.pos.x,
                           c.pos.y,
                           int(c.pos.z),
                           0,
                           {c.downCards.begin(), c.downCards.end()},
                           {c.upCards.begin(), c.upCards.end()}});
      EXPECT_EQ(ValidateLayout(l), "") << where;
      double floor = line.letter == early["line"].get<std::string>() && n <= early["to"].get<int>()
                         ? early["greedyMin"].get<double>()
                         : greedyMin;
      // A level tuned for the novice is bounded by the novice's rate, past the early levels.
      if (row["tunedFor"] == "novice" && floor == greedyMin) EXPECT_GE(row["novice"].get<double>(), noviceMin) << where;
      else EXPECT_GE(row["greedy"].get<double>(), floor) << where;
      EXPECT_GT(row["perfectBuy"].get<double>(), 0.0) << where;
      // A won level pays back its cost at least (the top-up), so the payout table only needs to exist.
      EXPECT_EQ(d.mySTable.flowers.size(), 3u) << where;
      EXPECT_GT(d.entryGameCoin, 0) << where;
      // The recorded figure is what the solver finds in these very files (same deals).
      if (n % 9 == 1) {
        LevelRules rules = RulesFromData(d, level.family, n);
        EXPECT_NEAR(GreedyWinRate(rules, deals), row["greedy"].get<double>(), 0.0015) << where;
        checked++;
      }
    }
  }
  EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace tools

namespace tools {
namespace {

std::string Bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(LevelsContent, GeneratingAgainWritesTheSameBytes) {
  namespace fs = std::filesystem;
  const fs::path out = fs::temp_directory_path() / ("tp_levels_again_" + std::to_string(::getpid()));
  fs::remove_all(out);
  unsigned jobs = std::thread::hardware_concurrency();
  RunGenerators({fs::path(TP_SOURCE_DIR) / "content", out, static_cast<int>(jobs ? jobs : 1)}, {"levels"});
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(out)) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), out);
    EXPECT_EQ(Bytes(e.path()), Bytes(fs::path(TP_DATA_DIR) / rel)) << rel;
    ++files;
  }
  EXPECT_EQ(files, 214 + 200 + 150 + 600) << "every level file";
  // The curve goes beside the folder, never into what ships.
  EXPECT_EQ(Bytes(CurveFile(out)), Bytes(CurveFile(TP_DATA_DIR))) << "the curve";
  fs::remove_all(out);
  fs::remove(CurveFile(out));
}

}  // namespace
}  // namespace tools
