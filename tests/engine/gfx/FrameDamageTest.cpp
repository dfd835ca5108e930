// Drawing only what changed: a frame drawn in parts over the last one must be the very picture a
// whole redraw makes, pixel for pixel, whatever moved, turned, faded, was clipped, left or moved
// behind an opaque panel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "GfxTestSupport.h"
#include "engine/gfx/Renderer.h"

namespace {

// A texture of noisy pixels with varied alpha, so that a texel off by one shows.
std::shared_ptr<tp::Texture> NoiseTexture(int w, int h, uint32_t seed) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  auto* px = static_cast<uint32_t*>(s->pixels);
  for (int i = 0; i < w * h; ++i) {
    seed = seed * 1664525u + 1013904223u;
    px[i] = seed | (i % 3 == 0 ? 0xFF000000u : 0u);
  }
  return std::make_shared<tp::Texture>(s);
}

void Quad(tp::Renderer& r, tp::Texture* t, tp::Vec2 at, tp::Vec2 size, float turn, tp::Color color) {
  const float c = std::cos(turn), s = std::sin(turn);
  tp::Vec2 corners[4];
  const tp::Vec2 local[4] = {{0, 0}, {size.x, 0}, {size.x, size.y}, {0, size.y}};
  for (int i = 0; i < 4; ++i)
    corners[i] = {at.x + local[i].x * c - local[i].y * s, at.y + local[i].x * s + local[i].y * c};
  const tp::TextureRect src =
      t ? tp::TextureRect{1, 2, float(t->Width() - 3), float(t->Height() - 4)} : tp::TextureRect{};
  r.DrawQuad(t, src, corners, color);
}

// The same noise with every texel opaque: a panel that hides what lies under it.
std::shared_ptr<tp::Texture> OpaqueTexture(int w, int h, uint32_t seed) {
  auto t = NoiseTexture(w, h, seed);
  auto* px = static_cast<uint32_t*>(t->Surface()->pixels);
  for (int i = 0; i < w * h; ++i) px[i] |= 0xFF000000u;
  return t;
}

