// Hazards on the tableau: cobwebs and bombs cleared with the top waste card, the bomb's
// countdown, and fish eating fish.
#include <algorithm>
#include "SkillTableFixture.h"
#include "game/audio/SoundNames.h"
#include "game/table/Bomb.h"
#include "game/table/BuildCard.h"
#include "game/table/TableScene.h"

namespace game::testing {
namespace {

using K = CardSkillType;

// The tests deal a small hand-written tableau, act on it with script commands through Run, and
// read the result from the table's piles and flags or from its JSON state. A slot number is the
// card's position in the list given to Start. Tests with several cases rebuild the whole fixture
// for each one, so that piles, streak and timers start afresh.
class Hazard : public SpecialTable {
 protected:
  // Every open window of that name counts, so two pop-ups of one kind give 2.
  int Windows(const std::string& name) {
    int n = 0;
    const Json state = Run("state");
    for (const Json& w : state["windows"]) n += w["name"] == name;
    return n;
  }
};

TEST_F(Hazard, CobwebUsesUpTheTopWasteCard) {
  struct Case {
    const char* name;
    bool secondWasteCard;  // a card lies under the top of the waste pile
    int currentRank;       // the card the cobweb is judged against
    bool cleared;
  };
  const Case cases[] = {
      {"the card below becomes the current card", true, 9, true},
      {"an emptied waste pile turns the stock at once", false, 7, true},
      {"a card that does not fit only shakes", false, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first pass undoes gtest's SetUp; without the pair, a case would be dealt onto the table
    // of the one before.
    TearDown();
    SetUp();
    Start({{-1, 0, {}, FaceValue::Eight, Suit::Club, K::Cobweb}, {1, 0, {}, FaceValue::Two, Suit::Club}});
    // The deal leaves one waste card. Turning a stock card puts a second on top, so throwing the
    // top one leaves the first behind.
    if (c.secondWasteCard) {
      Run("tap stock");
      Run("advance 0.5");
    }
    // The front of the waste pile is its bottom card, the back its top.
    Card* below = Gm().cards_BottomPos1.front();
    // The rank is forced so the outcome does not hang on which card was turned: 7 and 9 are next
    // to the Eight under the cobweb, 3 is not.
    Gm().currentCard->number = c.currentRank;
    // Noted along with both pile sizes before the tap, because a throw that empties the waste pile
    // takes this card from the stock.
    Card* nextStock = Gm().cards_BottomPos2.front();
    const size_t stock = Gm().cards_BottomPos2.size(), waste = Gm().cards_BottomPos1.size();
    Run("tap card 0");
    Run("advance 0.8");
    const Card* web = InSlot(0);
    ASSERT_NE(web, nullptr) << "the card stays on the tableau";
    EXPECT_EQ(web->cardSkillType, c.cleared ? K::None : K::Cobweb);
    // A refused tap costs no waste card, and the checks below only hold for a cleared web.
    if (!c.cleared) {
      EXPECT_EQ(Gm().cards_BottomPos1.size(), waste);
      continue;
    }
    if (c.secondWasteCard) {
      // The thrown card has left the pile for good: the one below is current again, no stock card
      // was turned, and the clear counts as one streak step.
      EXPECT_EQ(Gm().cards_BottomPos1, std::vector<Card*>{below});
      EXPECT_EQ(Gm().currentCard, below);
      EXPECT_EQ(Gm().cards_BottomPos2.size(), stock);
      EXPECT_EQ(Gm().lastCount, 1);
    } else {
      // The pile never stays empty: the next stock card takes the thrown one's place, so the stock
      // is one shorter.
      EXPECT_EQ(Gm().cards_BottomPos1, std::vector<Card*>{nextStock});
      EXPECT_EQ(Gm().currentCard, nextStock);
      EXPECT_EQ(Gm().cards_BottomPos2.size(), stock - 1);
    }
    EXPECT_TRUE(Gm().canClick);
    EXPECT_EQ(Gm().backBtCount, 0);
  }
}

TEST_F(Hazard, TheThrownCardSpinsWithATrailAndFliesOnThroughItsTarget) {
  for (K kind : {K::Cobweb, K::Bomb}) {
    SCOPED_TRACE(kind == K::Cobweb ? "cobweb" : "bomb");
    TearDown();
    SetUp();
    std::vector<std::string> sounds;
    GameManage::soundHook = [&sounds](std::string_view s) { sounds.emplace_back(s); };
    Start({{-1, 0, {}, FaceValue::Eight, Suit::Club, kind}, {1, 0, {}, FaceValue::Two, Suit::Club}});
    // The top waste card is the one that gets thrown. It is caught before the tap, since it leaves
    // the pile, and held by a reference because the test later asks whether it is gone.
    tp::NodeRef thrown = Gm().cards_BottomPos1.back()->GetNode()->Ref();
    // Drops the sounds of the deal, so the count of two covers the throw alone.
    sounds.clear();
    Run("tap card 0");
    ASSERT_TRUE(thrown.Alive());
    EXPECT_NE(thrown->Find("cardRotFlyPS"), nullptr) << "the throw leaves a trail";
    Run("advance 0.5");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), std::string(Sound::kCardSpinFly)), 2)
        << "the spin sound as it leaves and as it passes the target";
    EXPECT_TRUE(thrown.Alive()) << "it flies on through the target";
    Run("advance 3");
    EXPECT_FALSE(thrown.Alive());
  }
}

