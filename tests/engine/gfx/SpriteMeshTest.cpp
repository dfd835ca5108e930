#include "engine/gfx/SpriteMesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include <SDL.h>

namespace {
using tp::FillMethod;
using tp::FillSettings;
using tp::Rect;
using tp::SpriteMesh;

struct FillCase {
  const char* name;
  FillSettings fill;
  float coveredFraction;
};

class FillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTest, CoversTheRightShareOfTheRectangle) {
  const Rect rect{10, 20, 200, 100};
  auto mesh = SpriteMesh::Build({}, rect, tp::Color::White(), false, GetParam().fill);
  EXPECT_NEAR(SpriteMesh::Area(mesh), GetParam().coveredFraction * rect.w * rect.h, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Fills, FillTest,
    ::testing::Values(FillCase{"HorizontalHalf", {FillMethod::Horizontal, 0, 0.5f}, 0.5f},
                      FillCase{"HorizontalEmpty", {FillMethod::Horizontal, 0, 0.0f}, 0.0f},
                      FillCase{"HorizontalOverfullClamps", {FillMethod::Horizontal, 1, 1.7f}, 1.0f},
                      FillCase{"RadialQuarter", {FillMethod::Radial360, 0, 0.25f}, 0.25f},
                      FillCase{"RadialHalf", {FillMethod::Radial360, 2, 0.5f}, 0.5f},
                      FillCase{"RadialThreeQuarters", {FillMethod::Radial360, 3, 0.75f}, 0.75f},
                      FillCase{"RadialFull", {FillMethod::Radial360, 1, 1.0f}, 1.0f},
                      FillCase{"RadialNone", {FillMethod::Radial360, 0, 0.0f}, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Where a fill starts decides which part shows: the left or the right half, and for a radial
// fill from the bottom going clockwise, the lower-left quadrant first.
TEST(FillTest, OriginChoosesTheCoveredSide) {
  const Rect rect{0, 0, 100, 100};
  auto maxX = [](const std::vector<tp::Vertex>& m) {
    float x = -1e9f;
    for (auto& v : m) x = std::max(x, v.position.x);
    return x;
  };
  auto minX = [](const std::vector<tp::Vertex>& m) {
    float x = 1e9f;
    for (auto& v : m) x = std::min(x, v.position.x);
    return x;
  };
  auto left = SpriteMesh::Build({}, rect, {}, false, {FillMethod::Horizontal, 0, 0.3f});
  auto right = SpriteMesh::Build({}, rect, {}, false, {FillMethod::Horizontal, 1, 0.3f});
  EXPECT_NEAR(maxX(left), 30, 1e-3);
  EXPECT_NEAR(minX(right), 70, 1e-3);
  // Bottom origin, clockwise: the first quarter lies left of the centre line.
  auto quarter = SpriteMesh::Build({}, rect, {}, false, {FillMethod::Radial360, 0, 0.25f});
  EXPECT_NEAR(maxX(quarter), 50, 1e-3);
  EXPECT_NEAR(minX(quarter), 0, 1e-3);
}

// A nine-slice keeps its border pixels unstretched however large the rectangle grows.
TEST(SlicedTest, BordersKeepTheirSize) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 30, 30, 32, SDL_PIXELFORMAT_RGBA32);
  tp::Sprite sprite = tp::Sprite::Whole(std::make_shared<tp::Texture>(s));
  sprite.border[0] = sprite.border[1] = sprite.border[2] = sprite.border[3] = 10;
  auto mesh = SpriteMesh::Build(sprite, {0, 0, 300, 90}, {}, true);
  ASSERT_EQ(mesh.size(), 9u * 6u);
  EXPECT_NEAR(SpriteMesh::Area(mesh), 300 * 90, 0.5f);
  // The lower-left corner cell spans 10 x 10 and samples the image's lower-left third.
  float maxX = 0, maxY = 0, maxU = 0, minV = 1;
  for (int i = 0; i < 6; ++i) {
    maxX = std::max(maxX, mesh[i].position.x);
    maxY = std::max(maxY, mesh[i].position.y);
    maxU = std::max(maxU, mesh[i].uv.x);
    minV = std::min(minV, mesh[i].uv.y);
  }
  EXPECT_FLOAT_EQ(maxX, 10);
  EXPECT_FLOAT_EQ(maxY, 10);
  EXPECT_NEAR(maxU, 1.0f / 3, 1e-5);
  EXPECT_NEAR(minV, 2.0f / 3, 1e-5);
  // Smaller than its borders: the borders shrink to fit instead of overlapping.
  auto tiny = SpriteMesh::Build(sprite, {0, 0, 10, 10}, {}, true);
  EXPECT_NEAR(SpriteMesh::Area(tiny), 100, 0.1f);
}

// A bar sprite (round caps of 40 x 80 pixels) drawn thinner than its borders and filled part
// way: the caps shrink alike both ways, so they stay round, and the filled part is a shorter bar
// with both caps whole, from either origin; the smallest fill still shows both caps.
TEST(SlicedTest, AFilledBarKeepsRoundCapsAtEveryAmount) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 120, 80, 32, SDL_PIXELFORMAT_RGBA32);
  tp::Sprite bar = tp::Sprite::Whole(std::make_shared<tp::Texture>(s));
  bar.border[0] = bar.border[1] = bar.border[2] = bar.border[3] = 40;
  const Rect rect{0, 0, 400, 20};  // caps of 10 x 20 after an even shrink by a quarter
  struct Case {
    float amount;
    int origin;
    float x0, x1;  // the filled part's span
  };
  const Case cases[] = {
      {0.5f, 0, 0, 200}, {0.5f, 1, 200, 400}, {1.0f, 0, 0, 400}, {0.01f, 0, 0, 20}, {0.01f, 1, 380, 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.amount) + " from " + std::to_string(c.origin));
    auto mesh = SpriteMesh::Build(bar, rect, {}, true, {FillMethod::Horizontal, c.origin, c.amount});
    ASSERT_FALSE(mesh.empty());
    float x0 = 1e9f, x1 = -1e9f;
    for (auto& v : mesh) {
      x0 = std::min(x0, v.position.x);
      x1 = std::max(x1, v.position.x);
    }
    EXPECT_NEAR(x0, c.x0, 1e-3);
    EXPECT_NEAR(x1, c.x1, 1e-3);
    EXPECT_NEAR(SpriteMesh::Area(mesh), (c.x1 - c.x0) * rect.h, 0.5f);
    // The left cap: 10 units wide on the screen for the sprite's first 40 of 120 pixels.
    for (auto& v : mesh)
      if (std::fabs(v.uv.x - 40.0f / 120) < 1e-5f) {
        EXPECT_NEAR(v.position.x, c.x0 + 10, 1e-3) << "a cap squeezed or stretched";
      }
  }
  EXPECT_TRUE(SpriteMesh::Build(bar, rect, {}, true, {FillMethod::Horizontal, 0, 0}).empty()) << "an empty bar";
}

}  // namespace
