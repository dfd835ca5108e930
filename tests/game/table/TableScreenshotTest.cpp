// The card table's hazards, special stock cards and windows drawn headless with the shipped art
// and written as PNG for people to look at (build folder: test-output/table/).
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>

#include <gmock/gmock.h>

#include "SkillTableFixture.h"
#include "engine/gfx/Button.h"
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
  // Six short columns: a face-down card under each of the six loose cards of the front row, whose
  // suits are given left to right. The columns stand far enough apart for the coin labels of
  // neighbours not to overlap.
  static std::vector<Slot> Columns(std::array<Suit, 6> front) {
    const FaceValue backRanks[] = {FaceValue::Three, FaceValue::Nine, FaceValue::Six,
                                   FaceValue::Ace,   FaceValue::Ten,  FaceValue::Seven};
    const FaceValue ranks[] = {FaceValue::Eight, FaceValue::Jack, FaceValue::Four,
                               FaceValue::King,  FaceValue::Two,  FaceValue::Queen};
    std::vector<Slot> slots;
    for (int i = 0; i < 6; ++i) slots.push_back({-2.75f + 1.1f * i, -0.25f, {}, ranks[i], front[i]});
    for (int i = 0; i < 6; ++i) slots.push_back({-2.75f + 1.1f * i, 0.35f, {i}, backRanks[i], Suit::Heart});
    return slots;
  }
  void ClickHud(const std::string& path) {
    tp::Node* n = tp::SceneManager::Global().SceneRoot().Find("HUD/GameUI/" + path);
    ASSERT_NE(n, nullptr) << path;
    auto* b = n->GetComponent<tp::Button>();
    ASSERT_NE(b, nullptr) << path;
    b->Click();
    engine->StepFrames(1);
  }
  // The texts of the banners open now.
  std::vector<std::string> Banners() {
    std::vector<std::string> out;
    const Json state = Run("state");
    for (const Json& w : state["windows"])
      if (w["name"] == "GreenPointUI")
        for (const Json& t : w["texts"]) out.push_back(t.get<std::string>());
    return out;
  }
  // Cards on their way to the waste pile.
  std::vector<const Card*> Flying() {
    std::vector<const Card*> out;
    for (const Card* c : Gm().cards_BottomPos1)
      if (c->inFly) out.push_back(c);
    return out;
  }
  // At least two cards in the air, every one of the colour swept (suit indices 1 and 3 are red).
  void ExpectSweepOf(bool red) {
    const auto flying = Flying();
    EXPECT_GE(flying.size(), 2u);
    for (const Card* c : flying) EXPECT_EQ(c->abcd % 2 == 1, red) << "suit index " << c->abcd;
  }
  bool OnWaste(K kind) {
    const auto& w = Gm().cards_BottomPos1;
    return std::any_of(w.begin(), w.end(), [kind](const Card* c) { return c->cardSkillType == kind; });
  }
  size_t stockBefore = 0;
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

// Each special card caught in the middle of what it does, with its banner still up.
TEST_F(TableScreenshot, SpecialCardsAtWork) {
  using S = Suit;
  // The colour cards take from the left first; the first coin labels then float clear of the banner.
  const auto redLeft = Columns({S::Heart, S::Diamond, S::Spade, S::Heart, S::Club, S::Diamond});
  const auto blackLeft = Columns({S::Spade, S::Club, S::Heart, S::Spade, S::Diamond, S::Club});
  struct Case {
    const char* file;
    std::vector<Slot> slots;
    K kind;       // the stock card turned; None plays the wild card from its button
    double wait;  // seconds after the tap before the picture
    const char* banner;
    std::function<void()> check;  // what makes the picture worth looking at
  };
  const Case cases[] = {
      {"red_sweep", redLeft, K::Red, 1.55, "Red!!!",
       [this] {
         EXPECT_FALSE(Gm().langAnimEndClick);
         EXPECT_TRUE(OnWaste(K::Red));
         ExpectSweepOf(true);
       }},
      {"black_sweep", blackLeft, K::Black, 1.55, "Black!!!",
       [this] {
         EXPECT_FALSE(Gm().langAnimEndClick);
         EXPECT_TRUE(OnWaste(K::Black));
         ExpectSweepOf(false);
       }},
      {"golden_waiting", redLeft, K::Golden, 0.8, "Golden!!!",
       [this] {
         EXPECT_TRUE(Gm().wildGolden);
         ASSERT_NE(Gm().currentCard, nullptr);
         EXPECT_EQ(Gm().currentCard->cardSkillType, K::Golden);
       }},
      {"add_three_dealing", redLeft, K::AddCard_3, 1.2, "+3 Cards!!!",
       [this] {
         EXPECT_EQ(Gm().cards_BottomPos1.size(), 1u) << "the add-three card is on its way off";
         EXPECT_EQ(Gm().cards_BottomPos2.size(), stockBefore - 1 + 3);
       }},
      {"volcanic_taking", redLeft, K::Volcanic, 1.5, "Volcano!!!",
       [this] {
         EXPECT_FALSE(Gm().langAnimEndClick);
         EXPECT_EQ(Gm().cards_ShowPos.size(), 11u) << "the first pick is in the air";
         EXPECT_EQ(Flying().size(), 1u);
       }},
      {"wild_played", redLeft, K::None, 0.6, "Wild!!!",
       [this] {
         ASSERT_TRUE(Gm().wild);
         ASSERT_NE(Gm().wildObj, nullptr);
         EXPECT_EQ(Gm().cards_BottomPos1.back(), Gm().wildObj);
         const tp::Vec3 d = Gm().wildObj->GetNode()->Position() - Gm().bottom_Pos1->Position();
         EXPECT_LT(std::abs(d.x) + std::abs(d.y), 0.01f) << "the wild card has arrived";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TearDown();
    SetUp();
    if (c.kind == K::None) UserData::DB_Props(PropsType::Wild, 1);
    Start(c.slots);
    stockBefore = Gm().cards_BottomPos2.size();
    if (c.kind == K::None) {
      ClickHud("Buttons/WildSlot/WildBt");
      Run("advance " + std::to_string(c.wait));
    } else {
      TurnSpecial(c.kind, c.wait);
    }
    EXPECT_THAT(Banners(), ::testing::Contains(std::string(c.banner)));
    c.check();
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
