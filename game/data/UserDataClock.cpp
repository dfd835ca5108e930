// The clock functions of the player record. "Now" is local time moved by TestDay whole days, so
// the developer panel can push every timed feature into another day.
#include <cstdio>

#include "engine/core/Clock.h"
#include "game/data/UserData.h"

namespace game {

namespace {

// Seconds from 0001-01-01 to 1970-01-01.
constexpr int64_t kEpochFromYearOne = 719162LL * 86400;

// Rounds toward minus infinity where plain division rounds toward zero: -1500 ms over 1000 gives
// -2, not -1, so a moment before the epoch still falls in the second that contains it.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Local wall time in milliseconds since 1970-01-01, optionally moved by TestDay.
int64_t LocalMs(bool withTestDay) {
  const int64_t utc = tp::Clock::UtcNowMs();
  // The offset is looked up for this very instant, so a daylight-saving change is followed. The
  // sum is a wall-clock reading, not a UTC time any more.
  int64_t ms = utc + static_cast<int64_t>(tp::Clock::LocalOffsetSeconds(utc)) * 1000;
  if (withTestDay) ms += static_cast<int64_t>(UserData::TestDay()) * 86400000;
  return ms;
}

std::string TwoDigits(int64_t v) {
  char buf[32];
  if (v < 0) std::snprintf(buf, sizeof buf, "-%02lld", static_cast<long long>(-v));
  else std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(v));
  return buf;
}

}  // namespace

int64_t UserData::GetCurrentSecond() { return FloorDiv(LocalMs(true), 1000) + kEpochFromYearOne; }

int UserData::GetNowDay() { return static_cast<int>(LocalMs(true) / 86400000); }

std::string UserData::GetTimeStamp() {
  const int64_t ms = LocalMs(true);
  int64_t s = FloorDiv(ms, 1000);
  const int64_t rest = ms - s * 1000;
  // An exact half goes to the even second: 2500 ms gives 2, 3500 ms gives 4.
  if (rest > 500 || (rest == 500 && (s % 2 != 0))) ++s;
  return std::to_string(s);
}

int UserData::GetNowTime() { return static_cast<int>(std::stoll(GetTimeStamp())); }

std::string UserData::GetNowTime_Day() {
  // The milliseconds are already local, so ToUtc only splits them into fields and adds no second
  // offset.
  const tp::DateTime t = tp::Clock::ToUtc(LocalMs(true));
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", t.year, t.month, t.day);
  return buf;
}

std::string UserData::GetNowTime_Hours() {
  const tp::DateTime t = tp::Clock::ToUtc(LocalMs(true));
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d_%02d_%02d", t.hour, t.minute, t.second);
  return buf;
}

int UserData::GetNowTime_FF() {
  const tp::DateTime t = tp::Clock::ToUtc(LocalMs(false));
  // 5 min 7 s 42 ms gives 507042; leading zeros are lost in the integer.
  return t.minute * 100000 + t.second * 1000 + t.millisecond;
}

int64_t UserData::GetLongTicks(const tp::DateTime& d) {
  // Same unit and origin as GetCurrentSecond, so the two can be compared directly; milliseconds
  // are dropped and TestDay is not added.
  return (tp::Clock::DaysFromCivil(d.year, d.month, d.day) * 86400 + kEpochFromYearOne) + d.hour * 3600 +
         d.minute * 60 + d.second;
}

tp::DateTime UserData::GetDateTime(int64_t ticks) { return tp::Clock::ToUtc((ticks - kEpochFromYearOne) * 1000); }

std::string UserData::FormatIntToStringDate(int64_t time) {
  const int64_t d = time / 86400;
  // 90061 seconds split into d = 1, h = 25 - 24 = 1, m = 1501 - 1500 = 1, s = 3661 - 60 - 3600 =
  // 1, giving "01:01:01:01".
  const int64_t h = time / 3600 - 24 * d;
  const int64_t m = time / 60 - 60 * (time / 3600);
  const int64_t s = (time % 86400) - 60 * m - 3600 * h;
  // Division truncates, so a negative duration puts the sign on each non-zero part: -3661 gives
  // "-01:-01:-01".
  if (time >= -86399 && time <= 86399) return TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
  return TwoDigits(d) + ":" + TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
}

}  // namespace game
