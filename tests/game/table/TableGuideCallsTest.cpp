// The card table's calls into the tutorial and the task counter: the first meeting with a special
// stock card waits for its bubble (and closes a forgotten one after 5 s), the golden card's guide
// is offered once, and the undo tutorial's undo is free.
#include <algorithm>
#include <string>
#include <vector>

#include "SkillTableFixture.h"
#include "game/guide/GuideControl.h"

namespace game::testing {
namespace {

using K = CardSkillType;

class GuideCalls : public SpecialTable {
 protected:
  void SetUp() override {
    SpecialTable::SetUp();
    GuideControl::ResetForTests();
    calls.clear();
    GuideControl::standIn = [this](std::string_view call) {
      calls.emplace_back(call);
      if (call == startsBubble) {
        GuideControl::isBottom2SkillGuide = true;
        return true;
      }
      return false;
    };
  }
  void TearDown() override {
    GuideControl::ResetForTests();
    SpecialTable::TearDown();
  }
  int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

  std::vector<std::string> calls;
  std::string startsBubble;  // the call that puts up its bubble
};

// A heart and a spade, both loose: a red card takes the heart.
std::vector<Slot> HeartAndSpade() {
  return {{-1, 0, {}, FaceValue::Five, Suit::Heart}, {1, 0, {}, FaceValue::Nine, Suit::Spade}};
}

TEST_F(GuideCalls, FirstMeetingWithAStockCardWaitsForItsBubble) {
  struct Case {
    const char* name;
    K kind;
    const char* init;     // the tutorial step the card asks for
    bool seen;            // the player met this card before
    double bubbleCloses;  // seconds until the tutorial closes its bubble; < 0: never
    bool forcedClose;     // the table closes the bubble itself after 5 s
  };
  const Case cases[] = {
      {"red, bubble left up: closed after 5 s", K::Red, "InitOneOpenRedCard", false, -1, true},
      {"red, bubble closed by the player", K::Red, "InitOneOpenRedCard", false, 2, false},
      {"red, met before: no bubble", K::Red, "InitOneOpenRedCard", true, -1, false},
      {"black, bubble left up", K::Black, "InitOneOpenBlackCard", false, -1, true},
      {"add-three, bubble left up", K::AddCard_3, "InitOneOpenAdd3CoinCard", false, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    startsBubble = c.init;
    UserData::DB_IsOneRed(c.seen);
    UserData::DB_IsOneBlack(c.seen);
    UserData::DB_IsOneAdd3Card(c.seen);
    Start(c.kind == K::Black
              ? std::vector<Slot>{{-1, 0, {}, FaceValue::Five, Suit::Club}, {1, 0, {}, FaceValue::Nine, Suit::Heart}}
              : HeartAndSpade());
    const size_t stock = Gm().cards_BottomPos2.size();
    TurnSpecial(c.kind, 0.3);
    EXPECT_EQ(Count(c.init), c.seen ? 0 : 1);
    const auto acted = [&] {
      return c.kind == K::AddCard_3 ? Gm().cards_BottomPos2.size() == stock - 1 + 3 : TableauSlots().size() == 1;
    };
    const bool waits = !c.seen;
    if (c.bubbleCloses >= 0) {
      Run("advance " + std::to_string(c.bubbleCloses));
      EXPECT_FALSE(acted()) << "the card waits while the bubble is up";
      GuideControl::isBottom2SkillGuide = false;
    } else {
      Run("advance 4");
      EXPECT_EQ(acted(), !waits);
    }
    Run("advance 5");
    EXPECT_TRUE(acted());
    EXPECT_EQ(Count("CloseARBItem"), c.forcedClose ? 1 : 0);
    EXPECT_FALSE(GuideControl::isBottom2SkillGuide);
    EXPECT_TRUE(Gm().AcceptsInput());
  }
}

// A red card waits for its bubble with input open, so the player can turn a volcanic card whose
// picks outlast the red card's sequence, or end before it. Input comes back once both are over:
// no card may leave the tableau on its own after that.
TEST_F(GuideCalls, OverlappingSkillSequencesHoldInputUntilTheLastEnds) {
  struct Case {
    const char* name;
    double volcanicAfter;  // seconds after the red card landed
  };
  for (const Case& c : {Case{"volcanic outlasts the red card", 4.2}, Case{"red card outlasts the volcanic", 2.5}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    startsBubble = "InitOneOpenRedCard";
    UserData::DB_IsOneRed(false);
    // Four hearts and six clubs side by side: more than both sequences can take together.
    std::vector<Slot> slots;
    for (int i = 0; i < 10; ++i)
      slots.push_back({-4.5f + i, 0, {}, static_cast<FaceValue>(2 + i), i < 4 ? Suit::Heart : Suit::Club});
    Start(slots);
    TurnSpecial(K::Red, 0.3);
    ASSERT_TRUE(Gm().AcceptsInput()) << "the bubble leaves input open";
    Run("advance " + std::to_string(c.volcanicAfter));
    TurnSpecial(K::Volcanic, 0.3);
    ASSERT_FALSE(Gm().langAnimEndClick);
    size_t tableauWhenOpen = 0;
    bool opened = false;
    for (int i = 0; i < 200; ++i) {
      Run("advance 0.05");
      if (!opened && Gm().langAnimEndClick) {
        opened = true;
        tableauWhenOpen = Gm().cards_ShowPos.size();
      }
      if (opened) {
        ASSERT_TRUE(Gm().langAnimEndClick) << "input came back and went again at step " << i;
        ASSERT_EQ(Gm().cards_ShowPos.size(), tableauWhenOpen) << "a sequence still took cards at step " << i;
      }
    }
    EXPECT_TRUE(opened);
    EXPECT_EQ(Gm().SkillHolds(), 0);
    for (const Card* w : Gm().cards_BottomPos1) EXPECT_EQ(w->cardSkillType, K::None) << "both cards have gone";
  }
}

TEST_F(GuideCalls, GoldenCardGuideIsOfferedUntilItWasShown) {
  for (bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "already shown" : "first golden card");
    TearDown();
    SetUp();
    UserData::DB_GoldenGuide(shown);
    Start(HeartAndSpade());
    TurnSpecial(K::Golden);
    EXPECT_EQ(Count("InitCardSkillGuide_Golden"), shown ? 0 : 1);
  }
}

TEST_F(GuideCalls, TheLevelThreeTipComesTheFirstTimeNothingCanBePlayed) {
  struct Case {
    const char* name;
    FaceValue first;  // the first tableau card; the other is a two
    bool turn;        // the stock is turned to a king first
    int tips;
  };
  const Case cases[] = {
      {"nothing fits the opening card: after the opening", FaceValue::Queen, false, 1},
      {"the opening card fits the eight: no tip yet", FaceValue::Eight, false, 0},
      {"a king turned over the eight and the two: after the turn", FaceValue::Eight, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    UserData::DB_SongWild2_3(0);
    Start({{-1, 0, {}, c.first, Suit::Club}, {1, 0, {}, FaceValue::Two, Suit::Club}}, FaceValue::Seven, 3);
    if (c.turn) {
      Card* next = Gm().cards_BottomPos2.front();
      next->Init(CardStatus::BottomPos2, 13, 0, next->lastPos);
      Run("tap stock");
      Run("advance 0.5");
    }
    EXPECT_EQ(Count("InitCardSkillGuide"), c.tips);
    EXPECT_EQ(UserData::DB_SongWild2_3(), c.tips > 0 ? 1 : 0);
  }
}

TEST_F(GuideCalls, TheUndoTutorialsUndoIsFree) {
  UserData::DB_PassLevel(20);
  UserData::DB_FreeGoBackCount(0);
  Start(HeartAndSpade());
  Run("tap stock");
  Run("advance 0.5");
  ASSERT_NE(Gm().backText, "Free") << "a paid undo at this progress";
  GuideControl::isBackGuide = true;
  const int coins = UserData::DB_Coin();
  Gm().BackBottomPos2Card();
  Run("advance 0.5");
  EXPECT_EQ(UserData::DB_Coin(), coins);
  EXPECT_TRUE(UserData::DB_IsOneBack());
  EXPECT_EQ(Count("CloseBackItem"), 1);
  EXPECT_FALSE(GuideControl::isBackGuide);
  EXPECT_EQ(TaskProgress(TaskType::UseGoBack), 1) << "the undo counts for the undo task";
}

}  // namespace
}  // namespace game::testing
