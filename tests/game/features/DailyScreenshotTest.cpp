// The sign-in window, the wheel mid-spin and stopped, the free-coins window and the pick-a-card
// window, drawn headless with the shipped art and written as PNG for people to look at (build
// folder: test-output/features/*.png).
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/SceneRenderer.h"
#include "engine/gfx/Screen.h"
#include "game/data/UserData.h"
#include "game/features/freecoins/FreeCoinsRecord.h"
#include "game/features/freecoins/FreeCoinsUI.h"
#include "game/features/signin/Qiandao_KaPaiUI.h"
#include "game/features/wheel/WheelRecord.h"
#include "game/features/wheel/ZhuanPan.h"
#include "tests/game/features/FeatureTestSupport.h"

namespace game::featuretest {
namespace {

// The saved file is all that is asserted about a picture, so a change in looks does not fail these
// tests.
class DailyScreenshotTest : public FeatureTest {
 protected:
  void SetUp() override {
    FeatureTest::SetUp();
    MyUiManager::SetTranslator(nullptr);  // the real language table
    // With a fixed seed, draws from the global generator repeat from run to run and the pictures
    // can be compared.
    tp::Random::Global().Seed(7);
  }
  // The windows opened without loading a scene need a camera and a plain background of their own;
  // the wheel test loads a scene instead.
  void AddTableBackdrop() {
    auto* cam = tp::SceneManager::Global().SceneRoot().AddChild("Camera")->AddComponent<tp::Camera>();
    cam->backgroundColor = tp::Color::Rgba8(24, 96, 60);
  }
  // Draws the scene as it stands, without moving time on, so callers first run the seconds that
  // bring it to the wanted moment. A picture of the same name is replaced.
  static void Shoot(const char* name, int width = 1280, int height = 720) {
    auto renderer = tp::Renderer::Headless(width, height);
    tp::SceneRenderer::Render(*renderer, tp::SceneManager::Global().Roots());
    const auto dir = fs::path(TP_BINARY_DIR) / "test-output" / "features";
    fs::create_directories(dir);
    EXPECT_TRUE(renderer->SavePng(dir / (std::string(name) + ".png")));
  }
};

TEST_F(DailyScreenshotTest, SignInOnTheFourthDay) {
  if (!HasArt() || !HasTables()) GTEST_SKIP() << "the generated data is not built";
  AddTableBackdrop();
  // Claims days 0, 1 and 2, so day 3 opens the window as the fourth day with three rewards already
  // taken.
  for (int day = 0; day < 3; ++day) {
    SetLocal(day, 600);
    ASSERT_TRUE(SignIn::Claim());
  }
  SetLocal(3, 600);
  MyUiManager::OpenUI<Qiandao_KaPaiUI>();
  Seconds(1);
  Shoot("signin");
}

TEST_F(DailyScreenshotTest, WheelMidSpinAndStopped) {
  if (!HasArt() || !HasTables()) GTEST_SKIP() << "the generated data is not built";
  // Gives the wheel the same seed in every run. It is a static, so it is cleared at the end of the
  // test.
  ZhuanPan::seedSource = [] { return 12345u; };
  UserData::DB_Coin(8000);
  WheelRecord::DB_ZhuanpanRewardNumber(2);
  tp::SceneManager::Global().LoadScene("ZhuanPanScene");
  Frames(2);
  ZhuanPan* wheel = ZhuanPan::instance.Get();
  ASSERT_TRUE(wheel);
  Seconds(0.6);
  wheel->Click();
  // Counted from the click, the pictures are taken at 1.8, 4.2 and 10.2 seconds.
  Seconds(1.8);
  Shoot("wheel_spinning");
  Seconds(2.4);
  Shoot("wheel_paid");
  Seconds(6);
  Shoot("wheel_stopped");
  tp::Screen::SetOverride({1024, 768});
  // One frame lets the layout take up the new screen size before the picture; the override of 0 by
  // 0 afterwards lifts it for later tests.
  Frames(1);
  Shoot("wheel_stopped_4x3", 1024, 768);
  tp::Screen::SetOverride({0, 0});
  ZhuanPan::seedSource = nullptr;
}

TEST_F(DailyScreenshotTest, FreeCoinsWaitingGiftAndReadyVideo) {
  if (!HasArt() || !HasTables()) GTEST_SKIP() << "the generated data is not built";
  AddTableBackdrop();
  UserData::DB_Coin(1200);
  // The last gift was taken seven minutes ago, which leaves the timed gift still waiting.
  FreeCoinsRecord::DB_FreeCoinLastTime(UserData::GetCurrentSecond() - 7 * 60);
  UserData::DB_Props(PropsType::FreeZhuanPan, 1);
  MyUiManager::OpenUI<FreeCoinsUI>();
  Seconds(1);
  Shoot("free_coins");
}

TEST_F(DailyScreenshotTest, PickACardAfterThePick) {
  if (!HasArt() || !HasTables()) GTEST_SKIP() << "the generated data is not built";
  AddTableBackdrop();
  auto* pick = MyUiManager::OpenUI<AdwindowsUI>({PropsType::Coins, 5400, 1});
  Seconds(0.8);
  Shoot("adwindows_before");
  pick->Click(1);
  Seconds(1.6);
  Shoot("adwindows");
}

}  // namespace
}  // namespace game::featuretest