// Frame f of a scene at rest but for a few moving things, as a map with its decorations is.
struct AnimatedScene {
  std::shared_ptr<tp::Texture> ground = NoiseTexture(64, 36, 1), sprite = NoiseTexture(23, 17, 2),
                               panel = OpaqueTexture(19, 13, 3);
  int frame = 0;
  void Draw(tp::Renderer& r) const {
    const float t = float(frame);
    r.Clear({0.1f, 0.2f, 0.3f, 1});
    // A call off screen comes and goes among the still ones (they keep their place in order);
    // later the still ground under it all changes for good (the picture kept of the still calls
    // is stale, though the next frame's first calls are the last one's).
    if (frame < 16 && frame % 7 < 3) Quad(r, sprite.get(), {-90, 10}, {30, 30}, 0, tp::Color::White());
    Quad(r, ground.get(), {0, 0}, {320, 240}, 0, frame < 20 ? tp::Color::White() : tp::Color{1, 0.9f, 0.8f, 1});
    // Still things, one hanging off the left edge, one turned.
    Quad(r, sprite.get(), {-7.3f, 40.2f}, {50, 30}, 0, tp::Color::White());
    Quad(r, sprite.get(), {200.5f, 20.25f}, {40, 40}, 0.4f, {1, 0.8f, 0.6f, 0.9f});
    // A bobbing thing, a turning thing, a fading thing, one that wanders off the left edge.
    Quad(r, sprite.get(), {100.3f, 100 + 5 * std::sin(t * 0.7f)}, {30, 20}, 0, tp::Color::White());
    Quad(r, sprite.get(), {250, 150}, {36, 24}, t * 0.21f, tp::Color::White());
    Quad(r, nullptr, {20, 180}, {60, 30}, 0, {1, 1, 1, 0.5f + 0.4f * std::sin(t)});
    Quad(r, sprite.get(), {10 - 3.7f * t, 120.6f}, {25, 25}, 0.1f, tp::Color::White());
    // Under a clip, a sliding thing in a scroll view, and a mesh that is no quad.
    r.PushClip({150, 60, 80, 50});
    Quad(r, sprite.get(), {130 + 2.3f * t, 70}, {40, 30}, 0, tp::Color::White());
    r.PopClip();
    const float dy = frame % 10 < 5 ? 0 : 3.5f;
    std::vector<tp::Vertex> fan = {{{40, 20 + dy}, {0, 0}, tp::Color::White()},
                                   {{90, 30 + dy}, {1, 0.2f}, {1, 0.5f, 0.5f, 1}},
                                   {{60, 70 + dy}, {0.3f, 1}, {0.5f, 1, 0.5f, 0.7f}}};
    r.DrawMesh(sprite.get(), fan);
    // Laid over all of it: a thing whose overlap with others changes.
    Quad(r, sprite.get(), {90 + 4 * t, 95}, {35, 35}, 0, {1, 1, 1, 0.6f});
    // A window over the scene: things move behind its opaque panel (textured, plain, at a
    // fractional place, one of them crossing its edge), behind a see-through and a turned one,
    // and over it; one panel comes and goes.
    Quad(r, sprite.get(), {180 + 3 * std::sin(t), 175 + 11 * std::sin(t * 0.5f)}, {30, 28}, 0.2f * t,
         tp::Color::White());
    Quad(r, sprite.get(), {60 + 2.5f * t, 200}, {20, 20}, 0, tp::Color::White());
    Quad(r, nullptr, {0, 0}, {320, 240}, 0, {0, 0, 0, 0.4f});
    Quad(r, panel.get(), {170.5f, 170.25f}, {60.5f, 50}, 0, tp::Color::White());
    Quad(r, nullptr, {55.25f, 195}, {40, 30.5f}, 0, {0.9f, 0.8f, 0.2f, 1});
    Quad(r, panel.get(), {100, 190}, {30, 30}, 0, {1, 1, 1, 0.99f});
    Quad(r, sprite.get(), {95, 90}, {42, 40}, 0, tp::Color::White());
    Quad(r, panel.get(), {280, 60}, {30, 30}, 0.3f, tp::Color::White());
    if (frame % 8 < 4) Quad(r, panel.get(), {10, 60}, {40, 40}, 0, tp::Color::White());
    // A panel drawn as a mesh of two quads (as a sliced window frame is), over the turning thing.
    std::vector<tp::Vertex> slices;
    for (const float x : {240.0f, 255.0f}) {
      const tp::Vec2 p[4] = {{x, 140}, {x + 15, 140}, {x + 15, 170}, {x, 170}};
      const tp::Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (int k : {0, 1, 2, 0, 2, 3}) slices.push_back({p[k], uv[k], tp::Color::White()});
    }
    r.DrawMesh(panel.get(), slices);
    Quad(r, sprite.get(), {185 + 2 * t, 180}, {15, 15}, 0, tp::Color::White());
  }
};

bool SamePicture(SDL_Surface* a, SDL_Surface* b) {
  if (a->w != b->w || a->h != b->h) return false;
  for (int y = 0; y < a->h; ++y)
    if (std::memcmp(static_cast<char*>(a->pixels) + y * a->pitch, static_cast<char*>(b->pixels) + y * b->pitch,
                    size_t(a->w) * 4) != 0)
      return false;
  return true;
}

TEST(FrameDamage, PartsDrawTheSamePictureAsWholeFrames) {
  AnimatedScene scene;
  auto whole = tp::Renderer::Headless(320, 240);
  auto parts = tp::Renderer::Headless(320, 240);
  bool sawParts = false;
  for (scene.frame = 0; scene.frame < 40; ++scene.frame) {
    scene.Draw(*whole);
    const auto drawn = parts->DrawChanges([&] { scene.Draw(*parts); });
    sawParts |= drawn == tp::Renderer::FrameDraw::Parts;
    SDL_Surface* a = whole->ReadPixels();
    SDL_Surface* b = parts->ReadPixels();
    EXPECT_TRUE(SamePicture(a, b)) << "frame " << scene.frame;
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
  }
  EXPECT_TRUE(sawParts) << "the moving things alone were drawn again";
  // The same frame again is left as it is on screen.
  --scene.frame;
  EXPECT_EQ(parts->DrawChanges([&] { scene.Draw(*parts); }), tp::Renderer::FrameDraw::Kept);
  // Drawing outside the comparison (a screenshot) leaves a picture it knows nothing of.
  scene.Draw(*parts);
  EXPECT_EQ(parts->DrawChanges([&] { scene.Draw(*parts); }), tp::Renderer::FrameDraw::Whole);
}

