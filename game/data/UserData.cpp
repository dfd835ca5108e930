// Scalar properties, per-day keys and composed keys of the player record.
#include "game/data/UserData.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <stdexcept>

#include "engine/store/PreferenceStore.h"
#include "game/data/UserDataStore.h"

namespace game {

namespace {

using detail::Flag;
using detail::GetI;
using detail::GetS;
using detail::GetTime;
using detail::SetFlag;
using detail::SetI;
using detail::SetS;
using detail::SetTime;

std::string DayKey(std::string_view prefix) { return std::string(prefix) + UserData::GetNowTime_Day(); }

std::string Num(int64_t n) { return std::to_string(n); }

// Ranges of read values: the longest line's limit, the editor's --level range, a century of
// developer days.
constexpr int kMaxLevelNumber = 601;
constexpr int kMaxEditorLevel = 100000;
constexpr int kMaxTestDays = 36500;
// Coins and counters: far beyond any real play, with room left to add a prize without wrapping.
constexpr int kMaxCount = 1000000000;
// The day numbers the clock gives (days since 1970) stay far below this; a sum of two stays in an int.
constexpr int kMaxDayNumber = 10000000;

// A count plus a change, saturated at the ends of an int instead of wrapping.
int SaturatingAdd(int count, int change) {
  return static_cast<int>(std::clamp<int64_t>(int64_t{count} + change, INT_MIN, INT_MAX));
}

}  // namespace

// Numbers are clamped to their range when read: a damaged or hand-edited save must not drive a
// loop past its end or a sum past INT_MAX.
#define TP_INT_PROPERTY(Name, Key, Def, Lo, Hi)                       \
  int UserData::Name() { return std::clamp(GetI(Key, Def), Lo, Hi); } \
  void UserData::Name(int value) { SetI(Key, value); }
#define TP_FLAG_PROPERTY(Name, Key)           \
  bool UserData::Name() { return Flag(Key); } \
  void UserData::Name(bool value) { SetFlag(Key, value); }
#define TP_TIME_PROPERTY(Name, Key)                      \
  int64_t UserData::Name() { return GetTime(Key, "0"); } \
  void UserData::Name(int64_t value) { SetTime(Key, value); }

TP_INT_PROPERTY(DB_Coin, "Coin", 10000, 0, kMaxCount)
TP_INT_PROPERTY(DB_MapLastQiQiuBtNumber, "MapLastQiQiuBtNumber", 1, 1, kMaxLevelNumber)
TP_INT_PROPERTY(DB_Streak, "Streak", 0, 0, kMaxCount)
TP_INT_PROPERTY(DB_LastLevel, "LastLevel", 0, 0, kMaxLevelNumber)
TP_INT_PROPERTY(DB_SameLevelContinuousFail, "SameLevelContinuousFail", 0, 0, kMaxCount)
TP_INT_PROPERTY(DB_SameLevelBuyMoreCard, "SameLevelBuyMoreCard", 0, 0, kMaxCount)
TP_INT_PROPERTY(DB_TotalBuyMoreCard, "TotalBuyMoreCard", 0, 0, kMaxCount)
TP_INT_PROPERTY(DB_GetTotalWin, "GetTotalWin", 0, 0, kMaxCount)
TP_INT_PROPERTY(DB_GetTotalPlay, "GetTotalPlay", 0, 0, kMaxCount)
TP_INT_PROPERTY(DB_OneInGame, "OneInGame", 0, 0, 1)
TP_INT_PROPERTY(DB_OneInGameTime, "OneInGameTime", 0, 0, INT_MAX)
TP_INT_PROPERTY(DB_GameDayTime, "GameDayTime", 0, 0, kMaxCount)
TP_INT_PROPERTY(DB_MessageGapDay, "MessageGapDay", 0, -kMaxDayNumber, kMaxDayNumber)
TP_INT_PROPERTY(DB_QianDaoNumber, "QianDaoNumber", 0, 0, 7)
TP_INT_PROPERTY(DB_ZhuanpanRewardNumber, "ZhuanpanRewardNumber", 0, 0, 5)
TP_FLAG_PROPERTY(DB_Active1, "Active1")
TP_FLAG_PROPERTY(DB_Active2, "Active2")
TP_INT_PROPERTY(DB_WinActiveIndex, "WinActiveNumber", 0, 0, kMaxCount)
TP_FLAG_PROPERTY(DB_PickUpWinActive, "PickUpWinActive")
TP_INT_PROPERTY(DB_WinActive4TargetCount, "WinActive4TargetCount", 0, 0, kMaxCount)
TP_INT_PROPERTY(DB_WinActive5TargetCount, "WinActive5TargetCount", 0, 0, kMaxCount)
TP_FLAG_PROPERTY(DB_HaoPing1, "HaoPing1")
TP_INT_PROPERTY(DB_SongWild2_3, "SongWild2_3", 0, 0, kMaxCount)
TP_INT_PROPERTY(DB_WinnableDeals, "WinnableDeals", 1, 0, 1)
TP_INT_PROPERTY(DB_SongVolcanic24, "SongVolcanic24", 0, 0, kMaxCount)
TP_FLAG_PROPERTY(DB_GoldenGuide, "GoldenGuide")
TP_FLAG_PROPERTY(DB_IsOneOpenAddCoinCard, "IsOneOpenAddCoinCard")
TP_FLAG_PROPERTY(DB_IsOneGetTaskReward, "IsOneGetTaskReward")
TP_FLAG_PROPERTY(DB_IsOneBack, "IsOneBack")
TP_FLAG_PROPERTY(DB_IsOneAdd3Card, "IsOneAdd3Card")
TP_FLAG_PROPERTY(DB_IsOneRed, "IsOneRed")
TP_FLAG_PROPERTY(DB_IsOneBlack, "IsOneBlack")
TP_FLAG_PROPERTY(DB_IsOneBuyMoreCard, "IsOneBuyMoreCard")
TP_INT_PROPERTY(DB_FreeGoBackCount, "FreeGoBackCount", 0, 0, kMaxCount)
TP_INT_PROPERTY(DB_FreeBuyMoreCardCount, "FreeBuyMoreCardCount", 0, 0, kMaxCount)
TP_TIME_PROPERTY(DB_FreeCoinLastTime, "FreeCoinLastTime")
TP_TIME_PROPERTY(DB_FreeAdsCoinLastTime, "FreeAdsCoinLastTime")
TP_TIME_PROPERTY(DB_PHBWeekDay0, "PHBWeekDay0")
TP_INT_PROPERTY(DB_LanguageKey, "LanguageKey", 0, -1, kMaxCount)
TP_FLAG_PROPERTY(DB_AdwindowsUI5RewardVolcano, "AdwindowsUI5RewardVolcano")
TP_INT_PROPERTY(DB_DefEditorLoadLevel, "DefEditorLoadLevel", 1, 1, kMaxEditorLevel)
TP_INT_PROPERTY(TestDay, "TestDay", 0, -kMaxTestDays, kMaxTestDays)

#undef TP_INT_PROPERTY
#undef TP_FLAG_PROPERTY
#undef TP_TIME_PROPERTY

int UserData::DB_MapSelectNumber() { return std::clamp(GetI("MapNumber", 1), 1, std::max(1, MaxMapNumber)); }
void UserData::DB_MapSelectNumber(int value) {
  if (value <= 0) value = 1;
  if (value > MaxMapNumber) value = MaxMapNumber;
  SetI("MapNumber", value);
}

int UserData::DB_MapPassNumber() { return std::clamp(GetI("MapPassNumber", 1), 1, std::max(1, MaxMapNumber)); }
void UserData::DB_MapPassNumber(int value) {
  // Family b's map has one page less than family a's; c and d keep whatever is set.
  const LevelType family = DB_LevelType();
  if (family == LevelType::Gamel) MaxMapNumber = 15;
  if (family == LevelType::UI1) MaxMapNumber = 14;
  if (value <= 0) value = 1;
  if (value > MaxMapNumber) value = MaxMapNumber;
  SetI("MapPassNumber", value);
}

int UserData::DB_CurrentMapPages() { return std::max(1, GetI("MapSelectUINumber", 1)); }
void UserData::DB_CurrentMapPages(int value) { SetI("MapSelectUINumber", value < 2 ? 1 : value); }

std::string UserData::DB_OneInGameDay() { return GetS("OneInGameDay", "0"); }
void UserData::DB_OneInGameDay(std::string_view value) { SetS("OneInGameDay", value); }

int UserData::DB_MessageNumber() {
  return std::clamp(GetI("MessageNumber", GetNowDay() - 1), -kMaxDayNumber, kMaxDayNumber);
}
void UserData::DB_MessageNumber(int value) { SetI("MessageNumber", value); }

std::string UserData::DB_PHBGetRewardCount() { return GetS("PHBGetRewardCount", ""); }
void UserData::DB_PHBGetRewardCount(std::string_view value) { SetS("PHBGetRewardCount", value); }

std::string UserData::DB_PlayName() { return GetS("SDKFBname", "Me"); }

// ---- Per-day keys ----------------------------------------------------------------------------

int UserData::DB_QianDaoNumberIsGet(bool isSave, int value) {
  const std::string key = DayKey("QianDaoNumber");
  if (isSave) SetI(key, value);
  return GetI(key, 0);
}

bool UserData::DB_ReceiveWinActive(bool isSave, bool value) {
  const std::string key = DayKey("ReceiveWinActive");
  if (isSave) SetFlag(key, value);
  return Flag(key);
}

int UserData::DB_MessageNumberIsGet(int index, bool isSave, int value) {
  const std::string key = "MessageNumberIsGet" + Num(index) + "_" + GetNowTime_Day();
  if (isSave) SetI(key, value);
  return GetI(key, 0);
}

int UserData::DB_AdwindowsUICount() { return GetI(DayKey("AdwindowsUICount"), 0); }
void UserData::DB_AdwindowsUICount(int value) { SetI(DayKey("AdwindowsUICount"), value); }

bool UserData::DB_Shop01ActiveIsStart() { return Flag(DayKey("Shop01ActiveIsStart")); }
void UserData::DB_Shop01ActiveIsStart(bool value) { SetFlag(DayKey("Shop01ActiveIsStart"), value); }

int64_t UserData::DB_Shop01ActiveEndTime(bool isSave, int64_t value) {
  const std::string key = DayKey("Shop01ActiveEndTimeEndTime");
  if (isSave) SetTime(key, value);
  return GetTime(key, "0");
}

// ---- Keys composed with a number or a name ---------------------------------------------------

int UserData::DB_Props(PropsType propsType, int addCount) {
  const std::string key = "Props_" + std::string(Name(propsType));
  if (addCount != 0) SetI(key, SaturatingAdd(std::max(0, GetI(key, 0)), addCount));
  return std::max(0, GetI(key, 0));
}

bool UserData::DB_SkillOpenState(PropsType propsType, bool isSave, bool State) {
  const std::string key = "SkillOpenState" + std::string(Name(propsType));
  if (isSave) SetFlag(key, State);
  return Flag(key);
}

bool UserData::DB_PlayArrowWarn(PropsType propsType, bool value, bool isSave) {
  const std::string key = "PlayArrowWarn" + Num(static_cast<int>(propsType));
  if (isSave) SetFlag(key, value);
  return Flag(key);
}

bool UserData::DB_SkillArrowWarn(PropsType propsType, bool value, bool isSave) {
  const std::string key = "SkillArrowWarn" + Num(static_cast<int>(propsType));
  if (isSave) SetFlag(key, value);
  return Flag(key);
}

std::string UserData::DB_LevelStar(LevelType levelType, int level, std::string_view starCount) {
  const char* prefix = "LevelStarUI3_Star";
  switch (levelType) {
    case LevelType::Gamel: prefix = "LevelStar"; break;
    case LevelType::UI1: prefix = "LevelStarUI1_Star"; break;
    case LevelType::UI2: prefix = "LevelStarUI2_Star"; break;
    default: break;  // family d, and any value out of range
  }
  const std::string key = prefix + Num(level);
  if (!starCount.empty()) SetS(key, starCount);
  return GetS(key, "0,0,0");
}

std::string UserData::DB_LevelStar(int level, std::string_view starCount) {
  return DB_LevelStar(DB_LevelType(), level, starCount);
}

std::string UserData::DB_LevelRedStar(int level, std::string_view starCount) {
  const std::string key = (DB_MapLastLineIndex() == 1 ? "LevelRedStarUI1" : "LevelRedStar") + Num(level);
  if (!starCount.empty()) SetS(key, starCount);
  return GetS(key, "0,0,0");
}

int UserData::DB_GuideMask(int level, int value, bool isSave) {
  const std::string key = "GuideMask" + Num(level);
  if (isSave) SetI(key, value);
  return GetI(key, 0);
}

int UserData::DB_GuideAnim(int level, int value, bool isSave) {
  const std::string key = "GuideAnim" + Num(level);
  if (isSave) SetI(key, value);
  return GetI(key, 0);
}

bool UserData::DB_IsBuyMapLine(int line, bool value, bool isSave) {
  const std::string key = "IsBuyMapLine" + Num(line);
  if (isSave) SetFlag(key, value);
  return Flag(key);
}

int64_t UserData::DB_WinActiveEndTime(int num, bool isSave, int64_t value) {
  const std::string key = "Active" + Num(num) + "EndTime";
  if (isSave) SetTime(key, value);
  return GetTime(key, "0");
}

bool UserData::WinActiveIsStart(int num) { return GetCurrentSecond() < DB_WinActiveEndTime(num); }

bool UserData::DB_GetTaskIsEnd(int taskID, bool isSave, bool value) {
  const std::string key = "GetTaskIsEnd" + Num(taskID);
  if (isSave) SetFlag(key, value);
  return Flag(key);
}

int64_t UserData::DB_GetTaskStartTime(int taskID, bool isSave, int64_t value) {
  const std::string key = "GetTaskStartTime" + Num(taskID);
  if (isSave) SetTime(key, value);
  return GetTime(key, "-1");
}

int64_t UserData::DB_GetTaskEndTime(int taskID, bool isSave, int64_t value) {
  const std::string key = "GetTaskEndTime" + Num(taskID);
  if (isSave) SetTime(key, value);
  return GetTime(key, "0");
}

int UserData::DB_GetTaskCompleteSchedule(int taskID, std::string_view taskType, bool isSave, int addCount) {
  const std::string key = "GetTaskCompleteSchedule" + Num(taskID) + std::string(taskType);
  if (isSave) SetI(key, SaturatingAdd(std::max(0, GetI(key, 0)), addCount));
  return std::max(0, GetI(key, 0));
}

int UserData::DB_SetTaskCompleteScheduleLastPos(int taskID, std::string_view taskType, bool isSave, int count) {
  const std::string key = "SetTaskCompleteScheduleLastPos" + Num(taskID) + std::string(taskType);
  if (isSave) SetI(key, count);
  return GetI(key, 0);
}

bool UserData::DB_TaskOpenTypeState(int taskID, std::string_view taskOpenType, bool isSave, int o) {
  const std::string key = "TaskOpenTypeState" + Num(taskID) + std::string(taskOpenType);
  if (isSave) SetI(key, o);
  return Flag(key);
}

int UserData::DB_PHBRedStarCount(int num, bool isSave, int value, bool isAddSave) {
  const std::string key = "PHBRedStarCount" + Num(num);
  if (isAddSave) {
    SetI(key, SaturatingAdd(GetI(key, -1), value));
  } else if (isSave) {
    SetI(key, value);
  }
  return GetI(key, -1);
}

int UserData::DB_PHBRedStarCountPlay(bool isSave, int value) {
  const std::string key = "PHBRedStarCount" + Num(playId);
  if (isSave) SetI(key, value);
  return GetI(key, 0);
}

std::vector<int> UserData::DB_SetWeekPHBZeroStr(bool isGet, const std::vector<int>& vs, bool isSave) {
  if (isSave) SetS("SetWeekPHBZeroStr", FormatBarList(vs));
  if (!isGet) return {};
  return ParseBarList(GetS("SetWeekPHBZeroStr", ""));
}

std::string UserData::FormatBarList(const std::vector<int>& values) {
  std::string text;
  for (int v : values) text += std::to_string(v) + "|";
  return text;
}

std::vector<int> UserData::ParseBarList(std::string_view text) {
  std::vector<int> values;
  size_t start = 0;
  while (start <= text.size()) {
    size_t bar = text.find('|', start);
    if (bar == std::string_view::npos) bar = text.size();
    std::string_view piece = text.substr(start, bar - start);
    if (!piece.empty()) {
      int v = 0;
      auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
      if (ec != std::errc() || end != piece.data() + piece.size())
        throw std::invalid_argument("bar list \"" + std::string(text) + "\": \"" + std::string(piece) +
                                    "\" is not an integer");
      values.push_back(v);
    }
    start = bar + 1;
  }
  return values;
}

}  // namespace game
