// The scene flow drawn headless with the shipped art, written as PNG for people to look at
// (build folder: test-output/scene/): the loading scene, the transition half-way, the win screen
// with three stars, the video multiplier and the lose screen, at 16:9, with 4:3 and 21:9 checks.
#include <gtest/gtest.h>

#include "engine/gfx/Camera.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/SceneRenderer.h"
#include "engine/gfx/Screen.h"
#include "engine/scene/SceneManager.h"
#include "game/screens/LoadIng.h"
#include "game/screens/LoseUI.h"
#include "game/screens/SceneFlow.h"
#include "game/screens/WinAdsUI.h"
#include "game/screens/WinUI.h"
#include "game/table/GameManage.h"
#include "game/table/GameUI.h"
#include "game/ui/Transition.h"
#include "tests/game/ui/UiTestSupport.h"

namespace game::uitest {
namespace {

class SceneScreenshotTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    if (!HasArt()) GTEST_SKIP() << "the generated art is not built";
    MyUiManager::SetTranslator(nullptr);  // the real language table
    RegisterSceneFlow();
    tp::SceneManager::Global().RegisterScene("MainScene", [](tp::Node& root) { MyUiManager::AddToScene(root); });
    tp::SceneManager::Global().RegisterScene("TableBehind", [](tp::Node& root) {
      MyUiManager::AddToScene(root);
      auto* cam = root.AddChild("Camera")->AddComponent<tp::Camera>();
      cam->backgroundColor = tp::Color::Rgba8(24, 96, 60);
    });
    UserData::DB_Coin(15000);
    UserData::DB_PassLevelGame(7);
    game = {.line = LevelType::Gamel,
            .level = 7,
            .stars = {{0, true}, {1, true}, {2, true}},
            .coal = 1240,
            .streak = 3650,
            .speed = 2100,
            .totalBonus = 6990,
            .startCoin = 15000};
  }
  FinishedGame game;  // what the table hands its result screens
  void Shoot(const char* name, int w = 1280, int h = 720) {
    auto renderer = tp::Renderer::Headless(w, h);
    tp::SceneRenderer::Render(*renderer, tp::SceneManager::Global().Roots());
    const fs::path dir = fs::path(TP_BINARY_DIR) / "test-output" / "scene";
    fs::create_directories(dir);
    EXPECT_TRUE(renderer->SavePng(dir / (std::string(name) + ".png"))) << name;
  }
  void Load(const char* scene) {
    tp::SceneManager::Global().LoadScene(scene);
    Frames(2);
  }
};

TEST_F(SceneScreenshotTest, LoadingSceneAndTheTransitionHalfWay) {
  UserData::DB_OneInGame(1);
  Load("LoadingScene");
  Seconds(0.8);
  Shoot("loading");
  Shoot("loading_4x3", 960, 720);
  ASSERT_TRUE(Transition::LoadLevel("MainScene", 0.5f));
  Seconds(0.55);
  Shoot("transition_half_way");
  tp::Screen::SetOverride({1680, 720});  // the window turns 21:9 while covered: the cover still closes over it
  Seconds(0.35);
  Shoot("transition_covered_21x9", 1680, 720);
  tp::Screen::SetOverride({0, 0});
}

TEST_F(SceneScreenshotTest, WinScreenWithThreeStarsThenTheMultiplier) {
  Load("TableBehind");
  auto* win = MyUiManager::OpenUI<WinUI>({game});
  ASSERT_NE(win, nullptr);
  Seconds(3.6);
  Shoot("win_three_stars");
  win->WinAdsClick();
  Seconds(0.5);
  Shoot("win_ads_meter");
}

TEST_F(SceneScreenshotTest, LoseScreen) {
  Load("TableBehind");
  game.stars = {{0, true}};
  MyUiManager::OpenUI<LoseUI>({game});
  Seconds(2.2);
  Shoot("lose");
}

}  // namespace
}  // namespace game::uitest
