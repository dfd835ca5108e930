// The simulated phone host behind the bridge: readiness over time, a watched video, a confirmed
// and a declined purchase, every answer a store can give, and the store's prices.
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/data/UserData.h"
#include "game/platform/SimNativeHost.h"
#include "tests/game/platform/PlatformTestSupport.h"

namespace game::platformtest {
namespace {

// The tests drive the bridge against a simulated host instead of the fixture's fake one. Simulated
// time moves only when a test calls engine->Advance or StepFrames, so the host's delays are met
// exactly. What the bridge reports lands in the fixture's warnings and rewards lists through
// callbacks set in SetUp, and sim gives direct access to the host to answer a pending purchase.
class SimHostTest : public BridgeTest {
 protected:
  void SetUp() override {
    auto s = std::make_unique<SimNativeHost>();
    // Taken before the std::move below, which leaves s empty. From then on NativeHost holds the
    // object and sim only points at it.
    sim = s.get();
    // The fixture installs the fake host; put the simulated one in its place before the bridge starts.
    StartBridge(PlatformKind::Android, false, false);
    // StartBridge has already started a bridge on the fake host, so it is reset first. The new
    // host and the window openers must be in place before Create.
    SDKVarnel::ResetForTests();
    engine->StepFrames(1);
    NativeHost::Install(std::move(s));
    SDKVarnel::SetWindowOpeners([this](const std::string& key) { warnings.push_back(key); },
                                [this](const RewardMap& r) { rewards.push_back(r); });
    bridge = &SDKVarnel::Create();
    engine->StepFrames(1);
  }
  SimNativeHost* sim = nullptr;
};

TEST_F(SimHostTest, VideosBecomeReadyAndAWatchedVideoPaysItsPlacement) {
  EXPECT_FALSE(bridge->checkVideoad());
  int paid = 0;
  // The comma expression counts the payout and then returns true.
  SDKVarnel::SetVideoReward("FreeUIAds", [&paid] { return ++paid, true; });
  // Asked before any video is ready, so this call ends in a warning; the zero check further down
  // shows it paid nothing either.
  bridge->ShowVideoAd("FreeUIAds");
  EXPECT_EQ(warnings, std::vector<std::string>{"Ad loading..."});
  engine->Advance(SimNativeHost::kReadyDelay);
  ASSERT_TRUE(bridge->checkVideoad());
  bridge->ShowVideoAd("FreeUIAds");
  // Showing a video uses it up at once, before it has finished playing.
  EXPECT_FALSE(bridge->checkVideoad());
  // Stops 0.2 s short of the end; the 0.3 s below then passes it by 0.1 s, so the payout is pinned
  // to the end of the video.
  engine->Advance(SimNativeHost::kVideoLength - 0.2);
  EXPECT_EQ(paid, 0);
  engine->Advance(0.3);
  EXPECT_EQ(paid, 1);
}

TEST_F(SimHostTest, PurchaseWaitsForTheDialogsAnswer) {
  bridge->Pay("varnel.tripeaks.coins.1");
  // Pay only leaves a request open at the host. Nothing is credited until Confirm or Answer is
  // called.
  ASSERT_EQ(sim->PendingPurchase(), std::optional<std::string>("varnel.tripeaks.coins.1"));
  engine->StepFrames(1);
  EXPECT_NE(tp::SceneManager::Global().PersistentRoot().Find(SimNativeHost::kDialogName), nullptr);
  EXPECT_TRUE(rewards.empty());
  ASSERT_TRUE(sim->Confirm(true));
  engine->StepFrames(2);
  EXPECT_EQ(rewards, (std::vector<RewardMap>{{{PropsType::Coins, 5000}}}));
  EXPECT_EQ(tp::SceneManager::Global().PersistentRoot().Find(SimNativeHost::kDialogName), nullptr);

  bridge->Pay("varnel.tripeaks.wild.1");
  ASSERT_TRUE(sim->Confirm(false));
  engine->StepFrames(2);
  EXPECT_EQ(rewards.size(), 1u);
  // Declining also closed the request, so a second answer finds none and returns false.
  EXPECT_FALSE(sim->Confirm(true)) << "nothing left to answer";
}

TEST_F(SimHostTest, EachStoreAnswerPaysAsOftenAsItShould) {
  using O = SimNativeHost::Outcome;
  struct Case {
    const char* outcome;
    size_t rewardsAtOnce;
    size_t rewardsLater;  // after the late delay, the shop long closed
  };
  const Case cases[] = {
      {"success", 1, 1}, {"failure", 0, 0}, {"cancel", 0, 0}, {"duplicate", 1, 1}, {"late", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    // The bridge and host live on through all five cases, so the list is emptied and the coins are
    // compared with the balance before each purchase.
    rewards.clear();
    O outcome{};
    ASSERT_TRUE(SimNativeHost::ParseOutcome(c.outcome, outcome));
    const int coins = UserData::DB_Coin();
    bridge->Pay("varnel.tripeaks.coins.1");
    ASSERT_TRUE(sim->Answer(outcome));
    engine->StepFrames(2);
    EXPECT_EQ(rewards.size(), c.rewardsAtOnce);
    // Long enough for a late answer to arrive: "late" goes from 0 rewards to 1, while "duplicate"
    // must still stand at 1.
    engine->Advance(SimNativeHost::kLateDelay + 0.5);
    EXPECT_EQ(rewards.size(), c.rewardsLater);
    // Checks the balance as well as the callback: 5000 more for "duplicate", not 10000, and 0 for
    // "failure" and "cancel".
    EXPECT_EQ(UserData::DB_Coin() - coins, 5000 * static_cast<int>(c.rewardsLater));
    EXPECT_TRUE(SDKVarnel::PendingPurchases().empty());
  }
  SimNativeHost::Outcome unused{};
  EXPECT_FALSE(SimNativeHost::ParseOutcome("maybe", unused));
}

TEST_F(SimHostTest, PricesArriveShortlyAfterStart) {
  // Until the store has answered, the bridge gives a placeholder instead of an empty price.
  EXPECT_EQ(bridge->GetPayPrice("varnel.tripeaks.joker.8"), "$...");
  engine->Advance(SimNativeHost::kPricesDelay + 0.1);
  EXPECT_EQ(bridge->GetPayPrice("varnel.tripeaks.joker.8"), "US$94.99");
}

}  // namespace
}  // namespace game::platformtest
