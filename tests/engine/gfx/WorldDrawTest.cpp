// World-space drawing: order by sorting order, then depth, then tree order; the card flip.
#include <gtest/gtest.h>

#include "engine/gfx/RectTransform.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/gfx/Text.h"
#include "tests/engine/gfx/GfxTestSupport.h"

namespace {
using gfxtest::Scene;
using tp::SpriteRenderer;

constexpr SDL_Color kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255};

SpriteRenderer* AddSprite(tp::Node& parent, const char* name, int order, float z, SDL_Color c) {
  tp::Node* n = parent.AddChild(name);
  n->SetLocalPosition({0, 0, z});
  auto* s = n->AddComponent<SpriteRenderer>();
  s->sprite = tp::Sprite::Whole(gfxtest::SolidTexture(100, 100, c));
  s->sortingOrder = order;
  return s;
}

TEST(WorldDrawTest, SortingOrderThenDepthThenTreeOrder) {
  Scene scene;
  struct Item {
    const char* name;
    int order;
    float z;
  } items[] = {{"a", 2, 0}, {"b", 0, 5}, {"c", 0, -1}, {"d", 0, 5}, {"e", -3, -9}, {"f", 2, 1}};
  for (auto& it : items) AddSprite(*scene.root, it.name, it.order, it.z, kRed);
  std::string order;
  for (auto* r : tp::SceneRenderer::WorldDrawOrder({scene.root.get()})) order += r->GetNode()->Name();
  // e (order -3); b, d (order 0, z 5: furthest, tree order between them), c; f (z 1) before a.
  EXPECT_EQ(order, "ebdcfa");

  // Inactive nodes and disabled renderers are not drawn.
  scene.root->Find("a")->SetActive(false);
  scene.root->Find("b")->GetComponent<SpriteRenderer>()->SetEnabled(false);
  order.clear();
  for (auto* r : tp::SceneRenderer::WorldDrawOrder({scene.root.get()})) order += r->GetNode()->Name();
  EXPECT_EQ(order, "edcf");
}

TEST(WorldDrawTest, LaterDrawnSpriteCoversEarlierOnScreen) {
  Scene scene;
  AddSprite(*scene.root, "front", 1, 0, kBlue);
  AddSprite(*scene.root, "back", 0, -5, kRed);  // nearer, but a lower sorting order
  SDL_Surface* s = scene.Draw();
  EXPECT_TRUE(gfxtest::Near(gfxtest::PixelAt(s, 640, 360), kBlue));
  // 100 pixels at 100 per unit is one unit; the camera shows 10 units in 720 pixels.
  EXPECT_TRUE(gfxtest::Near(gfxtest::PixelAt(s, 640 + 30, 360), kBlue));
  EXPECT_TRUE(gfxtest::Near(gfxtest::PixelAt(s, 640 + 40, 360), {0, 0, 0, 255}));
  SDL_FreeSurface(s);
}

// A map page's level number: a text outside any canvas, sized in world units, over its sprite.
TEST(WorldDrawTest, TextOutsideCanvasDrawsAmongSprites) {
  Scene scene;
  AddSprite(*scene.root, "button", 1, 0, kBlue);
  tp::Node* label = scene.root->AddChild("label");
  label->AddComponent<tp::RectTransform>()->sizeDelta = {1, 1};
  auto* t = label->AddComponent<tp::Text>();
  t->text = "88";
  t->fontSize = 0.8f;  // world units: 58 pixels
  t->color = {1, 1, 0, 1};
  t->sortingOrder = 2;
  SDL_Surface* pic = scene.Draw();
  int yellow = 0;
  for (int y = 324; y < 396; ++y)
    for (int x = 604; x < 676; ++x) yellow += gfxtest::Near(gfxtest::PixelAt(pic, x, y), {255, 255, 0, 255}, 40);
  SDL_FreeSurface(pic);
  EXPECT_GT(yellow, 300);
  // Below the sprite it would be hidden.
  t->sortingOrder = 0;
  pic = scene.Draw();
  yellow = 0;
  for (int y = 324; y < 396; ++y)
    for (int x = 604; x < 676; ++x) yellow += gfxtest::Near(gfxtest::PixelAt(pic, x, y), {255, 255, 0, 255}, 40);
  SDL_FreeSurface(pic);
  EXPECT_EQ(yellow, 0);
}