TEST_F(Hazard, BombClearedByAMatchLeavesTheTable) {
  Start({{-1, 0, {}, FaceValue::Eight, Suit::Club, K::Bomb}, {1, 0, {}, FaceValue::Two, Suit::Club}});
  Run("tap card 0");
  Run("advance 0.8");
  // Unlike a cleared cobweb, which leaves its card in place, a cleared bomb takes its card off the
  // tableau.
  EXPECT_EQ(TableauSlots(), std::vector<int>{1});
  EXPECT_FALSE(Gm().outGame);
  // The same 60 s are enough for an untouched bomb to explode in the beep test.
  Run("advance 60");
  EXPECT_FALSE(Gm().outGame) << "a defused bomb never explodes";
}

TEST_F(Hazard, BombRingEmptiesAfterFifteenHundredFramesOnlyWhileFaceUp) {
  struct Case {
    const char* name;
    bool covered;
  };
  for (const Case& c : {Case{"face up", false}, Case{"covered", true}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    std::vector<Slot> slots{{0, -0.3f, {}, FaceValue::Two, Suit::Club, K::Bomb},
                            {3, 0, {}, FaceValue::Queen, Suit::Club}};
    if (c.covered) {
      // Slot 2 is the card pushed on the next line. Lying on the bomb, it keeps it face down and
      // its ring full.
      slots[0].up = {2};
      slots.push_back({0, 0.3f, {}, FaceValue::Queen, Suit::Heart});
    }
    Start(slots);
    game::Bomb* bomb = InSlot(0)->cardShowTypeObj->GetComponent<game::Bomb>();
    ASSERT_NE(bomb, nullptr);
    // A face-up bomb has already burnt for some frames by the time Start returns, so the fill is
    // read here too and that head start is added back below.
    const int started = engine->FrameCount();
    const float fillAtStart = bomb->fill;
    // Run to just before the ring is empty, counted from the first face-up frame.
    while (!Gm().outGame && engine->FrameCount() - started < 1700) engine->StepFrames(1);
    if (c.covered) {
      EXPECT_FALSE(Gm().outGame);
      EXPECT_FLOAT_EQ(bomb->fill, fillAtStart);
      EXPECT_FLOAT_EQ(fillAtStart, 1.0f);
      continue;
    }
    ASSERT_TRUE(Gm().outGame);
    // The ring started before the deal settled; every frame face up took 1/1500 off it.
    const int faceUpFrames = static_cast<int>((1.0f - 0.015f) * 1500 + 0.5f);
    // The end is expected at a fill of 0.015, not 0: 0.985 * 1500 = 1477.5, rounded to 1478
    // frames. If the fill were 0.98 at the start, 30 frames had already passed and 1448 would be
    // left to count. Two frames either way are allowed.
    EXPECT_NEAR(engine->FrameCount() - started + (1.0f - fillAtStart) * 1500, faceUpFrames, 2);
    Run("advance 3");
    EXPECT_TRUE(HasWindow("LoseUI"));
  }
}

TEST_F(Hazard, BombBeepsThenWarnsBeforeItExplodes) {
  std::vector<std::string> sounds;
  // Set before the deal, because the bomb can start to burn before Start returns.
  GameManage::soundHook = [&sounds](std::string_view s) { sounds.emplace_back(s); };
  Start({{0, 0, {}, FaceValue::Two, Suit::Club, K::Bomb}, {3, 0, {}, FaceValue::Queen, Suit::Club}});
  Run("advance 60");
  const auto beeps = std::count(sounds.begin(), sounds.end(), std::string(Sound::kBombBeep));
  // A range rather than an exact number, so small changes to the beep's rhythm pass; the explosion
  // must sound exactly once, however long the table runs on.
  EXPECT_GE(beeps, 8);
  EXPECT_LE(beeps, 20);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), std::string(Sound::kBombExplode)), 1);
}

