// Thousands of random taps at random moments on a table with every special stock card and every
// hazard: after every burst the table must settle into a playable state or end.
#include "SkillTableFixture.h"
#include "engine/gfx/Button.h"
#include "engine/scene/SceneManager.h"
#include "game/table/GameBt.h"
#include "game/table/GameUI.h"

namespace game::testing {
namespace {

using K = CardSkillType;

std::vector<Slot> EveryHazard() {
  // Bottom row of six, a middle row of four over it, two on top.
  return {{-2.5f, -0.6f, {6}, FaceValue::Two, Suit::Club},
          {-1.5f, -0.6f, {6, 7}, FaceValue::Five, Suit::Heart, K::Fish_Little},
          {-0.5f, -0.6f, {7, 8}, FaceValue::Nine, Suit::Spade},
          {0.5f, -0.6f, {8, 9}, FaceValue::King, Suit::Diamond, K::Cobweb},
          {1.5f, -0.6f, {9}, FaceValue::Ace, Suit::Club},
          {2.5f, -0.6f, {}, FaceValue::Six, Suit::Heart, K::Fish_Little},
          {-2, 0, {10}, FaceValue::Jack, Suit::Spade, K::Bomb},
          {-1, 0, {10}, FaceValue::Four, Suit::Heart},
          {0, 0, {11}, FaceValue::Eight, Suit::Club, K::Fish_Big},
          {1, 0, {11}, FaceValue::Three, Suit::Diamond, K::Cobweb},
          {-1.5f, 0.6f, {}, FaceValue::Ten, Suit::Heart},
          {0.5f, 0.6f, {}, FaceValue::Queen, Suit::Spade, K::Bomb}};
}

// The longest a skill sequence may hold input: the colour card over a full tableau of this
// table (1 s, then a card every 0.2 s, then 1 s); the volcanic card takes 4 s at most.
constexpr double kLongestInputBlock = 1.0 + 12 * 0.2 + 1.0;

class SpecialSoak : public SpecialTable {
 protected:
  // Frames one at a time, timing the longest stretch in which a skill sequence held input.
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      engine->StepFrames(1);
      blocked_ = Gm().langAnimEndClick || Gm().outGame ? 0 : blocked_ + tp::Engine::kFixedStep;
      if (blocked_ > longestBlock) {
        longestBlock = blocked_;
        longestBlockState = Run("state").dump();
      }
    }
  }
  double longestBlock = 0;
  std::string longestBlockState;
  double blocked_ = 0;

  void ClickHud(const std::string& path) {
    if (tp::Node* n = tp::SceneManager::Global().SceneRoot().Find("HUD/GameUI/" + path))
      if (n->ActiveInHierarchy())
        if (auto* b = n->GetComponent<tp::Button>()) b->Click();
  }
  // Whatever a player could do now; false when nothing can be done at all.
  bool SomethingToDo() {
    GameManage& gm = Gm();
    if (gm.wild) return !gm.GetAllNoIsIntersect().empty();
    if (gm.wildGolden) {
      for (Card* c : gm.GetAllNoIsIntersect())
        if (!c->IsFish()) return true;
      // A golden card nothing can take lets the stock turn.
      return !gm.GoldenUsable() && !gm.cards_BottomPos2.empty();
    }
    return !gm.cards_BottomPos2.empty() || GameUI::readyEndCard || !gm.GetWarnAllAdjacentCard().empty() ||
           UserData::DB_Props(PropsType::Wild) > 0;
  }
};

TEST_F(SpecialSoak, RandomTapsNeverLeaveTheTableStuck) {
  tp::Random rng;
  rng.Seed(2024);
  const K specials[] = {K::Red, K::Black, K::Golden, K::AddCard_3, K::Volcanic};
  for (int game = 0; game < 16; ++game) {
    SCOPED_TRACE("game " + std::to_string(game));
    TearDown();
    SetUp();
    tp::Random::Global().Seed(100 + game);
    UserData::DB_Coin(1000000);
    UserData::DB_Props(PropsType::Wild, 3);
    UserData::DB_Props(PropsType::Volcano, 3);
    UserData::DB_FreeBuyMoreCardCount(1);
    Start(EveryHazard(), FaceValue::Seven, 30);
    for (Card* c : Gm().cards_BottomPos2)
      if (rng.Range(0, 2) == 0) c->InitSkillCard(CardStatus::BottomPos2, specials[rng.Range(0, 5)]);
    for (int step = 0; step < 250 && !Gm().outGame; ++step) {
      const int what = rng.Range(0, 20);
      if (what < 9 && !Gm().cards_ShowPos.empty()) {
        const auto& t = Gm().cards_ShowPos;
        Card* tc = t[rng.Range(0, static_cast<int>(t.size()))];
        TapCardOnScreen(tc);
      } else if (what < 14 && !Gm().cards_BottomPos2.empty()) {
        TapCardOnScreen(Gm().cards_BottomPos2.front());
      } else if (what == 14) {
        ClickHud("Buttons/BackSlot/BackBt");
      } else if (what == 15) {
        ClickHud("Buttons/WildSlot/WildBt");
      } else if (what == 16) {
        ClickHud("Buttons/VolcanicSlot/VolcanicBt");
      } else if (what == 17) {
        ClickHud(rng.Range(0, 2) ? "readyEndObj/buyMoreCardObj" : "readyEndObj/loseFreeMoreCardObj");
      } else if (what == 18) {
        ClickHud("skillRect/SkillItem" + std::to_string(rng.Range(0, 6)) + "/rect");
      }
      Step(rng.Range(0, 25));
      if (step % 25 == 24 && !Gm().outGame) {
        // Let every sequence run out, then the table must take input again.
        Step(150);
        if (Gm().outGame) break;
        ASSERT_TRUE(Gm().canClick) << "step " << step;
        ASSERT_TRUE(Gm().langAnimEndClick) << "step " << step;
        ASSERT_TRUE(SomethingToDo()) << "step " << step << ": " << Run("state").dump();
      }
    }
    // No sequence may hold the table longer than the longest of them runs.
    EXPECT_LE(longestBlock, kLongestInputBlock + 0.1) << longestBlockState;
    longestBlock = blocked_ = 0;
  }
}

}  // namespace
}  // namespace game::testing
