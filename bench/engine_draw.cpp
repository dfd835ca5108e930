// Headless drawing cost: a card table's worth of world sprites, and a window of texts.
// Goal: 200 sprites at 1280x720 in under 4 ms a frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/gfx/Camera.h"
#include "engine/gfx/Canvas.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/RectTransform.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/SceneRenderer.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/gfx/Text.h"
#include "engine/scene/Node.h"

namespace {

// The inner rectangle leaves an 8-pixel light border on each side of the red face: 8 + 104 + 8 =
// 120 across and 8 + 152 + 8 = 168 down.
std::shared_ptr<tp::Texture> CardTexture() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 120, 168, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 240, 240, 230, 255));
  SDL_Rect inner{8, 8, 104, 152};
  SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, 200, 40, 40, 255));
  return std::make_shared<tp::Texture>(s);
}

// Members are destroyed in reverse order, so the node tree goes before the renderer; keep root
// declared last.
struct World {
  std::unique_ptr<tp::Renderer> renderer = tp::Renderer::Headless(1280, 720);
  std::unique_ptr<tp::Node> root = std::make_unique<tp::Node>("Root");
  World() { root->AddChild("Camera")->AddComponent<tp::Camera>(); }
};

// The scene is built once before the timed loop, so only drawing an unchanged tree is measured.
void BM_Draw200Sprites(benchmark::State& state) {
  World w;
  auto tex = CardTexture();
  for (int i = 0; i < 200; ++i) {
    tp::Node* n = w.root->AddChild("Card");
    // A table layout: rows of overlapping cards over most of the screen, some turned.
    n->SetLocalPosition({-7.5f + float(i % 20) * 0.8f, -3.5f + float(i / 20) * 0.8f, float(i % 3)});
    // The Y turn runs from 0 to 120 degrees, so cards with i % 7 of 5 or 6 pass a quarter turn;
    // the Z tilt runs from -8 to 8.
    n->SetLocalEulerAngles({0, float(i % 7) * 20.0f, float(i % 5) * 4.0f - 8.0f});
    auto* s = n->AddComponent<tp::SpriteRenderer>();
    s->sprite = tp::Sprite::Whole(tex);
    s->backSprite = tp::Sprite::Whole(tex);
    s->sortingOrder = i % 10;
  }
  for (auto _ : state) {
    tp::SceneRenderer::Render(*w.renderer, {w.root.get()});
    // SDL may batch draw calls; flushing makes each iteration pay for its own drawing, not just
    // the queueing.
    SDL_RenderFlush(w.renderer->Sdl());
  }
  state.counters["quads"] = w.renderer->QuadsDrawn();
}
BENCHMARK(BM_Draw200Sprites)->Unit(benchmark::kMillisecond);

void BM_DrawCanvasWith50Texts(benchmark::State& state) {
  World w;
  tp::Node* canvas = w.root->AddChild("Canvas");
  canvas->AddComponent<tp::Canvas>();
  for (int i = 0; i < 50; ++i) {
    tp::Node* n = canvas->AddChild("Label");
    auto* rt = n->AddComponent<tp::RectTransform>();
    rt->sizeDelta = {360, 60};
    // Five columns 380 apart leave 20 between labels 360 wide; the ten rows run from -450 to 450.
    n->SetLocalPosition({-760.0f + float(i % 5) * 380, -450.0f + float(i / 5) * 100, 0});
    n->AddComponent<tp::Image>()->color = {0, 0, 0, 0.4f};
    auto* t = n->AddComponent<tp::Text>();
    // The number makes every string different, across three scripts.
    t->text = i % 3 == 0   ? "金币 " + std::to_string(i * 100)
              : i % 3 == 1 ? "Уровень " + std::to_string(i)
                           : "Coins x" + std::to_string(i);
    t->fontSize = 40;
    // Odd labels get an outline, so each script is drawn both with and without one.
    if (i % 2) t->outlineColor = tp::Color::Black();
  }
  for (auto _ : state) {
    tp::SceneRenderer::Render(*w.renderer, {w.root.get()});
    SDL_RenderFlush(w.renderer->Sdl());
  }
  state.counters["quads"] = w.renderer->QuadsDrawn();
}
BENCHMARK(BM_DrawCanvasWith50Texts)->Unit(benchmark::kMillisecond);

}  // namespace
