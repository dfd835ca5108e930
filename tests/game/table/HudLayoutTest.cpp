// The card table and its HUD on screens from 4:3 to 21:9, and letterboxed in a portrait and a
// very wide window: every panel and button lies in the picture, the top panels stay apart, and no
// card of the tableau, the stock or the waste pile hides under a panel or a button. Pictures of
// each shape go to test-output/table/ for people.
#include <filesystem>

#include "SkillTableFixture.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Canvas.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "game/table/GameUI.h"
#include "game/table/GameUIAdaptation.h"
#include "game/table/SkillItem.h"
#include "game/ui/AddCoinUI.h"
#include "game/ui/MyUiManager.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;

struct Box {
  std::string name;
  tp::Rect r;  // screen pixels, top-left origin
};

bool Overlap(const tp::Rect& a, const tp::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
bool Inside(const tp::Rect& r, tp::Vec2 screen) {
  return r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= screen.x + 0.5f && r.y + r.h <= screen.y + 0.5f;
}
std::string Str(const tp::Rect& r) {
  return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.w)) + "x" +
         std::to_string(int(r.h)) + ")";
}

class HudLayout : public SpecialTable {
 protected:
  // Deals a real level of the main line from the data folder.
  void StartLevel(int level) {
    LevelManage::ClearCache();
    LevelManage::templeveldata.reset();
    Run("prefs set GameLevelType int 0");
    GameManage::gameStar = false;  // left over from the last table
    Run("play " + std::to_string(level));
    for (int i = 0; i < 20 && !GameManage::gameStar; ++i) Run("advance 0.5");
    ASSERT_TRUE(GameManage::gameStar) << "level " << level;
  }
  std::vector<Box> HudBoxes() {
    std::vector<Box> out;
    tp::Node* hud = tp::SceneManager::Global().SceneRoot().Find("HUD");
    auto* canvas = hud ? hud->GetComponent<tp::Canvas>() : nullptr;
    EXPECT_NE(canvas, nullptr);
    if (!canvas) return out;
    for (const char* path : {"GameUI/coinRect", "GameUI/levelText", "GameUI/targetRect", "GameUI/Meter",
                             "GameUI/Buttons/BackSlot", "GameUI/Buttons/WildSlot", "GameUI/Buttons/VolcanicSlot"}) {
      tp::Node* n = hud->Find(path);
      tp::Rect r;
      if (n && canvas->ScreenRect(*n, r)) out.push_back({path, r});
      else ADD_FAILURE() << "no " << path;
    }
    // The prop buttons that are slid in.
    for (size_t i = 0; GameUI::instance && i < GameUI::instance->skillItems.size(); ++i) {
      const SkillItem* item = GameUI::instance->skillItems[i];
      tp::Rect r;
      if (item->isShown && item->rect && canvas->ScreenRect(*item->rect, r))
        out.push_back({"SkillItem" + std::to_string(i), r});
    }
    return out;
  }
  std::vector<Box> CardBoxes() {
    std::vector<Box> out;
    tp::Camera* cam = tp::Camera::Main();
    const auto add = [&](const char* pile, const std::vector<Card*>& cards) {
      for (const Card* c : cards) {
        const auto renderers = c->GetNode()->GetComponentsInChildren<tp::SpriteRenderer>(false);
        if (renderers.empty()) continue;
        const tp::SpriteRenderer* sr = renderers.front();  // the card's face or back
        const tp::Rect w = sr->WorldBounds();
        const tp::Vec2 a = cam->WorldToScreen({w.x, w.y + w.h, 0}), b = cam->WorldToScreen({w.x + w.w, w.y, 0});
        out.push_back({std::string(pile) + " " + std::to_string(c->cardNumber), {a.x, a.y, b.x - a.x, b.y - a.y}});
      }
    };
    add("tableau", Gm().cards_ShowPos);
    add("stock", Gm().cards_BottomPos2);
    add("waste", Gm().cards_BottomPos1);
    return out;
  }
};