TEST_F(Hazard, FishEatFishOnlyOnceTheOtherKindIsUncovered) {
  // The small fish is loose; the big fish lies under a queen.
  Start({{-1, 0, {}, FaceValue::Four, Suit::Club, K::Fish_Little},
         {1, -0.3f, {2}, FaceValue::Five, Suit::Club, K::Fish_Big},
         {1, 0.3f, {}, FaceValue::Eight, Suit::Heart},
         {3, 0, {}, FaceValue::Two, Suit::Club}});
  Run("tap card 0");
  Run("advance 0.5");
  EXPECT_EQ(TableauSlots().size(), 4u) << "refused while the big fish is covered";
  Run("tap card 2");  // the eight on the seven uncovers the big fish
  Run("advance 0.8");
  // Uncovering moves the big fish into the open list, which is what lets the small one's tap
  // through this time.
  ASSERT_EQ(Gm().bigFish_Open.size(), 1u);
  const int streak = Gm().lastCount;
  // Playing the eight may have left pop-ups open, so the test counts the increase. Both window
  // names are added together, as either may show a fish's coins.
  const int coinsBefore = Windows("AddCoinUI") + Windows("AddCoinTextUI");
  Run("tap card 0");
  engine->StepFrames(2);
  EXPECT_EQ(Windows("AddCoinUI") + Windows("AddCoinTextUI") - coinsBefore, 2) << "one pop-up per fish";
  Run("advance 1.2");
  // One tap removes both fish, the tapped small one and the big one.
  EXPECT_EQ(TableauSlots(), std::vector<int>{3});
  EXPECT_EQ(Gm().lastCount, streak + 1) << "one streak step for two cards";
  EXPECT_TRUE(Gm().bigFish.empty());
  EXPECT_TRUE(Gm().littleFish.empty());
  EXPECT_TRUE(Gm().canClick);
}

// Later stock cards take their ranks from the turned stock cards (the re-valuing, the cards an
// add-three card or a purchase deals): a card thrown at a cobweb stays one of them, as the hint's
// look-ahead counts on, even though the thrown card itself is gone.
TEST_F(Hazard, AThrownStockCardStaysInTheRankPool) {
  Start({{-1, 0, {}, FaceValue::Eight, Suit::Club, K::Cobweb}, {1, 0, {}, FaceValue::Two, Suit::Club}});
  Run("tap stock");
  Run("advance 0.5");
  const int rank = Gm().cards_BottomPos1.back()->number;
  const_cast<Card*>(InSlot(0))->number = rank == 13 ? 1 : rank + 1;  // the cobweb card fits it
  Run("tap card 0");
  Run("advance 4");
  ASSERT_EQ(InSlot(0)->cardSkillType, K::None) << "the cobweb is cleared";
  const auto& pool = Gm().buildCard->myWastePileCards;
  ASSERT_FALSE(pool.empty());
  EXPECT_TRUE(std::any_of(pool.begin(), pool.end(),
                          [rank](const BuildCard::WasteEntry& e) { return e.number == rank && e.card == nullptr; }));
}

