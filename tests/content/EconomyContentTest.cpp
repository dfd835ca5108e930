// The economy simulation on the shipped levels and tables: the campaigns are the same whatever
// the threads, every level is won in the end, and the free income is there.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/DataFolder.h"
#include "tools/economy/Economy.h"
#include "tools/solver/LevelFolder.h"

namespace tools {
namespace {

TEST(EconomyContent, CampaignsDoNotDependOnTheThreadsAndWinEveryLevel) {
  const std::filesystem::path data = TP_DATA_DIR;
  tp::DataFolder::SetRoot(data);
  std::vector<EconomyLevel> levels;
  for (int n = 1; n <= 12; ++n) {
    FolderLevel f = LoadLevel(data, "a", n);
    levels.push_back({f.line, f.family, f.number, std::make_shared<game::MyGameData>(std::move(f.data))});
  }
  const auto income = LoadIncomeTables();
  EconomyOptions o;
  o.seeds = 3;
  o.jobs = 1;
  const EconomyReport one = RunEconomy(levels, *income, o);
  o.jobs = 3;
  const EconomyReport three = RunEconomy(levels, *income, o);
  EXPECT_EQ(FormatEconomyTable(one), FormatEconomyTable(three));
  for (const LevelRow& r : one.levels)
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(r.wins[k], o.seeds) << "level " << r.number << " " << Name(PlayerKind(k));
      EXPECT_GE(r.attempts[k], r.wins[k]);
    }
  for (int k = 0; k < 3; ++k) {
    EXPECT_GT(one.income[k].at("daily message"), 0);
    EXPECT_GT(one.income[k].at("sign-in"), 0);
    EXPECT_GT(one.income[k].at("lottery button"), 0);
  }
}

}  // namespace
}  // namespace tools
