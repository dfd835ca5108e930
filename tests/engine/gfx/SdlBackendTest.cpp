// The SDL layer under the dummy video driver: a window opens, and mouse and touch events become
// pointer events in output pixels.
#include "engine/backend/sdl/SdlBackend.h"

#include <gtest/gtest.h>

#include <functional>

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
  // Two fingers, normalised positions: the second finger gets pointer 1, and as it lands on what
  // the first holds it presses nothing there.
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
  EXPECT_EQ(rec_.log, "down0 up0+ down0 up0+ ");

  SDL_Event q{};
  q.type = SDL_QUIT;
  backend.HandleEvent(q);
  EXPECT_TRUE(backend.QuitRequested());
}

TEST_F(SdlBackendTest, ACloseTheAppAnswersItselfKeepsTheWindowOpen) {
  tp::BackendOptions opt;
  opt.vsync = false;
  tp::SdlBackend backend(opt);
  bool asking = true;  // a game runs: the app asks the player instead
  int asked = 0;
  backend.onCloseRequest = [&] {
    ++asked;
    return asking;
  };
  SDL_Event q{};
  q.type = SDL_QUIT;
  backend.HandleEvent(q);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(backend.QuitRequested());
  asking = false;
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

#include "engine/app/Driver.h"
#include "engine/app/Engine.h"
#include "engine/app/TouchCommand.h"
#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/RectTransform.h"
#include "engine/gfx/SceneRenderer.h"

namespace {

// A headless backend driving an engine, over a canvas of 1280x720 pixels.
class BackendFrameTest : public ::testing::Test {
 protected:
  static tp::BackendOptions Headless() {
    tp::BackendOptions opt;
    opt.headless = true;
    return opt;
  }
  void SetUp() override {
    tp::Input::Reset();
    engine.SetHooks(backend.MakeHooks());
    canvas->AddComponent<tp::Canvas>();
  }
  void TearDown() override { tp::Input::Reset(); }
  // A 300x120 button (200x80 pixels) at a canvas position.
  tp::Node* AddButton(const char* name, tp::Vec2 at, std::function<void()> onClick) {
    tp::Node* b = canvas->AddChild(name);
    b->AddComponent<tp::RectTransform>()->sizeDelta = {300, 120};
    b->SetLocalPosition({at, 0});
    b->AddComponent<tp::Image>()->color = {0, 1, 0, 1};
    b->AddComponent<tp::Button>()->AddListener(std::move(onClick));
    return b;
  }
  tp::Engine engine;
  tp::SdlBackend backend{Headless()};
  tp::Node* canvas = tp::Node::Create("Canvas");
};

// The whole path of a tap in a headless run: injected pointer, backend hooks, frame, button.
TEST_F(BackendFrameTest, TapsReachButtonsThroughTheFrameLoop) {
  int clicks = 0;
  tp::Node* ok = AddButton("Ok", {-600, 300}, [&] { ++clicks; });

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
}

// `touch` feeds SDL finger events through the backend, so driven fingers behave as real ones:
// one finger's tap clicks once, a second finger on the same button adds nothing, a long slide is
// no tap, and sequences no touch screen can produce are refused.
TEST_F(BackendFrameTest, DrivenFingersTapLikeRealOnesAndImpossibleSequencesAreRefused) {
  tp::Driver driver(engine);
  tp::RegisterTouchCommand(backend);
  std::string clicks;
  AddButton("L", {-600, 300}, [&] { clicks += "L"; });
  AddButton("R", {600, 300}, [&] { clicks += "R"; });
  // L is centred at (240, 160), R at (1040, 160).
  struct Case {
    const char* what;
    std::vector<const char*> commands;
    const char* clicks;
  } cases[] = {
      {"one finger, lifted a few pixels off",
       {"touch down 5 240 160", "touch move 5 244 163", "touch up 5 246 165"},
       "L"},
      {"a second finger on the held button",
       {"touch down 5 240 160", "touch down 6 250 170", "touch up 6 250 170", "touch up 5 240 160"},
       "L"},
      {"the second finger lifts last",
       {"touch down 5 240 160", "touch down 6 250 170", "touch up 5 240 160", "touch up 6 250 170"},
       "L"},
      {"two buttons at once",
       {"touch down 1 240 160", "touch down 2 1040 160", "touch up 2 1040 160", "touch up 1 240 160"},
       "RL"},
      {"a slide away and back is no tap", {"touch down 5 240 160", "touch move 5 300 160", "touch up 5 240 160"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clicks.clear();
    for (const char* command : c.commands) {
      auto answer = nlohmann::json::parse(driver.Execute(command));
      EXPECT_EQ(answer.value("ok", false), true) << command << ": " << answer.dump();
    }
    EXPECT_EQ(clicks, c.clicks);
  }

  struct Refusal {
    const char* command;
    const char* says;
  } refusals[] = {
      {"touch up 9 10 10", "not down"}, {"touch move 9 10 10", "not down"}, {"touch down 5 1400 10", "off the screen"},
      {"touch press 5 10 10", "usage"}, {"touch down 5 10", "usage"},
  };
  for (const auto& r : refusals) {
    auto answer = nlohmann::json::parse(driver.Execute(r.command));
    EXPECT_NE(answer.value("error", std::string()).find(r.says), std::string::npos)
        << r.command << ": " << answer.dump();
  }
  ASSERT_EQ(nlohmann::json::parse(driver.Execute("touch down 5 10 10")).value("ok", false), true);
  EXPECT_NE(driver.Execute("touch down 5 20 20").find("already down"), std::string::npos);
  driver.Execute("touch up 5 20 20");
}

}  // namespace
