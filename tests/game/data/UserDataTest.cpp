/*
 * Checks the player record against an in-memory preference store: defaults, exact key names and
 * value types, ranges on writing and reading, and how the level family picks the keys. Most tests
 * are tables of lambdas run in a loop, and many loops call SetUp again so that a row starts from
 * an empty store. The current family lives in that store too, so a fresh store also forgets the
 * last switch. MaxMapNumber is a static outside the store, which the fixture sets back to 15.
 */
#include "game/data/UserData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <tuple>

#include "UserDataTestSupport.h"
#include "game/table/GameManage.h"

namespace game {
namespace {

using testing::RecordTest;
using testing::SetLocalTime;

class UserDataTest : public RecordTest {};

TEST_F(UserDataTest, FreshInstallDefaults) {
  struct Case {
    const char* what;
    std::function<std::string()> read;
    std::string expected;
  };
  // The expected message day is yesterday: 20810 is the number of days from 1 January 1970 to the
  // fixture's date, 23 December 2026.
  const Case cases[] = {
      {"coins", [] { return std::to_string(UserData::DB_Coin()); }, "10000"},
      {"map page", [] { return std::to_string(UserData::DB_MapSelectNumber()); }, "1"},
      {"message day", [] { return std::to_string(UserData::DB_MessageNumber()); }, std::to_string(20810 - 1)},
      {"editor level", [] { return std::to_string(UserData::DB_DefEditorLoadLevel()); }, "1"},
      {"player name", [] { return UserData::DB_PlayName(); }, "Me"},
      {"first day", [] { return UserData::DB_OneInGameDay(); }, "0"},
      {"own stars", [] { return std::to_string(UserData::DB_PHBRedStarCountPlay()); }, "0"},
      {"red stars", [] { return UserData::DB_LevelRedStar(9); }, "0,0,0"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.read(), c.expected) << c.what;
  // The one-argument DB_LevelStar follows the current family while the other overload is told
  // which one to use; both must give three empty stars for an unplayed level.
  for (int family = 0; family < 4; ++family) {
    const auto type = static_cast<LevelType>(family);
    GameManage::levelType(type);
    EXPECT_EQ(UserData::DB_PassLevel(), 1) << family;
    EXPECT_EQ(UserData::DB_LevelStar(12), "0,0,0") << family;
    EXPECT_EQ(UserData::DB_LevelStar(type, 200), "0,0,0") << family;
  }
  // A getter that stored its default would push this count above 2.
  EXPECT_EQ(store->Keys().size(), 2u);  // only the family switch and its main-line memory were written
}

// The keys are the saved game's format: a misspelt one loses the player's progress.
TEST_F(UserDataTest, WritesLandUnderTheirExactKeys) {
  struct Case {
    std::function<void()> write;
    const char* key;
    std::string stored;  // the integer or string as the store holds it
  };
  // Expected strings carry inner quotes, so an integer 1 and a text "1" cannot be confused. Some
  // keys end in the enum's name, as in SkillOpenStateVolcano, and others in its number, as in
  // PlayArrowWarn4 for Times, so renaming or renumbering PropsType would move saved values.
  const Case cases[] = {
      {[] { UserData::DB_CurrentMapPages(3); }, "MapSelectUINumber", "3"},
      {[] { UserData::DB_MapSelectNumber(4); }, "MapNumber", "4"},
      {[] { UserData::DB_Active2(true); }, "Active2", "1"},
      {[] { UserData::DB_Props(PropsType::Wild, 1); }, "Props_Wild", "1"},
      {[] { UserData::DB_Props(PropsType::FreeZhuanPan, 2); }, "Props_FreeZhuanPan", "2"},
      {[] { UserData::DB_SkillOpenState(PropsType::Volcano, true, true); }, "SkillOpenStateVolcano", "1"},
      {[] { UserData::DB_PlayArrowWarn(PropsType::Times, true, true); }, "PlayArrowWarn4", "1"},
      {[] { UserData::DB_SkillArrowWarn(PropsType::Wild, true, true); }, "SkillArrowWarn1", "1"},
      {[] {
         // This form of DB_LevelStar takes its key from the current family, so the switch has to
         // come first.
         GameManage::levelType(LevelType::UI1);
         UserData::DB_LevelStar(12, "1,0,1");
       },
       "LevelStarUI1_Star12", "\"1,0,1\""},
      {[] { UserData::DB_LevelStar(LevelType::UI3, 7, "1,1,1"); }, "LevelStarUI3_Star7", "\"1,1,1\""},
      {[] { UserData::DB_LevelStar(LevelType::Gamel, 7, "1,1,1"); }, "LevelStar7", "\"1,1,1\""},
      {[] {
         // Red stars take their key from the last main line: setting the index to 1, with no
         // family switch, turns LevelRedStar into LevelRedStarUI1. The two literals below join to
         // LevelRedStarUI15, which is level 5 of that line and not level 15.
         UserData::DB_MapLastLineIndex(1);
         UserData::DB_LevelRedStar(5, "0,1,0");
       },
       "LevelRedStarUI1"
       "5",
       "\"0,1,0\""},
      {[] { UserData::DB_LevelRedStar(5, "0,1,0"); }, "LevelRedStar5", "\"0,1,0\""},
      {[] { UserData::DB_GuideMask(24, 1, true); }, "GuideMask24", "1"},
      {[] { UserData::DB_IsBuyMapLine(2, true, true); }, "IsBuyMapLine2", "1"},
      {[] { UserData::DB_WinActiveEndTime(4, true, 99); }, "Active4EndTime", "\"99\""},
      {[] { UserData::DB_PHBRedStarCountPlay(true, 6); }, "PHBRedStarCount-100", "6"},
      {[] { UserData::DB_OnePlayLevel(2, true, true); }, "OnePlayLevel2", "1"},
      {[] { UserData::DB_ReceiveWinActive(true, true); }, "ReceiveWinActive20261223", "1"},
      {[] { UserData::TestDay(-2); }, "TestDay", "-2"},
  };
  for (const auto& c : cases) {
    // Without a fresh store the adding setters would build on earlier rows, and the family or line
    // set by one row would change the keys of the next.
    SetUp();
    c.write();
    // Finds out which type was stored. GetString falls back to the marker "\x01" when the key
    // holds no string, and the value is then read as an integer. Props_Wild therefore gives 1
    // without quotes, a star record gives its text in quotes, and a missing key gives -12345,
    // which no row expects.
    const std::string stored = store->HasKey(c.key) && store->GetString(c.key, "\x01") != "\x01"
                                   ? "\"" + store->GetString(c.key) + "\""
                                   : std::to_string(store->GetInt(c.key, -12345));
    EXPECT_EQ(stored, c.stored) << c.key;
  }
}

TEST_F(UserDataTest, FlagsAreSetExactlyWhenTheStoredIntegerIsOne) {
  struct Case {
    const char* key;
    std::function<bool()> read;
  };
  const Case cases[] = {
      {"IsOneBack", [] { return UserData::DB_IsOneBack(); }},
      {"IsBuyMapLine1", [] { return UserData::DB_IsBuyMapLine(1); }},
      {"OnePlayLevel1", [] { return UserData::DB_OnePlayLevel(1); }},
      {"ReceiveWinActive20261223", [] { return UserData::DB_ReceiveWinActive(); }},
  };
  for (const auto& c : cases) {
    // 2 and -1 are here because a test for nonzero would wrongly take them as set.
    for (int stored : {0, 1, 2, -1}) {
      store->SetInt(c.key, stored);
      EXPECT_EQ(c.read(), stored == 1) << c.key << " = " << stored;
    }
    store->SetString(c.key, "1");  // a string is not a set flag
    EXPECT_FALSE(c.read()) << c.key;
  }
}

TEST_F(UserDataTest, ClampedSetters) {
  struct Case {
    const char* what;
    LevelType family;
    std::function<void(int)> set;
    const char* key;
    int value, stored;
  };
  auto mapSelect = [](int v) { UserData::DB_MapSelectNumber(v); };
  auto mapPass = [](int v) { UserData::DB_MapPassNumber(v); };
  auto pages = [](int v) { UserData::DB_CurrentMapPages(v); };
  auto pass = [](int v) { UserData::DB_PassLevel(v); };
  // The limit depends on the family: 215, 200, 151 and 601 levels for a to d, and 15 or 14 pages
  // for a and b. The number inside a key is not the limit, since PassLevelUI1_220 stops at 200 and
  // PassLevelUI2_150 at 151. The chooser page has a lower bound of 1 and no upper one, so 99 is
  // kept.
  const Case cases[] = {
      {"page low", LevelType::Gamel, mapSelect, "MapNumber", 0, 1},
      {"page negative", LevelType::Gamel, mapSelect, "MapNumber", -5, 1},
      {"page high", LevelType::Gamel, mapSelect, "MapNumber", 16, 15},
      {"page inside", LevelType::Gamel, mapSelect, "MapNumber", 15, 15},
      {"reached page a", LevelType::Gamel, mapPass, "MapPassNumber", 15, 15},
      {"reached page b", LevelType::UI1, mapPass, "MapPassNumber", 15, 14},
      {"reached page low", LevelType::UI1, mapPass, "MapPassNumber", 0, 1},
      {"chooser page", LevelType::Gamel, pages, "MapSelectUINumber", 1, 1},
      {"chooser page low", LevelType::Gamel, pages, "MapSelectUINumber", -3, 1},
      {"chooser page 2", LevelType::Gamel, pages, "MapSelectUINumber", 2, 2},
      {"chooser page unbounded", LevelType::Gamel, pages, "MapSelectUINumber", 99, 99},
      {"pass 0", LevelType::Gamel, pass, "PassLevel", 0, 1},
      {"pass 2", LevelType::Gamel, pass, "PassLevel", 2, 2},
      {"pass a high", LevelType::Gamel, pass, "PassLevel", 999, 215},
      {"pass a limit", LevelType::Gamel, pass, "PassLevel", 215, 215},
      {"pass b high", LevelType::UI1, pass, "PassLevelUI1_220", 999, 200},
      {"pass b 201", LevelType::UI1, pass, "PassLevelUI1_220", 201, 200},
      {"pass c high", LevelType::UI2, pass, "PassLevelUI2_150", 999, 151},
      {"pass d high", LevelType::UI3, pass, "PassLevelUI3_600", 999, 601},
  };
  for (const auto& c : cases) {
    SetUp();
    // The family decides both the key and the limit, so it is set after the reset and before the
    // setter runs.
    GameManage::levelType(c.family);
    c.set(c.value);
    EXPECT_EQ(store->GetInt(c.key, -1), c.stored) << c.what;
  }
  // Family b's map has 14 pages; the limit stays with the page setters afterwards.
  GameManage::levelType(LevelType::UI1);
  // A page setter called under family b brings MaxMapNumber down from 15 to 14, so page 15 asked
  // for next is cut to 14.
  UserData::DB_MapPassNumber(3);
  UserData::DB_MapSelectNumber(15);
  EXPECT_EQ(UserData::DB_MapSelectNumber(), 14);
  GameManage::levelType(LevelType::UI2);  // c and d leave the limit as it is
  UserData::DB_MapPassNumber(15);
  EXPECT_EQ(UserData::MaxMapNumber, 14);
  // A value out of its range (an older build, a damaged or edited save) reads clamped into it.
  GameManage::levelType(LevelType::Gamel);
  // The values go straight into the store, past the setter's clamp, so this exercises the getter's
  // own: 500 reads as 215 and INT_MIN as 1.
  for (auto [stored, read] : {std::pair{500, 215}, std::pair{INT_MAX, 215}, std::pair{INT_MIN, 1}, std::pair{0, 1}}) {
    store->SetInt("PassLevel", stored);
    EXPECT_EQ(UserData::DB_PassLevel(), read) << stored;
  }
  struct ReadCase {
    const char* key;
    int stored, read;
    std::function<int()> get;
  };
  const ReadCase reads[] = {
      {"MapNumber", INT_MAX, 14, [] { return UserData::DB_MapSelectNumber(); }},  // family b's pages, above
      {"MapNumber", INT_MIN, 1, [] { return UserData::DB_MapSelectNumber(); }},
      {"Coin", INT_MIN, 0, [] { return UserData::DB_Coin(); }},
      {"MapLastLineIndex", -9, 0, [] { return UserData::DB_MapLastLineIndex(); }},
      {"TestDay", INT_MIN, -36500, [] { return UserData::TestDay(); }},
  };
  // No SetUp in this loop: it would put MaxMapNumber back to 15, while the first row expects the
  // 14 left by the steps above.
  for (const ReadCase& c : reads) {
    store->SetInt(c.key, c.stored);
    EXPECT_EQ(c.get(), c.read) << c.key << " " << c.stored;
  }
}

TEST_F(UserDataTest, LevelFamilyDispatch) {
  // The position in this list is the family number. The stored levels are 10, 20, 30 and 40 in the
  // same order, so each result tells which key it was read from.
  const char* passKeys[] = {"PassLevel", "PassLevelUI1_220", "PassLevelUI2_150", "PassLevelUI3_600"};
  struct Case {
    int family;
    const char* letter;
    int readsFamily;   // whose keys the getters read
    int writesFamily;  // whose keys the setters write, -1 none
    int mapPass;       // GetPassLevelMap
    int lastPass;      // GetLastPassLevel with DB_MapLastLineIndex 1
  };
  // Traced for family 2: DB_PassLevel reads 30 from its own key, GetPassLevelMap reads 10 from
  // line a, and GetLastPassLevel reads 20 because the last line is b. The unknown families 4 and
  // -1 get the letter a, read family d's level and write nowhere.
  const Case cases[] = {
      {0, "a", 0, 0, 10, 10}, {1, "b", 1, 1, 20, 20},  {2, "c", 2, 2, 10, 20},
      {3, "d", 3, 3, 10, 20}, {4, "a", 3, -1, 10, 20}, {-1, "a", 3, -1, 10, 20},
  };
  for (const auto& c : cases) {
    SetUp();
    SCOPED_TRACE(c.family);
    for (int f = 0; f < 4; ++f) {
      store->SetInt(passKeys[f], 10 * (f + 1));
    }
    store->SetInt("MapLastLineIndex", 1);
    // Written directly because levelType would also change MapLastLineIndex for families 0 and 1
    // and so disturb the value set just before.
    store->SetInt("GameLevelType", c.family);
    EXPECT_EQ(UserData::GetabcdStr(), c.letter);
    EXPECT_EQ(UserData::DB_PassLevel(), 10 * (c.readsFamily + 1));
    EXPECT_EQ(UserData::GetPassLevelMap(), c.mapPass);
    EXPECT_EQ(UserData::GetLastPassLevel(), c.lastPass);
    store->SetInt("MapLastLineIndex", 0);
    // Families a and b keep reading their own line whatever the index says; the others follow it,
    // now to line a and its level 10.
    EXPECT_EQ(UserData::GetLastPassLevel(), c.family == 0 || c.family == 1 ? c.lastPass : 10);

    // 77 lies within every family's limit, so a difference below comes from the choice of key and
    // not from clamping. For the unknown families writesFamily is -1, which matches no index, so
    // all four levels must be unchanged.
    UserData::DB_PassLevel(77);
    for (int f = 0; f < 4; ++f) {
      EXPECT_EQ(store->GetInt(passKeys[f]), f == c.writesFamily ? 77 : 10 * (f + 1)) << passKeys[f];
    }
  }
}

TEST_F(UserDataTest, FamilySwitchRemembersOnlyTheMainLines) {
  struct Case {
    int value;
    int lastLine;  // MapLastLineIndex afterwards, starting from 1
  };
  // The index starts at 1 so that leaving it alone, as families c and d must, looks different from
  // resetting it to 0.
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 1}}) {
    SetUp();
    store->SetInt("MapLastLineIndex", 1);
    GameManage::levelType(static_cast<LevelType>(c.value));
    EXPECT_EQ(store->GetInt("GameLevelType", -1), c.value);
    EXPECT_EQ(UserData::DB_MapLastLineIndex(), c.lastLine) << c.value;
  }
  // The index has just two lines to name, so values outside 0 and 1 go to the nearer end: 5
  // becomes 1 and -2 becomes 0.
  for (auto [value, stored] : {std::pair{5, 1}, std::pair{1, 1}, std::pair{0, 0}, std::pair{-2, 0}}) {
    UserData::DB_MapLastLineIndex(value);
    EXPECT_EQ(store->GetInt("MapLastLineIndex", -1), stored) << value;
  }
}

