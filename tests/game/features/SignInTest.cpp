#include <gtest/gtest.h>

#include "game/data/RecordBatch.h"
#include "game/data/UserData.h"
#include "game/features/signin/Qiandao_KaPaiUI.h"
#include "game/features/signin/SignInRecord.h"
#include "tests/game/features/FeatureTestSupport.h"

namespace game::featuretest {
namespace {

using SignInTest = FeatureTest;

int Held(PropsType type) { return type == PropsType::Coins ? UserData::DB_Coin() : UserData::DB_Props(type); }

TEST_F(SignInTest, ClaimsFollowTheCycleBySkippedDaysAndNewCycles) {
  if (!HasTables()) GTEST_SKIP() << "the generated tables are not built";
  // Each claim on its day pays the day of the cycle the claims have reached.
  struct Claim {
    int day;
    int paysCycleDay;  // 0-based day of the cycle
  };
  const Claim claims[] = {{0, 0}, {1, 1}, {2, 2}, {10, 3}, {11, 4}, {13, 5}, {14, 6}, {15, 0}, {16, 1}};
  tp::Random random(3);
  for (const Claim& c : claims) {
    SCOPED_TRACE("day " + std::to_string(c.day));
    SetLocal(c.day, 9 * 3600);
    const SignInDay expected = SignIn::Day(c.paysCycleDay);
    ASSERT_TRUE(SignIn::CanClaim());
    const auto reward = SignIn::Claim(random);
    ASSERT_TRUE(reward);
    if (!expected.IsBox()) {
      EXPECT_EQ(static_cast<int>(reward->type), expected.rewardIndex);
      EXPECT_EQ(reward->amount, expected.count);
    }
    EXPECT_EQ(SignInRecord::DB_QianDaoNumber(), c.paysCycleDay + 1);
    // A second claim the same day pays nothing.
    const int coins = UserData::DB_Coin();
    EXPECT_FALSE(SignIn::Claim(random));
    EXPECT_EQ(UserData::DB_Coin(), coins);
  }
}

TEST_F(SignInTest, TheClockMovedBackOrForwardNeverPaysAnExtraClaim) {
  if (!HasTables()) GTEST_SKIP() << "the generated tables are not built";
  SetLocal(5, 3600);
  ASSERT_TRUE(SignIn::Claim());
  SetLocal(3, 3600);  // back to a day that was never claimed
  EXPECT_FALSE(SignIn::CanClaim());
  EXPECT_FALSE(SignIn::Claim());
  SetLocal(40, 3600);  // far ahead: one claim, the next day of the cycle
  ASSERT_TRUE(SignIn::Claim());
  EXPECT_FALSE(SignIn::Claim());
  EXPECT_EQ(SignInRecord::DB_QianDaoNumber(), 2);
}

TEST_F(SignInTest, AMysteryBoxPaysOneOfItsEntries) {
  SignInDay box;
  box.rewardIndex = SignInDay::kBoxReward;
  box.bxReward = {"0_500", "1_1"};
  tp::Random random(9);
  bool coins = false, wild = false;
  for (int i = 0; i < 64; ++i) {
    const SignInReward r = SignIn::Pick(box, random);
    if (r.type == PropsType::Coins) {
      EXPECT_EQ(r.amount, 500);
      coins = true;
    } else {
      EXPECT_EQ(r.type, PropsType::Wild);
      EXPECT_EQ(r.amount, 1);
      wild = true;
    }
  }
  EXPECT_TRUE(coins && wild);
}

TEST_F(SignInTest, CountdownRunsToTheNextLocalMidnight) {
  struct Case {
    int secondsOfDay;
    const char* shown;
  };
  for (const Case& c :
       {Case{23 * 3600 + 59 * 60 + 30, "00:00:30"}, Case{0, "24:00:00"}, Case{13 * 3600 + 1, "10:59:59"}}) {
    EXPECT_EQ(SignIn::CountdownAt(c.secondsOfDay), c.shown);
    SetLocal(2, c.secondsOfDay);
    EXPECT_EQ(SignIn::Countdown(), c.shown);
  }
}

TEST_F(SignInTest, WindowMarksClaimedDaysAndClaimingClosesIt) {
  if (!HasTables()) GTEST_SKIP() << "the generated tables are not built";
  for (int day = 0; day < 7; ++day) {
    SetLocal(day, 600);
    ASSERT_TRUE(SignIn::Claim());
  }
  // The same day as the seventh claim: everything claimed, the countdown and the close label.
  auto* ui = MyUiManager::OpenUI<Qiandao_KaPaiUI>();
  Frames(2);
  ASSERT_EQ(ui->qianDaoItems.size(), 7u);
  for (auto& item : ui->qianDaoItems) EXPECT_TRUE(item->OKobj->ActiveSelf());
  EXPECT_EQ(ui->text->GetText(), "L0:Close");
  EXPECT_FALSE(ui->ttext->GetText().empty());
  ui->GetClick();
  Frames(2);
  EXPECT_EQ(MyUiManager::GetUI<Qiandao_KaPaiUI>(), nullptr);

  // The next day: a new cycle, nothing claimed, day 1 highlighted; the claim pays day 1.
  SetLocal(7, 600);
  ui = MyUiManager::OpenUI<Qiandao_KaPaiUI>();
  Frames(2);
  for (auto& item : ui->qianDaoItems) {
    EXPECT_FALSE(item->OKobj->ActiveSelf());
    EXPECT_EQ(item->stImg->ActiveSelf(), item->index == 0);
  }
  EXPECT_EQ(ui->text->GetText(), "L0:Receive");
  const SignInDay first = SignIn::Day(0);
  const int before = Held(static_cast<PropsType>(first.rewardIndex));
  ui->GetClick();
  ui->GetClick();  // a double tap
  EXPECT_EQ(Held(static_cast<PropsType>(first.rewardIndex)), before + first.count);
  EXPECT_EQ(SignInRecord::DB_QianDaoNumber(), 1);
  // The reward window shows what was credited and adds nothing when its tiles pop.
  Seconds(6);
  EXPECT_EQ(Held(static_cast<PropsType>(first.rewardIndex)), before + first.count);
}

TEST_F(SignInTest, TheMapOffersTheWindowOnlyWhileTodaysClaimIsOpen) {
  if (!HasTables()) GTEST_SKIP() << "the generated tables are not built";
  EXPECT_TRUE(OfferSignInOnArrival());
  Frames(1);
  MyUiManager::GetUI<Qiandao_KaPaiUI>()->GetClick();
  Frames(2);
  EXPECT_FALSE(OfferSignInOnArrival());
  SetLocal(1, 10);
  EXPECT_TRUE(OfferSignInOnArrival());
}

TEST_F(SignInTest, ARecordBatchLeftHalfWrittenIsFinishedOnceAtTheNextStart) {
  UserData::DB_Coin(700);
  UserData::DB_Props(PropsType::Wild, 2);
  // What a claim writes first, before a kill stops it.
  tp::PreferenceStore::Current().SetString(
      RecordBatch::kJournalKey, R"([{"k":"Coin","v":1200},{"k":"Props_Wild","v":3},{"k":"QianDaoNumber","v":4}])");
  RecordBatch::Recover();
  RecordBatch::Recover();
  EXPECT_EQ(UserData::DB_Coin(), 1200);
  EXPECT_EQ(UserData::DB_Props(PropsType::Wild), 3);
  EXPECT_EQ(SignInRecord::DB_QianDaoNumber(), 4);
  EXPECT_FALSE(tp::PreferenceStore::Current().HasKey(RecordBatch::kJournalKey));
  // Credits of one batch add up and land on the record's own keys.
  EXPECT_TRUE(RecordBatch()
                  .Credit(PropsType::Coins, 50)
                  .Credit(PropsType::Coins, -20)
                  .Credit(PropsType::FreeZhuanPan, 1)
                  .Commit());
  EXPECT_EQ(UserData::DB_Coin(), 1230);
  EXPECT_EQ(UserData::DB_Props(PropsType::FreeZhuanPan), 1);
  // A damaged journal is dropped, not retried for ever.
  tp::PreferenceStore::Current().SetString(RecordBatch::kJournalKey, "[{");
  RecordBatch::Recover();
  EXPECT_FALSE(tp::PreferenceStore::Current().HasKey(RecordBatch::kJournalKey));
  EXPECT_EQ(UserData::DB_Coin(), 1230);
}

}  // namespace
}  // namespace game::featuretest
