// "Every deal can be won" on real levels of the four lines, dealt by the running table: with the
// setting on the table deals exactly the cards the check settled on and perfect play wins them;
// with it off the table deals from the random source as it found it.
#include <gtest/gtest.h>

#include <filesystem>

#include "TableDriverFixture.h"
#include "game/data/LevelFile.h"
#include "game/solver/Rules.h"
#include "game/table/DealCheck.h"

namespace game::tabletest {
namespace {

struct Sample {
  const char* line;
  LevelType type;
  int number;
};
// Plain peaks, hazards and stock specials, early main levels with the last-card help.
constexpr Sample kSamples[] = {{"a", LevelType::Gamel, 7}, {"a", LevelType::Gamel, 95}, {"a", LevelType::Gamel, 180},
                               {"b", LevelType::UI1, 60},  {"c", LevelType::UI2, 120},  {"d", LevelType::UI3, 333},
                               {"d", LevelType::UI3, 590}};

class WinnableDealTest : public TableDriverTest {
 protected:
  // Opens the sample as a level played before, so every card comes from chance.
  tools::LevelRules Open(const Sample& s, bool winnable, uint64_t seed) {
    tp::Random::Global().Seed(seed);
    UserData::DB_WinnableDeals(winnable ? 1 : 0);
    UserData::DB_OnePlayLevel(s.number, true, true);
    auto data = std::make_shared<MyGameData>(
        LevelFile::Load(std::filesystem::path(TP_DATA_DIR) / s.line / LevelFile::FileName(s.line, s.number)));
    tools::LevelRules rules = tools::DealtRules(*data, s.type, s.number, true);
    Start(std::move(data), s.number, s.type, 8);
    return rules;
  }

  // The live tableau and first turned card are the predicted table's.
  void ExpectDealt(const tools::Table& t) {
    Json table = Table();
    ASSERT_EQ(table["tableau"].size(), t.cards.size());
    for (const Json& c : table["tableau"]) {
      const tools::TableCard& want = t.cards[c["slot"].get<size_t>()];
      if (want.rank < 0) continue;  // fish carry no rank
      EXPECT_EQ(c["rank"], want.rank) << "slot " << c["slot"];
      EXPECT_EQ(c["suit"], want.suit) << "slot " << c["slot"];
    }
    ASSERT_FALSE(table["waste"].empty());
    EXPECT_EQ(table["waste"].front()["rank"], t.stock[0].rank);
  }
};

TEST_F(WinnableDealTest, WithTheSettingOnEveryDealIsWonByPerfectPlay) {
  tools::Solver full;  // the content tool's size: it settles deals the quick check may give up on
  for (const Sample& s : kSamples) {
    for (uint64_t seed : {1u, 2u}) {
      SCOPED_TRACE(std::string(s.line) + std::to_string(s.number) + " seed " + std::to_string(seed));
      tools::LevelRules rules = Open(s, true, seed);
      const DealRecord& deal = LastDeal();
      ASSERT_TRUE(deal.checked);
      ASSERT_TRUE(deal.check.winnable);
      tools::DealOptions noPurchases;
      noPurchases.maxPurchases = 0;
      tools::Table t = tools::MakeTable(rules, deal.dealt, noPurchases);
      ExpectDealt(t);
      tools::SolveResult won = full.Solve(t, 0, true);
      ASSERT_TRUE(won.won);
      tools::State st = tools::Start(t);
      for (const tools::Move& m : won.moves) ASSERT_TRUE(tools::Apply(t, st, m, 0)) << tools::ToString(m);
      EXPECT_TRUE(tools::Won(st));
      StopEngine();
      StartEngine(7);
    }
  }
}

TEST_F(WinnableDealTest, WithTheSettingOffTheDealIsLeftAlone) {
  for (const Sample& s : kSamples) {
    SCOPED_TRACE(std::string(s.line) + std::to_string(s.number));
    tools::LevelRules rules = Open(s, false, 3);
    const DealRecord& deal = LastDeal();
    EXPECT_FALSE(deal.checked);
    tp::Random a = deal.before, b = deal.dealt;
    EXPECT_EQ(a.NextU64(), b.NextU64());
    ExpectDealt(tools::MakeTable(rules, deal.before));
    StopEngine();
    StartEngine(7);
  }
}

}  // namespace
}  // namespace game::tabletest
