// The driver's host commands on a run set up from launch options, as main sets it up.
#include <gtest/gtest.h>

#include "engine/app/Driver.h"
#include "game/platform/InstallPlatform.h"
#include "game/platform/SimNativeHost.h"
#include "tests/game/platform/PlatformTestSupport.h"

namespace game::platformtest {
namespace {

using Json = nlohmann::json;

// Sends text commands to the driver and checks its JSON replies together with what they cause in
// the bridge. Install builds the whole run for a named host: store, clock and data folder first,
// then a reset bridge, then the platform, and the driver last. Each test calls it before Run,
// since the driver does not exist until then. Warnings and rewards are recorded in lists instead
// of opening windows.
class HostCommandsTest : public BridgeTest {
 protected:
  void Install(const std::string& hostName) {
    tp::PreferenceStore::Install(std::make_unique<tp::MemoryStore>());
    tp::Clock::SetManual(kStartMs, kLocalOffset);
    engine = std::make_unique<tp::Engine>();
    // The old root has to be saved before SetRoot replaces it.
    previousRoot = tp::DataFolder::Root();
    tp::DataFolder::SetRoot(ScratchData());
    DataShop::Release();
    SDKVarnel::ResetForTests();
    tp::Log::SetEcho(false);
    // Cleared before the platform is installed, so the login line looked for in the run without a
    // host comes from this installation.
    tp::Log::Clear();
    tp::LaunchOptions options;
    options.host = hostName;
    InstallPlatform(options);
    SDKVarnel::SetWindowOpeners([this](const std::string& key) { warnings.push_back(key); },
                                [this](const RewardMap& r) { rewards.push_back(r); });
    driver = std::make_unique<tp::Driver>(*engine);
    engine->StepFrames(1);
  }
  // A reply that is not valid JSON throws in parse and fails the test.
  Json Run(const std::string& line) { return Json::parse(driver->Execute(line)); }
  std::unique_ptr<tp::Driver> driver;
};

TEST_F(HostCommandsTest, FakeHostCommandsFireCallbacksSetAnswersAndListCalls) {
  Install("fake");
  EXPECT_EQ(Run("host")["kind"], "fake");
  EXPECT_EQ(Run("host")["platform"], "android");
  // An entry is the product, "#", the price and a closing "|". The comma belongs to the price, so
  // "4,99 €" must come back whole.
  EXPECT_TRUE(Run("host fire SDK_SetPrices varnel.tripeaks.coins.2#4,99 €|")["ok"].get<bool>());
  EXPECT_EQ(SDKVarnel::Instance->GetPayPrice("varnel.tripeaks.coins.2"), "4,99 €");

  Run("host ready isloadedVideo_Varnel false");
  Run("host calls");  // forget the calls so far
  SDKVarnel::Instance->ShowVideoAd("LoseBuyMoreCard");
  EXPECT_EQ(warnings, std::vector<std::string>{"Ad loading..."});
  Json calls = Run("host calls")["calls"];
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0]["method"], "upaliyun_sdk");
  bool asked = false;
  // Only the first call has a fixed place; the readiness question may stand anywhere in the list,
  // so the loop searches for it.
  for (const Json& c : calls) asked = asked || c["method"] == "isloadedVideo_Varnel";
  EXPECT_TRUE(asked);
  EXPECT_TRUE(Run("host calls")["calls"].empty());

  // A missing callback name, an answer that is neither true nor false, and a confirmation sent to
  // the fake host must each give an error.
  for (const char* bad : {"host fire", "host ready isloadedVideo_Varnel maybe", "host confirm yes"}) {
    SCOPED_TRACE(bad);
    EXPECT_TRUE(Run(bad).contains("error"));
  }
}

TEST_F(HostCommandsTest, WithoutHostTheLogShowsTheLinesAndHostCommandsRefuse) {
  Install("");
  EXPECT_EQ(Run("host")["kind"], "none");
  EXPECT_TRUE(Run("host fire VideoAdCallBack x").contains("error"));
  const Json log = Run("log");
  bool login = false;
  // Only the start of the line is compared, so the text after the bar may vary.
  for (const Json& l : log["lines"]) login = login || l.get<std::string>().starts_with("ALIType:login|");
  EXPECT_TRUE(login);
}

TEST_F(HostCommandsTest, SimHostPurchaseIsAnsweredThroughTheDriver) {
  Install("sim");
  EXPECT_EQ(Run("host")["kind"], "sim");
  SDKVarnel::Instance->Pay("varnel.tripeaks.coins.1");
  // The purchase stays pending until it is answered, and the reward is recorded once the
  // confirmation arrives.
  EXPECT_EQ(Run("state")["host"]["pendingPurchase"], "varnel.tripeaks.coins.1");
  EXPECT_TRUE(Run("host confirm yes")["ok"].get<bool>());
  EXPECT_EQ(rewards, (std::vector<RewardMap>{{{PropsType::Coins, 5000}}}));
  // The first answer used up the pending purchase, so a second one has nothing to refer to.
  EXPECT_TRUE(Run("host confirm no").contains("error"));
}

}  // namespace
}  // namespace game::platformtest
