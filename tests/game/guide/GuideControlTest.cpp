// The tutorial on a live card table: the item gifts of levels 11, 20 and 29 come once and hold
// the start until the item is used, the hazard introductions hold it until they end or are
// skipped, no saved combination of guide flags stalls the start, a guide whose target goes away
// closes itself, and the first special stock card's bubble closes by its button or by itself.
#include <string>

#include <gmock/gmock.h>
#include <vector>

#include "engine/gfx/Button.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/guide/GuideControl.h"
#include "game/lang/DataLangauge.h"
#include "game/table/GameBt.h"
#include "game/table/GameUI.h"
#include "game/table/SkillItem.h"
#include "game/ui/MyUiManager.h"
#include "tests/game/guide/GuideTableFixture.h"

namespace game::testing {
namespace {

using K = CardSkillType;

class Guide : public GuideTable {
 protected:
  void SetUp() override {
    GuideTable::SetUp();
    UserData::DB_OnePlayLevel(1, true, true);
  }
  // Presses a button of the guide or of the HUD by its driver path, as a tap would.
  void Press(const std::string& path) { ASSERT_TRUE(TapUi(path)) << path; }
  // The first button of an open window, as the driver lists it.
  std::string ButtonOf(const std::string& window) {
    const Json state = Run("state");
    for (const Json& w : state["windows"])
      if (w["name"] == window && !w["buttons"].empty()) return w["buttons"][0]["path"];
    ADD_FAILURE() << "no button on " << window;
    return {};
  }
  // Plays as a player who taps only what a guide points at: presses pointed-at buttons, waits
  // otherwise. Returns the simulated seconds until the game started (or `limit`).
  double FollowGuidesUntilStarted(double limit) {
    double t = 0;
    for (; t < limit && !GameManage::gameStar; t += 0.5) {
      const Json g = GuideState();
      if (g.is_object() && g["target"].is_object() && g["target"].contains("path")) Press(g["target"]["path"]);
      Run("advance 0.5");
    }
    return t;
  }
};

std::vector<Slot> WithKind(K kind) {
  return {{-1, 0, {}, FaceValue::Queen, Suit::Club, kind}, {1, 0, {}, FaceValue::Eight, Suit::Heart}};
}

TEST_F(Guide, ItemGiftsComeOnceAndHoldTheStartUntilTheItemIsUsed) {
  struct Case {
    const char* name;
    int level;
    PropsType item;
    K kind;
    LevelType line;
    bool guided;
  };
  const Case cases[] = {
      {"level 11: cobwebs", 11, PropsType::Cobweb, K::Cobweb, LevelType::Gamel, true},
      {"level 20: fish", 20, PropsType::Fish, K::Fish_Little, LevelType::Gamel, true},
      {"level 29: bombs", 29, PropsType::Bomb, K::Bomb, LevelType::Gamel, true},
      {"a special line's level 11: nothing", 11, PropsType::Cobweb, K::Cobweb, LevelType::UI1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    GameManage::levelType(c.line);
    Start(WithKind(c.kind), FaceValue::Seven, c.level, false);
    EXPECT_EQ(UserData::DB_Props(c.item), c.guided ? 2 : 0);
    EXPECT_EQ(UserData::DB_SkillOpenState(c.item), c.guided);
    const Json g = GuideState();
    if (!c.guided) {
      EXPECT_TRUE(GameManage::gameStar);
      EXPECT_TRUE(g.is_null()) << g.dump();
      continue;
    }
    ASSERT_TRUE(g.is_object()) << "the gift's pointer is up";
    EXPECT_EQ(g["window"], "GuideSkillUI");
    Run("advance 20");
    EXPECT_FALSE(GameManage::gameStar) << "the start waits for the item";
    Press(g["target"]["path"]);
    Run("advance 1");
    EXPECT_TRUE(GameManage::gameStar);
    EXPECT_TRUE(GuideState().is_null());
    EXPECT_EQ(UserData::DB_Props(c.item), 1);

    Run("play " + std::to_string(c.level));
    Run("advance 4");
    EXPECT_TRUE(GameManage::gameStar) << "a replay starts at once";
    EXPECT_EQ(UserData::DB_Props(c.item), 1) << "and gives nothing";
    EXPECT_TRUE(GuideState().is_null());
  }
}

TEST_F(Guide, HazardIntroductionsHoldTheStartUntilTheyEndOrAreSkipped) {
  struct Case {
    const char* name;
    int level;
    bool seenBefore;  // DB_GuideAnim(28)
    bool skip;        // the skip button shows
  };
  const Case cases[] = {
      {"cobwebs, level 10", 10, false, true},
      {"fish, level 19", 19, false, true},
      {"bombs the first time: watched to the end", 28, false, false},
      {"bombs again: skippable", 28, true, true},
  };
  for (const Case& c : cases) {
    for (bool press : {false, true}) {
      if (press && !c.skip) continue;
      SCOPED_TRACE(std::string(c.name) + (press ? ", skipped" : ", watched"));
      TearDown();
      SetUp();
      UserData::DB_GuideAnim(28, c.seenBefore ? 1 : 0, true);
      UserData::DB_GuideMask(29, 1, true);
      Start(WithKind(K::None), FaceValue::Seven, c.level, false);
      // The introduction starts before the deal; 4 s in it still plays.
      const Json g = GuideState();
      ASSERT_TRUE(g.is_object());
      EXPECT_EQ(g["window"], "OneSkillCardGuideAnim");
      EXPECT_EQ(g["target"].is_object(), c.skip) << g.dump();
      EXPECT_FALSE(GameManage::gameStar);
      if (press) {
        Press(g["target"]["path"]);
        Run("advance 3");
      } else {
        Run("advance 8");
      }
      EXPECT_TRUE(GameManage::gameStar);
      EXPECT_FALSE(GuideControl::isGuideAnim);
      EXPECT_EQ(UserData::DB_GuideAnim(28), c.level == 28 ? 1 : 0);
    }
  }
}

// Every saved state of the flags that make the start wait, on every level where one can: a
// player who only taps what the guides point at always gets to play.
TEST_F(Guide, NoSavedCombinationOfGuideFlagsStallsTheStart) {
  for (int level : {1, 3, 10, 11, 19, 20, 24, 28, 29}) {
    for (int flags = 0; flags < 8; ++flags) {
      SCOPED_TRACE("level " + std::to_string(level) + ", flags " + std::to_string(flags));
      TearDown();
      SetUp();
      // Bit 0: this level's own mark (the walkthrough won, the wild given, the gift given).
      UserData::DB_OnePlayLevel(1, true, level != 1 || (flags & 1));
      UserData::DB_SongWild2_3(level == 3 ? flags & 1 : 1);
      UserData::DB_GuideMask(level, flags & 1, true);
      UserData::DB_GuideAnim(28, (flags >> 1) & 1, true);
      UserData::DB_SongVolcanic24((flags >> 2) & 1);
      // Bit 1 also: every flag of the process left up by an earlier table.
      const bool left = (flags & 2) != 0;
      for (bool* f : {&GuideControl::isGuide, &GuideControl::isGuideAnim, &GuideControl::isCoinGuide,
                      &GuideControl::isLevelGuide, &GuideControl::isBackGuide, &GuideControl::isBottom2SkillGuide})
        *f = left;
      const K kind = level == 11 ? K::Cobweb : level == 20 ? K::Fish_Little : level == 29 ? K::Bomb : K::None;
      Start(WithKind(kind), FaceValue::Seven, level, false);
      EXPECT_LT(FollowGuidesUntilStarted(30), 30);
      EXPECT_TRUE(GameManage::gameStar);
    }
  }
}

// A player who leaves (or whose game is killed) while a gift's guide is up gets the gift once:
// the next start of the level neither gives it again nor holds the start for it.
TEST_F(Guide, LeavingInTheMiddleOfAGiftsGuideGrantsItOnce) {
  struct Case {
    const char* name;
    int level;
    PropsType item;
    K kind;
    const char* window;
  };
  const Case cases[] = {
      {"cobweb", 11, PropsType::Cobweb, K::Cobweb, "GuideSkillUI"},
      {"fish", 20, PropsType::Fish, K::Fish_Little, "GuideSkillUI"},
      {"bomb", 29, PropsType::Bomb, K::Bomb, "GuideSkillUI"},
      {"volcano", 24, PropsType::Volcano, K::None, "GuideCardSkillUI"},
      {"wild", 3, PropsType::Wild, K::None, "GuideCardSkillUI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    UserData::DB_SongWild2_3(0);
    // On level 3 nothing fits the opening seven, so the wild card comes at once.
    const std::vector<Slot> nothingFits = {{-1, 0, {}, FaceValue::Queen, Suit::Club},
                                           {1, 0, {}, FaceValue::King, Suit::Heart}};
    Start(c.level == 3 ? nothingFits : WithKind(c.kind), FaceValue::Seven, c.level, false);
    Run("advance 1");
    ASSERT_EQ(GuideState()["window"], c.window);
    EXPECT_EQ(UserData::DB_Props(c.item), 2);

    // Gone mid-guide: a new process knows nothing of the old one's flags.
    GuideControl::ResetForTests();
    Run("play " + std::to_string(c.level));
    Run("advance 5");
    EXPECT_TRUE(GameManage::gameStar) << "the start is not held again";
    EXPECT_TRUE(GuideState().is_null()) << GuideState().dump();
    EXPECT_EQ(UserData::DB_Props(c.item), 2) << "given once";
  }
}

// Each gift's bubble tells what its own item does: the volcano's is not the king's text.
TEST_F(Guide, TheWildAndVolcanoGiftsBubblesSpeakOfTheirOwnItem) {
  MyUiManager::SetTranslator(nullptr);
  DataLangauge::Instance().SetLanguageKey(DataLangaugeType::English);
  struct Case {
    int level;
    const char* text;
  };
  const Case cases[] = {{24, "Tap here to erupt the volcano and clear cards!"},
                        {3, "Tap here to play a wild card: it matches any card!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    TearDown();
    SetUp();
    MyUiManager::SetTranslator(nullptr);
    UserData::DB_SongWild2_3(0);
    const std::vector<Slot> nothingFits = {{-1, 0, {}, FaceValue::Queen, Suit::Club},
                                           {1, 0, {}, FaceValue::King, Suit::Heart}};
    Start(nothingFits, FaceValue::Seven, c.level, false);
    Run("advance 1");
    std::vector<std::string> texts;
    const Json state = Run("state");
    for (const Json& w : state["windows"])
      if (w["name"] == "GuideCardSkillUI")
        for (const Json& t : w["texts"]) texts.push_back(t.is_string() ? t.get<std::string>() : t.dump());
    EXPECT_THAT(texts, ::testing::Contains(std::string(c.text)));
  }
}

TEST_F(Guide, TheFirstSpecialStockCardsBubbleClosesByItsButtonOrAfterFiveSeconds) {
  for (bool press : {true, false}) {
    SCOPED_TRACE(press ? "its button" : "left alone");
    TearDown();
    SetUp();
    Start({{-1, 0, {}, FaceValue::Five, Suit::Heart}, {1, 0, {}, FaceValue::Nine, Suit::Spade}});
    Gm().cards_BottomPos2.front()->InitSkillCard(CardStatus::BottomPos2, K::Red);
    Run("tap stock");
    Run("advance 0.5");
    const Json g = GuideState();
    ASSERT_TRUE(g.is_object());
    EXPECT_EQ(g["window"], "GuideRedBlalckSkillUI");
    EXPECT_TRUE(UserData::DB_IsOneRed());
    EXPECT_EQ(TableauSlots().size(), 2u) << "the red card waits for its bubble";
    if (press) Press(ButtonOf("GuideRedBlalckSkillUI"));
    Run(press ? "advance 2" : "advance 6");
    EXPECT_TRUE(GuideState().is_null());
    EXPECT_EQ(TableauSlots(), std::vector<int>{1}) << "then the red heart is taken";
    EXPECT_FALSE(GuideControl::isGuide);
  }
}

// Whatever takes a guide's card or button away, the guide closes and nothing is left waiting.
TEST_F(Guide, AGuideWhoseTargetGoesAwayClosesItselfAndNothingWaits) {
  struct Case {
    const char* name;
    int level;
    std::vector<Slot> slots;
    const char* window;
  };
  const Case cases[] = {
      {"the cobweb gift's button slides out", 11, WithKind(K::Cobweb), "GuideSkillUI"},
      {"the volcano gift's button is hidden", 24, WithKind(K::None), "GuideCardSkillUI"},
      // The bonus-coin queen lies two deep, under a six and a five that fit the opening four.
      {"the bonus-coin card is taken off the tableau",
       5,
       {{-2, 0, {1}, FaceValue::Queen, Suit::Heart, K::AddCoin},
        {-2, -0.3f, {2}, FaceValue::Six, Suit::Spade},
        {-2, -0.6f, {}, FaceValue::Five, Suit::Club},
        {2, 0, {}, FaceValue::King, Suit::Diamond}},
       "GuideOpenAddCoinCardUI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    UserData::DB_IsOneOpenAddCoinCard(false);
    const bool holdsStart = c.level != 5;
    Start(c.slots, holdsStart ? FaceValue::Seven : FaceValue::Four, c.level, !holdsStart);
    if (!holdsStart) {
      Run("tap card 2");
      Run("advance 1");
      Run("tap card 1");
      Run("advance 1");
    }
    ASSERT_EQ(GuideState()["window"], c.window);
    if (c.level == 11) {
      for (SkillItem* item : GameUI::instance->skillItems)
        if (item->isShown && item->propsType == PropsType::Cobweb) item->Close();
    } else if (c.level == 24) {
      Gm().volcanicBt->Show(false);
    } else {
      Card* coins = Gm().cards_ShowPos.front();
      ASSERT_EQ(coins->cardSkillType, K::AddCoin);
      Gm().cards_ShowPos.erase(Gm().cards_ShowPos.begin());
      coins->GetNode()->SetActive(false);
    }
    Run("advance 5");
    EXPECT_TRUE(GuideState().is_null()) << GuideState().dump();
    EXPECT_FALSE(GuideControl::isGuide);
    EXPECT_FALSE(GuideControl::isCoinGuide);
    EXPECT_TRUE(GameManage::gameStar) << "the start goes on";
    EXPECT_TRUE(Gm().AcceptsInput());
  }
}

TEST_F(Guide, TheUndoGuideMakesTheUndoFreeAndClosesWhenItsButtonGoesAway) {
  // A stock turn while the five could have gone on the four.
  Start({{-1, 0, {}, FaceValue::Five, Suit::Heart}, {1, 0, {}, FaceValue::Nine, Suit::Spade}}, FaceValue::Four);
  Run("tap stock");
  Run("advance 1.5");
  const Json g = GuideState();
  ASSERT_TRUE(g.is_object());
  EXPECT_EQ(g["window"], "GuideBackUI");
  EXPECT_EQ(g["target"], (Json{{"path", "HUD/GameUI/Buttons/BackSlot/BackBt"}}));
  EXPECT_EQ(Gm().backText, "Free");
  EXPECT_EQ(UserData::DB_FreeGoBackCount(), 1);

  Gm().backBt->Show(false);
  Run("advance 0.1");
  EXPECT_TRUE(GuideState().is_null()) << "no undo button to point at any more";
  EXPECT_FALSE(GuideControl::isBackGuide);
  EXPECT_FALSE(UserData::DB_IsOneBack()) << "so it comes again";
  EXPECT_TRUE(Gm().AcceptsInput());
}

}  // namespace
}  // namespace game::testing