TEST_F(HudLayout, PanelsButtonsAndCardsFitEveryScreenShape) {
  struct Shape {
    const char* name;
    tp::Vec2 size;
  };
  const Shape shapes[] = {{"4x3", {1024, 768}},      {"16x10", {1280, 800}},     {"16x9", {1280, 720}},
                          {"19.5x9", {1560, 720}},   {"21x9", {1680, 720}},      {"960x720", {960, 720}},
                          {"540x1170", {540, 1170}}, {"2560x1080", {2560, 1080}}};
  // Wide and tall tableaus of the main line.
  const int levels[] = {1, 40, 120, 200};
  for (const Shape& shape : shapes) {
    for (int level : levels) {
      SCOPED_TRACE(std::string(shape.name) + " level " + std::to_string(level));
      TearDown();
      SetUp();
      tp::Screen::SetOverride(shape.size);
      UserData::DB_Props(PropsType::Wild, 1);
      UserData::DB_Props(PropsType::Volcano, 1);
      StartLevel(level);
      Run("advance 3");
      const std::vector<Box> hud = HudBoxes(), cards = CardBoxes();
      ASSERT_FALSE(cards.empty());
      // Boxes are in the letterboxed viewport's pixels.
      const tp::Vec2 view = tp::Screen::Size();
      for (const Box& b : hud) EXPECT_TRUE(Inside(b.r, view)) << b.name << " " << Str(b.r);
      for (const Box& c : cards) EXPECT_TRUE(Inside(c.r, view)) << c.name << " " << Str(c.r);
      for (size_t i = 0; i < hud.size(); ++i)
        for (size_t j = i + 1; j < hud.size(); ++j)
          EXPECT_FALSE(Overlap(hud[i].r, hud[j].r))
              << hud[i].name << " " << Str(hud[i].r) << " and " << hud[j].name << " " << Str(hud[j].r);
      for (const Box& c : cards)
        for (const Box& b : hud)
          EXPECT_FALSE(Overlap(c.r, b.r)) << c.name << " " << Str(c.r) << " under " << b.name << " " << Str(b.r);
      // The end-of-stock panel clears the waste pile, the buttons and the prop strip.
      for (int i = 0; i < 80 && !Gm().cards_BottomPos2.empty() && !Gm().outGame; ++i) {
        Run("tap stock");
        Run("advance 0.4");
      }
      if (GameUI::readyEndCard) {
        tp::Node* hudNode = tp::SceneManager::Global().SceneRoot().Find("HUD");
        tp::Rect panel;
        ASSERT_TRUE(hudNode->GetComponent<tp::Canvas>()->ScreenRect(*hudNode->Find("GameUI/readyEndObj"), panel));
        EXPECT_TRUE(Inside(panel, view)) << Str(panel);
        for (const Box& b : HudBoxes()) {
          if (b.name.find("Buttons") != std::string::npos || b.name.find("SkillItem") != std::string::npos) {
            EXPECT_FALSE(Overlap(panel, b.r)) << "panel " << Str(panel) << " over " << b.name << " " << Str(b.r);
          }
        }
        for (const Box& c : CardBoxes()) {
          if (c.name.rfind("waste", 0) == 0) {
            EXPECT_FALSE(Overlap(panel, c.r)) << "panel " << Str(panel) << " over " << c.name << " " << Str(c.r);
          }
        }
      }
      // A coin label over a card of the top row, at the height of its whole rise, stays clear
      // of the level title and the streak meter.
      if (level == levels[0]) {
        const std::vector<Box> before = HudBoxes();
        AddCoinUI* label = MyUiManager::OpenUI<AddCoinUI>({5, tp::Vec3{0, 4.6f, 0}});
        ASSERT_NE(label, nullptr);
        Run("advance 1.6");
        tp::Rect r;
        tp::Canvas* uiCanvas = MyUiManager::Instance().GetCanvas();
        ASSERT_TRUE(label->text.Alive() && uiCanvas->ScreenRect(*label->text->GetNode(), r));
        for (const Box& b : before) {
          if (b.name == "GameUI/levelText" || b.name == "GameUI/Meter") {
            EXPECT_FALSE(Overlap(r, b.r)) << "coin label " << Str(r) << " over " << b.name << " " << Str(b.r);
          }
        }
      }
      if (level == levels[1]) {
        auto renderer = tp::Renderer::Headless(int(shape.size.x), int(shape.size.y));
        tp::SceneRenderer::Render(*renderer, tp::SceneManager::Global().Roots());
        const fs::path out =
            fs::path(TP_BINARY_DIR) / "test-output" / "table" / ("layout_" + std::string(shape.name) + ".png");
        fs::create_directories(out.parent_path());
        EXPECT_TRUE(renderer->SavePng(out)) << out;
      }
    }
  }
}

}  // namespace
}  // namespace game::testing
