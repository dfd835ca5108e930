// Routing of presses: canvas elements before the world, topmost first, canvas groups, release
// outside, drags taken over by scroll views, world tap areas by drawing order; several fingers
// and a finger's tap tolerance.
#include <gtest/gtest.h>

#include "engine/gfx/Button.h"
#include "engine/gfx/CanvasGroup.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/RectTransform.h"
#include "engine/gfx/ScrollRect.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/input/TapArea.h"
#include "tests/engine/gfx/GfxTestSupport.h"

namespace {
using tp::Vec2;

// 1280x720 output: canvas scale 2/3, so a canvas unit is 2/3 pixel and the centre is (640, 360).
class HitTest : public ::testing::Test {
 protected:
  tp::Node* Element(tp::Node& parent, const char* name, Vec2 pos, Vec2 size) {
    tp::Node* n = parent.AddChild(name);
    n->AddComponent<tp::RectTransform>()->sizeDelta = size;
    n->SetLocalPosition({pos, 0});
    n->AddComponent<tp::Image>();
    return n;
  }
  tp::Button* AddButton(tp::Node& parent, const char* name, Vec2 pos, Vec2 size) {
    tp::Node* n = Element(parent, name, pos, size);
    auto* b = n->AddComponent<tp::Button>();
    b->AddListener([this, name] { clicks_ += name; });
    return b;
  }
  tp::TapArea* AddCard(const char* name, int order, float x) {
    tp::Node* n = scene_.root->AddChild(name);
    n->SetLocalPosition({x, 0, 0});
    auto* s = n->AddComponent<tp::SpriteRenderer>();
    s->sprite = tp::Sprite::Whole(gfxtest::SolidTexture(100, 140, {200, 200, 200, 255}));
    s->sortingOrder = order;
    auto* t = n->AddComponent<tp::TapArea>();
    t->onPress = [this, name] { clicks_ += std::string("press:") + name + " "; };
    t->onClick = [this, name] { clicks_ += std::string("click:") + name + " "; };
    return t;
  }
  // A 600x300 view in the middle of the canvas over 900 units of content, top-aligned.
  tp::ScrollRect* AddScrollView() {
    tp::Node* view = Element(*canvas_->GetNode(), "View", {0, 0}, {600, 300});
    auto* scroll = view->AddComponent<tp::ScrollRect>();
    tp::Node* content = view->AddChild("Content");
    auto* crt = content->AddComponent<tp::RectTransform>();
    crt->anchorMin = {0, 1};
    crt->anchorMax = {1, 1};
    crt->pivot = {0.5f, 1};
    crt->sizeDelta = {0, 900};
    scroll->content = content;
    return scroll;
  }
  gfxtest::Scene scene_;
  tp::Canvas* canvas_ = scene_.AddCanvas();
  std::string clicks_;
};

TEST_F(HitTest, TopmostButtonWinsAndReleaseOutsideDoesNotFire) {
  tp::Node& root = *canvas_->GetNode();
  AddButton(root, "Under", {0, 0}, {300, 300});
  AddButton(root, "Over", {100, 0}, {300, 300});
  scene_.Tap({640 + 100, 360});  // inside both: the later sibling draws on top
  EXPECT_EQ(clicks_, "Over");
  scene_.Tap({640 - 80, 360});  // only the lower one
  EXPECT_EQ(clicks_, "OverUnder");

  clicks_.clear();
  tp::Input::InjectPress({640 - 80, 360});
  tp::Input::InjectMove({50, 50});
  tp::Input::InjectRelease({50, 50});
  tp::Input::Process();
  EXPECT_EQ(clicks_, "");
  // Press outside, release over the button: not a click either.
  tp::Input::InjectPress({50, 50});
  tp::Input::InjectRelease({640, 360});
  tp::Input::Process();
  EXPECT_EQ(clicks_, "");
}

TEST_F(HitTest, CanvasGroupsAndInteractability) {
  tp::Node& root = *canvas_->GetNode();
  AddButton(root, "Base", {0, 0}, {400, 400});
  tp::Node* overlay = Element(root, "Overlay", {0, 0}, {1920, 1080});
  auto* group = overlay->AddComponent<tp::CanvasGroup>();
  tp::Button* inner = AddButton(*overlay, "Inner", {0, 0}, {100, 100});

  // An overlay that catches the pointer keeps it from what lies below, even off its buttons.
  scene_.Tap({640 + 100, 360});
  EXPECT_EQ(clicks_, "");
  EXPECT_TRUE(tp::Input::HitTestUI({640 + 100, 360}));
  scene_.Tap({640, 360});
  EXPECT_EQ(clicks_, "Inner");

  // blocksRaycasts = false lets presses through the whole group.
  clicks_.clear();
  group->blocksRaycasts = false;
  scene_.Tap({640, 360});
  EXPECT_EQ(clicks_, "Base");
  EXPECT_FALSE(tp::Input::HitTestUI({5, 5}));

  // interactable = false: the buttons below it neither fire nor let the press through.
  clicks_.clear();
  group->blocksRaycasts = true;
  group->interactable = false;
  scene_.Tap({640, 360});
  EXPECT_EQ(clicks_, "");
  group->interactable = true;
  inner->interactable = false;
  scene_.Tap({640, 360});
  EXPECT_EQ(clicks_, "");
  // Inactive elements catch nothing.
  overlay->SetActive(false);
  scene_.Tap({640, 360});
  EXPECT_EQ(clicks_, "Base");
}

TEST_F(HitTest, HeldButtonShrinksAndRecovers) {
  tp::Button* b = AddButton(*canvas_->GetNode(), "B", {0, 0}, {200, 100});
  tp::Input::InjectPress({640, 360});
  tp::Input::Process();
  EXPECT_LT(b->GetNode()->LocalScale().x, 1.0f);
  tp::Input::InjectRelease({640, 360});
  tp::Input::Process();
  EXPECT_FLOAT_EQ(b->GetNode()->LocalScale().x, 1.0f);
  EXPECT_EQ(clicks_, "B");
}

TEST_F(HitTest, ButtonDestroyedWhileHeldIsSkipped) {
  tp::Button* b = AddButton(*canvas_->GetNode(), "B", {0, 0}, {200, 100});
  tp::Input::InjectPress({640, 360});
  tp::Input::Process();
  b->GetNode()->Destroy();
  tp::Input::InjectRelease({640, 360});
  tp::Input::Process();
  tp::Node::FlushDestroyed();
  EXPECT_EQ(clicks_, "");
}

TEST_F(HitTest, DragInScrollViewScrollsInsteadOfClicking) {
  tp::ScrollRect* scroll = AddScrollView();
  tp::Node* content = scroll->content.Get();
  auto topAnchored = [](tp::Node* n) {
    auto* rt = n->GetComponent<tp::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 1};
  };
  topAnchored(AddButton(*content, "Row", {0, -50}, {600, 100})->GetNode());

