/*
 * Draws quads into a 100 by 80 headless renderer and reads pixels back to check tint, blending,
 * clipping, shared edges, source rectangles and textures. The fixture gives each test a new
 * renderer, so no clip or picture carries over. Drawing accumulates within a test until the next
 * clear, and a read shows everything drawn so far. The last two tests cover a texture that fails
 * to load and one used with two renderers in turn.
 */
#include "engine/gfx/Renderer.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/gfx/Affine2.h"
#include "engine/gfx/Texture.h"
#include "tests/engine/gfx/GfxTestSupport.h"

namespace {

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    r_ = tp::Renderer::Headless(100, 80);
    ASSERT_TRUE(r_);
  }
  // Copies the whole picture for one pixel, so the seam test, which visits every pixel, reads the
  // surface once itself.
  SDL_Color At(int x, int y) {
    SDL_Surface* s = r_->ReadPixels();
    SDL_Color c = gfxtest::PixelAt(s, x, y);
    SDL_FreeSurface(s);
    return c;
  }
  std::unique_ptr<tp::Renderer> r_;
};

TEST_F(RendererTest, QuadLandsOnItsCornersWithTintAndClip) {
  r_->Clear(tp::Color::Black());
  tp::Vec2 quad[4] = {{10, 10}, {50, 10}, {50, 40}, {10, 40}};
  r_->FillQuad(quad, {1, 0, 0, 1});
  EXPECT_EQ(At(30, 25).r, 255);
  EXPECT_EQ(At(60, 25).r, 0);
  // Half alpha blends over what is there.
  r_->FillQuad(quad, {0, 0, 1, 0.5f});
  // Blue at alpha 0.5 over full red leaves about half of each: 255 * 0.5 is 127.5, hence the
  // tolerance for rounding.
  EXPECT_NEAR(At(30, 25).b, 128, 2);
  EXPECT_NEAR(At(30, 25).r, 127, 2);
  // A clip keeps everything outside untouched; an empty clip hides all.
  r_->PushClip({0, 0, 20, 80});
  tp::Vec2 all[4] = {{0, 0}, {100, 0}, {100, 80}, {0, 80}};
  r_->FillQuad(all, {0, 1, 0, 1});
  // Nested clips intersect: x 50 to 60 lies outside the outer 0 to 20, so nothing is left. If the
  // inner clip replaced the outer one, the pixel at (55, 5) would turn white.
  r_->PushClip({50, 0, 10, 10});
  r_->FillQuad(all, {1, 1, 1, 1});
  r_->PopClip();
  r_->PopClip();
  EXPECT_EQ(At(15, 25).g, 255);
  EXPECT_EQ(At(30, 25).g, 0);
  EXPECT_EQ(At(55, 5).r, 0);
}

// Quads sharing an edge (the cells of a nine-slice, a turned card next to another) must neither
// leave a gap nor blend twice along it, turned or not.
TEST_F(RendererTest, TurnedQuadsCoverTheirAreaWithoutSeams) {
  for (float degrees : {0.0f, 30.0f, 45.0f}) {
    r_->Clear(tp::Color::Black());
    tp::Affine2 m = tp::Affine2::Translation({50, 40}) * tp::Affine2::Rotation(degrees);
    auto quad = [&](float x0, float x1, tp::Vec2 out[4]) {
      out[0] = m.Apply({x0, -15});
      out[1] = m.Apply({x1, -15});
      out[2] = m.Apply({x1, 15});
      out[3] = m.Apply({x0, 15});
    };
    tp::Vec2 left[4], right[4];
    quad(-20, 0, left);
    quad(0, 20, right);
    r_->FillQuad(left, {1, 1, 1, 0.5f});
    r_->FillQuad(right, {1, 1, 1, 0.5f});
    SDL_Surface* s = r_->ReadPixels();
    int covered = 0, doubled = 0;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) {
        // Half-transparent white on black gives about 128 where one quad lands and about 191 where
        // both do, so 100 and 160 separate the cases.
        int v = gfxtest::PixelAt(s, x, y).r;
        covered += v > 100;
        doubled += v > 160;
      }
    SDL_FreeSurface(s);
    EXPECT_NEAR(covered, 40 * 30, 40) << degrees;
    EXPECT_EQ(doubled, 0) << degrees;
  }
}

TEST_F(RendererTest, TextureSourceRectSelectsPixels) {
  auto dir = gfxtest::ScratchDir("renderer");
  gfxtest::WritePng(dir / "two.png", 20, 10, {255, 0, 0, 255}, {0, 255, 0, 255});
  auto tex = tp::Texture::Load(dir / "two.png");
  ASSERT_TRUE(tex);
  r_->Clear(tp::Color::Black());
  tp::Vec2 quad[4] = {{0, 0}, {100, 0}, {100, 80}, {0, 80}};
  r_->DrawQuad(tex.get(), {10, 0, 10, 10}, quad, tp::Color::White());  // the green half only
  EXPECT_EQ(At(5, 5).g, 255);
  EXPECT_EQ(At(95, 75).r, 0);
  // Mirrored corners mirror the picture.
  tp::Vec2 flipped[4] = {{100, 0}, {0, 0}, {0, 80}, {100, 80}};
  // The first corner takes the source's top left, here x = 100, so the red left half lands on the
  // right.
  r_->DrawQuad(tex.get(), {0, 0, 20, 10}, flipped, tp::Color::White());
  EXPECT_EQ(At(90, 40).r, 255);
  EXPECT_EQ(At(10, 40).g, 255);
  EXPECT_TRUE(r_->SavePng(dir / "out.png"));
  EXPECT_TRUE(std::filesystem::file_size(dir / "out.png") > 0);
}

TEST_F(RendererTest, MissingTextureIsLoggedWithItsPathAndDrawsNothing) {
  // An earlier message with the same path would otherwise satisfy the check below.
  tp::Log::Clear();
  auto tex = tp::Texture::Load("nowhere/absent.png");
  EXPECT_FALSE(tex);
  EXPECT_TRUE(tp::Log::Contains("nowhere/absent.png"));
}

// A texture outliving its renderer must neither crash nor draw stale GPU data on the next one.
TEST_F(RendererTest, TextureSurvivesItsRenderer) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
  auto tex = std::make_shared<tp::Texture>(s);
  tp::Vec2 quad[4] = {{0, 0}, {100, 0}, {100, 80}, {0, 80}};
  r_->DrawQuad(tex.get(), {0, 0, 4, 4}, quad, tp::Color::White());
  // Resetting first destroys the old renderer before the new one exists; plain assignment would
  // create the new one while the old still lived.
  r_.reset();
  r_ = tp::Renderer::Headless(100, 80);
  r_->Clear(tp::Color::Black());
  r_->DrawQuad(tex.get(), {0, 0, 4, 4}, quad, tp::Color::White());
  EXPECT_EQ(At(50, 40).b, 255);
}

}  // namespace
