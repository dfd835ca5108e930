// The card lottery mid-game and after the end mark, and each event window, drawn headless with
// the shipped art (build folder: test-output/features/*.png).
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/SceneRenderer.h"
#include "game/data/UserData.h"
#include "game/features/events/ActiveUI.h"
#include "game/features/events/Events.h"
#include "game/features/events/EventsRecord.h"
#include "game/features/lottery/LotteryManage.h"
#include "tests/game/features/FeatureTestSupport.h"

namespace game::featuretest {
namespace {

// Adds what the lottery needs to the shared set-up: its data folder linked into the scratch data,
// and a fixed random seed so that random choices repeat from run to run.
class LotteryScreenshotTest : public FeatureTest {
 protected:
  void SetUp() override {
    FeatureTest::SetUp();
    MyUiManager::SetTranslator(nullptr);
    tp::Random::Global().Seed(7);
    const fs::path db = ScratchData() / "resources" / "Lottery";
    // The link is made only when missing, because creating it over an existing path would throw.
    if (!fs::exists(db)) fs::create_directory_symlink(fs::path(TP_DATA_DIR) / "resources" / "Lottery", db);
  }
  // Draws the scenes as they stand without advancing time, so a caller must step the animations to
  // the wanted moment first.
  static void Shoot(const std::string& name) {
    auto renderer = tp::Renderer::Headless(1280, 720);
    tp::SceneRenderer::Render(*renderer, tp::SceneManager::Global().Roots());
    const auto dir = fs::path(TP_BINARY_DIR) / "test-output" / "features";
    fs::create_directories(dir);
    EXPECT_TRUE(renderer->SavePng(dir / (name + ".png")));
  }
};

TEST_F(LotteryScreenshotTest, LotteryMidGameAndAfterTheEndMark) {
  if (!HasArt()) GTEST_SKIP() << "the generated data is not built";
  UserData::DB_Coin(2400);
  UserData::DB_WinActiveEndTime(3, true, UserData::GetCurrentSecond() + 3600);
  tp::SceneManager::Global().LoadScene("LotteryScene");
  Frames(2);
  LotteryManage* m = LotteryManage::instance.Get();
  ASSERT_TRUE(m);
  // The sequence is replaced after the scene has loaded and before the first click, so the draw is
  // fixed. Entries come up in click order, not by card position: three clicks give coin prizes and
  // the entry {1, 1}, and the fourth reaches {4, 0}, the end mark.
  m->selectedRewardSequence.rewardSequence = {{0, 500}, {1, 1},   {0, 1000}, {4, 0},    {0, 200},
                                              {9, 1},   {0, 300}, {13, 1},   {0, 2000}, {4, 0}};
  Seconds(3);
  m->CardClick(2);
  m->CardClick(6);
  m->CardClick(8);
  Seconds(1);
  Shoot("lottery_midgame");
  m->CardClick(0);
  Seconds(1.5);
  Shoot("lottery_ended");
  // The payout picture is taken 5.7 seconds after the ending click, 1.5 before the previous
  // picture and 4.2 here.
  Seconds(4.2);
  Shoot("lottery_payout");
}

TEST_F(LotteryScreenshotTest, EachEventWindow) {
  if (!HasArt()) GTEST_SKIP() << "the generated data is not built";
  struct Case {
    const char* name;
    std::function<void()> open;
  };
  UserData::DB_PassLevel(20);
  EventsRecord::DB_WinActiveIndex(3);
  UserData::DB_WinActive4TargetCount(1);
  const Case cases[] = {
      {"event1", [] { MyUiManager::OpenUI<Active1UI>(); }},
      {"event2", [] { MyUiManager::OpenUI<Active2UI>(); }},
      {"event3", [] { MyUiManager::OpenUI<Active3UI>(); }},
      {"event4_running",
       [] {
         // A failed ASSERT leaves only this lambda, so the loop would still save a picture, but
         // without the window.
         ASSERT_TRUE(Events::Join(4));
         // Set again after joining, so the picture shows a count of 1 whatever Join stores.
         UserData::DB_WinActive4TargetCount(1);
         MyUiManager::OpenUI<Active4UI>();
       }},
      {"event5", [] { MyUiManager::OpenUI<Active5UI>(); }},
      {"eventOK", [] { MyUiManager::OpenUI<ActiveOKUI>(); }},
  };
  auto* cam = tp::SceneManager::Global().SceneRoot().AddChild("Camera")->AddComponent<tp::Camera>();
  cam->backgroundColor = tp::Color::Rgba8(24, 96, 60);
  for (const Case& c : cases) {
    c.open();
    Seconds(1);
    Shoot(c.name);
    // Every root is drawn into each picture, so a window left open would also appear in the next
    // one.
    for (MyUIBase* w : MyUiManager::OpenWindows()) MyUiManager::DesUI(w);
    Frames(2);
  }
}

}  // namespace
}  // namespace game::featuretest