  // The view's top is at canvas y 150 (screen 260); the row's centre 50 units lower.
  Vec2 rowOnScreen{640, 360 - 100 * 2.0f / 3};
  scene_.Tap(rowOnScreen);
  EXPECT_EQ(clicks_, "Row");

  clicks_.clear();
  tp::Input::InjectPress(rowOnScreen);
  tp::Input::InjectMove(rowOnScreen - Vec2{0, 60});  // 60 px up = 90 canvas units
  tp::Input::InjectRelease(rowOnScreen - Vec2{0, 60});
  tp::Input::Process();
  EXPECT_EQ(clicks_, "");
  EXPECT_NEAR(content->LocalPosition().y, 90, 0.5);
  // Scrolling stops at the ends: content 900 tall in a 300 view moves at most 600.
  scroll->ScrollBy({0, 5000});
  EXPECT_NEAR(content->LocalPosition().y, 600, 0.01);
  EXPECT_NEAR(scroll->VerticalPosition(), 0, 1e-4);
  scroll->ScrollBy({0, -5000});
  EXPECT_NEAR(content->LocalPosition().y, 0, 0.01);
  // Outside the view the clipped rows catch nothing.
  tp::Node* below = Element(*content, "Below", {0, -400}, {600, 100});
  topAnchored(below);
  below->AddComponent<tp::Button>()->AddListener([this] { clicks_ += "Below"; });
  scene_.Tap({640, 360 + 250 * 2.0f / 3});  // canvas y -250, under the view's bottom edge (-150)
  EXPECT_EQ(clicks_, "");
  scroll->ScrollBy({0, 300});  // now it is inside the view
  scene_.Tap({640, 360 - 50 * 2.0f / 3});
  EXPECT_EQ(clicks_, "Below");
  // Two wheel steps up bring the content 120 units back down; outside the view the wheel does nothing.
  tp::Input::InjectScroll({640, 360}, {0, 2});
  tp::Input::InjectScroll({40, 40}, {0, 2});
  tp::Input::Process();
  EXPECT_NEAR(content->LocalPosition().y, 180, 0.01);
}

