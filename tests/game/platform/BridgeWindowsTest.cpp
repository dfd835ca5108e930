// The bridge with the real window manager: the "Ad loading..." notice and the reward window of a
// purchase open from the shipped templates.
#include <gtest/gtest.h>

#include "engine/res/TemplateLoader.h"
#include "game/data/UserData.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/RewardUI.h"
#include "game/ui/WarnUI.h"
#include "tests/game/platform/PlatformTestSupport.h"

namespace game::platformtest {
namespace {

// Runs the purchase and ad bridge against the real window manager: a test sets the fake host's
// answer or fires its callback, steps the engine, and reads the window that opened. Set-up places
// the shipped templates in the scratch data folder and clears old windows and cached templates
// before the bridge starts. Tear-down clears them again, so no window or template is carried into
// other tests.
class BridgeWindowsTest : public BridgeTest {
 protected:
  void SetUp() override {
    // A static initializer runs once per process, so only the first test copies the templates and
    // later ones use the same folder.
    static const fs::path ui = [] {
      fs::path d = ScratchData() / "resources" / "UI";
      fs::create_directories(d);
      for (const auto& e : fs::directory_iterator(fs::path(TP_SOURCE_DIR) / "content" / "ui"))
        fs::copy_file(e.path(), d / e.path().filename(), fs::copy_options::overwrite_existing);
      return d;
    }();
    (void)ui;
    MyUiManager::ResetForTests();
    tp::TemplateLoader::ClearCache();
    StartBridge(true);
    SDKVarnel::SetWindowOpeners(nullptr, nullptr);
    // Keys come back unchanged, so the notice can be compared with its key whatever the language.
    MyUiManager::SetTranslator([](const std::string& key) { return key; });
    MyUiManager::Instance();
  }
  void TearDown() override {
    MyUiManager::ResetForTests();
    tp::TemplateLoader::ClearCache();
    BridgeTest::TearDown();
  }
};

TEST_F(BridgeWindowsTest, VideoNotReadyOpensTheNoticeAndAPurchaseTheRewardWindow) {
  host->SetBool("isloadedVideo_Varnel", false);
  bridge->ShowVideoAd("FreeUIAds");
  engine->StepFrames(1);
  auto* warn = MyUiManager::GetUI<WarnUI>();
  ASSERT_NE(warn, nullptr);
  EXPECT_TRUE(warn->GetNode()->ActiveInHierarchy());
  ASSERT_TRUE(warn->text.Alive());
  EXPECT_EQ(warn->text->GetText(), "Ad loading...");

  bridge->Pay("varnel.tripeaks.wild.1");
  host->Fire("VarnelPaySuccessCallBack", "varnel.tripeaks.wild.1");
  engine->StepFrames(1);
  auto* reward = MyUiManager::GetUI<RewardUI>();
  ASSERT_NE(reward, nullptr);
  ASSERT_TRUE(reward->dic.has_value());
  EXPECT_EQ(*reward->dic, (RewardMap{{PropsType::Wild, 3}, {PropsType::Volcano, 2}}));
}

TEST_F(BridgeWindowsTest, APurchaseMadeWhileTheLastOneIsShownLeavesBothCredited) {
  // An item pack bought twice, the second time while the first one is still being shown.
  RewardMap expected;
  for (const char* product : {"varnel.tripeaks.wild.1", "varnel.tripeaks.wild.1"}) {
    bridge->Pay(product);
    host->Fire("VarnelPaySuccessCallBack", product);
    engine->StepFrames(1);
    auto* reward = MyUiManager::GetUI<RewardUI>();
    ASSERT_NE(reward, nullptr);
    ASSERT_TRUE(reward->dic.has_value());
    // Each window must list its own purchase only: 3 and 3 wild cards make 6. If the second window
    // still carried the first pack, the sum would be 9 and the check below would fail.
    for (const auto& [key, count] : *reward->dic) expected[key] += count;
    engine->Advance(0.25);  // the first tile is out, the second not yet
  }
  ASSERT_EQ(expected, (RewardMap{{PropsType::Wild, 6}, {PropsType::Volcano, 4}}));
  // Long enough for the presentation to finish. If replacing the first window dropped its unshown
  // tile, 2 volcanoes would be stored instead of 4.
  engine->Advance(10);
  // The stored amounts are compared with the full totals, so the test relies on starting with none
  // of these items.
  for (const auto& [key, count] : expected)
    EXPECT_EQ(key == PropsType::Coins ? UserData::DB_Coin() : UserData::DB_Props(key), count) << static_cast<int>(key);
}

}  // namespace
}  // namespace game::platformtest
