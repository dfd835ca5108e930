// Windows of any shape: the landscape viewport, the bars filled with the camera's backdrop and
// nothing of the game spilling into them, pointer positions in viewport pixels, and the frame
// signature a window uses to skip drawing a frame that is already on screen.
#include <gtest/gtest.h>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/RectTransform.h"
#include "engine/gfx/SpriteRenderer.h"
#include "tests/engine/gfx/GfxTestSupport.h"

namespace {

TEST(Letterbox, TheViewportIsTheLargestLandscapeRectangleCentred) {
  struct Case {
    tp::Vec2 output;
    tp::Rect viewport;
  };
  const Case cases[] = {
      {{1280, 720}, {0, 0, 1280, 720}},     // inside 4:3..21:9: the whole output
      {{1024, 768}, {0, 0, 1024, 768}},     // exactly 4:3
      {{1680, 720}, {0, 0, 1680, 720}},     // exactly 21:9
      {{540, 1170}, {0, 382, 540, 405}},    // portrait phone: bars above and below
      {{960, 720}, {0, 0, 960, 720}},       // 4:3 again
      {{2560, 1080}, {20, 0, 2520, 1080}},  // wider than 21:9: bars left and right
      {{1000, 1000}, {0, 125, 1000, 750}},  // square
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.output.x)) + "x" + std::to_string(int(c.output.y)));
    EXPECT_EQ(tp::Screen::ViewportOf(c.output), c.viewport);
  }
}

TEST(Letterbox, BarsShowTheBackdropAndTheGameStaysInTheViewport) {
  gfxtest::Scene scene(540, 1170);
  scene.camera->backgroundColor = tp::Color::Black();
  scene.camera->backdrop = tp::Sprite::Whole(gfxtest::SolidTexture(8, 8, {200, 0, 0, 255}));
  scene.camera->backdropTint = tp::Color::White();
  // A world sprite far larger than the view, and a full-canvas image: both would cover the bars.
  tp::Node* big = scene.root->AddChild("Big");
  big->AddComponent<tp::SpriteRenderer>()->sprite =
      tp::Sprite::Whole(gfxtest::SolidTexture(4, 4, {0, 0, 200, 255}), 0.1f);
  tp::Canvas* canvas = scene.AddCanvas();
  tp::Node* panel = canvas->GetNode()->AddChild("Panel");
  auto* rt = panel->AddComponent<tp::RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  panel->AddComponent<tp::Image>()->color = {0, 0.8f, 0, 0.5f};
  SDL_Surface* s = scene.Draw();
  ASSERT_NE(s, nullptr);
  const SDL_Color bar = gfxtest::PixelAt(s, 270, 100), barBelow = gfxtest::PixelAt(s, 270, 1100);
  const SDL_Color inside = gfxtest::PixelAt(s, 270, 585), edge = gfxtest::PixelAt(s, 2, 383);
  EXPECT_TRUE(gfxtest::Near(bar, {200, 0, 0, 255})) << int(bar.r) << "," << int(bar.g) << "," << int(bar.b);
  EXPECT_TRUE(gfxtest::Near(barBelow, {200, 0, 0, 255}));
  // Inside: the blue world under the half-transparent green panel.
  EXPECT_TRUE(gfxtest::Near(inside, {0, 102, 100, 255}, 12))
      << int(inside.r) << "," << int(inside.g) << "," << int(inside.b);
  EXPECT_TRUE(gfxtest::Near(edge, inside, 12));
  // The last bar row and the first viewport row meet on a pixel edge.
  EXPECT_TRUE(gfxtest::Near(gfxtest::PixelAt(s, 270, 381), {200, 0, 0, 255}));
  EXPECT_TRUE(gfxtest::Near(gfxtest::PixelAt(s, 270, 382), inside, 12));
  SDL_FreeSurface(s);
}

