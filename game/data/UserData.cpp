// Scalar properties, per-day keys and composed keys of the player record.
#include "game/data/UserData.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <stdexcept>

#include "engine/store/PreferenceStore.h"
#include "game/data/RecordKeys.h"
#include "game/data/UserDataStore.h"

namespace game {

namespace {

using detail::Flag;
using detail::GetI;
using detail::GetS;
using detail::GetTime;
using detail::kMaxCount;
using detail::SaturatingAdd;
using detail::SetFlag;
using detail::SetI;
using detail::SetS;
using detail::SetTime;

// Ranges of read values: the longest line's limit, the editor's --level range, a century of
// developer days.
constexpr int kMaxLevelNumber = 601;
constexpr int kMaxEditorLevel = 100000;
constexpr int kMaxTestDays = 36500;
// The day numbers the clock gives (days since 1970) stay far below this; a sum of two stays in an int.
constexpr int kMaxDayNumber = 10000000;

}  // namespace

// In each integer row the key is followed by the value for a record without that key, then the
// lowest and highest value a read gives. A new player therefore starts with 10000 coins, and
// DB_WinnableDeals starts at 1.
TP_INT_PROPERTY(UserData, DB_Coin, keys::kCoin, 10000, 0, kMaxCount)
TP_INT_PROPERTY(UserData, DB_MapLastQiQiuBtNumber, keys::kMapLastQiQiuBtNumber, 1, 1, kMaxLevelNumber)
TP_INT_PROPERTY(UserData, DB_Streak, keys::kStreak, 0, 0, kMaxCount)
TP_INT_PROPERTY(UserData, DB_LastLevel, keys::kLastLevel, 0, 0, kMaxLevelNumber)
TP_INT_PROPERTY(UserData, DB_SameLevelContinuousFail, keys::kSameLevelContinuousFail, 0, 0, kMaxCount)
TP_INT_PROPERTY(UserData, DB_SameLevelBuyMoreCard, keys::kSameLevelBuyMoreCard, 0, 0, kMaxCount)
TP_INT_PROPERTY(UserData, DB_TotalBuyMoreCard, keys::kTotalBuyMoreCard, 0, 0, kMaxCount)
TP_INT_PROPERTY(UserData, DB_GetTotalWin, keys::kGetTotalWin, 0, 0, kMaxCount)
TP_INT_PROPERTY(UserData, DB_GetTotalPlay, keys::kGetTotalPlay, 0, 0, kMaxCount)
TP_INT_PROPERTY(UserData, DB_OneInGame, keys::kOneInGame, 0, 0, 1)
TP_INT_PROPERTY(UserData, DB_OneInGameTime, keys::kOneInGameTime, 0, 0, INT_MAX)
TP_INT_PROPERTY(UserData, DB_GameDayTime, keys::kGameDayTime, 0, 0, kMaxCount)
TP_INT_PROPERTY(UserData, DB_MessageGapDay, keys::kMessageGapDay, 0, -kMaxDayNumber, kMaxDayNumber)
TP_FLAG_PROPERTY(UserData, DB_Active2, keys::kActive2)
TP_INT_PROPERTY(UserData, DB_WinActive4TargetCount, keys::kWinActive4TargetCount, 0, 0, kMaxCount)
TP_INT_PROPERTY(UserData, DB_WinActive5TargetCount, keys::kWinActive5TargetCount, 0, 0, kMaxCount)
TP_FLAG_PROPERTY(UserData, DB_HaoPing1, keys::kHaoPing1)
TP_INT_PROPERTY(UserData, DB_SongWild2_3, keys::kSongWild2_3, 0, 0, kMaxCount)
TP_INT_PROPERTY(UserData, DB_WinnableDeals, keys::kWinnableDeals, 1, 0, 1)
TP_INT_PROPERTY(UserData, DB_SongVolcanic24, keys::kSongVolcanic24, 0, 0, kMaxCount)
TP_FLAG_PROPERTY(UserData, DB_GoldenGuide, keys::kGoldenGuide)
TP_FLAG_PROPERTY(UserData, DB_IsOneOpenAddCoinCard, keys::kIsOneOpenAddCoinCard)
TP_FLAG_PROPERTY(UserData, DB_IsOneBack, keys::kIsOneBack)
TP_FLAG_PROPERTY(UserData, DB_IsOneAdd3Card, keys::kIsOneAdd3Card)
TP_FLAG_PROPERTY(UserData, DB_IsOneRed, keys::kIsOneRed)
TP_FLAG_PROPERTY(UserData, DB_IsOneBlack, keys::kIsOneBlack)
TP_FLAG_PROPERTY(UserData, DB_IsOneBuyMoreCard, keys::kIsOneBuyMoreCard)
TP_INT_PROPERTY(UserData, DB_FreeGoBackCount, keys::kFreeGoBackCount, 0, 0, kMaxCount)
TP_INT_PROPERTY(UserData, DB_FreeBuyMoreCardCount, keys::kFreeBuyMoreCardCount, 0, 0, kMaxCount)
TP_INT_PROPERTY(UserData, DB_LanguageKey, keys::kLanguageKey, 0, -1, kMaxCount)
TP_INT_PROPERTY(UserData, DB_DefEditorLoadLevel, keys::kDefEditorLoadLevel, 1, 1, kMaxEditorLevel)
TP_INT_PROPERTY(UserData, TestDay, keys::kTestDay, 0, -kMaxTestDays, kMaxTestDays)

int UserData::DB_MapSelectNumber() { return std::clamp(GetI(keys::kMapNumber, 1), 1, std::max(1, MaxMapNumber)); }
// Limits the page to 1 through MaxMapNumber before storing. The getter limits it again, because
// MaxMapNumber may have become smaller since the value was saved.
void UserData::DB_MapSelectNumber(int value) {
  if (value <= 0) value = 1;
  if (value > MaxMapNumber) value = MaxMapNumber;
  SetI(keys::kMapNumber, value);
}

// The inner max keeps the upper bound from falling below 1, since std::clamp requires its bounds
// in order.
int UserData::DB_MapPassNumber() { return std::clamp(GetI(keys::kMapPassNumber, 1), 1, std::max(1, MaxMapNumber)); }
// Besides storing the page, this sets the shared MaxMapNumber that both map getters and
// DB_MapSelectNumber's setter use, so calling it can change what they return or accept.
void UserData::DB_MapPassNumber(int value) {
  // Family b's map has one page less than family a's; c and d keep whatever is set.
  const LevelType family = DB_LevelType();
  // The limit has to be set before value is checked against it: in family UI1 a value of 15 is
  // stored as 14.
  if (family == LevelType::Gamel) MaxMapNumber = 15;
  if (family == LevelType::UI1) MaxMapNumber = 14;
  if (value <= 0) value = 1;
  if (value > MaxMapNumber) value = MaxMapNumber;
  SetI(keys::kMapPassNumber, value);
}

// Only the lower end is bounded here; the page is not compared with MaxMapNumber.
int UserData::DB_CurrentMapPages() { return std::max(1, GetI(keys::kMapSelectUINumber, 1)); }
void UserData::DB_CurrentMapPages(int value) { SetI(keys::kMapSelectUINumber, value < 2 ? 1 : value); }

std::string UserData::DB_OneInGameDay() { return GetS(keys::kOneInGameDay, "0"); }
void UserData::DB_OneInGameDay(std::string_view value) { SetS(keys::kOneInGameDay, value); }

int UserData::DB_MessageNumber() {
  // Without a stored value the answer is yesterday's day number. The clamp keeps a damaged value
  // small enough for day arithmetic in an int.
  return std::clamp(GetI(keys::kMessageNumber, GetNowDay() - 1), -kMaxDayNumber, kMaxDayNumber);
}
void UserData::DB_MessageNumber(int value) { SetI(keys::kMessageNumber, value); }

std::string UserData::DB_PHBGetRewardCount() { return GetS(keys::kPHBGetRewardCount, ""); }
void UserData::DB_PHBGetRewardCount(std::string_view value) { SetS(keys::kPHBGetRewardCount, value); }

std::string UserData::DB_PlayName() { return GetS(keys::kSdkFbName, "Me"); }

// ---- Per-day keys ----------------------------------------------------------------------------

std::string UserData::DayKey(std::string_view prefix) { return keys::With(prefix, GetNowTime_Day()); }

bool UserData::DB_ReceiveWinActive(bool isSave, bool value) {
  // The key is built once, so the write and the read below use the same day even if midnight
  // passes between them. A new day gives a new key, whose flag has not been written yet.
  const std::string key = DayKey(keys::kReceiveWinActive);
  if (isSave) SetFlag(key, value);
  return Flag(key);
}

// ---- Keys composed with a number or a name ---------------------------------------------------

int UserData::DB_Props(PropsType propsType, int addCount) {
  const std::string key = keys::Item(propsType);
  // An addCount of 0 is a pure read. A negative stored count is treated as 0 before adding, so -4
  // plus 3 gives 3, not -1.
  if (addCount != 0) SetI(key, SaturatingAdd(std::max(0, GetI(key, 0)), addCount));
  // Reads back with a floor of 0, so taking 5 from a count of 3 returns 0.
  return std::max(0, GetI(key, 0));
}

// Here isSave comes before the value, while DB_PlayArrowWarn, DB_SkillArrowWarn and
// DB_IsBuyMapLine take the value first. Both are bool, so swapped arguments compile without
// complaint.
bool UserData::DB_SkillOpenState(PropsType propsType, bool isSave, bool State) {
  const std::string key = keys::SkillOpenState(propsType);
  if (isSave) SetFlag(key, State);
  return Flag(key);
}

bool UserData::DB_PlayArrowWarn(PropsType propsType, bool value, bool isSave) {
  // The key carries the enumerator's number, not its name, so renumbering PropsType would attach
  // saved marks to other items.
  const std::string key = keys::With(keys::kPlayArrowWarn, static_cast<int>(propsType));
  if (isSave) SetFlag(key, value);
  return Flag(key);
}

bool UserData::DB_SkillArrowWarn(PropsType propsType, bool value, bool isSave) {
  const std::string key = keys::With(keys::kSkillArrowWarn, static_cast<int>(propsType));
  if (isSave) SetFlag(key, value);
  return Flag(key);
}

// An empty starCount means read only; other text is stored as given, without a check of its form.
// Each family has its own prefix, so the same level number keeps separate stars in each.
std::string UserData::DB_LevelStar(LevelType levelType, int level, std::string_view starCount) {
  std::string_view prefix = keys::kLevelStarUI3;
  switch (levelType) {
    case LevelType::Gamel: prefix = keys::kLevelStar; break;
    case LevelType::UI1: prefix = keys::kLevelStarUI1; break;
    case LevelType::UI2: prefix = keys::kLevelStarUI2; break;
    default: break;  // family d, and any value out of range
  }
  const std::string key = keys::With(prefix, level);
  if (!starCount.empty()) SetS(key, starCount);
  // A level with nothing stored yields three zeros, so callers can split the text without a
  // special case.
  return GetS(key, "0,0,0");
}

std::string UserData::DB_LevelStar(int level, std::string_view starCount) {
  return DB_LevelStar(DB_LevelType(), level, starCount);
}

std::string UserData::DB_LevelRedStar(int level, std::string_view starCount) {
  // Only line index 1 selects the second prefix; every other index shares the first.
  const std::string key = keys::LevelRedStar(DB_MapLastLineIndex() == 1, level);
  if (!starCount.empty()) SetS(key, starCount);
  return GetS(key, "0,0,0");
}

// Saving hangs on isSave and not on value, because 0 is a mask that can be stored deliberately.
int UserData::DB_GuideMask(int level, int value, bool isSave) {
  const std::string key = keys::GuideMask(level);
  if (isSave) SetI(key, value);
  return GetI(key, 0);
}

int UserData::DB_GuideAnim(int level, int value, bool isSave) {
  const std::string key = keys::With(keys::kGuideAnim, level);
  if (isSave) SetI(key, value);
  return GetI(key, 0);
}

bool UserData::DB_IsBuyMapLine(int line, bool value, bool isSave) {
  const std::string key = keys::IsBuyMapLine(line);
  if (isSave) SetFlag(key, value);
  return Flag(key);
}

int64_t UserData::DB_WinActiveEndTime(int num, bool isSave, int64_t value) {
  // The number sits in the middle of the key: num 4 gives "Active4EndTime".
  const std::string key = keys::WinActiveEndTime(num);
  if (isSave) SetTime(key, value);
  return GetTime(key, "0");
}

// A missing end time reads as 0, so an event that was never given one is not running. The
// comparison is strict: the event is already over in the second equal to its end time.
bool UserData::WinActiveIsStart(int num) { return GetCurrentSecond() < DB_WinActiveEndTime(num); }

int UserData::DB_PHBRedStarCountPlay(bool isSave, int value) {
  // The row comes from playId at the moment of the call, so playId must be set to the intended row
  // beforehand.
  const std::string key = keys::With(keys::kPHBRedStarCount, playId);
  if (isSave) SetI(key, value);
  return GetI(key, 0);
}

// Every value is followed by a bar, the last one included: 3 and 5 give "3|5|", and an empty list
// gives an empty text.
std::string UserData::FormatBarList(const std::vector<int>& values) {
  std::string text;
  for (int v : values) text += std::to_string(v) + "|";
  return text;
}

// Reverses FormatBarList. Empty pieces are skipped, so the closing bar adds no value and "3||5"
// reads as 3 and 5. One bad piece throws and no partial list is returned.
std::vector<int> UserData::ParseBarList(std::string_view text) {
  std::vector<int> values;
  size_t start = 0;
  // The equality lets the loop look at the empty piece after a closing bar. The last piece ends at
  // text.size(), which moves start one past it and ends the loop.
  while (start <= text.size()) {
    size_t bar = text.find('|', start);
    if (bar == std::string_view::npos) bar = text.size();
    std::string_view piece = text.substr(start, bar - start);
    if (!piece.empty()) {
      int v = 0;
      auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
      // The whole piece must be consumed: "5x" stops early, " 5" and "+5" are not accepted by
      // from_chars, and a number too large for int sets ec.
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
