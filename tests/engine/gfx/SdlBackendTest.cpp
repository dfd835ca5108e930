// The SDL layer under the dummy video driver: a window opens, and mouse and touch events become
// pointer events in output pixels.
#include "engine/backend/sdl/SdlBackend.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "tests/engine/gfx/GfxTestSupport.h"

namespace {

struct Recorder : tp::IPointerTarget {
  std::string log;
  void OnPointerDown(const tp::PointerEvent& e) override { log += "down" + std::to_string(e.pointerId) + " "; }
  void OnPointerUp(const tp::PointerEvent& e, bool over) override {
    log += "up" + std::to_string(e.pointerId) + (over ? "+ " : "- ");
  }
};

class SdlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tp::Input::Reset();
    tp::Input::SetUIRaycaster([this](tp::Vec2 p) {
      tp::PointerHit h;
      if (p.x < 640) h.target = [this]() -> tp::IPointerTarget* { return &rec_; };
      return h;
    });
  }
  void TearDown() override { tp::Input::Reset(); }
  Recorder rec_;
};

TEST_F(SdlBackendTest, WindowOpensAndMouseAndTouchBecomePointerEvents) {
  tp::BackendOptions opt;
  opt.vsync = false;
  tp::SdlBackend backend(opt);
  ASSERT_NE(backend.Window(), nullptr);
  EXPECT_EQ(tp::Renderer::Current(), &backend.GetRenderer());
  tp::Vec2 size = backend.GetRenderer().OutputSize();
  EXPECT_EQ(size, (tp::Vec2{1280, 720}));

  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 100;
  e.button.y = 200;
  backend.HandleEvent(e);
  e.type = SDL_MOUSEBUTTONUP;
  backend.HandleEvent(e);
  // Mouse copies of touches are ignored (the finger events carry them).
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.which = SDL_TOUCH_MOUSEID;
  backend.HandleEvent(e);
  // Two fingers, normalised positions: the second finger gets pointer 1.
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 77;
  f.tfinger.x = 0.25f;
  f.tfinger.y = 0.5f;
  backend.HandleEvent(f);
  f.tfinger.fingerId = 78;
  backend.HandleEvent(f);
  f.type = SDL_FINGERUP;
  f.tfinger.x = 0.75f;  // released outside the target
  backend.HandleEvent(f);
  f.tfinger.fingerId = 77;
  f.tfinger.x = 0.25f;
  backend.HandleEvent(f);
  tp::Input::Process();
  EXPECT_EQ(rec_.log, "down0 up0+ down0 down1 up1- up0+ ");

  SDL_Event q{};
  q.type = SDL_QUIT;
  backend.HandleEvent(q);
  EXPECT_TRUE(backend.QuitRequested());
}

TEST_F(SdlBackendTest, HeadlessScreenshotWritesThePicture) {
  tp::BackendOptions opt;
  opt.headless = true;
  opt.width = 320;
  opt.height = 200;
  tp::SdlBackend backend(opt);
  EXPECT_EQ(backend.Window(), nullptr);
  auto out = gfxtest::ScratchDir("backend") / "shot.png";
  ASSERT_TRUE(backend.Screenshot(out));
  SDL_Surface* s = IMG_Load(out.string().c_str());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->w, 320);
  EXPECT_EQ(s->h, 200);
  SDL_FreeSurface(s);
}

}  // namespace

#include "engine/app/Engine.h"
#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/RectTransform.h"
#include "engine/gfx/SceneRenderer.h"

namespace {

// The whole path of a tap in a headless run: injected pointer, backend hooks, frame, button.
TEST(BackendFrameTest, TapsReachButtonsThroughTheFrameLoop) {
  tp::Input::Reset();
  tp::Engine engine;
  tp::BackendOptions opt;
  opt.headless = true;
  tp::SdlBackend backend(opt);
  engine.SetHooks(backend.MakeHooks());

  tp::Node* canvas = tp::Node::Create("Canvas");
  canvas->AddComponent<tp::Canvas>();
  tp::Node* ok = canvas->AddChild("Ok");
  ok->AddComponent<tp::RectTransform>()->sizeDelta = {300, 120};
  ok->SetLocalPosition({-600, 300, 0});
  ok->AddComponent<tp::Image>()->color = {0, 1, 0, 1};
  int clicks = 0;
  ok->AddComponent<tp::Button>()->AddListener([&] { ++clicks; });

  auto p = tp::SceneRenderer::ScreenPointOf(*ok);
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->x, 640 - 400, 0.01);
  tp::Input::InjectTap(*p);
  EXPECT_EQ(clicks, 0);  // handled at the start of the next frame
  engine.StepFrames(1);
  EXPECT_EQ(clicks, 1);
  tp::Input::InjectTap({900, 600});
  engine.StepFrames(1);
  EXPECT_EQ(clicks, 1);

  // The frame drew the scene: the screenshot shows the button.
  auto file = gfxtest::ScratchDir("frame") / "shot.png";
  ASSERT_TRUE(backend.Screenshot(file));
  SDL_Surface* s = IMG_Load(file.string().c_str());
  ASSERT_TRUE(s);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  EXPECT_EQ(gfxtest::PixelAt(rgba, 240, 160).g, 255);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(s);
  tp::Input::Reset();
}

}  // namespace
