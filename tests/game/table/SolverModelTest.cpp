// The solver's rules are the table's rules: real levels of the four lines, one for each special
// stock card and each hazard, dealt with "Every deal can be won" on and played to the win by the
// solver's winning line through the running table; after every move the table read back as a
// position agrees card for card with the solver's own successor of the position before it (cards
// left, cobwebs, cards found open, the waste top and what throws reach under it, a waiting golden
// card, and every stock card still to come with its rank and kind).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "HintFollowSupport.h"
#include "TableDriverFixture.h"
#include "game/data/LevelFile.h"

namespace game::tabletest {
namespace {

struct Feature {
  const char* name;
  std::function<bool(const MyGameData&)> has;
};

bool HasSlot(const MyGameData& d, CardType t) {
  for (const MyCardData& c : d.myCardPost)
    if (c.myCardType == t) return true;
  return false;
}

const Feature kFeatures[] = {
    {"red card", [](const MyGameData& d) { return d.bottom2RedMin > 0; }},
    {"black card", [](const MyGameData& d) { return d.bottom2BlackMin > 0; }},
    {"golden card", [](const MyGameData& d) { return d.bottom2GoldenMin > 0; }},
    {"add-three card", [](const MyGameData& d) { return d.bottom2BlossomMin > 0; }},
    {"volcanic card", [](const MyGameData& d) { return d.bottom2VolcanoMin > 0; }},
    {"cobweb", [](const MyGameData& d) { return HasSlot(d, CardType::HazardTrap); }},
    {"bomb", [](const MyGameData& d) { return HasSlot(d, CardType::HazardDynamite); }},
    {"fish", [](const MyGameData& d) { return HasSlot(d, CardType::HazardShark); }},
};

TEST_F(TableDriverTest, TheSolversLinePlaysOutOnTheTableMoveForMove) {
  struct Line {
    const char* letter;
    LevelType type;
    int count;
  } lines[] = {{"a", LevelType::Gamel, 214},
               {"b", LevelType::UI1, 200},
               {"c", LevelType::UI2, 150},
               {"d", LevelType::UI3, 600}};
  HintFollower follower(*engine, *driver);
  int played = 0;
  for (const Line& line : lines) {
    for (const Feature& f : kFeatures) {
      // The first level of the line with the feature, from a place that differs by feature.
      bool found = false;
      for (int k = 0; k < line.count && !found; k += 1) {
        const int number = 1 + (k + 37 * (&f - kFeatures)) % line.count;
        const auto path = std::filesystem::path(TP_DATA_DIR) / line.letter / LevelFile::FileName(line.letter, number);
        const MyGameData data = LevelFile::Load(path);
        if (!f.has(data)) continue;
        found = true;
        SCOPED_TRACE(std::string(f.name) + " in " + line.letter + std::to_string(number));
        for (uint64_t seed : {uint64_t(3), uint64_t(4)}) {
          const FollowResult r = follower.Play(data, line.type, number, seed);
          if (!r.winnable) continue;  // twenty redraws found no winnable deal
          ++played;
          EXPECT_EQ(r.disagreement, "") << "seed " << seed;
          EXPECT_TRUE(r.won) << "seed " << seed << ": " << r.failure;
        }
      }
    }
  }
  EXPECT_GE(played, 20) << "most deals with each feature are winnable";
}

}  // namespace
}  // namespace game::tabletest
