/*
 * Drives the lottery scene through its manager: a test swaps the drawn sequence for one it chose,
 * taps cards, steps time and compares the player's coins, props and card lists. The draw and the
 * mapping of reward types to props are tested as plain functions, without a scene. Results are
 * read back through UserData, so whatever a run depends on, such as a running event, has to be
 * stored before the scene is loaded.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/UserData.h"
#include "game/features/events/Events.h"
#include "game/features/lottery/LotteryManage.h"
#include "tests/game/features/FeatureTestSupport.h"

namespace game::featuretest {
namespace {

constexpr int kEnd = static_cast<int>(LotteryRewardType::End);

class LotteryTest : public FeatureTest {
 protected:
  // The lottery's data folder is linked into the scratch folder. The exists check matters because
  // creating a link over a taken path throws.
  void SetUp() override {
    FeatureTest::SetUp();
    const fs::path db = ScratchData() / "resources" / "Lottery";
    if (!fs::exists(db)) fs::create_directory_symlink(fs::path(TP_DATA_DIR) / "resources" / "Lottery", db);
  }
  // The lottery scene dealt, with its drawn sequence replaced by `entries` (ended by End marks).
  LotteryManage* Load(std::vector<LotteryReward> entries) {
    tp::SceneManager::Global().LoadScene("LotteryScene");
    Frames(2);
    LotteryManage* m = LotteryManage::instance.Get();
    if (!m) return nullptr;
    // Pads a short list with End marks and cuts a long one, so the sequence has exactly kCards
    // entries and a test need only write the ones it cares about.
    entries.resize(LotteryManage::kCards, {kEnd, 0});
    m->selectedRewardSequence.rewardSequence = entries;
    Seconds(3);
    return m;
  }
};

TEST_F(LotteryTest, TheDrawTakesTheFirstSequenceWhoseRunningTotalReachesIt) {
  // The middle field is the weight: 30, 30 and 40 give running totals of 30, 60 and 100. A draw
  // equal to a total still belongs to that sequence, so 30.0 gives index 0 while 30.01 passes on
  // to index 1.
  const std::vector<LotterySequence> db{{1, 30, {}}, {2, 30, {}}, {3, 40, {}}};
  struct Case {
    float r;
    int index;
  };
  for (const Case& c : {Case{0, 0}, Case{30.0f, 0}, Case{30.01f, 1}, Case{60.0f, 1}, Case{60.5f, 2}, Case{100, 2}})
    EXPECT_EQ(DrawSequence(db, c.r), c.index) << c.r;
}

TEST_F(LotteryTest, EachRewardTypeGivesItsItemAndARandomBoosterFallsBackWhenNoSkillIsOpen) {
  // A fixed seed makes the random picks below the same on each run.
  tp::Random random(7);
  struct Case {
    LotteryRewardType type;
    PropsType props;
  };
  for (const Case& c :
       {Case{LotteryRewardType::Coins, PropsType::Coins}, Case{LotteryRewardType::Wild, PropsType::Wild},
        Case{LotteryRewardType::GEM, PropsType::Wild}, Case{LotteryRewardType::RedStarBooster, PropsType::Coin2},
        Case{LotteryRewardType::FreeplayTimer, PropsType::Times},
        Case{LotteryRewardType::VolcanoCard, PropsType::Volcano},
        Case{LotteryRewardType::FreePlay, PropsType::FreePlay}})
    EXPECT_EQ(GetProps(static_cast<int>(c.type), random), c.props) << static_cast<int>(c.type);
  EXPECT_EQ(GetProps(42, random), PropsType::FreePlay);
  // The pick is random, so thirty draws are checked against the allowed set instead of one
  // expected prop.
  for (int i = 0; i < 30; ++i) {
    const PropsType p = GetProps(static_cast<int>(LotteryRewardType::RandomBooster), random);
    EXPECT_TRUE(p == PropsType::Coin2 || p == PropsType::Times || p == PropsType::Warn) << Name(p);
  }
  // Opening the Bomb skill adds it to the allowed set; the loop accepts Bomb but does not demand
  // that it turns up.
  UserData::DB_SkillOpenState(PropsType::Bomb, true, true);
  for (int i = 0; i < 30; ++i) {
    const PropsType p = GetProps(static_cast<int>(LotteryRewardType::RandomBooster), random);
    EXPECT_TRUE(p == PropsType::Bomb || p == PropsType::Coin2 || p == PropsType::Times || p == PropsType::Warn)
        << Name(p);
  }
}

TEST_F(LotteryTest, TheShippedDatabaseLoadsAndEverySequenceCoversTheCards) {
  const std::vector<LotterySequence> db = LoadTreasureRewardDB();
  ASSERT_FALSE(db.empty());
  for (const LotterySequence& s : db) EXPECT_GE(s.rewardSequence.size(), static_cast<size_t>(LotteryManage::kCards));
}

// Kept prizes are paid once each, at the turn, doubled while event 3 runs; taps on turned cards
// and after the end mark pay nothing; the missed cards are revealed but not paid.
TEST_F(LotteryTest, TurnedPrizesBeforeTheEndArePaidOnceAndDoubledWhileEventThreeRuns) {
  struct Case {
    bool doubled;
    int coins;
    int wild;
  };
  for (const Case& c : {Case{false, 500, 1}, Case{true, 1000, 2}}) {
    // Wiping the store between passes keeps the first pass's Wild out of the second, where the
    // count is compared as an absolute number.
    tp::PreferenceStore::Current().DeleteAll();
    if (c.doubled) UserData::DB_WinActiveEndTime(3, true, UserData::GetCurrentSecond() + 3600);
    // Entries are dealt out in the order of turning, not by card position: card 4 takes the 500,
    // card 7 the Wild, card 0 the end mark. The 9000 behind it would show up in the coins if a tap
    // after the end still paid.
    LotteryManage* m = Load({{0, 500}, {1, 1}, {kEnd, 0}, {0, 9000}});
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->isx2Reward, c.doubled);
    const int coins = UserData::DB_Coin();
    m->CardClick(4);
    m->CardClick(4);  // turned already
    m->CardClick(7);
    EXPECT_EQ(UserData::DB_Coin(), coins + c.coins) << "credited when turned";
    m->CardClick(0);  // the end mark
    m->CardClick(1);  // after the end
    EXPECT_TRUE(m->IsGameOver());
    // The coins are compared again after twelve seconds, so a second payment made during the
    // closing reveal would be caught.
    Seconds(12);
    EXPECT_EQ(UserData::DB_Coin(), coins + c.coins);
    EXPECT_EQ(UserData::DB_Props(PropsType::Wild), c.wild);
    for (const LotteryCard& card : m->lotteryCards) EXPECT_TRUE(card.faceUp);
    // Only paid cards are listed, in the order they were turned; the end card 0 is absent.
    EXPECT_EQ(m->endLotteryCards, (std::vector<int>{4, 7}));
    EXPECT_EQ(m->outLotteryCards.size(), 8u);
  }
}

TEST_F(LotteryTest, AnEndFirstPaysNothing) {
  LotteryManage* m = Load({{kEnd, 0}, {0, 500}});
  ASSERT_NE(m, nullptr);
  const int coins = UserData::DB_Coin();
  m->CardClick(3);
  Seconds(12);
  EXPECT_TRUE(m->IsGameOver());
  EXPECT_EQ(UserData::DB_Coin(), coins);
  EXPECT_TRUE(m->endLotteryCards.empty());
}

TEST_F(LotteryTest, TheButtonsLotteryIsFreeOnceADayAndTheLabelSaysWhenTheNextComes) {
  SetLocal(3, 18 * 3600);
  ASSERT_TRUE(LotteryManage::FreeToday());
  EXPECT_EQ(LotteryManage::NextFreeIn(), 0);
  ASSERT_TRUE(LotteryManage::Open());
  Seconds(2);
  ASSERT_EQ(tp::SceneManager::Global().CurrentSceneName(), "LotteryScene");
  LotteryManage* first = LotteryManage::instance.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(LotteryManage::FreeToday());
  // The clock is put back to exactly 18:00 because the wait is compared to the second: 24 - 18
  // leaves 6 hours.
  SetLocal(3, 18 * 3600);
  EXPECT_EQ(LotteryManage::NextFreeIn(), 6 * 3600);
  EXPECT_NE(LotteryManage::ButtonLabel().find("06:00:00"), std::string::npos) << LotteryManage::ButtonLabel();

  // "Again" and the map's button open nothing more today, nor on a clock set back a day.
  LotteryUI::instance.Get()->noBack();
  Seconds(2);
  // The same manager instance shows that no new lottery scene replaced the first.
  EXPECT_EQ(LotteryManage::instance.Get(), first);
  struct Case {
    int day, seconds;
    bool free;
  };
  // The free game returns with a later local day, not after 24 hours: one second before midnight
  // on day 3 is refused, one second into day 4 is free. The earlier day 2 is refused too.
  for (const Case& c :
       {Case{3, 23 * 3600 + 3599, false}, Case{2, 12 * 3600, false}, Case{4, 1, true}, Case{9, 12 * 3600, true}}) {
    SetLocal(c.day, c.seconds);
    EXPECT_EQ(LotteryManage::FreeToday(), c.free) << c.day << " " << c.seconds;
  }
  SetLocal(4, 10);
  EXPECT_TRUE(LotteryManage::Open());
  EXPECT_FALSE(LotteryManage::Open());
}

TEST_F(LotteryTest, APrizeTheRecordCannotTakeLeavesItsCardToTurnAgain) {
  LotteryManage* m = Load({{0, 500}, {kEnd, 0}});
  ASSERT_NE(m, nullptr);
  const int coins = UserData::DB_Coin();
  tp::PreferenceStore::Current().RefuseWrites(true);
  m->CardClick(2);
  tp::PreferenceStore::Current().RefuseWrites(false);
  EXPECT_FALSE(m->lotteryCards[2].faceUp);
  EXPECT_EQ(UserData::DB_Coin(), coins);
  // The second tap gets the same 500, so the refused one did not use up its entry in the sequence.
  m->CardClick(2);
  EXPECT_TRUE(m->lotteryCards[2].faceUp);
  EXPECT_EQ(UserData::DB_Coin(), coins + 500);
  EXPECT_EQ(m->endLotteryCards, (std::vector<int>{2}));
}

}  // namespace
}  // namespace game::featuretest