TEST_F(HitTest, WorldTapAreasByDrawingOrderAndUnderTheCanvas) {
  AddCard("low", 1, 0);
  AddCard("high", 5, 0.5f);
  AddCard("far", 0, 3);
  scene_.Tap({640 + 18, 360});  // both cards overlap here (0.5 unit = 36 px apart, 72 px wide)
  EXPECT_EQ(clicks_, "press:high click:high ");
  clicks_.clear();
  scene_.Tap({640 + 3 * 72, 360});
  EXPECT_EQ(clicks_, "press:far click:far ");

  // A canvas button over the card takes the tap; the card hears nothing.
  clicks_.clear();
  AddButton(*canvas_->GetNode(), "Hud", {0, 0}, {200, 200});
  scene_.Tap({640, 360});
  EXPECT_EQ(clicks_, "Hud");
  EXPECT_FALSE(tp::Input::HitTestUI({640 + 3 * 72, 360}));

  // A disabled tap area is skipped; the card below it gets the press.
  clicks_.clear();
  canvas_->GetNode()->SetActive(false);
  scene_.root->Find("high")->GetComponent<tp::TapArea>()->SetEnabled(false);
  scene_.Tap({640 + 18, 360});
  EXPECT_EQ(clicks_, "press:low click:low ");
}

TEST_F(HitTest, ScreenPointOfCanvasAndWorldNodes) {
  tp::Node* panel = Element(*canvas_->GetNode(), "Panel", {300, 150}, {200, 100});
  tp::Node* child = Element(*panel, "Child", {0, -30}, {10, 10});
  auto p = tp::SceneRenderer::ScreenPointOf(*child);
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->x, 640 + 200, 0.01);
  EXPECT_NEAR(p->y, 360 - 80, 0.01);
  tp::Node* card = AddCard("card", 0, 2)->GetNode();
  auto q = tp::SceneRenderer::ScreenPointOf(*card);
  ASSERT_TRUE(q);
  EXPECT_NEAR(q->x, 640 + 144, 0.01);
  EXPECT_NEAR(q->y, 360, 0.01);
}

TEST_F(HitTest, TapAreaReleaseReportsWhetherOver) {
  tp::TapArea* t = AddCard("card", 0, 0);
  std::vector<bool> releases;
  t->onRelease = [&](bool over) { releases.push_back(over); };
  tp::Input::InjectPress({640, 360});
  tp::Input::InjectRelease({640, 360});
  tp::Input::InjectPress({640, 360});
  tp::Input::InjectRelease({10, 10});
  tp::Input::Process();
  EXPECT_EQ(releases, (std::vector<bool>{true, false}));
  EXPECT_EQ(clicks_, "press:card click:card press:card ");
}

TEST_F(HitTest, DragDeltaSumsPrimaryPointerMovesOfTheFrame) {
  tp::Input::InjectPress({100, 100});
  tp::Input::InjectMove({110, 95});
  tp::Input::InjectMove({130, 90});
  tp::Input::Process();
  EXPECT_EQ(tp::Input::DragDelta(), (Vec2{30, -10}));
  EXPECT_TRUE(tp::Input::IsPressed());
  tp::Input::Process();
  EXPECT_EQ(tp::Input::DragDelta(), (Vec2{0, 0}));
  tp::Input::InjectMove({200, 200});
  tp::Input::InjectRelease({200, 200});
  tp::Input::Process();
  EXPECT_EQ(tp::Input::DragDelta(), (Vec2{70, 110}));
  EXPECT_FALSE(tp::Input::IsPressed());
  // Moving without a press is no drag.
  tp::Input::InjectMove({300, 300});
  tp::Input::Process();
  EXPECT_EQ(tp::Input::DragDelta(), (Vec2{0, 0}));
}

// ---- Fingers ----

struct Touch {
  char phase;  // 'd'own, 'm'ove, 'u'p
  int id;
  Vec2 at;
};
void Feed(const std::vector<Touch>& touches) {
  for (const auto& t : touches) {
    if (t.phase == 'd') tp::Input::InjectPress(t.at, t.id);
    if (t.phase == 'm') tp::Input::InjectMove(t.at, t.id);
    if (t.phase == 'u') tp::Input::InjectRelease(t.at, t.id);
  }
  tp::Input::Process();
}

