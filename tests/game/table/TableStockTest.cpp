// The stock's life during a game: the last-card help, the re-valuing of the card tenth from the
// end, deals of more cards, and the bonus coins taken off shallow tableau cards at the deal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableDriverFixture.h"
#include "game/table/Card.h"

namespace game::tabletest {
namespace {

class TableStock : public TableDriverTest {};

// A stock wholly given by the file: `ranks[k]` is stock card k (card 0 is turned at the deal).
std::shared_ptr<MyGameData> LevelWithStock(const std::vector<int>& ranks, int bottom2CardCount, Suit suit,
                                           FaceValue top = FaceValue::Eight) {
  auto l = PeakLevel(top);
  l->bottom2CardCount = bottom2CardCount;
  l->bottom2Data.clear();
  for (int r : ranks) l->bottom2Data.push_back(StockEntry(static_cast<FaceValue>(r), suit));
  return l;
}

struct HelpCase {
  const char* what;
  LevelType line;
  int level;
  bool buy;
  FaceValue free;  // the one uncovered tableau card
  int want;        // rank the last stock card shows when turned
};

class LastCardHelp : public TableDriverTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(LastCardHelp, MakesTheLastStockCardMatchOnlyWhereItApplies) {
  const HelpCase& c = GetParam();
  // Nine stock cards on early main levels (three plus six), four elsewhere; all of them kings.
  const int total = c.line == LevelType::Gamel ? 9 : 4;
  Start(LevelWithStock(std::vector<int>(total, 13), 3, Suit::Spade, c.free), c.level, c.line);
  GameManage* gm = GameManage::instance;
  ASSERT_NE(gm, nullptr);
  if (c.buy) {
    gm->Licensing(5, 0.3f);
    Run("advance 0.5");
    // Bought cards are dealt like any during play; make them kings too, so that only the help
    // can change what the last card shows.
    for (Card* s : gm->cards_BottomPos2) s->number = 13;
  }
  while (Table()["stock"].size() > 1) ASSERT_EQ(TurnStock(), 13) << "only the last card is helped";
  EXPECT_EQ(TurnStock(), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LastCardHelp,
    ::testing::Values(HelpCase{"EarlyMainLevel", LevelType::Gamel, 5, false, FaceValue::Eight, 7},
                      HelpCase{"AnAceIsMatchedByATwo", LevelType::Gamel, 5, false, FaceValue::Ace, 2},
                      HelpCase{"Level31WithoutBuying", LevelType::Gamel, 31, false, FaceValue::Eight, 13},
                      HelpCase{"Level31AfterBuyingFive", LevelType::Gamel, 31, true, FaceValue::Eight, 7},
                      HelpCase{"AnotherLine", LevelType::UI1, 5, false, FaceValue::Eight, 13}),
    [](const ::testing::TestParamInfo<HelpCase>& i) { return std::string(i.param.what); });

TEST_F(TableStock, TheCardTenthFromTheEndTakesAnOlderTurnedCardsRank) {
  // Fourteen stock cards on another line (thirteen plus one): kings without a suit in the file,
  // except the last, a heart two, which starts the pool of turned cards. Whenever the stock
  // holds ten or more, the card at count - 10 is re-valued from pool entries past the newest;
  // that is always the same stock card here (the fifth), and the pool has the two only once
  // the kings before it were turned.
  std::vector<int> ranks(14, 13);
  ranks.back() = 2;
  auto level = LevelWithStock(ranks, 13, Suit::None);
  level->bottom2Data.back().cardColor = Suit::Heart;
  Start(level, 5, LevelType::UI1);
  std::vector<int> turned = {Table()["waste"].back()["rank"]};
  while (!Table()["stock"].empty()) turned.push_back(TurnStock());
  std::vector<int> want(14, 13);
  want[4] = 2;
  want[13] = 2;
  EXPECT_EQ(turned, want);
}

TEST_F(TableStock, CardsWithASuitInTheFileKeepTheirRank) {
  std::vector<int> ranks(14, 13);
  ranks.back() = 2;
  Start(LevelWithStock(ranks, 13, Suit::Club), 5, LevelType::UI1);
  std::vector<int> turned = {Table()["waste"].back()["rank"]};
  while (!Table()["stock"].empty()) turned.push_back(TurnStock());
  EXPECT_EQ(turned, ranks);
}

TEST_F(TableStock, DealingMoreCardsAppendsThemAndFansTheStockOut) {
  Start(LevelWithStock(std::vector<int>(4, 13), 3, Suit::Spade), 5, LevelType::UI1);
  GameManage* gm = GameManage::instance;
  const std::vector<Card*> before = gm->cards_BottomPos2;
  ASSERT_EQ(before.size(), 3u);
  TurnStock();
  EXPECT_EQ(Table()["backBtCount"], 1);
  gm->Licensing(3, 0.3f);
  EXPECT_FALSE(gm->isBuyCard) << "only a purchase of five counts as buying";
  EXPECT_EQ(gm->backBtCount, 0);
  gm->Licensing(5, 0.3f);
  EXPECT_TRUE(gm->isBuyCard);
  Run("advance 0.5");
  const std::vector<Card*>& after = gm->cards_BottomPos2;
  ASSERT_EQ(after.size(), 2u + 3u + 5u);
  EXPECT_EQ(after[0], before[1]);
  EXPECT_EQ(after[1], before[2]);
  for (size_t i = 0; i < after.size(); ++i) {
    const tp::Vec3 p = after[i]->GetNode()->LocalPosition();
    EXPECT_NEAR(p.x, -0.2f * static_cast<float>(i + 1), 1e-4) << i;
    EXPECT_NEAR(p.z, static_cast<float>(i), 1e-4) << i;
    EXPECT_EQ(after[i]->bottomPos2CanClick, i == 0) << "only the top card can be tapped";
    EXPECT_FALSE(after[i]->isShow_BF) << i;
    EXPECT_TRUE(after[i]->number >= 1 && after[i]->number <= 13) << after[i]->number;
  }
  // The dealt cards are turned like the others.
  for (size_t n = after.size(); n > 0; --n) TurnStock();
  EXPECT_TRUE(Table()["stock"].empty());
}

TEST_F(TableStock, BonusCoinsSurviveOnlyTwoLayersDeep) {
  auto level = PeakLevel();
  level->myBonusCardChance = 300;  // every plain slot is dealt as a bonus card
  Start(level, 5, LevelType::UI1);
  const Json table = Table();  // kept: the loop must not run over a destroyed temporary
  ASSERT_FALSE(table["tableau"].empty());
  for (const Json& c : table["tableau"]) {
    const int slot = c["slot"];
    // Slot 5 lies on top; 3 and 4 are covered only by it; 0, 1 and 2 lie under 3 and 4.
    EXPECT_EQ(c["kind"], slot <= 2 ? "AddCoin" : "None") << c.dump();
  }
}

}  // namespace
}  // namespace game::tabletest
