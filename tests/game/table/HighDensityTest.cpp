// A high-density screen draws the table with twice the pixels: at 2560x1440 the index glyph of a
// card covers about twice its 1280x720 width and height (four times its pixels), so text and card
// art are drawn at the output's size, not blown up from a small picture. Pictures of both go to
// test-output/table/ for people.
#include <SDL.h>

#include <algorithm>
#include <filesystem>

#include "SkillTableFixture.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;

struct Glyph {
  int pixels = 0;
  int width = 0, height = 0;  // of the box around them
};

// The ink (dark or red: the index of a black or red card) in the top-left corner of the card.
Glyph IndexGlyph(SDL_Surface* s, const tp::Rect& card) {
  Glyph g;
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  const int left = int(card.x + card.w * 0.04f), top = int(card.y + card.h * 0.03f);
  const int right = int(card.x + card.w * 0.30f), bottom = int(card.y + card.h * 0.17f);
  for (int y = std::max(0, top); y < std::min(s->h, bottom); ++y)
    for (int x = std::max(0, left); x < std::min(s->w, right); ++x) {
      Uint8 r, gr, b;
      SDL_GetRGB(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &r, &gr, &b);
      const bool ink = (r + gr + b) / 3 < 120 || (r > 150 && gr < 110 && b < 110);
      if (!ink) continue;
      ++g.pixels;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  if (x1 >= x0) g.width = x1 - x0 + 1, g.height = y1 - y0 + 1;
  return g;
}

class HighDensity : public SpecialTable {};

TEST_F(HighDensity, ACardIndexGlyphCoversTwiceTheSizeAtTwiceTheResolution) {
  Start({{0, 0, {}, FaceValue::King, Suit::Heart}}, FaceValue::Seven);
  Glyph glyphs[2];
  const tp::Vec2 sizes[2] = {{1280, 720}, {2560, 1440}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(int(sizes[i].x));
    tp::Screen::SetOverride(sizes[i]);
    Run("advance 0.2");  // the camera refits to the new screen
    const Card* waste = Gm().cards_BottomPos1.back();
    const tp::Rect w = waste->GetNode()->GetComponentsInChildren<tp::SpriteRenderer>().front()->WorldBounds();
    tp::Camera* cam = tp::Camera::Main();
    const tp::Vec2 a = cam->WorldToScreen({w.x, w.y + w.h, 0}), b = cam->WorldToScreen({w.x + w.w, w.y, 0});
    auto renderer = tp::Renderer::Headless(int(sizes[i].x), int(sizes[i].y));
    tp::SceneRenderer::Render(*renderer, tp::SceneManager::Global().Roots());
    const fs::path out =
        fs::path(TP_BINARY_DIR) / "test-output" / "table" / ("density_" + std::to_string(int(sizes[i].x)) + ".png");
    fs::create_directories(out.parent_path());
    EXPECT_TRUE(renderer->SavePng(out));
    SDL_Surface* s = renderer->ReadPixels();
    glyphs[i] = IndexGlyph(s, {a.x, a.y, b.x - a.x, b.y - a.y});
    SDL_FreeSurface(s);
    ASSERT_GT(glyphs[i].pixels, 20) << "no index glyph found";
  }
  tp::Screen::SetOverride({1280, 720});
  const float area = float(glyphs[1].pixels) / float(glyphs[0].pixels);
  const float width = float(glyphs[1].width) / float(glyphs[0].width);
  const float height = float(glyphs[1].height) / float(glyphs[0].height);
  EXPECT_NEAR(width, 2.0f, 0.3f);
  EXPECT_NEAR(height, 2.0f, 0.3f);
  EXPECT_NEAR(area, 4.0f, 0.8f);
}

}  // namespace
}  // namespace game::testing
