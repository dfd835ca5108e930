// Special stock cards and the skills: the colour cards, the volcanic card's picks, add-three,
// the golden card, and the wild card played from its button.
#include <algorithm>

#include "SkillTableFixture.h"
#include "game/table/GameBt.h"

namespace game::testing {
namespace {

using K = CardSkillType;

// Five cards: slots 0, 1, 2 loose, slot 4 lying on slot 3. Suits vary by case.
std::vector<Slot> FiveCards(Suit s0, Suit s1, Suit s2, Suit s3, Suit s4) {
  return {{-1.5f, 0, {}, FaceValue::Five, s0},
          {-0.5f, 0, {}, FaceValue::Nine, s1},
          {0.5f, 0, {}, FaceValue::Three, s2},
          {1.5f, -0.3f, {4}, FaceValue::King, s3},
          {1.5f, 0.3f, {}, FaceValue::Jack, s4}};
}

class ColourCards : public SpecialTable {};

TEST_F(ColourCards, TakeTheUncoveredCardsOfTheirColourInTableauOrder) {
  struct Case {
    const char* name;
    std::vector<Slot> slots;
    K kind;
    std::vector<int> taken;  // in order; the last one ends as the current card
  };
  const Case cases[] = {
      {"red takes hearts and diamonds, never the covered one",
       FiveCards(Suit::Heart, Suit::Spade, Suit::Diamond, Suit::Heart, Suit::Club),
       K::Red,
       {0, 2}},
      {"black takes spades and clubs",
       FiveCards(Suit::Heart, Suit::Spade, Suit::Diamond, Suit::Club, Suit::Club),
       K::Black,
       {1, 4}},
      {"red with only a covered red card takes nothing",
       FiveCards(Suit::Spade, Suit::Spade, Suit::Club, Suit::Heart, Suit::Club),
       K::Red,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Start(c.slots);
    const Card* before = Gm().currentCard;
    const size_t stock = Gm().cards_BottomPos2.size();
    std::vector<const Card*> expected;
    for (int s : c.taken) expected.push_back(InSlot(s));
    TurnSpecial(c.kind, 0.2);
    EXPECT_FALSE(Gm().langAnimEndClick) << "input waits for the sequence";
    Run("advance 3");
    EXPECT_TRUE(Gm().langAnimEndClick);
    std::vector<int> left = TableauSlots();
    for (int s : c.taken) EXPECT_EQ(std::count(left.begin(), left.end(), s), 0) << s;
    EXPECT_EQ(left.size(), 5 - c.taken.size());
    // The waste pile holds the cards taken, in order, on top of the card that lay there.
    const auto& waste = Gm().cards_BottomPos1;
    ASSERT_EQ(waste.size(), 1 + c.taken.size());
    EXPECT_EQ(waste.front(), before);
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(waste[1 + i], expected[i]);
    EXPECT_EQ(Gm().currentCard, waste.back());
    EXPECT_EQ(Gm().lastCount, static_cast<int>(c.taken.size())) << "the turn reset the streak";
    EXPECT_EQ(Gm().cards_BottomPos2.size(), stock - 1);
    EXPECT_EQ(Gm().backBtCount, 0);
  }
}

class Volcanic : public SpecialTable {};

TEST_F(Volcanic, TakesAtMostFiveAndStopsWhenNothingIsUncovered) {
  struct Case {
    const char* name;
    int loose;  // cards lying side by side, none covered
    size_t left;
    bool won;
  };
  for (const Case& c :
       {Case{"seven cards: five picks", 7, 2, false}, Case{"three cards: all, then it stops", 3, 0, true}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    std::vector<Slot> slots;
    for (int i = 0; i < c.loose; ++i) slots.push_back({-3.0f + i, 0, {}, static_cast<FaceValue>(2 + i), Suit::Club});
    Start(slots);
    TurnSpecial(K::Volcanic, 0.2);
    EXPECT_FALSE(Gm().langAnimEndClick);
    Run("advance 5");
    EXPECT_EQ(Gm().cards_ShowPos.size(), c.left);
    EXPECT_EQ(Gm().outGame, c.won);
    if (!c.won) {
      EXPECT_TRUE(Gm().langAnimEndClick);
      for (const Card* w : Gm().cards_BottomPos1) EXPECT_NE(w->cardSkillType, K::Volcanic);
      EXPECT_EQ(Gm().lastCount, 5);
    }
  }
}

TEST_F(Volcanic, FromTheButtonSendsFishOffInsteadOfKeepingThem) {
  Start({{-1, 0, {}, FaceValue::Four, Suit::Club, K::Fish_Little}, {1, 0, {}, FaceValue::Six, Suit::Club}});
  Gm().UseVolcanic();
  Run("advance 4");
  EXPECT_TRUE(Gm().outGame) << "both cards taken: the game is won";
  EXPECT_TRUE(Gm().littleFish.empty());
}

class AddThree : public SpecialTable {};

TEST_F(AddThree, AddsExactlyThreeCardsToTheEndOfTheStock) {
  Start(FiveCards(Suit::Heart, Suit::Spade, Suit::Diamond, Suit::Heart, Suit::Club));
  const Card* before = Gm().currentCard;
  std::vector<Card*> rest(Gm().cards_BottomPos2.begin() + 1, Gm().cards_BottomPos2.end());
  TurnSpecial(K::AddCard_3, 0.3);
  EXPECT_FALSE(Gm().langAnimEndClick);
  Run("advance 1.5");
  EXPECT_TRUE(Gm().langAnimEndClick);
  const auto& stock = Gm().cards_BottomPos2;
  ASSERT_EQ(stock.size(), rest.size() + 3);
  EXPECT_TRUE(std::equal(rest.begin(), rest.end(), stock.begin())) << "the old stock keeps its order in front";
  EXPECT_EQ(Gm().cards_BottomPos1.size(), 1u) << "the add-three card leaves the waste pile";
  EXPECT_EQ(Gm().currentCard, before);
  EXPECT_EQ(Gm().backBtCount, 0);
}

class GoldenAndWild : public SpecialTable {};

TEST_F(GoldenAndWild, GoldenCardPlaysAnyPlainCardAndBlocksTheStock) {
  // The 7 opens the waste pile; nothing on the table fits it.
  Start({{-1, 0, {}, FaceValue::Two, Suit::Club}, {1, 0, {}, FaceValue::Queen, Suit::Club}});
  TurnSpecial(K::Golden);
  EXPECT_TRUE(Gm().wildGolden);
  const size_t stock = Gm().cards_BottomPos2.size();
  Run("tap stock");
  Run("advance 0.5");
  EXPECT_EQ(Gm().cards_BottomPos2.size(), stock) << "the stock waits for the golden card";
  EXPECT_TRUE(HasWindow("WarnUI"));
  Run("advance 3");  // the notice closes itself
  Run("tap card 1");
  Run("advance 0.6");
  EXPECT_FALSE(Gm().wildGolden);
  EXPECT_EQ(TableauSlots(), std::vector<int>{0});
  EXPECT_EQ(Gm().currentCard->number, 12);
  Run("tap stock");
  Run("advance 0.5");
  EXPECT_EQ(Gm().cards_BottomPos2.size(), stock - 1) << "the stock turns again";
}

TEST_F(GoldenAndWild, AGoldenCardNothingCanTakeDoesNotHoldTheStock) {
  // A waiting golden card refuses fish; with only fish uncovered the player must still be able
  // to turn the stock, or the table would be stuck for good.
  Start(
      {{-1, 0, {}, FaceValue::Two, Suit::Club, K::Fish_Big}, {1, 0, {}, FaceValue::Queen, Suit::Club, K::Fish_Little}});
  TurnSpecial(K::Golden);
  ASSERT_TRUE(Gm().wildGolden);
  Run("tap card 1");
  Run("advance 0.6");
  EXPECT_EQ(TableauSlots(), (std::vector<int>{0, 1})) << "the golden card refuses fish";
  const size_t stock = Gm().cards_BottomPos2.size();
  Run("tap stock");
  Run("advance 0.5");
  EXPECT_EQ(Gm().cards_BottomPos2.size(), stock - 1);
  EXPECT_FALSE(Gm().wildGolden);
  Run("tap card 0");  // the big fish eats the small one
  Run("advance 6");
  EXPECT_TRUE(HasWindow("WinUI"));
}

TEST_F(GoldenAndWild, AWaitingGoldenCardTakesOnlyPlainAndBonusCoinCards) {
  struct Case {
    const char* name;
    K kind;
    bool taken;
  };
  const Case cases[] = {{"plain", K::None, true},
                        {"bonus coins", K::AddCoin, true},
                        {"a wild-kind card", K::Wild, false},
                        {"kind 63", static_cast<K>(63), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // The two keeps the table from being won by the one tap.
    Start({{-1, 0, {}, FaceValue::Queen, Suit::Club, c.kind}, {1, 0, {}, FaceValue::Two, Suit::Club}});
    TurnSpecial(K::Golden);
    ASSERT_TRUE(Gm().wildGolden);
    Run("tap card 0");
    Run("advance 0.6");
    EXPECT_EQ(TableauSlots(), (c.taken ? std::vector<int>{1} : std::vector<int>{0, 1}));
    EXPECT_EQ(Gm().wildGolden, !c.taken);
  }
}

TEST_F(GoldenAndWild, WildCardLeavesTheWastePileWhenItsPlayedCardIsThrownInFlight) {
  // The wild plays the two; while the two flies, the three's cobweb takes it.
  Start({{-1, 0, {}, FaceValue::Two, Suit::Club},
         {0, 0, {}, FaceValue::Three, Suit::Club, K::Cobweb},
         {1, 0, {}, FaceValue::Ace, Suit::Club}});
  Gm().UseWild();
  Run("advance 0.6");
  Run("tap card 0");
  Run("advance 0.1");
  ASSERT_TRUE(Gm().cards_BottomPos1.back()->inFly);
  Run("tap card 1");
  Run("advance 1");
  for (const Card* w : Gm().cards_BottomPos1) EXPECT_NE(w->number, 0) << "a wild card stayed on the waste pile";
  EXPECT_EQ(Gm().currentCard->number, 7);
  Run("tap card 2");
  Run("advance 0.6");
  EXPECT_EQ(TableauSlots(), (std::vector<int>{1, 2})) << "an ace never plays on a seven";
}

TEST_F(GoldenAndWild, TheWildButtonPulsesWhenTheStockRunsOutOneCardShortOfTheWin) {
  for (int owned : {1, 0}) {
    SCOPED_TRACE(owned ? "a wild card owned" : "none owned");
    TearDown();
    SetUp();
    UserData::DB_Props(PropsType::Wild, owned);
    Start({{0, 0, {}, FaceValue::Queen, Suit::Club}});
    while (Gm().cards_BottomPos2.size() > 1) {
      Run("tap stock");
      Run("advance 0.4");
    }
    ASSERT_EQ(Gm().cards_ShowPos.size(), 1u);
    Run("tap stock");
    Run("advance 0.1");
    EXPECT_EQ(Gm().wildBt->GetNode()->LocalScale().x > 1.02f, owned > 0);
  }
}

TEST_F(GoldenAndWild, WildCardTakesAnyCardAndLeavesWithIt) {
  Start({{-1, 0, {}, FaceValue::Two, Suit::Club}, {1, 0, {}, FaceValue::Queen, Suit::Club, K::Fish_Big}});
  Gm().UseWild();
  EXPECT_EQ(Gm().backBtCount, 0);
  // The wild card sets off from its button, at the bottom right, towards the waste pile.
  const tp::Vec3 from = Gm().wildObj->GetNode()->Position(), waste = Gm().bottom_Pos1->Position();
  EXPECT_GT(from.x, waste.x + 1);
  Run("advance 0.6");
  EXPECT_NEAR(Gm().wildObj->GetNode()->Position().x, waste.x, 0.01);
  ASSERT_TRUE(Gm().wild);
  EXPECT_EQ(Gm().cards_BottomPos1.size(), 2u);
  Run("tap card 0");
  Run("advance 0.8");
  EXPECT_FALSE(Gm().wild);
  ASSERT_EQ(Gm().cards_BottomPos1.size(), 2u) << "the wild card is gone, the played two lies on the seven";
  EXPECT_EQ(Gm().cards_BottomPos1.back()->number, 2);
  EXPECT_EQ(Gm().currentCard, Gm().cards_BottomPos1.back());
  // A fish taken by a wild does not stay on the waste pile.
  Gm().UseWild();
  Run("advance 0.6");
  Run("tap card 1");
  Run("advance 0.8");
  EXPECT_TRUE(Gm().outGame);
}

}  // namespace
}  // namespace game::testing
