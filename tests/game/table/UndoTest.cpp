// Undo: what arms it, where the card goes back to, and what it costs.
#include "SkillTableFixture.h"

namespace game::testing {
namespace {

// An 8 lying on a 9; the stock opens on a 7.
std::vector<Slot> EightOnNine() {
  // The index list of a slot names the slots lying on it: the nine in slot 0 is covered by slot 1,
  // the eight, and cannot be played until the eight has left.
  return {{0, -0.3f, {1}, FaceValue::Nine, Suit::Club}, {0, 0.3f, {}, FaceValue::Eight, Suit::Heart}};
}

class Undo : public SpecialTable {};

TEST_F(Undo, TableauCardGoesBackToItsPlaceFaceUpAndCoversAgain) {
  UserData::DB_FreeGoBackCount(1);
  Start(EightOnNine());
  const Card* eight = InSlot(1);
  // Read before the tap, since playing the card moves its node away from this place.
  const tp::Vec3 place = eight->GetLastPos();
  Run("tap card 1");
  Run("advance 0.6");
  ASSERT_EQ(Gm().backBtCount, 1);
  EXPECT_FALSE(Gm().IsIntersect(InSlot(0))) << "the nine is uncovered";
  EXPECT_EQ(Gm().backText, "Free");
  Gm().BackBottomPos2Card();
  Run("advance 0.6");
  // The very same Card object has to return to its slot; an equal card built anew would fail here.
  ASSERT_EQ(InSlot(1), eight);
  const tp::Vec3 at = eight->GetNode()->Position();
  EXPECT_NEAR(at.x, place.x, 1e-3);
  EXPECT_NEAR(at.y, place.y, 1e-3);
  EXPECT_TRUE(eight->isShow_BF);
  EXPECT_EQ(eight->cardStatus, CardStatus::Show);
  // IsIntersect is true while another card lies on the given one, so the undo must restore the
  // cover as well as the position.
  EXPECT_TRUE(Gm().IsIntersect(InSlot(0)));
  EXPECT_FALSE(InSlot(0)->isShow_BF) << "the nine turned face down again";
  EXPECT_EQ(Gm().currentCard->number, 7);
  EXPECT_EQ(Gm().backBtCount, 0);
  EXPECT_EQ(Gm().lastCount, 0);
  EXPECT_TRUE(Gm().canClick);
  // And it can be played again.
  Run("tap card 1");
  Run("advance 0.6");
  EXPECT_EQ(TableauSlots(), std::vector<int>{0});
}

TEST_F(Undo, TurnedStockCardGoesBackOnTopOfTheStockFaceDown) {
  UserData::DB_FreeGoBackCount(1);
  Start(EightOnNine());
  // The front of the stock is its top card, the next to be turned. It is remembered now because
  // the tap takes it out of the list.
  Card* turned = Gm().cards_BottomPos2.front();
  const size_t stock = Gm().cards_BottomPos2.size();
  Run("tap stock");
  Run("advance 0.5");
  ASSERT_EQ(Gm().backBtCount, 1);
  Gm().BackBottomPos2Card();
  Run("advance 0.5");
  ASSERT_EQ(Gm().cards_BottomPos2.size(), stock);
  EXPECT_EQ(Gm().cards_BottomPos2.front(), turned);
  EXPECT_EQ(turned->cardStatus, CardStatus::BottomPos2);
  EXPECT_FALSE(turned->isShow_BF);
  EXPECT_TRUE(turned->bottomPos2CanClick);
  // Only the opening seven is left on the waste pile.
  EXPECT_EQ(Gm().cards_BottomPos1.size(), 1u);
  EXPECT_EQ(Gm().currentCard->number, 7);
  // The same card turns again.
  Run("tap stock");
  Run("advance 0.5");
  EXPECT_EQ(Gm().currentCard, turned);
}

TEST_F(Undo, PriceLabelAndWhatEachUndoCosts) {
  struct Case {
    const char* name;
    // Levels 1 and 2 count as first levels here and level 5 as a later one. In the paid row 800
    // coins less the price of 500 leave 300; in the last row 499 is one coin short.
    int passLevel, freeUndos, coins;
    std::string label;
    int coinsAfter, freeAfter;
    bool undone;
  };
  // The undo price at entry 1000 with no undo used yet is half the entry cost.
  const Case cases[] = {
      {"first levels: free, the free undos stay", 1, 2, 50, "Free", 50, 2, true},
      {"first levels without free undos: still free", 2, 0, 50, "Free", 50, 0, true},
      {"later: a free undo is used up", 5, 2, 50, "Free", 50, 1, true},
      {"later without free undos: paid", 5, 0, 800, "500", 300, 0, true},
      {"too few coins: the shop opens and nothing changes", 5, 0, 499, "500", 499, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh table for each row, as undos already used in a game raise the price of the next.
    TearDown();
    SetUp();
    UserData::DB_PassLevel(c.passLevel);
    UserData::DB_FreeGoBackCount(c.freeUndos);
    Start(EightOnNine());
    Run("tap card 1");
    Run("advance 0.6");
    // Set after the deal and the tap, so that the balance checked below depends on the undo alone.
    UserData::DB_Coin(c.coins);
    // The coins were changed behind the table's back, so the label is brought up to date before it
    // is read.
    Gm().SetBackShowHide();
    EXPECT_EQ(Gm().backText, c.label);
    Gm().BackBottomPos2Card();
    Run("advance 0.6");
    EXPECT_EQ(UserData::DB_Coin(), c.coinsAfter);
    EXPECT_EQ(UserData::DB_FreeGoBackCount(), c.freeAfter);
    // Two cards when the eight is back on the nine, one when the undo was refused and only the
    // nine remains.
    EXPECT_EQ(Gm().cards_ShowPos.size(), c.undone ? 2u : 1u);
    EXPECT_EQ(HasWindow("ShopUI"), !c.undone);
  }
}

TEST_F(Undo, FreeUndosLeaveThePriceOfTheNextPaidOneAlone) {
  struct Case {
    const char* name;
    int passLevel, freeUndos;
  };
  for (const Case& c : {Case{"a free undo of the player's", 5, 1}, Case{"an undo of the first levels", 1, 0}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    UserData::DB_PassLevel(c.passLevel);
    UserData::DB_FreeGoBackCount(c.freeUndos);
    Start(EightOnNine());
    Run("tap card 1");
    Run("advance 0.6");
    ASSERT_EQ(Gm().backText, "Free");
    Gm().BackBottomPos2Card();
    Run("advance 0.6");
    // Still the same game, but now past the first levels and without free undos, so the next undo
    // has to be paid. Had the free one been counted, the label would read 1000 instead of 500.
    UserData::DB_PassLevel(5);
    UserData::DB_FreeGoBackCount(0);
    Run("tap card 1");
    Run("advance 0.6");
    EXPECT_EQ(Gm().backText, "500") << "the first paid undo keeps its price";
  }
}

TEST_F(Undo, PaidUndosGetDearerAndSpecialStockCardsDisarmIt) {
  UserData::DB_FreeGoBackCount(0);
  Start(EightOnNine());
  Run("tap card 1");
  Run("advance 0.6");
  Gm().BackBottomPos2Card();
  Run("advance 0.6");
  Run("tap card 1");
  Run("advance 0.6");
  EXPECT_EQ(Gm().backText, "1000") << "the second undo of a game costs more";
  Run("tap stock");
  Run("advance 0.5");
  // The replayed eight and the turned stock card; the first play of the eight no longer counts, as
  // it was undone.
  EXPECT_EQ(Gm().backBtCount, 2);
  TurnSpecial(CardSkillType::Golden);
  EXPECT_EQ(Gm().backBtCount, 0);
  // Measured after the golden card was turned, so the comparison covers nothing but the undo call.
  const size_t waste = Gm().cards_BottomPos1.size();
  Gm().BackBottomPos2Card();
  EXPECT_EQ(Gm().cards_BottomPos1.size(), waste) << "nothing to undo past a special card";
}

}  // namespace
}  // namespace game::testing
