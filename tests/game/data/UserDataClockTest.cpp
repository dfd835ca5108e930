/*
 * Checks the game's date and time functions at a clock that SetLocalTime sets to a chosen local
 * time and UTC offset. The day and second counts are taken from the local wall clock as if it were
 * UTC, so the offset never shows in the expected values. Two epochs appear, 1970 and the year 1,
 * which lie 62135596800 seconds apart. The remaining tests cover rounding, the shift by whole
 * days, the conversion between dates and seconds, and the countdown text.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "UserDataTestSupport.h"
#include "game/data/UserData.h"

namespace game {
namespace {

using testing::RecordTest;
using testing::SetLocalTime;

class UserDataClockTest : public RecordTest {};

// Expected values worked out independently (date(1), Python's datetime).
TEST_F(UserDataClockTest, LocalDayAndSecondCounts) {
  struct Case {
    const char* what;
    int y, mo, d, h, mi, s, ms, offset;
    const char* day;
    const char* hours;
    int nowDay;
    int64_t unixLocal;  // GetTimeStamp
  };
  const Case cases[] = {
      {"morning", 2026, 12, 23, 10, 0, 0, 0, 3600, "20261223", "10_00_00", 20810, 1798020000},
      {"last second of the year", 2026, 12, 31, 23, 59, 59, 0, 3600, "20261231", "23_59_59", 20818, 1798761599},
      {"new year", 2027, 1, 1, 0, 0, 0, 0, 3600, "20270101", "00_00_00", 20819, 1798761600},
      {"leap day", 2028, 2, 29, 0, 0, 0, 0, -5 * 3600, "20280229", "00_00_00", 21243, 1835395200},
      {"end of April", 2027, 4, 30, 23, 59, 59, 0, 9 * 3600, "20270430", "23_59_59", 20938, 1809129599},
      {"first of May", 2027, 5, 1, 0, 0, 1, 0, 9 * 3600, "20270501", "00_00_01", 20939, 1809129601},
      // Local midnight lies on another UTC day: the local date decides.
      {"west of UTC", 2026, 12, 23, 23, 30, 0, 0, -8 * 3600, "20261223", "23_30_00", 20810, 1798068600},
  };
  // In the first case day 20810 times 86400 is 1797984000, and ten hours add 36000, which gives
  // 1798020000. The offset of 3600 plays no part.
  for (const auto& c : cases) {
    SetLocalTime(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms, c.offset);
    EXPECT_EQ(UserData::GetNowTime_Day(), c.day) << c.what;
    EXPECT_EQ(UserData::GetNowTime_Hours(), c.hours) << c.what;
    EXPECT_EQ(UserData::GetNowDay(), c.nowDay) << c.what;
    EXPECT_EQ(UserData::GetTimeStamp(), std::to_string(c.unixLocal)) << c.what;
    EXPECT_EQ(UserData::GetNowTime(), c.unixLocal) << c.what;
    EXPECT_EQ(UserData::GetCurrentSecond(), c.unixLocal + 62135596800) << c.what;
  }
  SetLocalTime(2026, 12, 23, 10, 0, 0);
  EXPECT_EQ(UserData::GetCurrentSecond(), 63933616800);
}

TEST_F(UserDataClockTest, TimeStampRoundsHalvesToEvenWhileSecondsTruncate) {
  struct Case {
    int second, ms;
    int64_t stamp;
  };
  // The base has to be even, because a half goes to the even neighbour: 0.5 s falls back to the
  // base, while 1.5 s goes up to base + 2. An odd base would swap the two results.
  const int64_t base = 1798020000;  // 2026-12-23 10:00:00 local, an even second
  for (const Case c : {Case{0, 499, base}, Case{0, 500, base}, Case{0, 501, base + 1}, Case{1, 500, base + 2},
                       Case{1, 499, base + 1}, Case{0, 999, base + 1}}) {
    SetLocalTime(2026, 12, 23, 10, 0, c.second, c.ms);
    EXPECT_EQ(UserData::GetTimeStamp(), std::to_string(c.stamp)) << c.second << "." << c.ms;
    EXPECT_EQ(UserData::GetCurrentSecond(), base + c.second + 62135596800) << "whole seconds truncate";
  }
}

TEST_F(UserDataClockTest, TestDayMovesNowExceptTheMillisecondClock) {
  SetLocalTime(2028, 3, 1, 0, 7, 8, 9);
  const int64_t second = UserData::GetCurrentSecond();
  const int day = UserData::GetNowDay();
  // Minute 7, second 08 and millisecond 009 are read as one number, so the leading zero of the
  // minute is lost.
  EXPECT_EQ(UserData::GetNowTime_FF(), 708009);  // "mmssfff"
  UserData::TestDay(-1);
  EXPECT_EQ(UserData::GetNowTime_Day(), "20280229");
  EXPECT_EQ(UserData::GetNowTime_Hours(), "00_07_08");
  EXPECT_EQ(UserData::GetCurrentSecond(), second - 86400);
  EXPECT_EQ(UserData::GetNowDay(), day - 1);
  EXPECT_EQ(UserData::GetNowTime_FF(), 708009);
  // The shift replaces the one before it and does not add to it: the result is 365 days from the
  // original second, not 364.
  UserData::TestDay(365);
  EXPECT_EQ(UserData::GetNowTime_Day(), "20290301");
  EXPECT_EQ(UserData::GetCurrentSecond(), second + 365 * 86400);
}

// These ticks are whole seconds since the start of the year 1, not the 100-nanosecond ticks of
// .NET.
TEST_F(UserDataClockTest, TicksAndDatesAreInverse) {
  struct Case {
    tp::DateTime date;
    int64_t ticks;
  };
  const Case cases[] = {
      {{1, 1, 1, 0, 0, 0}, 0},
      {{1970, 1, 1, 0, 0, 0}, 62135596800},
      {{2026, 12, 23, 10, 0, 0}, 63933616800},
      {{2028, 2, 29, 12, 34, 56}, 63971037296},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UserData::GetLongTicks(c.date), c.ticks);
    const tp::DateTime back = UserData::GetDateTime(c.ticks);
    EXPECT_EQ(std::tie(back.year, back.month, back.day, back.hour, back.minute, back.second),
              std::tie(c.date.year, c.date.month, c.date.day, c.date.hour, c.date.minute, c.date.second));
  }
  // Twelve hours after 12:34:56 is 00:34:56 on the next day, so the month has to roll over after
  // February 29.
  EXPECT_EQ(UserData::GetDateTime(63971037296 + 12 * 3600).day, 1) << "the day after a leap day is March 1";
}

// The day part appears only once there is a full day: 86399 has three parts and 86400 has four.
// 360000 s are 100 hours, shown as 4 days and 4 hours. Negative input is divided towards zero and
// each part keeps its own sign, so -61 becomes 0 hours, -1 minute and -1 second.
TEST_F(UserDataClockTest, CountdownText) {
  struct Case {
    int64_t seconds;
    const char* text;
  };
  const Case cases[] = {
      {0, "00:00:00"},          {59, "00:00:59"},
      {3661, "01:01:01"},       {86399, "23:59:59"},
      {86400, "01:00:00:00"},   {90061, "01:01:01:01"},
      {360000, "04:04:00:00"},  {-61, "00:-01:-01"},
      {-86400, "-01:00:00:00"}, {10 * 86400 + 5, "10:00:00:05"},
  };
  for (const auto& c : cases) EXPECT_EQ(UserData::FormatIntToStringDate(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace game