TEST(WorldDrawTest, CameraMapsScreenAndWorldBothWays) {
  Scene scene;
  scene.camera->GetNode()->SetLocalPosition({3, -2, -10});
  tp::Vec2 centre = scene.camera->WorldToScreen({3, -2, 0});
  EXPECT_NEAR(centre.x, 640, 1e-3);
  EXPECT_NEAR(centre.y, 360, 1e-3);
  tp::Vec2 up = scene.camera->WorldToScreen({3, 3, 0});  // the top edge: half the height up
  EXPECT_NEAR(up.y, 0, 1e-3);
  tp::Vec3 w = scene.camera->ScreenToWorld({100, 700});
  tp::Vec2 back = scene.camera->WorldToScreen(w);
  EXPECT_NEAR(back.x, 100, 1e-3);
  EXPECT_NEAR(back.y, 700, 1e-3);
}

// A card turned about the vertical axis shows its face up to 90 degrees and its back from 90 to
// 270, narrowed by the cosine of the angle.
TEST(CardFlipTest, FaceOrBackByAngleNarrowedByCosine) {
  Scene scene;
  tp::Node* card = scene.root->AddChild("Card");
  auto* s = card->AddComponent<SpriteRenderer>();
  s->sprite = tp::Sprite::Whole(gfxtest::SolidTexture(100, 140, kRed));
  s->backSprite = tp::Sprite::Whole(gfxtest::SolidTexture(100, 140, kBlue));
  struct Case {
    float degrees;
    bool front;
  } cases[] = {{0, true},   {45, true},  {89, true},    {91, false},  {180, false}, {269, false},
               {271, true}, {-45, true}, {-120, false}, {135, false}, {300, true}};
  for (const auto& c : cases) {
    card->SetLocalEulerAngles({0, c.degrees, 0});
    EXPECT_EQ(&s->VisibleSprite() == &s->sprite, c.front) << c.degrees;
    EXPECT_NEAR(s->WorldBounds().w, std::fabs(std::cos(c.degrees * tp::kDeg2Rad)), 1e-3) << c.degrees;
    if (std::fabs(std::cos(c.degrees * tp::kDeg2Rad)) < 0.2f) continue;  // too thin to sample
    SDL_Surface* pic = scene.Draw();
    SDL_Color centre = gfxtest::PixelAt(pic, 640, 360);
    EXPECT_TRUE(gfxtest::Near(centre, c.front ? kRed : kBlue)) << c.degrees;
    SDL_FreeSurface(pic);
  }
  // The flip is read from the world rotation: a parent's turn counts too.
  card->SetLocalEulerAngles({0, 0, 0});
  tp::Node* holder = scene.root->AddChild("Holder");
  card->SetParent(holder, false);
  holder->SetLocalEulerAngles({0, 180, 0});
  EXPECT_EQ(&s->VisibleSprite(), &s->backSprite);
}

// Seen from behind, the back must read the right way round, not mirrored.
TEST(CardFlipTest, BackIsNotMirrored) {
  auto dir = gfxtest::ScratchDir("flip");
  gfxtest::WritePng(dir / "back.png", 100, 100, kGreen, kBlue);
  Scene scene;
  tp::Node* card = scene.root->AddChild("Card");
  auto* s = card->AddComponent<SpriteRenderer>();
  s->sprite = tp::Sprite::Whole(gfxtest::SolidTexture(100, 100, kRed));
  s->backSprite = tp::Sprite::Whole(tp::Texture::Load(dir / "back.png"));
  card->SetLocalEulerAngles({0, 180, 0});
  SDL_Surface* pic = scene.Draw();
  EXPECT_TRUE(gfxtest::Near(gfxtest::PixelAt(pic, 640 - 20, 360), kGreen));
  EXPECT_TRUE(gfxtest::Near(gfxtest::PixelAt(pic, 640 + 20, 360), kBlue));
  SDL_FreeSurface(pic);
  // flipX mirrors on purpose.
  s->flipX = true;
  pic = scene.Draw();
  EXPECT_TRUE(gfxtest::Near(gfxtest::PixelAt(pic, 640 - 20, 360), kBlue));
  SDL_FreeSurface(pic);
}

}  // namespace