TEST(FrameDamage, DamageCoversChangedCallsOrGivesUp) {
  const SDL_Rect output{0, 0, 200, 100};
  const tp::DrawRecord clear{1, output}, a{2, {10, 10, 20, 20}}, b{3, {100, 50, 30, 30}}, b2{3, {110, 50, 30, 30}};
  // An opaque panel over b's place, and one that only shows through (no opaque pixels).
  const tp::DrawRecord panel{4, {95, 45, 35, 40}, {96, 46, 33, 38}}, glass{5, {95, 45, 35, 40}};
  const tp::DrawRecord panel2{4, {100, 45, 35, 40}, {101, 46, 33, 38}};
  // A long thing across a tall one, both moving: an L whose box is mostly still.
  const tp::DrawRecord wide{6, {10, 10, 100, 10}}, wide2{6, {10, 12, 100, 10}}, tall{7, {10, 10, 10, 80}},
      tall2{7, {12, 10, 10, 80}};
  struct Case {
    const char* what;
    std::vector<tp::DrawRecord> before, after;
    bool byParts;
    std::vector<SDL_Rect> cover;      // what the parts must cover
    std::vector<SDL_Rect> untouched;  // what they must leave alone
  };
  const Case cases[] = {
      {"one moved", {clear, a, b}, {clear, a, b2}, true, {{100, 50, 40, 30}}, {}},
      {"one came", {clear, a}, {clear, a, b}, true, {{100, 50, 30, 30}}, {}},
      {"one went", {clear, a, b}, {clear, b}, true, {{10, 10, 20, 20}}, {}},
      {"two swapped", {clear, a, b}, {clear, b, a}, false, {}, {}},
      {"everything changed", {clear, a}, {{9, output}, a}, false, {}, {}},
      {"moved under a panel",
       {clear, a, b, panel},
       {clear, a, b2, panel},
       true,
       {{129, 50, 11, 30}},
       {{100, 50, 29, 30}}},
      {"moved over a panel", {clear, a, panel, b}, {clear, a, panel, b2}, true, {{100, 50, 40, 30}}, {}},
      {"moved under glass", {clear, a, b, glass}, {clear, a, b2, glass}, true, {{100, 50, 40, 30}}, {}},
      {"went from under a panel", {clear, a, b, panel}, {clear, a, panel}, true, {}, {{100, 50, 29, 30}}},
      {"the panel moved too", {clear, a, b, panel}, {clear, a, b2, panel2}, true, {{100, 50, 40, 30}}, {}},
      {"two crossing moved",
       {clear, wide, tall},
       {clear, wide2, tall2},
       true,
       {{10, 10, 100, 12}, {10, 10, 12, 80}},
       {{30, 30, 80, 60}}},
  };
  for (const Case& c : cases) {
    std::vector<SDL_Rect> parts;
    EXPECT_EQ(tp::Renderer::FindDamage(c.before, c.after, output, parts), c.byParts) << c.what;
    for (const SDL_Rect& need : c.cover) {
      for (int y = need.y; y < need.y + need.h; ++y)
        for (int x = need.x; x < need.x + need.w; ++x) {
          const SDL_Point p{x, y};
          int covering = 0;
          for (const SDL_Rect& part : parts) covering += SDL_PointInRect(&p, &part) ? 1 : 0;
          ASSERT_EQ(covering, 1) << c.what << ": pixel " << x << "," << y << " covered once";
        }
    }
    for (const SDL_Rect& keep : c.untouched)
      for (const SDL_Rect& part : parts)
        EXPECT_FALSE(SDL_HasIntersection(&keep, &part)) << c.what << ": redraws what the panel hides";
    if (c.byParts) {
      int64_t area = 0;
      for (const SDL_Rect& p : parts) area += int64_t(p.w) * p.h;
      EXPECT_LT(area, int64_t(output.w) * output.h / 2) << c.what << ": the rest is left alone";
    }
  }
}

}  // namespace