TEST_F(UserDataTest, CountsAddAndReadBack) {
  store->SetInt("Props_Wild", 2);
  // The second argument is added to the stored count and the new total is returned: 2 + 5 = 7.
  EXPECT_EQ(UserData::DB_Props(PropsType::Wild, 5), 7);
  EXPECT_EQ(store->GetInt("Props_Wild"), 7);
  const size_t writes = store->WriteCount();
  EXPECT_EQ(UserData::DB_Props(PropsType::Wild, 0), 7);
  EXPECT_EQ(store->WriteCount(), writes) << "adding 0 only reads";
  // Nothing is stored for Bomb yet, so taking one away would give -1, which reads as 0.
  EXPECT_EQ(UserData::DB_Props(PropsType::Bomb, -1), 0) << "a count reads 0 or more";
  store->SetInt("Props_Bomb", INT_MAX - 1);
  EXPECT_EQ(UserData::DB_Props(PropsType::Bomb, 5), INT_MAX) << "an add saturates instead of wrapping";
}

TEST_F(UserDataTest, BarLists) {
  struct Case {
    const char* text;
    std::vector<int> values;
  };
  // Empty pieces between bars are skipped, so "||5||" holds one value, and the last bar may be
  // missing, as in "-4|12".
  for (const Case& c : {Case{"", {}}, Case{"3|7|", {3, 7}}, Case{"||5||", {5}}, Case{"-4|12", {-4, 12}}})
    EXPECT_EQ(UserData::ParseBarList(c.text), c.values) << c.text;
  // Each number is followed by its own bar, the last one too; the parser accepts that closing bar.
  EXPECT_EQ(UserData::FormatBarList({0, -2, 15}), "0|-2|15|");
  EXPECT_THROW(UserData::ParseBarList("3|x|"), std::invalid_argument);
  // A piece has to be a number as a whole: even one space after the 3 is refused and not skipped.
  EXPECT_THROW(UserData::ParseBarList("3 |"), std::invalid_argument);
}

