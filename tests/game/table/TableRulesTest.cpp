// The card table's rules without drawing: deck numbering, the draw, the match and cover rules,
// board-building choices, the special-card plan, streak sounds and the coin amounts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "engine/core/DataFolder.h"
#include "engine/core/Random.h"
#include "engine/store/MemoryStore.h"
#include "game/table/BuildCard.h"
#include "game/table/Card.h"
#include "game/table/GameManage.h"
#include "game/table/GreenPointUI.h"
#include "game/ui/MyUiManager.h"

namespace game {
namespace {

// Checks the board builder and the game object by calling their methods directly, with hand-made
// cards and level data in place of a dealt table. The fixture gives the tests an empty preference
// store, a fixed random seed and two helpers, one for loose cards and one for a level with known
// payout figures. Rule tests put cards into a GameManage and ask it about matches and covers.
// Payout tests set a BuildCard's level and entry cost first, then call its bonus methods in order,
// because coin fractions and running totals carry over from one call to the next.
class TableRules : public ::testing::Test {
 protected:
  void SetUp() override {
    tp::PreferenceStore::Install(std::make_unique<tp::MemoryStore>());
    // Draws, shuffles and plans take their randomness from this global generator, so a fixed seed
    // makes a failure repeatable.
    tp::Random::Global().Seed(1234);
    // A long streak shows its banner: its window class and the built template, wherever the
    // test runs from.
    MyUiManager::RegisterWindow<GreenPointUI>(GreenPointUI::kWindowName);
    tp::DataFolder::SetRoot(TP_DATA_DIR);
  }
  // The hook is static and a test may leave it holding a reference to a local vector, so it must
  // be cleared before another test plays a sound.
  void TearDown() override { GameManage::soundHook = nullptr; }

  // A loose card with a rank, kind and the slots lying on it.
  Card* MakeCard(int rank, CardSkillType kind = CardSkillType::None, int slot = -1, std::vector<int> up = {}) {
    auto c = std::make_unique<Card>();
    c->number = rank;
    c->cardSkillType = kind;
    c->cardNumber = slot;
    // Slots listed here count as covering only while their cards are in cards_ShowPos; the list
    // itself is not updated when a card leaves.
    c->coveredByCards = std::move(up);
    cards.push_back(std::move(c));
    return cards.back().get();
  }

  // The bonus figures are percentages of the entry cost. At 1000 coins the win bonus of 30 is 300
  // coins and the bonus-card extra of 5 is 50; the time factor turns 20 units of time left into 10
  // per cent, or 100 coins.
  static std::shared_ptr<MyGameData> Level(int entry = 1000) {
    auto l = std::make_shared<MyGameData>();
    l->entryGameCoin = entry;
    l->mySTable.myWinBonus = 30;
    l->mySTable.myBonusCardBonus = 5;
    l->mySTable.myTimeBonusFactor = 0.5f;
    l->mySTable.myTimeBonusCap = 20;
    return l;
  }

