/*
 * Checks the prize wheel first through its static functions and then as a loaded scene. The draw,
 * prize, angle and stop-time functions take all their input as arguments or from the saved record,
 * so those tests load no scene. In the scene tests a press settles everything at once: the spin is
 * charged, a segment drawn and its prize credited, and the turning disc and reward window
 * afterwards only show the result.
 */
#include <gtest/gtest.h>

#include "game/data/UserData.h"
#include "game/features/wheel/WheelRecord.h"
#include "game/features/wheel/ZhuanPan.h"
#include "game/screens/ShopUI.h"
#include "tests/game/features/FeatureTestSupport.h"

namespace game::featuretest {
namespace {

class WheelTest : public FeatureTest {
 protected:
  void SetUp() override {
    FeatureTest::SetUp();
    // Replaces the seed with 1, 2, 3 and so on, so each run draws the same segments. The lambda
    // holds this and the source is static, so TearDown must clear it before the fixture is gone.
    ZhuanPan::seedSource = [this] { return seed++; };
  }
  void TearDown() override {
    ZhuanPan::seedSource = nullptr;
    FeatureTest::TearDown();
  }
  // Returns null if the scene has no wheel after two frames, so callers assert on it before use.
  ZhuanPan* LoadWheel() {
    tp::SceneManager::Global().LoadScene("ZhuanPanScene");
    Frames(2);
    return ZhuanPan::instance.Get();
  }
  uint32_t seed = 1;
};

// One weight for each segment, in id order, 95 in total. Segments 3 and 8, the guarded ones, hold
// 8 + 5 = 13 of them.
const std::vector<int> kWeights{20, 10, 12, 8, 10, 6, 10, 8, 5, 6};

TEST_F(WheelTest, EverySegmentRestsUnderThePointerAtItsAngleAfterItsStopTime) {
  struct Case {
    int id;
    float stopSeconds;
  };
  // Each id adds 0.16 seconds to 2.5: id 3 gives 2.5 + 0.48 = 2.98.
  for (const Case& c : {Case{0, 2.5f}, Case{3, 2.98f}, Case{9, 3.94f}})
    EXPECT_NEAR(ZhuanPan::StopSeconds(c.id), c.stopSeconds, 1e-4);
  for (int id = 0; id < 10; ++id)
    for (int turns : {-3, 0, 2}) EXPECT_EQ(ZhuanPan::SegmentAt(ZhuanPan::RestAngle(id) + 360.0f * turns), id);
}

TEST_F(WheelTest, TheGuardKeepsSkillRowsFromANewPlayerOnly) {
  bool guardedSeen = false;
  for (uint32_t s = 0; s < 400; ++s) {
    const int fresh = ZhuanPan::Draw(kWeights, s, false, s * 7);
    EXPECT_NE(fresh, 3);
    EXPECT_NE(fresh, 8);
    // Same seed and same last argument as the guarded draw, so the flag is the only difference
    // between the two.
    const int open = ZhuanPan::Draw(kWeights, s, true, s * 7);
    guardedSeen |= open == 3 || open == 8;
    if (open != 3 && open != 8) {
      EXPECT_EQ(open, fresh) << "the guard changed a row it does not cover";
    }
  }
  // Without this the test could pass on seeds that never reach a guarded segment.
  EXPECT_TRUE(guardedSeen);
}

TEST_F(WheelTest, AChoiceSegmentPaysAnUnlockedSkillItemOrCoins) {
  if (!HasTables()) GTEST_SKIP() << "the generated tables are not built";
  const WheelPrize none = ZhuanPan::PrizeOf(3, 1);
  EXPECT_EQ(none.type, PropsType::Coins);
  EXPECT_EQ(none.amount, 2500);
  // Fish is the only skill item opened, so every pick value must land on it.
  UserData::DB_SkillOpenState(PropsType::Fish, true, true);
  for (uint64_t pick = 0; pick < 4; ++pick) {
    const WheelPrize p = ZhuanPan::PrizeOf(8, pick);
    EXPECT_EQ(p.type, PropsType::Fish);
    EXPECT_EQ(p.amount, 2);
  }
}

TEST_F(WheelTest, APaidSpinChargesOncePaysTheDrawnSegmentAndFillsTheBar) {
  if (!HasTables() || !HasArt()) GTEST_SKIP() << "the generated data is not built";
  // Exactly the price of one spin, so the balance afterwards is the coin prize alone, or 0.
  UserData::DB_Coin(2500);
  ZhuanPan* wheel = LoadWheel();
  ASSERT_TRUE(wheel);
  wheel->Click();
  wheel->Click();  // a double tap
  wheel->FreeClick();
  ASSERT_TRUE(wheel->isRot);
  ASSERT_TRUE(wheel->lastPrize);
  const WheelPrize prize = *wheel->lastPrize;
  const int drawn = wheel->iRewardID;
  // Paid at once: the price and the prize are in the record while the disc turns.
  EXPECT_EQ(UserData::DB_Coin(), prize.type == PropsType::Coins ? prize.amount : 0);
  EXPECT_EQ(WheelRecord::DB_ZhuanpanRewardNumber(), 1);
  wheel->BackScene();  // leaving is blocked while it turns
  Seconds(1.0);
  EXPECT_FALSE(wheel->bFloat);
  // 6.2 seconds in all since the press, past the longest stop time of 3.94.
  Seconds(1.2 + 4.0);
  EXPECT_FALSE(wheel->isRot);
  EXPECT_EQ(ZhuanPan::SegmentAt(wheel->DiscAngle()), drawn);
  EXPECT_EQ(tp::SceneManager::Global().CurrentSceneName(), "ZhuanPanScene");
  Seconds(6);  // the reward window shows the prize and adds nothing
  EXPECT_EQ(UserData::DB_Coin(), prize.type == PropsType::Coins ? prize.amount : 0);
}

TEST_F(WheelTest, TooFewCoinsOpenTheShopAndAFullBarPaysOneFreeSpin) {
  if (!HasTables() || !HasArt()) GTEST_SKIP() << "the generated data is not built";
  // One coin short of the price.
  UserData::DB_Coin(2499);
  WheelRecord::DB_ZhuanpanRewardNumber(5);
  ZhuanPan* wheel = LoadWheel();
  ASSERT_TRUE(wheel);
  EXPECT_TRUE(wheel->fillBt->ActiveSelf());
  wheel->Click();
  EXPECT_FALSE(wheel->isRot);
  EXPECT_EQ(UserData::DB_Coin(), 2499);
  EXPECT_NE(MyUiManager::GetUI<ShopUI>(), nullptr);
  wheel->ClickGetFillReward();
  // The first press empties the bar, so the second finds nothing to pay out.
  wheel->ClickGetFillReward();
  EXPECT_EQ(UserData::DB_Props(PropsType::FreeZhuanPan), 1);
  EXPECT_EQ(WheelRecord::DB_ZhuanpanRewardNumber(), 0);
  EXPECT_TRUE(wheel->btFree->ActiveSelf());
  EXPECT_FALSE(wheel->btCoin->ActiveSelf());
  wheel->FreeClick();
  EXPECT_TRUE(wheel->isRot);
  // The spin uses up the one free spin: 1 - 1 = 0, or 1 again if the prize is itself a free spin.
  EXPECT_EQ(UserData::DB_Props(PropsType::FreeZhuanPan), wheel->lastPrize->type == PropsType::FreeZhuanPan ? 1 : 0);
}

}  // namespace
}  // namespace game::featuretest
