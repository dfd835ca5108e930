// The card table's hazards and windows drawn headless with the shipped art and written as PNG for
// people to look at (build folder: test-output/table/).
#include <filesystem>

#include "SkillTableFixture.h"
#include "engine/gfx/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "game/table/Bomb.h"
#include "game/table/BuySkillUI.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;
using K = CardSkillType;

class TableScreenshot : public SpecialTable {
 protected:
  void Shoot(const std::string& name) {
    auto renderer = tp::Renderer::Headless(1280, 720);
    tp::SceneRenderer::Render(*renderer, tp::SceneManager::Global().Roots());
    const fs::path out = fs::path(TP_BINARY_DIR) / "test-output" / "table" / (name + ".png");
    fs::create_directories(out.parent_path());
    ASSERT_TRUE(renderer->SavePng(out)) << out;
  }
  // A row of plain cards with the given kinds in front of it, all loose.
  static std::vector<Slot> Row(std::initializer_list<K> kinds) {
    std::vector<Slot> slots;
    float x = -2.4f;
    const FaceValue ranks[] = {FaceValue::Eight, FaceValue::Jack, FaceValue::Four, FaceValue::King, FaceValue::Two};
    int i = 0;
    for (K k : kinds) {
      slots.push_back({x, 0.4f, {}, ranks[i % 5], i % 2 ? Suit::Heart : Suit::Club, k});
      x += 1.6f;
      ++i;
    }
    return slots;
  }
};

TEST_F(TableScreenshot, Hazards) {
  struct Case {
    const char* file;
    std::vector<Slot> slots;
    double wait;  // seconds after the deal before the picture
  };
  const Case cases[] = {
      {"cobweb", Row({K::Cobweb, K::None, K::Cobweb, K::None}), 1.5},
      {"bomb_ticking", Row({K::None, K::Bomb, K::None, K::None}), 30},
      {"fish", Row({K::Fish_Big, K::None, K::Fish_Little, K::Fish_Little}), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TearDown();
    SetUp();
    Start(c.slots);
    Run("advance " + std::to_string(c.wait));
    ASSERT_FALSE(Gm().outGame);
    Shoot(c.file);
  }
}

TEST_F(TableScreenshot, EndOfStockPanelAndPurchaseWindow) {
  Start(Row({K::None, K::None}));
  for (int i = 0; i < 40 && !Gm().cards_BottomPos2.empty(); ++i) {
    Run("tap stock");
    Run("advance 0.4");
  }
  ASSERT_TRUE(Gm().cards_BottomPos2.empty());
  Run("advance 1");
  ASSERT_TRUE(Run("state")["hud"]["endOfStockPanel"]);
  Shoot("end_of_stock");

  MyUiManager::OpenUI<BuySkillUI>({PropsType::Wild, BuySkillUI::Callback()});
  Run("advance 1");
  Shoot("buy_skill");
}

}  // namespace
}  // namespace game::testing
