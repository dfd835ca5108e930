// A small scene drawn headless and written as PNG for people to look at
// (build folder: test-output/gfx/screenshot/<test name>/scene.png), with checks that its texts are really there.
#include <gtest/gtest.h>

#include "engine/gfx/Image.h"
#include "engine/gfx/ParticleBurst.h"
#include "engine/gfx/RectTransform.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/gfx/Text.h"
#include "tests/engine/gfx/GfxTestSupport.h"

namespace {

// Puts a white label in a box 1200 by 120 at height y under the parent. The callers step y by 150,
// which leaves 30 units between neighbouring boxes. The outline is invisible unless a colour is
// passed.
tp::Text* AddLabel(tp::Node& parent, const char* name, float y, const char* text,
                   tp::Color outline = tp::Color::Clear()) {
  tp::Node* n = parent.AddChild(name);
  auto* rt = n->AddComponent<tp::RectTransform>();
  rt->sizeDelta = {1200, 120};
  n->SetLocalPosition({0, y, 0});
  auto* t = n->AddComponent<tp::Text>();
  t->text = text;
  t->fontSize = 72;
  t->color = tp::Color::White();
  t->outlineColor = outline;
  return t;
}

TEST(ScreenshotTest, SceneWithLatinCyrillicAndChineseText) {
  gfxtest::Scene scene;
  scene.camera->backgroundColor = tp::Color::Rgba8(20, 70, 40);
  for (int i = 0; i < 5; ++i) {
    tp::Node* card = scene.root->AddChild("Card");
    card->SetLocalPosition({-6.0f + 3 * float(i), -3.5f, 0});
    // The turns are 0, 40, 80, 120 and 160 degrees, so the last two cards are past edge-on and
    // have their back towards the camera.
    card->SetLocalEulerAngles({0, 40.0f * float(i), 0});
    auto* s = card->AddComponent<tp::SpriteRenderer>();
    s->sprite = tp::Sprite::Whole(gfxtest::SolidTexture(120, 168, {240, 240, 230, 255}));
    s->backSprite = tp::Sprite::Whole(gfxtest::SolidTexture(120, 168, {160, 30, 40, 255}));
  }
  tp::Node* sparks = scene.root->AddChild("Sparks");
  sparks->SetLocalPosition({5, 3, 0});
  auto* burst = sparks->AddComponent<tp::ParticleBurst>();
  burst->sprite = tp::Sprite::Whole(gfxtest::SolidTexture(12, 12, {255, 220, 60, 255}));
  burst->count = 20;
  burst->Play();

  tp::Canvas* canvas = scene.AddCanvas();
  tp::Node& ui = *canvas->GetNode();
  AddLabel(ui, "Latin", 300, "Level 12 ♠♥", tp::Color::Black());
  AddLabel(ui, "Cyrillic", 150, "Уровень пройден");
  AddLabel(ui, "Chinese", 0, "关卡完成 金币");
  AddLabel(ui, "ChineseA", -150, "金");
  AddLabel(ui, "ChineseB", -300, "币");

  // The pixel checks below, including those in the lambda, all read this one surface, so it is
  // freed only at the end.
  SDL_Surface* pic = scene.Draw();
  auto out = gfxtest::ScratchDir("screenshot") / "scene.png";
  EXPECT_TRUE(scene.renderer->SavePng(out));
  EXPECT_GT(std::filesystem::file_size(out), 1000u);

  // Has to equal the camera's background colour set above, because ink is whatever differs from
  // it; a mismatch would count empty background as ink.
  SDL_Color bg{20, 70, 40, 255};
  for (const char* name : {"Latin", "Cyrillic", "Chinese"}) {
    tp::Rect r;
    ASSERT_TRUE(canvas->ScreenRect(*ui.Find(name), r));
    int ink = gfxtest::CountInk(pic, {int(r.x), int(r.y), int(r.w), int(r.h)}, bg);
    EXPECT_GT(ink, 500) << name << " is blank";
  }
  // Two different characters give different pictures (missing glyphs would be equal boxes).
  auto shape = [&](const char* name) {
    tp::Rect r;
    canvas->ScreenRect(*ui.Find(name), r);
    // Samples every second pixel of a strip 80 pixels wide around the middle of the label's
    // rectangle, over its full height. Each row adds 40 characters, '1' for near white and '0'
    // otherwise, so two labels with boxes of equal size can be compared as strings.
    std::string bits;
    for (int y = int(r.y); y < int(r.y + r.h); y += 2)
      for (int x = int(r.x + r.w / 2 - 40); x < int(r.x + r.w / 2 + 40); x += 2)
        bits += gfxtest::Near(gfxtest::PixelAt(pic, x, y), {255, 255, 255, 255}, 60) ? '1' : '0';
    return bits;
  };
  std::string a = shape("ChineseA"), b = shape("ChineseB");
  // A blank first label could still differ from the second, so it is checked for white pixels on
  // its own before the comparison.
  EXPECT_NE(a.find('1'), std::string::npos);
  EXPECT_NE(a, b);
  SDL_FreeSurface(pic);
}

}  // namespace
