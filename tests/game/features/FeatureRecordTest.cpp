// The features' records: defaults, the exact keys their writes land under (the saved game's
// format), flags, clamps, counts and the per-day keys; and a save written by an earlier build,
// read back whole through the records.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "game/data/PlayerOptions.h"
#include "game/data/RecordBatch.h"
#include "game/data/UserData.h"
#include "game/features/events/EventsRecord.h"
#include "game/features/freecoins/FreeCoinsRecord.h"
#include "game/features/leaderboard/LeaderboardRecord.h"
#include "game/features/mail/MailRecord.h"
#include "game/features/shop/ShopRecord.h"
#include "game/features/signin/SignInRecord.h"
#include "game/features/tasks/TaskRecord.h"
#include "game/features/wheel/WheelRecord.h"
#include "game/table/GameManage.h"
#include "tests/game/data/UserDataTestSupport.h"

namespace game {
namespace {

using testing::RecordTest;
using testing::SetLocalTime;

// The fixture's clock stands at 23 December 2026, which is why the per-day keys in these tests end
// in 20261223.
class FeatureRecordTest : public RecordTest {};

TEST_F(FeatureRecordTest, FreshInstallDefaults) {
  struct Case {
    const char* what;
    std::function<std::string()> read;
    std::string expected;
  };
  // Absent values are not all 0: a task's start time and a board entry read -1, while a task's end
  // time reads 0.
  const Case cases[] = {
      {"task start", [] { return std::to_string(TaskRecord::DB_GetTaskStartTime(4)); }, "-1"},
      {"task end", [] { return std::to_string(TaskRecord::DB_GetTaskEndTime(4)); }, "0"},
      {"board entry", [] { return std::to_string(LeaderboardRecord::DB_PHBRedStarCount(3)); }, "-1"},
      {"free coins", [] { return std::to_string(FreeCoinsRecord::GetLastSecond()); }, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.read(), c.expected) << c.what;
  EXPECT_TRUE(store->Keys().empty()) << "reading writes nothing";
}

// The keys are the saved game's format: a misspelt one loses the player's progress.
TEST_F(FeatureRecordTest, WritesLandUnderTheirExactKeys) {
  struct Case {
    std::function<void()> write;
    const char* key;
    std::string stored;  // the integer or string as the store holds it
  };
  // Many of these calls read and write through one function, and a true argument before the value
  // makes them store it. Times are kept as text, hence the inner quotes, while counts and flags
  // are integers. QianDaoNumber and QianDaoNumber20261223 are two separate values, the running
  // count and the mark of one day. The doubled EndTime in the Shop01 key is part of the saved
  // format and has to stay. The last row credits 5 coins to the default 10000.
  const Case cases[] = {
      {[] { EventsRecord::DB_WinActiveIndex(2); }, "WinActiveNumber", "2"},
      {[] { EventsRecord::DB_Active1(true); }, "Active1", "1"},
      {[] { EventsRecord::DB_PickUpWinActive(true); }, "PickUpWinActive", "1"},
      {[] { FreeCoinsRecord::DB_FreeCoinLastTime(63933616800); }, "FreeCoinLastTime", "\"63933616800\""},
      {[] { FreeCoinsRecord::DB_FreeAdsCoinLastTime(7); }, "FreeAdsCoinLastTime", "\"7\""},
      {[] { FreeCoinsRecord::DB_AdwindowsUI5RewardVolcano(true); }, "AdwindowsUI5RewardVolcano", "1"},
      {[] { TaskRecord::DB_GetTaskCompleteSchedule(3, "Win", true, 2); }, "GetTaskCompleteSchedule3Win", "2"},
      {[] { TaskRecord::DB_SetTaskCompleteScheduleLastPos(3, "Win", true, 1); }, "SetTaskCompleteScheduleLastPos3Win",
       "1"},
      {[] { TaskRecord::DB_TaskOpenTypeState(8, "Streak", true, 1); }, "TaskOpenTypeState8Streak", "1"},
      {[] { TaskRecord::DB_GetTaskIsEnd(8, true, true); }, "GetTaskIsEnd8", "1"},
      {[] { TaskRecord::DB_GetTaskStartTime(8, true, 11); }, "GetTaskStartTime8", "\"11\""},
      {[] { TaskRecord::DB_GetTaskEndTime(8, true, 12); }, "GetTaskEndTime8", "\"12\""},
      {[] { TaskRecord::DB_IsOneGetTaskReward(true); }, "IsOneGetTaskReward", "1"},
      {[] { MailRecord::DB_MessageNumberIsGet(3, true, 1); }, "MessageNumberIsGet3_20261223", "1"},
      {[] { SignInRecord::DB_QianDaoNumberIsGet(true, 1); }, "QianDaoNumber20261223", "1"},
      {[] { SignInRecord::DB_QianDaoNumber(4); }, "QianDaoNumber", "4"},
      {[] { WheelRecord::DB_ZhuanpanRewardNumber(3); }, "ZhuanpanRewardNumber", "3"},
      {[] { FreeCoinsRecord::DB_AdwindowsUICount(2); }, "AdwindowsUICount20261223", "2"},
      {[] { ShopRecord::DB_Shop01ActiveIsStart(true); }, "Shop01ActiveIsStart20261223", "1"},
      {[] { ShopRecord::DB_Shop01ActiveEndTime(true, 5); }, "Shop01ActiveEndTimeEndTime20261223", "\"5\""},
      {[] { LeaderboardRecord::DB_PHBRedStarCount(4, true, 2); }, "PHBRedStarCount4", "2"},
      {[] { LeaderboardRecord::DB_PHBWeekDay0(9); }, "PHBWeekDay0", "\"9\""},
      {[] {
         // The first argument asks for the list back and the last one stores it, so this call only
         // writes.
         LeaderboardRecord::DB_SetWeekPHBZeroStr(false, {3, 7}, true);
       },
       "SetWeekPHBZeroStr", "\"3|7|\""},
      {[] { PlayerOptions::DB_LeftHanded(true); }, "OptionLeftHanded", "1"},
      {[] { (void)RecordBatch().Credit(PropsType::Coins, 5).Commit(); }, "Coin", "10005"},
  };
  for (const auto& c : cases) {
    // Several of these setters add to what is stored, so each row needs an empty store to reach
    // its expected number.
    SetUp();
    c.write();
    // The marker "\x01" comes back when the key holds no string; the value is then shown as a bare
    // integer, or as -12345 if nothing was stored under the expected key.
    const std::string stored = store->HasKey(c.key) && store->GetString(c.key, "\x01") != "\x01"
                                   ? "\"" + store->GetString(c.key) + "\""
                                   : std::to_string(store->GetInt(c.key, -12345));
    EXPECT_EQ(stored, c.stored) << c.key;
  }
}

TEST_F(FeatureRecordTest, FlagsAreSetExactlyWhenTheStoredIntegerIsOne) {
  struct Case {
    const char* key;
    std::function<bool()> read;
  };
  const Case cases[] = {
      {"Active1", [] { return EventsRecord::DB_Active1(); }},
      {"GetTaskIsEnd7", [] { return TaskRecord::DB_GetTaskIsEnd(7); }},
      {"Shop01ActiveIsStart20261223", [] { return ShopRecord::DB_Shop01ActiveIsStart(); }},
  };
  for (const auto& c : cases) {
    // Only 1 counts as set. A damaged 2 or -1 must read as not set, which a plain test for nonzero
    // would get wrong.
    for (int stored : {0, 1, 2, -1}) {
      store->SetInt(c.key, stored);
      EXPECT_EQ(c.read(), stored == 1) << c.key << " = " << stored;
    }
    store->SetString(c.key, "1");  // a string is not a set flag
    EXPECT_FALSE(c.read()) << c.key;
  }
}

TEST_F(FeatureRecordTest, OutOfRangeValuesReadClamped) {
  struct ReadCase {
    const char* key;
    int stored, read;
    std::function<int()> get;
  };
  // Each row puts in a value outside the range and expects the nearer end: 99 sign-in days read as
  // 7, and a wheel count of -3 reads as 0.
  const ReadCase reads[] = {
      {"QianDaoNumber", 99, 7, [] { return SignInRecord::DB_QianDaoNumber(); }},
      {"ZhuanpanRewardNumber", -3, 0, [] { return WheelRecord::DB_ZhuanpanRewardNumber(); }},
      {"WinActiveNumber", INT_MIN, 0, [] { return EventsRecord::DB_WinActiveIndex(); }},
  };
  for (const ReadCase& c : reads) {
    // Stored directly, so the clamp seen here is the getter's and not one made while saving.
    store->SetInt(c.key, c.stored);
    EXPECT_EQ(c.get(), c.read) << c.key << " " << c.stored;
  }
}

TEST_F(FeatureRecordTest, CountsAddAndReadBack) {
  // The arguments after the entry number are save, value and add. Add alone is enough to write: -1
  // + 4 = 3.
  EXPECT_EQ(LeaderboardRecord::DB_PHBRedStarCount(5, false, 4, true), 3) << "adding to an absent entry starts from -1";
  // Builds on the 3 stored above: 3 + 4 = 7, where a plain save would have left 4.
  EXPECT_EQ(LeaderboardRecord::DB_PHBRedStarCount(5, true, 4, true), 7) << "the add wins over the plain save";
  // With add left out the value replaces the old 7.
  EXPECT_EQ(LeaderboardRecord::DB_PHBRedStarCount(5, true, 2), 2);
  EXPECT_EQ(LeaderboardRecord::DB_PHBRedStarCount(5), 2);

  // Here true means add, not replace, so the two calls give 3 and then 3 + 2 = 5.
  EXPECT_EQ(TaskRecord::DB_GetTaskCompleteSchedule(1, "Play", true, 3), 3);
  EXPECT_EQ(TaskRecord::DB_GetTaskCompleteSchedule(1, "Play", true, 2), 5);
  // With false the 9 is ignored and the call just reads.
  EXPECT_EQ(TaskRecord::DB_GetTaskCompleteSchedule(1, "Play", false, 9), 5);
  // The action's name is part of the key, so progress on "Play" does not show under "Win".
  EXPECT_EQ(TaskRecord::DB_GetTaskCompleteSchedule(1, "Win"), 0);
  // Adding 5 to one below the largest int would overflow, so the sum has to stop at INT_MAX.
  store->SetInt("GetTaskCompleteSchedule1Play", INT_MAX - 1);
  EXPECT_EQ(TaskRecord::DB_GetTaskCompleteSchedule(1, "Play", true, 5), INT_MAX) << "saturates instead of wrapping";
}

TEST_F(FeatureRecordTest, BarListsAndTimes) {
  EXPECT_TRUE(LeaderboardRecord::DB_SetWeekPHBZeroStr(true).empty());
  // With both flags set the list is stored first and then read back, so the result already holds
  // the new values.
  EXPECT_EQ(LeaderboardRecord::DB_SetWeekPHBZeroStr(true, {3, 7}, true), (std::vector<int>{3, 7}));
  // The list 3, 7 is still stored here; the empty result comes from not asking for it.
  EXPECT_TRUE(LeaderboardRecord::DB_SetWeekPHBZeroStr(false).empty()) << "no list unless asked to get";
  LeaderboardRecord::DB_SetWeekPHBZeroStr(false, {}, true);
  // The fallback "x" tells a stored empty list from a missing key: saving no rows must still write
  // the key and so replace 3|7|.
  EXPECT_EQ(store->GetString("SetWeekPHBZeroStr", "x"), "");

  // Times need all 64 bits and are kept as text.
  LeaderboardRecord::DB_PHBWeekDay0(63933616800);
  // The value is far above 2147483647, the largest 32-bit int, so passing through an int anywhere
  // would change it.
  EXPECT_EQ(store->GetString("PHBWeekDay0"), "63933616800");
  EXPECT_EQ(LeaderboardRecord::DB_PHBWeekDay0(), 63933616800);
  // A negative time has to survive being written as text and parsed again.
  TaskRecord::DB_GetTaskStartTime(2, true, -1);
  EXPECT_EQ(TaskRecord::DB_GetTaskStartTime(2), -1);
  // The four ways to be damaged: a letter after the digits, no digits at all, a leading space, and
  // a number too large for 64 bits. Each must raise an error and not be read as some other time.
  for (const char* damaged : {"12a", "", " 5", "99999999999999999999"}) {
    store->SetString("FreeAdsCoinLastTime", damaged);
    EXPECT_THROW(FreeCoinsRecord::DB_FreeAdsCoinLastTime(), std::runtime_error) << '"' << damaged << '"';
  }
  // The free-coin timer starts at "now", developer days included.
  UserData::TestDay(365);
  FreeCoinsRecord::SetLastTime();
  // A timer that left out the developer offset would be 365 days, or 31536000 seconds, behind the
  // current second.
  EXPECT_EQ(FreeCoinsRecord::GetLastSecond(), UserData::GetCurrentSecond());
}

TEST_F(FeatureRecordTest, PerDayKeysStartAfreshAtMidnight) {
  // One minute before the year ends, so the step below changes day, month and year of the key at
  // once.
  SetLocalTime(2026, 12, 31, 23, 59, 0);
  FreeCoinsRecord::DB_AdwindowsUICount(3);
  SignInRecord::DB_QianDaoNumberIsGet(true, 1);
  // The end is an hour ahead, at 00:59, and so still to come when the clock shows 00:01. The 0
  // read then comes from the new day's key and not from the offer running out.
  ShopRecord::DB_Shop01ActiveEndTime(true, UserData::GetCurrentSecond() + 3600);
  UserData::DB_ReceiveWinActive(true, true);
  EXPECT_EQ(FreeCoinsRecord::DB_AdwindowsUICount(), 3);
  tp::Clock::Advance(120);  // 00:01 on new year's day
  // Nothing is reset at midnight. The date in the key changes, and the new day's key does not
  // exist yet, so the default is read.
  EXPECT_EQ(FreeCoinsRecord::DB_AdwindowsUICount(), 0);
  EXPECT_EQ(SignInRecord::DB_QianDaoNumberIsGet(), 0);
  EXPECT_EQ(ShopRecord::DB_Shop01ActiveEndTime(), 0);
  EXPECT_FALSE(UserData::DB_ReceiveWinActive());
  // Yesterday's value stays in the store under its own date, which the step back below relies on.
  EXPECT_TRUE(store->HasKey("AdwindowsUICount20261231"));
  // The developer day offset moves the day key too.
  UserData::TestDay(-1);
  // The offset of -1 takes the date from 1 January 2027 back to 31 December 2026, so the 3 stored
  // under that day is found again.
  EXPECT_EQ(FreeCoinsRecord::DB_AdwindowsUICount(), 3);
}

// A save an earlier build wrote, key by key as players' devices hold it: every value must come
// back through the record that now owns it. A key renamed in the code reads a default here.
TEST_F(FeatureRecordTest, AnEarlierSaveReadsBackThroughTheRecords) {
  struct Stored {
    const char* key;
    int number;        // when text is null
    const char* text;  // a string value
  };
  // The dated keys carry the fixture's day, 20261223, so the per-day getters look for exactly
  // these. Text and integer values are kept apart because a getter for one does not accept the
  // other. The split literal joins to LevelRedStarUI19, which is level 9 of line UI1.
  const Stored save[] = {
      {"Coin", 4321, nullptr},
      {"Props_Wild", 3, nullptr},
      {"Streak", 6, nullptr},
      {"PassLevel", 42, nullptr},
      {"PassLevelUI1_220", 17, nullptr},
      {"MapLastLineIndex", 1, nullptr},
      {"GameLevelType", 1, nullptr},
      {"LevelStarUI1_Star9", 0, "1,1,0"},
      {"LevelRedStarUI1"
       "9",
       0, "0,1,1"},
      {"IsBuyMapLine2", 1, nullptr},
      {"GuideMask24", 1, nullptr},
      {"SongWild2_3", 1, nullptr},
      {"MessageGapDay", 3, nullptr},
      {"PHBGetRewardCount", 0, "300|150|"},
      {"PHBRedStarCount-100", 8, nullptr},
      {"SDKFBname", 0, "Ada"},
      {"Active4EndTime", 0, "63933616800"},
      {"WinActive5TargetCount", 40, nullptr},
      {"QianDaoNumber", 5, nullptr},
      {"QianDaoNumber20261223", 1, nullptr},
      {"ZhuanpanRewardNumber", 2, nullptr},
      {"Active1", 1, nullptr},
      {"WinActiveNumber", 2, nullptr},
      {"PickUpWinActive", 1, nullptr},
      {"FreeCoinLastTime", 0, "63933600000"},
      {"FreeAdsCoinLastTime", 0, "63933600001"},
      {"AdwindowsUICount20261223", 4, nullptr},
      {"PHBWeekDay0", 0, "63934000000"},
      {"PHBRedStarCount7", 12, nullptr},
      {"SetWeekPHBZeroStr", 0, "2|5|"},
      {"MessageNumberIsGet2_20261223", 1, nullptr},
      {"Shop01ActiveIsStart20261223", 1, nullptr},
      {"Shop01ActiveEndTimeEndTime20261223", 0, "63933620000"},
      {"GetTaskIsEnd3", 1, nullptr},
      {"GetTaskStartTime3", 0, "63933000000"},
      {"GetTaskEndTime3", 0, "63933086400"},
      {"GetTaskCompleteSchedule3Win", 9, nullptr},
      {"SetTaskCompleteScheduleLastPos3Win", 7, nullptr},
      {"TaskOpenTypeState3Streak", 1, nullptr},
      {"IsOneGetTaskReward", 1, nullptr},
      {"OptionAnimationSpeed", 2, nullptr},
  };
  for (const Stored& s : save) {
    // The rows go in through the plain store and not through the record setters; otherwise a key
    // renamed in the code would be written and read under the same new name and the test would
    // still pass.
    if (s.text) store->SetString(s.key, s.text);
    else store->SetInt(s.key, s.number);
  }
  struct Read {
    const char* what;
    std::function<std::string()> read;
    std::string expected;
  };
  auto n = [](int64_t v) { return std::to_string(v); };
  // Expected values repeat what was stored above. Where they differ from the default, a lost key
  // shows at once: coins would read 10000 instead of 4321, and the name Me instead of Ada.
  const Read reads[] = {
      {"coins", [&] { return n(UserData::DB_Coin()); }, "4321"},
      {"wild cards", [&] { return n(UserData::DB_Props(PropsType::Wild)); }, "3"},
      {"streak", [&] { return n(UserData::DB_Streak()); }, "6"},
      {"line a", [&] { return n(UserData::DB_PassLevelGame()); }, "42"},
      {"line b", [&] { return n(UserData::DB_PassLevel()); }, "17"},
      {"stars", [] { return UserData::DB_LevelStar(9); }, "1,1,0"},
      {"red stars", [] { return UserData::DB_LevelRedStar(9); }, "0,1,1"},
      {"line bought", [&] { return n(UserData::DB_IsBuyMapLine(2)); }, "1"},
      {"guide mark", [&] { return n(UserData::DB_GuideMask(24)); }, "1"},
      {"wild gift", [&] { return n(UserData::DB_SongWild2_3()); }, "1"},
      {"days away", [&] { return n(UserData::DB_MessageGapDay()); }, "3"},
      {"board prizes", [] { return UserData::DB_PHBGetRewardCount(); }, "300|150|"},
      {"own stars", [&] { return n(UserData::DB_PHBRedStarCountPlay()); }, "8"},
      {"name", [] { return UserData::DB_PlayName(); }, "Ada"},
      {"event end", [&] { return n(UserData::DB_WinActiveEndTime(4)); }, "63933616800"},
      {"coins goal", [&] { return n(UserData::DB_WinActive5TargetCount()); }, "40"},
      {"sign-in days", [&] { return n(SignInRecord::DB_QianDaoNumber()); }, "5"},
      {"signed in today", [&] { return n(SignInRecord::DB_QianDaoNumberIsGet()); }, "1"},
      {"wheel bar", [&] { return n(WheelRecord::DB_ZhuanpanRewardNumber()); }, "2"},
      {"first gift", [&] { return n(EventsRecord::DB_Active1()); }, "1"},
      {"rotation", [&] { return n(EventsRecord::DB_WinActiveIndex()); }, "2"},
      {"joined", [&] { return n(EventsRecord::DB_PickUpWinActive()); }, "1"},
      {"free coins", [&] { return n(FreeCoinsRecord::DB_FreeCoinLastTime()); }, "63933600000"},
      {"advert coins", [&] { return n(FreeCoinsRecord::DB_FreeAdsCoinLastTime()); }, "63933600001"},
      {"adverts today", [&] { return n(FreeCoinsRecord::DB_AdwindowsUICount()); }, "4"},
      {"week end", [&] { return n(LeaderboardRecord::DB_PHBWeekDay0()); }, "63934000000"},
      {"board row", [&] { return n(LeaderboardRecord::DB_PHBRedStarCount(7)); }, "12"},
      {"idle rows", [] { return UserData::FormatBarList(LeaderboardRecord::DB_SetWeekPHBZeroStr(true)); }, "2|5|"},
      {"letter read", [&] { return n(MailRecord::DB_MessageNumberIsGet(2)); }, "1"},
      {"offer on", [&] { return n(ShopRecord::DB_Shop01ActiveIsStart()); }, "1"},
      {"offer end", [&] { return n(ShopRecord::DB_Shop01ActiveEndTime()); }, "63933620000"},
      {"task claimed", [&] { return n(TaskRecord::DB_GetTaskIsEnd(3)); }, "1"},
      {"task start", [&] { return n(TaskRecord::DB_GetTaskStartTime(3)); }, "63933000000"},
      {"task end", [&] { return n(TaskRecord::DB_GetTaskEndTime(3)); }, "63933086400"},
      {"task progress", [&] { return n(TaskRecord::DB_GetTaskCompleteSchedule(3, "Win")); }, "9"},
      {"task shown", [&] { return n(TaskRecord::DB_SetTaskCompleteScheduleLastPos(3, "Win")); }, "7"},
      {"task open", [&] { return n(TaskRecord::DB_TaskOpenTypeState(3, "Streak")); }, "1"},
      {"first task prize", [&] { return n(TaskRecord::DB_IsOneGetTaskReward()); }, "1"},
      {"animation", [&] { return n(static_cast<int>(PlayerOptions::DB_AnimationSpeed())); }, "2"},
  };
  // The level and star getters below that take no family follow the current one, so line b is
  // selected before the reads. The save already holds 1 for both the family and the last main
  // line, and this call leaves them so. Line a is still read as 42 through DB_PassLevelGame,
  // whatever the current family is.
  GameManage::levelType(LevelType::UI1);
  for (const Read& r : reads) EXPECT_EQ(r.read(), r.expected) << r.what;
}

}  // namespace
}  // namespace game
