// Shared helpers of the drawing tests: a scratch folder in the build tree, PNG writing, pixel reads.
#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace gfxtest {

// One folder per test: ctest runs the tests of one fixture in parallel processes.
inline std::filesystem::path ScratchDir(const std::string& name) {
  auto dir = std::filesystem::path(TP_BINARY_DIR) / "test-output" / "gfx" / name;
  if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info()) dir /= test->name();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// A w x h PNG in one colour, with an optional second colour in its right half.
inline void WritePng(const std::filesystem::path& path, int w, int h, SDL_Color left, SDL_Color right) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Rect l{0, 0, w / 2, h}, r{w / 2, 0, w - w / 2, h};
  SDL_FillRect(s, &l, SDL_MapRGBA(s->format, left.r, left.g, left.b, left.a));
  SDL_FillRect(s, &r, SDL_MapRGBA(s->format, right.r, right.g, right.b, right.a));
  IMG_SavePNG(s, path.string().c_str());
  SDL_FreeSurface(s);
}

inline SDL_Color PixelAt(SDL_Surface* s, int x, int y) {
  Uint32 p = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
  SDL_Color c;
  SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

// Pixels in the rectangle (top-left origin) that differ from the background colour.
inline int CountInk(SDL_Surface* s, SDL_Rect r, SDL_Color bg) {
  int n = 0;
  for (int y = std::max(0, r.y); y < std::min(s->h, r.y + r.h); ++y)
    for (int x = std::max(0, r.x); x < std::min(s->w, r.x + r.w); ++x) {
      SDL_Color c = PixelAt(s, x, y);
      if (std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b) > 60) ++n;
    }
  return n;
}

}  // namespace gfxtest

#include <memory>

#include "engine/gfx/Camera.h"
#include "engine/gfx/Canvas.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/SceneRenderer.h"
#include "engine/gfx/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"

namespace gfxtest {

// A detached scene: a root with an orthographic camera (size 5: 10 units tall) and a headless
// 1280x720 output, with Input's hit tests pointed at it.
class Scene {
 public:
  explicit Scene(int w = 1280, int h = 720) {
    renderer = tp::Renderer::Headless(w, h);
    root = std::make_unique<tp::Node>("Root");
    camera = root->AddChild("Camera")->AddComponent<tp::Camera>();
    camera->backgroundColor = tp::Color::Black();
    tp::Input::Reset();
    tp::Node* r = root.get();
    tp::Input::SetUIRaycaster([r](tp::Vec2 p) { return tp::SceneRenderer::RaycastUI({r}, p); });
    tp::Input::SetWorldRaycaster([r](tp::Vec2 p) { return tp::SceneRenderer::RaycastWorld({r}, p); });
  }
  ~Scene() {
    tp::Input::Reset();
    root.reset();
  }
  tp::Canvas* AddCanvas(int sortingOrder = 0) {
    auto* c = root->AddChild("Canvas")->AddComponent<tp::Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
  }
  // Draws a frame and returns the picture (caller frees).
  SDL_Surface* Draw() {
    tp::SceneRenderer::Render(*renderer, {root.get()});
    return renderer->ReadPixels();
  }
  void Tap(tp::Vec2 p) {
    tp::Input::InjectTap(p);
    tp::Input::Process();
  }

  std::unique_ptr<tp::Renderer> renderer;
  std::unique_ptr<tp::Node> root;
  tp::Camera* camera = nullptr;
};

// A solid-colour texture of the given size.
inline std::shared_ptr<tp::Texture> SolidTexture(int w, int h, SDL_Color c) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
  return std::make_shared<tp::Texture>(s);
}

inline bool Near(SDL_Color a, SDL_Color b, int tol = 8) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

}  // namespace gfxtest
