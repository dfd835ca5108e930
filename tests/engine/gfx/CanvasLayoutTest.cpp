// Canvas scaling and anchoring at the aspect ratios the game supports (4:3 to 21:9).
#include <gtest/gtest.h>

#include "engine/gfx/Image.h"
#include "engine/gfx/RectTransform.h"
#include "tests/engine/gfx/GfxTestSupport.h"

namespace {

// Anchors are fractions of the parent with y pointing up, and pos is the offset of the pivot from
// them. The size is added to the span between the anchors: with equal anchors it is the element's
// own size, while on a stretched element {-40, -40} leaves it 40 units smaller than its parent.
tp::Node* AddElement(tp::Node& parent, const char* name, tp::Vec2 aMin, tp::Vec2 aMax, tp::Vec2 pivot, tp::Vec2 pos,
                     tp::Vec2 size) {
  tp::Node* n = parent.AddChild(name);
  auto* rt = n->AddComponent<tp::RectTransform>();
  rt->anchorMin = aMin;
  rt->anchorMax = aMax;
  rt->pivot = pivot;
  rt->sizeDelta = size;
  n->SetLocalPosition({pos, 0});
  return n;
}

struct Aspect {
  const char* name;
  int w, h;
  // The canvas is designed at 1920x1080, so for 1024x768 the ratios are 0.5333 and 0.7111, and the
  // square root of their product is 0.6158.
  float scale;  // output pixels per canvas unit at match 0.5 (geometric mean of both ratios)
};

class CanvasLayoutTest : public ::testing::TestWithParam<Aspect> {};

TEST_P(CanvasLayoutTest, AnchoredElementsHugTheirEdgesAtEveryAspect) {
  const Aspect a = GetParam();
  gfxtest::Scene scene(a.w, a.h);
  tp::Canvas* canvas = scene.AddCanvas();
  EXPECT_NEAR(canvas->ScaleFactor(), a.scale, 1e-3);
  tp::Node& root = *canvas->GetNode();
  tp::Node* topLeft = AddElement(root, "TL", {0, 1}, {0, 1}, {0, 1}, {20, -20}, {100, 50});
  tp::Node* bottomRight = AddElement(root, "BR", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {80, 40});
  tp::Node* centre = AddElement(root, "C", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  tp::Node* stretch = AddElement(root, "S", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
  // A child anchored to the right half of the centre element.
  tp::Node* half = AddElement(*centre, "Half", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});

  const float s = a.scale, W = float(a.w), H = float(a.h);
  // Expected rectangles are in output pixels with y pointing down, so vertical offsets flip. For
  // "BR" the pivot is its lower right corner, 10 units in from both edges: its left side lies 10 +
  // 80 = 90 units from the right and its top 10 + 40 = 50 units from the bottom.
  struct Expect {
    tp::Node* node;
    tp::Rect screen;  // x, y top-left
  } expects[] = {
      {topLeft, {20 * s, 20 * s, 100 * s, 50 * s}},
      {bottomRight, {W - 90 * s, H - 50 * s, 80 * s, 40 * s}},
      {centre, {W / 2 - 100 * s, H / 2 - 50 * s, 200 * s, 100 * s}},
      {stretch, {20 * s, 20 * s, W - 40 * s, H - 40 * s}},
      {half, {W / 2, H / 2 - 50 * s, 100 * s, 100 * s}},
  };
  for (const auto& e : expects) {
    tp::Rect r;
    ASSERT_TRUE(canvas->ScreenRect(*e.node, r));
    EXPECT_NEAR(r.x, e.screen.x, 0.01) << e.node->Name();
    EXPECT_NEAR(r.y, e.screen.y, 0.01) << e.node->Name();
    EXPECT_NEAR(r.w, e.screen.w, 0.01) << e.node->Name();
    EXPECT_NEAR(r.h, e.screen.h, 0.01) << e.node->Name();
  }
}

// The last argument builds each test's name from the aspect's name, which therefore has to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Aspects, CanvasLayoutTest,
                         ::testing::Values(Aspect{"FourThree", 1024, 768, 0.615840f},
                                           Aspect{"SixteenNine", 1280, 720, 0.666667f},
                                           Aspect{"TwentyOneNine", 2520, 1080, 1.145644f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasTest, MatchModesAndPixelsOfAStretchedImage) {
  gfxtest::Scene scene(1280, 720);
  tp::Canvas* canvas = scene.AddCanvas();
  canvas->matchWidthOrHeight = 0;  // fit the width
  // The override changes the size the scale is computed from, while the renderer keeps its
  // 1280x720 output.
  tp::Screen::SetOverride({2520, 1080});
  EXPECT_NEAR(canvas->ScaleFactor(), 2520.0f / 1920, 1e-4);
  canvas->matchWidthOrHeight = 1;  // fit the height
  EXPECT_NEAR(canvas->ScaleFactor(), 1.0f, 1e-4);
  // A zero size lifts the override, so the drawing below is scaled for 1280x720 again, at 2/3
  // pixel per unit.
  tp::Screen::SetOverride({0, 0});

  // Pixels: a red stretched image with a 90-unit margin, a blue half-filled bar on top.
  canvas->matchWidthOrHeight = 0.5f;
  // 180 units less than the canvas leaves 90 on each side, so the red covers x 60 to 1220 and y 60
  // to 660 in pixels.
  tp::Node* bg = AddElement(*canvas->GetNode(), "Bg", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-180, -180});
  bg->AddComponent<tp::Image>()->color = {1, 0, 0, 1};
  tp::Node* bar = AddElement(*canvas->GetNode(), "Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 60});
  auto* img = bar->AddComponent<tp::Image>();
  img->color = {0, 0, 1, 1};
  // The bar is 400 pixels wide, from x 440 to 840, and a fill of 0.5 draws it up to 640.
  img->fill = {tp::FillMethod::Horizontal, 0, 0.5f};
  SDL_Surface* pic = scene.Draw();
  // The samples stay about 5 pixels to either side of an edge, so blending or rounding at the
  // border cannot sway them.
  EXPECT_EQ(gfxtest::PixelAt(pic, 55, 55).r, 0);  // margin 90 * 2/3 = 60 px: red from 60 on
  EXPECT_EQ(gfxtest::PixelAt(pic, 65, 65).r, 255);
  EXPECT_EQ(gfxtest::PixelAt(pic, 1214, 654).r, 255);
  EXPECT_EQ(gfxtest::PixelAt(pic, 1225, 665).r, 0);
  EXPECT_EQ(gfxtest::PixelAt(pic, 640 - 100, 360).b, 255);  // left half of the 400-pixel bar
  // The unfilled half shows the red background, whose blue is 0.
  EXPECT_EQ(gfxtest::PixelAt(pic, 640 + 100, 360).b, 0);
  SDL_FreeSurface(pic);
}

}  // namespace
