// The reward window open with three rewards, drawn headless with the shipped art and written
// as PNG for people to look at (build folder: test-output/ui/reward_window.png).
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Canvas.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/SceneRenderer.h"
#include "engine/scene/SceneManager.h"
#include "game/ui/AddCoinTextUI.h"
#include "game/ui/RewardUI.h"
#include "tests/game/ui/UiTestSupport.h"

namespace game::uitest {
namespace {

using RewardScreenshotTest = UiTest;

TEST_F(RewardScreenshotTest, ThreeRewardsWithTheCoinShower) {
  if (!HasArt()) GTEST_SKIP() << "the generated art is not built";
  MyUiManager::SetTranslator(nullptr);  // the real language table
  auto renderer = tp::Renderer::Headless(1280, 720);
  // The scene gets its own camera, whose background colour fills the picture behind the window.
  auto* cam = tp::SceneManager::Global().SceneRoot().AddChild("Camera")->AddComponent<tp::Camera>();
  cam->backgroundColor = tp::Color::Rgba8(24, 96, 60);
  // A fixed seed keeps whatever is drawn from the global random source the same from run to run.
  tp::Random::Global().Seed(11);
  UserData::DB_Coin(12000);

  RewardUI* ui = MyUiManager::OpenUI<RewardUI>(
      {RewardMap{{PropsType::Coins, 2500}, {PropsType::Wild, 2}, {PropsType::Volcano, 3}}});
  // Gives the window and its coin shower time to play before the frame is drawn.
  Seconds(1.5);
  tp::SceneRenderer::Render(*renderer, tp::SceneManager::Global().Roots());
  const auto out = fs::path(TP_BINARY_DIR) / "test-output" / "ui" / "reward_window.png";
  ASSERT_TRUE(renderer->SavePng(out));

  // Every tile is drawn: its rectangle holds more than one colour.
  SDL_Surface* pic = renderer->ReadPixels();
  tp::Canvas* canvas = MyUiManager::action->GetCanvas();
  int drawn = 0;
  for (const auto& tile : ui->posRect->Children()) {
    // The parent may hold other children too; only the reward tiles are measured.
    if (tile->Name() != "Tile") continue;
    tp::Rect r;
    // Turns the picture's layout rectangle into pixels of the rendered frame, which the loops
    // below walk.
    ASSERT_TRUE(canvas->ScreenRect(*tile->Find("Img"), r));
    SDL_Rect box{int(r.x), int(r.y), int(r.w), int(r.h)};
    Uint32 first = 0;
    int differing = 0;
    for (int y = box.y; y < box.y + box.h; ++y)
      for (int x = box.x; x < box.x + box.w; ++x) {
        // The pitch is the length of a row in bytes; divided by 4 it counts 32-bit pixels. A row
        // of 1280 pixels without padding has a pitch of 5120, and 5120 / 4 = 1280.
        Uint32 p = static_cast<Uint32*>(pic->pixels)[y * (pic->pitch / 4) + x];
        if (y == box.y && x == box.x) first = p;
        differing += p != first;
      }
    // More than a tenth of the pixels must differ from the top left one: a box of 100 by 100 needs
    // at least 1001. An empty box fails too, as 0 is not greater than 0.
    EXPECT_GT(differing, box.w * box.h / 10) << "tile picture missing";
    ++drawn;
  }
  // One tile for each reward given; without this the loop would pass when it finds no tiles at
  // all.
  EXPECT_EQ(drawn, 3);
  SDL_FreeSurface(pic);
}

TEST_F(RewardScreenshotTest, FloatingCoinLabelWithCaptionAndParticles) {
  if (!HasArt()) GTEST_SKIP() << "the generated art is not built";
  MyUiManager::SetTranslator(nullptr);
  auto renderer = tp::Renderer::Headless(1280, 720);
  auto* cam = tp::SceneManager::Global().SceneRoot().AddChild("Camera")->AddComponent<tp::Camera>();
  cam->backgroundColor = tp::Color::Rgba8(24, 96, 60);
  tp::Random::Global().Seed(5);
  MyUiManager::OpenUI<AddCoinTextUI>({1200, tp::Vec3{-2, -1, 0}, std::string("GOOD GAME!"), true});
  MyUiManager::OpenUI<AddCoinUI>({35, tp::Vec3{4, 2, 0}});
  // A short wait, so that the labels are caught while still on screen.
  Seconds(0.3);
  tp::SceneRenderer::Render(*renderer, tp::SceneManager::Global().Roots());
  EXPECT_TRUE(renderer->SavePng(fs::path(TP_BINARY_DIR) / "test-output" / "ui" / "coin_labels.png"));
}

}  // namespace
}  // namespace game::uitest