TEST_F(UserDataTest, WinEventRunsUntilItsEnd) {
  const int64_t now = UserData::GetCurrentSecond();
  EXPECT_FALSE(UserData::WinActiveIsStart(5)) << "not running by default";
  UserData::DB_WinActiveEndTime(5, true, now + 2);
  EXPECT_TRUE(UserData::WinActiveIsStart(5));
  // Lands exactly on the stored end second, which no longer belongs to the event.
  tp::Clock::Advance(2);
  EXPECT_FALSE(UserData::WinActiveIsStart(5));
}

TEST_F(UserDataTest, BoosterSlotsFollowTheTableauHazards) {
  using K = CardType;
  using P = PropsType;
  struct Case {
    const char* what;
    std::vector<CardType> kinds;
    std::vector<PropsType> slots;
  };
  // Trap, shark and dynamite cards ask for Cobweb, Fish and Bomb, each kind once and in the order
  // first seen. One kind replaces the middle slot, two replace the middle and last, and three fill
  // all the slots and push out Coin2. In the second hazard row the trap comes first and its repeat
  // is ignored, which gives Coin2, Cobweb, Fish.
  const Case cases[] = {
      {"no hazards", {K::Normal, K::NormalBonus, K::TikiRed}, {P::Coin2, P::Warn, P::Times}},
      {"one kind", {K::Normal, K::HazardDynamite, K::HazardDynamite}, {P::Coin2, P::Bomb, P::Times}},
      {"cobwebs first, then fish",
       {K::HazardTrap, K::Normal, K::HazardShark, K::HazardTrap},
       {P::Coin2, P::Cobweb, P::Fish}},
      {"three kinds in first-seen order",
       {K::HazardShark, K::HazardDynamite, K::HazardShark, K::HazardTrap},
       {P::Fish, P::Bomb, P::Cobweb}},
      {"small fish and other hazards give nothing",
       {K::HazardSharkBait, K::HazardIce, K::HazardBigWave},
       {P::Coin2, P::Warn, P::Times}},
  };
  for (const auto& c : cases) {
    UserData::dic[PropsType::Warn] = true;  // a selection left from the last dialog
    // Three wrong slots, so a call that appended to the list or left it alone would fail.
    UserData::list_Props = {P::Bomb, P::Bomb, P::Bomb};
    UserData::RestPropsList(c.kinds);
    EXPECT_EQ(UserData::list_Props, c.slots) << c.what;
    for (P p : {P::Bomb, P::Cobweb, P::Coin2, P::Fish, P::Times, P::Warn})
      EXPECT_FALSE(UserData::IsUseProps(p)) << c.what;
  }
}

}  // namespace
}  // namespace game