// A fish that is eating or being eaten has left the tableau: a tap on it while it flies and
// shrinks is no move (it once let the same big fish eat a second small fish, leaving that one on
// the table for good, outside the tableau yet taking the taps meant for the cards under it).
TEST_F(Hazard, AnEatingFishTakesNoMoreTaps) {
  Start({{-1, 0, {}, FaceValue::Four, Suit::Club, K::Fish_Little},
         {1, 0, {}, FaceValue::Five, Suit::Club, K::Fish_Big},
         {3, 0, {}, FaceValue::Six, Suit::Club, K::Fish_Little},
         {5, 0, {}, FaceValue::Two, Suit::Club}});
  const tp::ComponentRef<Card> big(const_cast<Card*>(InSlot(1)));
  Run("tap card 1");
  ASSERT_EQ(TableauSlots(), (std::vector<int>{2, 3})) << "the big fish eats the first small fish";
  for (int f = 0; f < 30 && big; f += 3) {
    Gm().canClick = true;  // even with taps open, the fish on its way is out of play
    TapCardOnScreen(big.Get());
    engine->StepFrames(3);
  }
  Run("advance 2");
  EXPECT_EQ(TableauSlots(), (std::vector<int>{2, 3}));
  EXPECT_EQ(Gm().littleFish.size(), 1u);
}

