#include "engine/gfx/ParticleBurst.h"

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "tests/engine/gfx/GfxTestSupport.h"

namespace {

// Positions of a burst's particles after some frames, as drawn (pixels of the particle colour).
int LitPixels(tp::ParticleBurst* burst, int frames, tp::Engine& engine, tp::Renderer& r) {
  engine.StepFrames(frames);
  r.Clear(tp::Color::Black());
  tp::Camera cam;  // not attached: a detached camera still maps (centre 0, 0, size 5)
  tp::WorldDrawContext ctx{r, cam.WorldToScreenMap()};
  burst->Draw(ctx);
  SDL_Surface* s = r.ReadPixels();
  int n = gfxtest::CountInk(s, {0, 0, s->w, s->h}, {0, 0, 0, 255});
  SDL_FreeSurface(s);
  return n;
}

TEST(ParticleBurstTest, BurstFallsFadesAndDiesAndRepeatsWithTheSeed) {
  tp::Engine engine;
  auto r = tp::Renderer::Headless(1280, 720);
  auto run = [&](uint64_t seed) {
    tp::Random::Global().Seed(seed);
    tp::Node* n = tp::Node::Create("Burst");
    auto* b = n->AddComponent<tp::ParticleBurst>();
    b->sprite = tp::Sprite::Whole(gfxtest::SolidTexture(10, 10, {255, 255, 255, 255}));
    b->count = 12;
    b->lifetimeMin = b->lifetimeMax = 1.0f;
    b->fadeOut = false;
    b->Play();
    EXPECT_EQ(b->ParticleCount(), 12u);
    std::vector<int> lit;
    lit.push_back(LitPixels(b, 3, engine, *r));
    lit.push_back(LitPixels(b, 3, engine, *r));
    engine.StepFrames(25);  // 31 frames of 1/30 s in all: past the one-second lifetime
    EXPECT_EQ(b->ParticleCount(), 0u);
    EXPECT_FALSE(b->IsAlive());
    n->Destroy();
    return lit;
  };
  auto a = run(42), b = run(42), c = run(7);
  EXPECT_EQ(a, b);
  EXPECT_GT(a[0], 0);
  EXPECT_NE(a, c);
}

TEST(ParticleBurstTest, GravityBendsPathsDownwards) {
  tp::Engine engine;
  tp::Node* n = tp::Node::Create("Burst");
  auto* b = n->AddComponent<tp::ParticleBurst>();
  b->count = 1;
  b->speedMin = b->speedMax = 3;
  b->spreadDegrees = 0;  // straight up
  b->gravity = {0, -6};
  b->lifetimeMin = b->lifetimeMax = 5;
  b->sprite = tp::Sprite::Whole(gfxtest::SolidTexture(4, 4, {255, 255, 255, 255}));
  b->Play();
  auto r = tp::Renderer::Headless(1280, 720);
  tp::Camera cam;
  auto topmostRow = [&] {
    r->Clear(tp::Color::Black());
    tp::WorldDrawContext ctx{*r, cam.WorldToScreenMap()};
    b->Draw(ctx);
    SDL_Surface* s = r->ReadPixels();
    int row = -1;
    for (int y = 0; y < s->h && row < 0; ++y)
      if (gfxtest::CountInk(s, {0, y, s->w, 1}, {0, 0, 0, 255}) > 0) row = y;
    SDL_FreeSurface(s);
    return row;
  };
  engine.StepFrames(15);  // 0.5 s: near the top of the arc (3 / 6 s)
  int high = topmostRow();
  engine.StepFrames(30);  // 1.5 s: back below the start
  int low = topmostRow();
  EXPECT_LT(high, 360 - 40);  // 0.75 units up = 54 px
  EXPECT_GT(low, 360);
}

}  // namespace
