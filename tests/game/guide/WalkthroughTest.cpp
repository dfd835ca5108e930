// The level-1 walkthrough on a live table: its panels follow the play, its arrows stand only over
// cards that can be played (then over the stock), a stock turn ends it; and the guide screens
// drawn headless as PNG for people to look at (build folder: test-output/guide/).
#include <filesystem>
#include <string>

#include "engine/gfx/Renderer.h"
#include "engine/gfx/SceneRenderer.h"
#include "engine/scene/SceneManager.h"
#include "game/guide/GuideControl.h"
#include "game/guide/GuideGreenPointUI.h"
#include "game/guide/OneSkillCardGuideAnim.h"
#include "game/lang/DataLangauge.h"
#include "game/ui/MyUiManager.h"
#include "tests/game/guide/GuideTableFixture.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;
using K = CardSkillType;

class Walkthrough : public GuideTable {
 protected:
  int Panel() { return GuideGreenPointUI::instance ? GuideGreenPointUI::instance->index : -1; }
  // An eight that fits the opening seven, a nine after it, and a king that fits neither.
  void StartLevelOne() {
    Start({{-2, 0, {}, FaceValue::Eight, Suit::Heart},
           {0, 0, {}, FaceValue::Nine, Suit::Spade},
           {2, 0, {}, FaceValue::King, Suit::Club}},
          FaceValue::Seven, 1);
  }
};

TEST_F(Walkthrough, PanelsFollowThePlayAndArrowsPointOnlyAtPlayableCards) {
  StartLevelOne();
  Json g = GuideState();
  ASSERT_TRUE(g.is_object());
  EXPECT_EQ(g["window"], "GuideGreenPointUI");
  Run("advance 2");
  Shoot("walkthrough-panel-0");
  Run("advance 1.5");
  EXPECT_EQ(Panel(), 1);
  g = GuideState();
  EXPECT_EQ(g["target"], (Json{{"slot", 0}})) << "only the eight fits the seven";
  Shoot("walkthrough-panel-1");

  Run("tap card 0");
  Run("advance 0.5");
  EXPECT_EQ(Panel(), 2);
  EXPECT_TRUE(GuideState()["target"].is_null()) << "the arrows move 1.5 s later";
  Run("advance 1.5");
  EXPECT_EQ(GuideState()["target"], (Json{{"slot", 1}}));
  Shoot("walkthrough-panel-2");
  Run("tap card 1");
  Run("advance 0.5");
  EXPECT_EQ(Panel(), 3) << "nothing fits the nine: the stock panel";
  EXPECT_EQ(GuideState()["target"], (Json{{"stock", true}}));
  Run("advance 2");
  EXPECT_EQ(GuideState()["target"], (Json{{"stock", true}})) << "no card arrow comes back";
  Shoot("walkthrough-panel-3");

  Run("tap stock");
  Run("advance 0.5");
  EXPECT_EQ(Panel(), 4);
  EXPECT_TRUE(GuideState()["target"].is_null());
  Shoot("walkthrough-panel-4");
  Run("advance 4.5");
  EXPECT_TRUE(GuideState().is_null()) << "the walkthrough has closed itself";
  EXPECT_FALSE(GuideControl::isLevelGuide);
}

TEST_F(Walkthrough, AStockTurnBeforeAnyPlayEndsItAtOnce) {
  StartLevelOne();
  Run("tap stock");
  Run("advance 0.5");
  EXPECT_EQ(Panel(), 4);
  Run("advance 5");
  EXPECT_TRUE(GuideState().is_null());
  EXPECT_FALSE(GuideControl::isLevelGuide);
  EXPECT_EQ(GuideGreenPointUI::instance, nullptr);
}

TEST_F(Walkthrough, WonLevelOneShowsNoWalkthrough) {
  UserData::DB_OnePlayLevel(1, true, true);
  StartLevelOne();
  EXPECT_TRUE(GuideState().is_null());
}

TEST_F(Walkthrough, GuideScreensAsPictures) {
  struct Case {
    const char* name;
    int level;
    K kind;             // a tableau card of this kind
    double advance;     // more seconds before the picture (below 0: an introduction, shot halfway)
    K stock = K::None;  // the kind of the stock card turned first
    int turns = 0;      // stock cards turned first
  };
  const Case cases[] = {
      {"intro-cobweb", 10, K::None, -2.5},
      {"intro-fish", 19, K::None, -2.5},
      {"intro-bomb", 28, K::None, -2.2},
      {"gift-cobweb", 11, K::Cobweb, 0.5},
      {"gift-fish", 20, K::Fish_Little, 0.5},
      {"gift-bomb", 29, K::Bomb, 0.5},
      {"wild-gift", 3, K::None, 0.5},
      {"volcano-gift", 24, K::None, 0.5},
      {"red-card", 5, K::None, 3.2, K::Red, 1},
      {"black-card", 5, K::None, 3.2, K::Black, 1},
      {"add-three-card", 5, K::None, 3.2, K::AddCard_3, 1},
      {"golden-card", 5, K::None, 1.0, K::Golden, 1},
      {"buy-more-cards", 31, K::None, 1.0, K::None, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    UserData::DB_OnePlayLevel(1, true, true);
    UserData::DB_SongWild2_3(c.level == 3 ? 0 : 1);
    UserData::DB_GoldenGuide(false);
    UserData::DB_IsOneBuyMoreCard(false);
    UserData::DB_IsOneBack(true);
    std::vector<Slot> slots = {{-1.5f, 0, {}, FaceValue::Queen, Suit::Club, c.kind},
                               {1.5f, 0, {}, FaceValue::Five, Suit::Heart}};
    if (c.advance < 0) {
      // The introductions play before the deal: caught in their middle, over a dealt table.
      Start(slots);
      auto* intro = MyUiManager::OpenUI<OneSkillCardGuideAnim>();
      ASSERT_NE(intro, nullptr);
      if (c.level == 10) intro->EntryCobweb();
      if (c.level == 19) intro->EntryFish();
      if (c.level == 28) intro->EntryBomb();
      Run("advance " + std::to_string(-c.advance / 2));
      Shoot(c.name);
      continue;
    }
    Start(slots, FaceValue::Seven, c.level, false);
    for (int t = 0; t < c.turns && !Gm().cards_BottomPos2.empty(); ++t) {
      if (c.stock != K::None) Gm().cards_BottomPos2.front()->InitSkillCard(CardStatus::BottomPos2, c.stock);
      Run("tap stock");
      Run("advance 1");
    }
    Run("advance " + std::to_string(c.advance));
    EXPECT_TRUE(GuideState().is_object()) << c.name;
    Shoot(c.name);
  }
}

// The longest panel text, in French, wraps inside its ribbon.
TEST_F(Walkthrough, ALongPanelTextAsAPicture) {
  MyUiManager::SetTranslator(nullptr);
  DataLangauge::Instance().SetLanguageKey(DataLangaugeType::French);
  StartLevelOne();
  Run("advance 2");
  Run("tap card 0");
  Run("advance 2");
  Run("tap card 1");
  Run("advance 2");
  Shoot("walkthrough-stock-fr");
  DataLangauge::Instance().SetLanguageKey(DataLangaugeType::English);
}

}  // namespace
}  // namespace game::testing
