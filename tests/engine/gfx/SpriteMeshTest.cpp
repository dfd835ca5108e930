#include "engine/gfx/SpriteMesh.h"

#include <gtest/gtest.h>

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

}  // namespace