TEST_F(HitTest, ASecondFingerNeverPressesWhatTheFirstHolds) {
  AddButton(*canvas_->GetNode(), "B", {0, 0}, {200, 100});     // (640, 360), 133x67 pixels
  AddButton(*canvas_->GetNode(), "C", {-600, 0}, {200, 100});  // (240, 360)
  AddCard("K", 0, 3);                                          // (856, 360), 72x100 pixels
  const Vec2 b{640, 360}, c{240, 360}, k{856, 360}, nudge{5, 4};
  struct Case {
    const char* what;
    std::vector<Touch> touches;
    const char* heard;
  } cases[] = {
      {"second finger on the held button", {{'d', 0, b}, {'d', 1, b + nudge}, {'u', 1, b + nudge}, {'u', 0, b}}, "B"},
      {"the holder lifts first", {{'d', 0, b}, {'d', 1, b + nudge}, {'u', 0, b}, {'u', 1, b + nudge}}, "B"},
      {"two buttons at once", {{'d', 0, b}, {'d', 1, c}, {'u', 1, c}, {'u', 0, b}}, "CB"},
      {"second finger on the held card",
       {{'d', 0, k}, {'d', 1, k + nudge}, {'u', 1, k + nudge}, {'u', 0, k}},
       "press:K click:K "},
      {"a finger after the holder lifted taps again", {{'d', 0, b}, {'u', 0, b}, {'d', 1, b}, {'u', 1, b}}, "BB"},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.what);
    clicks_.clear();
    Feed(cs.touches);
    EXPECT_EQ(clicks_, cs.heard);
  }
}

TEST_F(HitTest, ALiftWithinTheToleranceIsATapAndALongerMoveADrag) {
  tp::Input::SetDragThreshold(tp::Input::DragThresholdFor({1280, 720}));  // 14.4 pixels
  AddButton(*canvas_->GetNode(), "B", {0, 0}, {200, 100});                // x 573..707
  AddCard("K", 0, 3);                                                     // x 820..892
  struct Case {
    const char* what;
    std::vector<Touch> touches;
    const char* heard;
  } cases[] = {
      {"lifted 8 pixels away", {{'d', 0, {640, 360}}, {'m', 0, {645, 364}}, {'u', 0, {646, 366}}}, "B"},
      {"slid just off the card's edge", {{'d', 0, {888, 360}}, {'u', 0, {897, 360}}}, "press:K click:K "},
      {"slid 60 pixels and back", {{'d', 0, {640, 360}}, {'m', 0, {700, 360}}, {'u', 0, {640, 360}}}, ""},
      {"lifted 40 pixels away, still on the button", {{'d', 0, {600, 360}}, {'u', 0, {640, 360}}}, ""},
      {"slid off the card by more than the tolerance", {{'d', 0, {888, 360}}, {'u', 0, {910, 360}}}, "press:K "},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.what);
    clicks_.clear();
    Feed(cs.touches);
    EXPECT_EQ(clicks_, cs.heard);
  }
}

TEST_F(HitTest, TheToleranceFollowsTheScreensPixels) {
  struct Case {
    Vec2 screen;
    float px;
  } cases[] = {{{1280, 720}, 14.4f}, {{2560, 1440}, 28.8f}, {{540, 1170}, 10.8f}, {{320, 240}, 10.0f}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(tp::Input::DragThresholdFor(c.screen), c.px) << c.screen.x << "x" << c.screen.y;
}

TEST_F(HitTest, TheDragFollowsTheFirstFingerOnly) {
  Feed({{'d', 0, {100, 100}}, {'d', 1, {400, 400}}, {'m', 1, {450, 450}}, {'m', 0, {110, 100}}});
  EXPECT_EQ(tp::Input::DragDelta(), (Vec2{10, 0}));
  EXPECT_EQ(tp::Input::PointerPosition(), (Vec2{110, 100}));
  // The first finger lifts: the one still down does not take the drag over, nor does a new one
  // landing beside it (even with the freed pointer id).
  Feed({{'u', 0, {110, 100}}, {'m', 1, {500, 500}}, {'d', 0, {200, 200}}, {'m', 0, {230, 200}}});
  EXPECT_EQ(tp::Input::DragDelta(), (Vec2{0, 0}));
  EXPECT_EQ(tp::Input::PressPosition(), (Vec2{100, 100}));
  // Once every finger is up, the next one leads.
  Feed({{'u', 0, {230, 200}}, {'u', 1, {500, 500}}, {'d', 1, {300, 300}}, {'m', 1, {320, 300}}});
  EXPECT_EQ(tp::Input::DragDelta(), (Vec2{20, 0}));
  EXPECT_TRUE(tp::Input::PressedThisFrame());
  Feed({{'u', 1, {320, 300}}});
}

TEST_F(HitTest, AScrollViewFollowsTheFingerThatTookIt) {
  tp::Node* content = AddScrollView()->content.Get();
  // One finger pulls up 60 pixels (90 canvas units) while a second on the same view pulls down.
  Feed({{'d', 0, {640, 360}}, {'d', 1, {700, 360}}, {'m', 0, {640, 300}}, {'m', 1, {700, 420}}});
  Feed({{'u', 1, {700, 420}}, {'u', 0, {640, 300}}});
  EXPECT_NEAR(content->LocalPosition().y, 90, 0.5);
}

}  // namespace