// Taps wait while a thrown card or an eating fish flies; a flying card destroyed on its way must
// not keep them out for good.
TEST_F(Hazard, ACardDestroyedInFlightGivesTapsBack) {
  struct Case {
    const char* name;
    std::vector<Slot> slots;
    bool fish;  // the big fish flies; else the top waste card is thrown at the cobweb
  };
  const Case cases[] = {
      {"a card thrown at a cobweb",
       {{-1, 0, {}, FaceValue::Eight, Suit::Club, K::Cobweb}, {1, 0, {}, FaceValue::Two, Suit::Club}},
       false},
      {"a big fish on its way to eat",
       {{-1, 0, {}, FaceValue::Four, Suit::Club, K::Fish_Little},
        {1, 0, {}, FaceValue::Five, Suit::Club, K::Fish_Big},
        {3, 0, {}, FaceValue::Two, Suit::Club}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Start(c.slots);
    // The flying card is not always the tapped one: slot 0 is tapped in both cases, but it is the
    // big fish or the waste card that moves.
    tp::NodeRef flying(c.fish ? Gm().bigFish_Open.at(0)->GetNode() : Gm().cards_BottomPos1.back()->GetNode());
    Run("tap card 0");
    // The lock must be seen first; otherwise the final check would pass even if the tap had done
    // nothing.
    ASSERT_FALSE(Gm().canClick) << "taps wait for the flight";
    ASSERT_TRUE(flying.Alive());
    // Ends the flight from outside, so its normal landing can no longer be what gives the taps
    // back.
    flying->Destroy();
    Run("advance 1");
    EXPECT_TRUE(Gm().AcceptsInput());
  }
}

TEST_F(Hazard, FishWithoutTheOtherKindAreSimplyTaken) {
  Start({{-1, 0, {}, FaceValue::Four, Suit::Club, K::Fish_Little}, {1, 0, {}, FaceValue::Two, Suit::Club}});
  Run("tap card 0");
  Run("advance 0.5");
  // With no big fish on the table the tap is not refused, as it is when one is there but covered;
  // the small fish leaves alone.
  EXPECT_EQ(TableauSlots(), std::vector<int>{1});
  EXPECT_TRUE(Gm().littleFish.empty());
}

TEST_F(Hazard, RemoversClearOnlyUncoveredHazardsOfTheirKind) {
  struct Case {
    PropsType prop;
    // The cobweb remover leaves all five slots, since it frees the card instead of taking it. The
    // bomb remover takes slot 1 and the fish remover slot 2.
    std::vector<int> left;  // slots still on the tableau
    K webKind;              // the loose cobweb card afterwards
  };
  // Slot 0 a loose cobweb, 1 a loose bomb, 2 a loose small fish, 3 a bomb under slot 4.
  for (const Case& c :
       {Case{PropsType::Cobweb, {0, 1, 2, 3, 4}, K::None}, Case{PropsType::Bomb, {0, 2, 3, 4}, K::Cobweb},
        Case{PropsType::Fish, {0, 1, 3, 4}, K::Cobweb}}) {
    SCOPED_TRACE(std::string(Name(c.prop)));
    TearDown();
    SetUp();
    // Switches on the one prop under test and the other three off, before the deal. Nothing is
    // tapped afterwards: the removers act on their own.
    for (PropsType t : {PropsType::Cobweb, PropsType::Bomb, PropsType::Fish, PropsType::Warn})
      UserData::dic[t] = t == c.prop;
    Start({{-2, 0, {}, FaceValue::Eight, Suit::Club, K::Cobweb},
           {-1, 0, {}, FaceValue::Nine, Suit::Club, K::Bomb},
           {0, 0, {}, FaceValue::Four, Suit::Club, K::Fish_Little},
           {2, -0.3f, {4}, FaceValue::Jack, Suit::Club, K::Bomb},
           {2, 0.3f, {}, FaceValue::Two, Suit::Heart}});
    Run("advance 1.5");
    EXPECT_EQ(TableauSlots(), c.left);
    EXPECT_EQ(InSlot(0)->cardSkillType, c.webKind);
    EXPECT_EQ(InSlot(3)->cardSkillType, K::Bomb) << "a covered bomb stays";
    EXPECT_TRUE(Gm().canClick);
  }
  // The switches are static and would carry over into later tests. The reference is needed to
  // change the map's values and not copies.
  for (auto& [type, on] : UserData::dic) on = false;
}

TEST_F(Hazard, HintTimersFollowTheHintPropAndTheLevelsPassed) {
  struct Case {
    const char* name;
    int passLevel;
    bool hintProp;
    // Both times count from the end of the flight, 0.45 s after the tap, and bracket the moment of
    // the first hint.
    double quiet, fired;  // no hint before `quiet` seconds, one by `fired`
    int hintsAfterTwelve;
  };
  // In the third row two timers overlap. The one from the tap fires at 4 s, which is 3.55 s after
  // the flight, then at 7.55 and 11.55; the one from the move fires at 5. That makes four hints
  // within 12 s, the first between 3.45 and 3.65. In the last row both times are 12, so the later
  // advances are zero.
  const Case cases[] = {
      {"hint prop: 1 s after a move", 30, true, 0.9, 1.1, 1},
      {"first ten levels: 5 s", 8, false, 4.9, 5.1, 1},
      {"first five levels: every 4 s from the tap, and 5 s after the move", 3, false, 3.45, 3.65, 4},
      {"later levels: none", 30, false, 12, 12, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    UserData::DB_PassLevel(c.passLevel);
    UserData::dic[PropsType::Warn] = c.hintProp;
    Start({{-1, 0, {}, FaceValue::Eight, Suit::Club},
           {1, 0, {}, FaceValue::Nine, Suit::Club},
           {3, 0, {}, FaceValue::King, Suit::Club}});
    // Plays the Eight, which leaves the Nine as a card that fits it, so there is a move to hint
    // at.
    Run("tap card 0");
    Run("advance 0.45");  // the flight ends: the timers restart here
    // Hints shown during the deal or the flight are left out by counting from here.
    const int before = Gm().hintsShown;
    Run("advance " + std::to_string(c.quiet));
    EXPECT_EQ(Gm().hintsShown, before);
    Run("advance " + std::to_string(c.fired - c.quiet));
    EXPECT_EQ(Gm().hintsShown, before + (c.hintsAfterTwelve > 0 ? 1 : 0));
    Run("advance " + std::to_string(12 - c.fired));
    EXPECT_EQ(Gm().hintsShown, before + c.hintsAfterTwelve);
  }
  // Static like the other props, so the last row's value must not reach the next test.
  UserData::dic[PropsType::Warn] = false;
}

}  // namespace
}  // namespace game::testing