  // Owns the loose cards for the length of a test. Tests and game objects hold raw pointers to
  // them, which stay valid when the vector grows because only the unique_ptrs move.
  std::vector<std::unique_ptr<Card>> cards;
};

TEST_F(TableRules, DeckNumbersMapToRankAndSuit) {
  struct Case {
    int n, rank, suit;
  };
  // Suits come in blocks of 13, with ranks from 1 and suits from 0. Card 40 has 39 cards before
  // it, three whole suits, so it is the ace of suit 3.
  for (const Case& c :
       {Case{1, 1, 0}, Case{13, 13, 0}, Case{14, 1, 1}, Case{26, 13, 1}, Case{40, 1, 3}, Case{52, 13, 3}}) {
    EXPECT_EQ(BuildCard::GetCorrentNumber(c.n), c.rank) << c.n;
    EXPECT_EQ(BuildCard::GetCorrentABDC(c.n), c.suit) << c.n;
  }
}

TEST_F(TableRules, DrawDealsTheWholeDeckOnceThenFallsBackToRanks) {
  BuildCard b;
  std::vector<int> drawn;
  for (int i = 0; i < 52; ++i) drawn.push_back(b.GetCardNum(true));
  std::vector<int> sorted = drawn;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> deck(52);
  std::iota(deck.begin(), deck.end(), 1);
  EXPECT_EQ(sorted, deck);
  // The sorted copy proves that no card is missing or dealt twice; this check on the original
  // order proves that the deck was mixed.
  EXPECT_FALSE(std::is_sorted(drawn.begin(), drawn.end()));
  // An exhausted deck still answers, with a value that reads as a card.
  for (int i = 0; i < 5; ++i) {
    const int d = b.GetCardNum(true);
    EXPECT_GE(d, 1);
    EXPECT_LE(d, 52);
  }
}

TEST_F(TableRules, ShuffleKeepsTheEntriesAndOnlyTouchesThePrefix) {
  std::vector<int> v(20);
  std::iota(v.begin(), v.end(), 0);
  BuildCard::Shuffle(v, 8);
  for (int i = 8; i < 20; ++i) EXPECT_EQ(v[i], i);
  std::vector<int> prefix(v.begin(), v.begin() + 8);
  std::sort(prefix.begin(), prefix.end());
  EXPECT_EQ(prefix, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  // A count of -1 must be accepted without losing or doubling an entry. Which entries move is not
  // checked, only that all 20 values are still there.
  BuildCard::Shuffle(v, -1);
  EXPECT_EQ(std::set<int>(v.begin(), v.end()).size(), 20u);
}

TEST_F(TableRules, LevelRankAndSuitAreCompletedIntoDeckRange) {
  BuildCard b;
  struct Case {
    int rank, suit, wantRank, wantSuit;
  };
  // Level data numbers suits from 1, the deck from 0, so suit 2 becomes 1 while the rank stays as
  // given.
  for (const Case& c : {Case{5, 2, 5, 1}, Case{13, 4, 13, 3}, Case{1, 1, 1, 0}}) {
    int r = c.rank, s = c.suit;
    b.SetNumberAndABCD(r, s);
    EXPECT_EQ(r, c.wantRank);
    EXPECT_EQ(s, c.wantSuit);
  }
  // Zero means the level left the value open, and the builder picks one. The pick is random, hence
  // the repeated tries against the valid range.
  for (int i = 0; i < 30; ++i) {
    int r = 0, s = 0;
    b.SetNumberAndABCD(r, s);
    EXPECT_TRUE(r >= 1 && r <= 13 && s >= 0 && s <= 3) << r << " " << s;
  }
}

TEST_F(TableRules, MatchRuleWrapsKingAndAceAndIgnoresSuits) {
  GameManage gm;
  struct Case {
    int top, played;
    bool match;
  };
  // Ranks match when they differ by one, or when they are king and ace. Queen and ace (12 and 1)
  // do not wrap, and the ranks -1 and 0 must not match by accident next to an ace or a king.
  for (const Case& c :
       {Case{13, 1, true}, Case{13, 12, true}, Case{1, 13, true}, Case{1, 2, true}, Case{7, 8, true}, Case{7, 7, false},
        Case{7, 9, false}, Case{12, 1, false}, Case{13, -1, false}, Case{1, -1, false}, Case{5, 0, false}}) {
    gm.currentCard = MakeCard(c.top);
    EXPECT_EQ(gm.JudgeAdjacent(MakeCard(c.played)), c.match) << c.top << " <- " << c.played;
  }
  gm.currentCard = nullptr;
  EXPECT_FALSE(gm.JudgeAdjacent(MakeCard(5)));
  // There is still no current card here, so the waiting wild has to be honoured before the missing
  // top card leads to a refusal.
  gm.wild = true;  // a waiting wild takes anything, even a fish
  EXPECT_TRUE(gm.JudgeAdjacent(MakeCard(-1, CardSkillType::Fish_Little)));
}

TEST_F(TableRules, CoverRuleLooksOnlyAtCardsStillOnTheTableau) {
  GameManage gm;
  Card* top = MakeCard(3, CardSkillType::None, 0);
  Card* right = MakeCard(4, CardSkillType::None, 1);
  // Two real covers and one absent slot: taking away card 0 alone leaves it covered by card 1, and
  // with both gone the reference to slot 7 must not keep it covered.
  Card* under = MakeCard(5, CardSkillType::None, 2, {0, 1, 7});  // slot 7 never dealt
  Card* free = MakeCard(6, CardSkillType::None, 3);
  gm.cards_ShowPos = {top, right, under, free};
  EXPECT_TRUE(gm.IsIntersect(under));
  EXPECT_FALSE(gm.IsIntersect(free));
  gm.cards_ShowPos = {right, under, free};
  EXPECT_TRUE(gm.IsIntersect(under));
  gm.cards_ShowPos = {under, free};
  EXPECT_FALSE(gm.IsIntersect(under));
}

TEST_F(TableRules, SpacingAndScaleFollowTheLayoutSpan) {
  struct Case {
    float span, spacing, scale;
  };
  // The steps lie at 1.3, 1.5 and 1.7, and a span exactly on a step takes the tighter spacing:
  // 1.29 still gives 1.72, 1.3 gives 1.68.
  for (const Case& c :
       {Case{0, 1.72f, 0.72f}, Case{1.29f, 1.72f, 0.72f}, Case{1.3f, 1.68f, 0.68f}, Case{1.5f, 1.65f, 0.66f},
        Case{1.69f, 1.65f, 0.66f}, Case{1.7f, 1.6f, 0.63f}, Case{4, 1.6f, 0.63f}}) {
    const auto [spacing, scale] = BuildCard::SpacingAndScale(c.span);
    EXPECT_FLOAT_EQ(spacing, c.spacing) << c.span;
    EXPECT_FLOAT_EQ(scale, c.scale) << c.span;
  }
  MyGameData level;
  // The two slots are only 0.3 apart, yet the span is 0.5.
  for (float y : {-0.5f, -0.2f}) level.myCardPost.push_back(MyCardData{.pos = {0, y, 0}});
  // The largest y counts from 0, so a layout wholly below 0 spans up to 0.
  EXPECT_FLOAT_EQ(BuildCard::LayoutSpan(level), 0.5f);
}

TEST_F(TableRules, BonusDivisorCountsPlainBottomSlotsWithCardsOnThem) {
  MyGameData level;
  MyCardData alone;                                    // nothing on it
  MyCardData bottom{.downCards = {}, .upCards = {2}};  // counts
  MyCardData raised{.downCards = {1}, .upCards = {}};  // lies on another
  MyCardData bomb{.upCards = {2}, .myCardType = CardType::HazardDynamite};
  level.myCardPost = {alone, raised, bomb};
  // None of these three slots counts: one has nothing on it, one lies on another card and one is a
  // hazard. The result is still 1, so dividing by it is never a division by zero.
  EXPECT_EQ(BuildCard::BonusDivisor(level), 1);
  level.myCardPost = {bottom, bottom, bottom, raised, bomb};
  EXPECT_EQ(BuildCard::BonusDivisor(level), 3);
}

TEST_F(TableRules, EarlyMainLevelsGetFiveMoreStockCards) {
  struct Case {
    int level;
    LevelType type;
    int extra;
  };
  // The base is one extra card, plus five up to and including level 60 of the main line. The other
  // lines stay at one even at a low level.
  for (const Case& c : {Case{1, LevelType::Gamel, 6}, Case{60, LevelType::Gamel, 6}, Case{61, LevelType::Gamel, 1},
                        Case{10, LevelType::UI1, 1}, Case{10, LevelType::UI3, 1}})
    EXPECT_EQ(BuildCard::StockExtra(c.level, c.type), c.extra) << c.level;
}

TEST_F(TableRules, SpecialPlanPlacesMinimumsAndChanceExtrasOnFreePositions) {
  // The plan is random, so the limits are checked over many seeds. Black has a minimum of 0 and a
  // maximum of 2, but a chance of 100 makes both extras certain.
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    tp::Random::Global().Seed(seed);
    auto level = std::make_shared<MyGameData>();
    level->bottom2CardCount = 8;
    level->bottom2RedMin = 1, level->bottom2RedMax = 1;
    level->bottom2BlackMin = 0, level->bottom2BlackMax = 2, level->bottom2BlackChance = 100;
    level->bottom2GoldenMin = level->bottom2GoldenMax = 0;
    level->bottom2BlossomMin = 2, level->bottom2BlossomMax = 2;
    level->bottom2VolcanoMin = level->bottom2VolcanoMax = 0;
    BuildCard b;
    b.levelData = level;
    const auto plan = b.GetSkill();
    std::map<CardSkillType, int> counts;
    std::set<int> positions;
    for (const auto& [pos, kind] : plan) {
      ++counts[kind];
      positions.insert(pos);
      // The position equal to the card count is allowed, which gives nine positions for eight
      // cards. Add-three cards are held to positions below 5.
      EXPECT_LE(pos, 8);
      if (kind == CardSkillType::AddCard_3) {
        EXPECT_LT(pos, 8 - 3) << "seed " << seed;
      }
    }
    EXPECT_EQ(positions.size(), plan.size()) << "positions are distinct";
    EXPECT_EQ(counts[CardSkillType::Red], 1);
    EXPECT_EQ(counts[CardSkillType::Black], 2);
    EXPECT_EQ(counts[CardSkillType::AddCard_3], 2);
    // Looks the kind up with count, since operator[] would insert a zero entry and make the kind
    // appear present.
    EXPECT_EQ(counts.count(CardSkillType::Golden), 0u);
  }
}

TEST_F(TableRules, PlanAskingForMorePositionsThanExistStops) {
  auto level = std::make_shared<MyGameData>();
  level->bottom2CardCount = 2;
  // Five red cards cannot fit into the three positions 0 to 2, so a search that kept looking for a
  // free one would never end. The plan must come back short instead.
  level->bottom2RedMin = level->bottom2RedMax = 5;
  level->bottom2BlossomMin = level->bottom2BlossomMax = 1;  // no position for add-three with 2 cards
  BuildCard b;
  b.levelData = level;
  const auto plan = b.GetSkill();
  EXPECT_LE(plan.size(), 3u);
}

TEST_F(TableRules, DealsDuringPlaySkipRanksDealtBefore) {
  BuildCard b;
  // 14 is the ace of the second suit. Once the first ace is dealt it is passed over, so four deck
  // cards yield three ranks and the next call returns false.
  b.cardNumber = std::vector<int>{1, 14, 2, 3};  // ranks 1, 1, 2, 3 left in the deck
  std::vector<int> ranks;
  int r = 0;
  while (b.AddOneStockFromUnusedDeckCard(r, false)) ranks.push_back(r);
  EXPECT_EQ(ranks, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(b.AddOneStockFromWaste(false), 1) << "with every rank used and two waste cards or fewer, an ace";
}

TEST_F(TableRules, DealsDuringPlayReuseOlderWasteRanksNeverTheNewest) {
  BuildCard b;
  b.cardNumber = std::vector<int>{};
  Card* newest = MakeCard(9);
  // The front entry is the newest. Of the other three, the red special is not reusable, which
  // leaves 4 and 6; the multiset accepts them in either order.
  for (const Card* c : {newest, MakeCard(4), MakeCard(10, CardSkillType::Red), MakeCard(6)})
    b.myWastePileCards.push_back(BuildCard::WasteEntry::Of(c));
  std::multiset<int> got;
  got.insert(b.AddOneStockFromWaste(false));
  got.insert(b.AddOneStockFromWaste(false));
  EXPECT_EQ(got, (std::multiset<int>{4, 6}));
  EXPECT_EQ(b.myWastePileCards.front().card, newest);
  EXPECT_EQ(std::multiset<int>(b.myfiveMoreDealt.begin(), b.myfiveMoreDealt.end()), got);
}

TEST_F(TableRules, StreakSoundsRiseToSeventeenAndStockTurnsResetThem) {
  GameManage gm;
  std::vector<std::string> sounds;
  GameManage::soundHook = [&](std::string_view s) { sounds.emplace_back(s); };
  // Runs past 17 to show that only the sound number stops there, while lastCount goes on to 20.
  for (int i = 0; i < 20; ++i) gm.Combo(true);
  ASSERT_EQ(sounds.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(sounds[i], "切牌combo (" + std::to_string(std::min(i + 1, 17)) + ")");
  EXPECT_EQ(gm.lastCount, 20);
  gm.Combo(false);
  EXPECT_EQ(gm.lastCount, 0);
  sounds.clear();
  gm.Combo(true);
  EXPECT_EQ(sounds, (std::vector<std::string>{"切牌combo (1)"}));
}

TEST_F(TableRules, StreakCoinsCarryTheirFractions) {
  BuildCard b;
  b.levelData = Level(1000);
  // Set by hand because UsePayoutTable, which takes the entry cost from the level, is not called
  // here.
  b.entryCost = 1000;
  std::vector<int64_t> paid;
  for (int streak = 1; streak <= 10; ++streak) paid.push_back(b.GetStreakBonus(streak, CardSkillType::None));
  // The curve is streak squared / 30 + 1 per cent. Streaks 2, 4 and 5 are worth 11.33, 15.33 and
  // 18.33 coins; the three leftover thirds add up to the coin that makes the fifth payment 19
  // instead of 18.
  EXPECT_EQ(paid, (std::vector<int64_t>{10, 11, 13, 15, 19, 22, 26, 31, 37, 44}));
  // At streak 24 the curve would give 20.2 per cent, or 202 coins, but the payment stops at 20 per
  // cent.
  for (int streak = 24; streak <= 30; ++streak) EXPECT_EQ(b.GetStreakBonus(streak, CardSkillType::None), 200);
  EXPECT_EQ(b.streakBonus, 228 + 7 * 200);
}

TEST_F(TableRules, ThePayoutTableSetsTheCurvesBaseAndScale) {
  struct Case {
    float base, scale;
    int64_t first, twentyFourth, firstStock;
  };
  // Base 0.5 and scale 0.25: the first card pays the base, the 24th (576 / 30 + 0.5) x 0.25 per cent.
  for (const Case& c : {Case{1, 1, 10, 200, 10}, Case{0.5f, 0.25f, 5, 49, 5}}) {
    auto level = Level(1000);
    level->mySTable.myBonusStart = c.base;
    level->mySTable.myMarginMod = c.scale;
    BuildCard b;
    b.UsePayoutTable(level);
    EXPECT_EQ(b.entryCost, 1000);
    EXPECT_EQ(b.GetStreakBonus(1, CardSkillType::None), c.first) << c.base;
    EXPECT_EQ(b.GetStreakBonus(24, CardSkillType::None), c.twentyFourth) << c.base;
    // Drops the fraction left by the streak payments, so that the stock figure stands on its own.
    b.leftoverFractionalTokens = 0;
    EXPECT_EQ(b.GetStockBonus(0), c.firstStock) << c.base;
  }
}

TEST_F(TableRules, BonusAndHazardCardsPayMore) {
  struct Case {
    CardSkillType kind;
    int64_t coins;
  };
  // Streak 3: 1.3 per cent of 1000 is 13 coins; the bonus card adds 5 per cent.
  for (const Case& c : {Case{CardSkillType::None, 13}, Case{CardSkillType::AddCoin, 63},
                        Case{CardSkillType::Fish_Little, 26}, Case{CardSkillType::Bomb, 26}}) {
    // A fresh builder for each case keeps fractions and the streak total of the last one out.
    // Hazards double the 13 coins to 26; the bonus card adds 50 for 63.
    BuildCard b;
    b.levelData = Level(1000);
    b.entryCost = 1000;
    EXPECT_EQ(b.GetStreakBonus(3, c.kind), c.coins) << Name(c.kind);
    EXPECT_EQ(b.streakBonus, c.coins);
  }
}

TEST_F(TableRules, StockCashingPaysPerCardWithCarriedRemainders) {
  BuildCard b;
  b.levelData = Level(1000);
  b.entryCost = 1000;
  std::vector<int64_t> paid;
  for (int k = 0; k < 5; ++k) paid.push_back(b.GetStockBonus(k));
  // The index starts at 0 and follows the streak curve: cards 1 and 2 are worth 10.33 and 11.33
  // coins, and the fractions carry here too.
  EXPECT_EQ(paid, (std::vector<int64_t>{10, 10, 11, 13, 15}));
  EXPECT_EQ(b.stockBonus, 59);
}

TEST_F(TableRules, WinPayoutTopsUpToTheEntryCostOnlyWhenShort) {
  {
    BuildCard b;
    b.levelData = Level(1000);
    b.entryCost = 1000;
    // Seeds the running total directly instead of playing a streak. With 2000 coins already
    // earned, the completion bonus stays at its plain 30 per cent.
    b.streakBonus = 2000;  // already far above the entry cost
    BuildCard::Figures f;
    const int64_t total = b.GetWinBonus(f, 1, 0);
    EXPECT_EQ(f.completionBonus, 300);
    EXPECT_EQ(f.timeBonus, 0) << "no time left, no time bonus";
    EXPECT_EQ(total, 300 + 2000);
  }
  {
    BuildCard b;
    b.levelData = Level(1000);
    b.entryCost = 1000;
    b.streakBonus = 100;
    BuildCard::Figures f;
    b.GetWinBonus(f, 1, 20);  // 10 per cent of time
    // c = 300, t = 100, total 500: the top-up is 50 per cent, completion 80 per cent.
    EXPECT_EQ(f.completionBonus, 800);
    EXPECT_EQ(f.timeBonus, 100);
    EXPECT_EQ(f.coal, 800);
    EXPECT_EQ(f.streak, 100);
  }
}

TEST_F(TableRules, LossFiguresAreTheStreakCoins) {
  BuildCard b;
  b.levelData = Level(1000);
  b.entryCost = 1000;
  b.streakBonus = 57;
  BuildCard::Figures f;
  // Neither the win bonus nor the 30 passed here adds anything on a loss; the 57 streak coins are
  // the whole total.
  EXPECT_EQ(b.GetF(f, 30), 57);
  EXPECT_EQ(f.coal, 0);
  EXPECT_EQ(f.speed, 0);
}

TEST_F(TableRules, UndoAndMoreCardsPricesGrowPerUse) {
  BuildCard b;
  auto level = Level(3000);
  b.levelData = level;
  b.entryCost = 3000;
  // The first undo costs half the entry cost and the second the full cost. More cards start at
  // twice the entry cost and go up by one entry cost after a purchase.
  EXPECT_EQ(b.GetBackCoin(), 1500);
  b.AddBack();
  EXPECT_EQ(b.GetBackCoin(), 3000);
  EXPECT_EQ(b.GetBuyMoreCard(), 6000);
  b.AddBuyCard();
  EXPECT_EQ(b.GetBuyMoreCard(), 9000);
}

TEST_F(TableRules, StreakMeterMapsTheWinStreakOntoFlowerPositions) {
  BuildCard b;
  auto level = Level();
  b.levelData = level;
  EXPECT_FLOAT_EQ(b.GetStreakMeterAmount(10), 0.5f) << "without flowers: s / 20";
  EXPECT_FLOAT_EQ(b.GetStreakMeterAmount(40), 1.0f);
  // Pairs of win streak and reward percentage. The three flowers sit at 0.29, 0.646 and 1.0 on the
  // meter; streaks between them fall in between, and those past the last stay at 1.
  level->mySTable.flowers = {{3, 10}, {6, 20}, {10, 30}};
  EXPECT_FLOAT_EQ(b.GetStreakMeterAmount(0), 0.0f);
  EXPECT_FLOAT_EQ(b.GetStreakMeterAmount(3), 0.29f);
  EXPECT_FLOAT_EQ(b.GetStreakMeterAmount(6), 0.646f);
  EXPECT_FLOAT_EQ(b.GetStreakMeterAmount(10), 1.0f);
  EXPECT_FLOAT_EQ(b.GetStreakMeterAmount(25), 1.0f);
  const float mid = b.GetStreakMeterAmount(2);
  EXPECT_GT(mid, 0.0f);
  EXPECT_LT(mid, 0.29f);
  // Each flower pays when the win streak reaches its count.
  b.entryCost = 1000;
  BuildCard::Figures f;
  // A win streak of 6 reaches the flowers at 3 and 6 but not the one at 10, so 10 and 20 per cent
  // of 1000 are paid. No streak coins were earned, so the figure holds the flowers alone.
  b.GetWinBonus(f, 6, 0);
  EXPECT_EQ(f.streak, 100 + 200);
}

}  // namespace
}  // namespace game