// A cover over the bars: at every window shape its full-canvas image reaches every edge of the
// output, a full-canvas image of an ordinary canvas stays in the viewport, and a point in the
// viewport finds the cover where it is drawn.
TEST(Letterbox, ACanvasOverTheBarsCoversTheWholeOutput) {
  struct Shape {
    int w, h;
  };
  for (const Shape shape :
       {Shape{1024, 768}, Shape{1280, 720}, Shape{2560, 1080}, Shape{3440, 1080}, Shape{540, 1170}}) {
    SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
    gfxtest::Scene scene(shape.w, shape.h);
    scene.camera->backgroundColor = tp::Color::Black();
    auto stretched = [](tp::Canvas* canvas, tp::Color color) {
      tp::Node* panel = canvas->GetNode()->AddChild("Panel");
      auto* rt = panel->AddComponent<tp::RectTransform>();
      rt->anchorMin = {0, 0};
      rt->anchorMax = {1, 1};
      rt->sizeDelta = {0, 0};
      panel->AddComponent<tp::Image>()->color = color;
      return panel;
    };
    tp::Canvas* plain = scene.AddCanvas();
    stretched(plain, {0, 0, 1, 1});
    SDL_Surface* s = scene.Draw();
    ASSERT_NE(s, nullptr);
    const tp::Rect view = tp::Screen::ViewportOf({float(shape.w), float(shape.h)});
    const bool bars = view.w < shape.w || view.h < shape.h;
    EXPECT_EQ(gfxtest::Near(gfxtest::PixelAt(s, 0, 0), {0, 0, 255, 255}), !bars) << "an ordinary canvas in the bars";
    SDL_FreeSurface(s);

    tp::Canvas* cover = scene.AddCanvas();
    cover->overBars = true;
    cover->sortingOrder = 10;
    tp::Node* panel = stretched(cover, {1, 0, 0, 1});
    s = scene.Draw();
    ASSERT_NE(s, nullptr);
    const int xs[] = {0, shape.w / 2, shape.w - 1}, ys[] = {0, shape.h / 2, shape.h - 1};
    for (int x : xs)
      for (int y : ys) {
        const SDL_Color c = gfxtest::PixelAt(s, x, y);
        EXPECT_TRUE(gfxtest::Near(c, {255, 0, 0, 255}))
            << x << "," << y << ": " << int(c.r) << "," << int(c.g) << "," << int(c.b);
      }
    SDL_FreeSurface(s);
    tp::Rect r;
    ASSERT_TRUE(cover->ScreenRect(*panel, r));
    EXPECT_NEAR(r.x, -view.x, 0.5);
    EXPECT_NEAR(r.y, -view.y, 0.5);
    EXPECT_NEAR(r.w, shape.w, 0.5);
    EXPECT_NEAR(r.h, shape.h, 0.5);
    EXPECT_TRUE(cover->Raycast({view.w / 2, view.h / 2})) << "the cover catches a point in the viewport";
  }
}

TEST(Letterbox, PointerPositionsArriveInViewportPixels) {
  tp::Input::Reset();
  std::vector<tp::Vec2> seen;
  tp::Input::SetUIRaycaster([&seen](tp::Vec2 p) {
    seen.push_back(p);
    return tp::PointerHit{};
  });
  tp::BackendOptions opt;
  opt.vsync = false;
  opt.width = 540;
  opt.height = 1170;
  tp::SdlBackend backend(opt);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 270;
  e.button.y = 400;
  backend.HandleEvent(e);
  e.type = SDL_MOUSEBUTTONUP;
  backend.HandleEvent(e);
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 5;
  f.tfinger.x = 0.5f;
  f.tfinger.y = 0.5f;
  backend.HandleEvent(f);
  tp::Input::Process();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], (tp::Vec2{270, 18}));
  EXPECT_EQ(seen[1], (tp::Vec2{270, 203}));
  tp::Input::Reset();
}

TEST(FrameSignature, TellsChangedFramesApartWithoutDrawing) {
  gfxtest::Scene scene(320, 240);
  tp::Node* card = scene.root->AddChild("Card");
  card->AddComponent<tp::SpriteRenderer>()->sprite =
      tp::Sprite::Whole(gfxtest::SolidTexture(20, 20, {250, 250, 250, 255}));
  auto sign = [&] {
    scene.renderer->BeginSignature();
    tp::SceneRenderer::Render(*scene.renderer, {scene.root.get()});
    return scene.renderer->EndSignature();
  };
  const uint64_t first = sign();
  EXPECT_EQ(sign(), first) << "the same scene signs the same";
  // Signing drew nothing: the off-screen picture is still untouched (all zero).
  SDL_Surface* s = scene.renderer->ReadPixels();
  EXPECT_EQ(gfxtest::CountInk(s, {0, 0, 320, 240}, {0, 0, 0, 0}), 0);
  SDL_FreeSurface(s);
  card->SetLocalPosition({0.01f, 0, 0});
  const uint64_t moved = sign();
  EXPECT_NE(moved, first) << "a moved sprite";
  card->GetComponent<tp::SpriteRenderer>()->color = {1, 1, 1, 0.5f};
  EXPECT_NE(sign(), moved) << "a faded sprite";
}

}  // namespace
