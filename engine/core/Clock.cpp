/*
 * Holds the process's one notion of the current time, either the system clock or a manual instant,
 * and converts between epoch milliseconds and calendar fields. UtcNowMs chooses the source; ToUtc
 * splits an instant into days and a remainder and has CivilFromDays name the date, and ToLocal
 * runs the same split on an instant shifted by the local offset. ParseIso goes the other way
 * through DaysFromCivil and leaves the clock alone: its two results are what SetManual takes.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace tp {
namespace {
bool gManual = false;
int64_t gManualMs = 0;
double gManualFrac = 0;  // sub-millisecond remainder of Advance
int gManualOffset = 0;
}  // namespace

// Counts years from March, so a leap day falls at the end of the year and the month formula needs
// no leap case. 1970-01-01 becomes year 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 +
// 135080 - 719468 gives 0.
int64_t Clock::DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void Clock::CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  // Division truncates toward zero, so a negative day count is lowered first to land in the era
  // that contains it, keeping doe in 0..146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Month counted from March as 0: doy 306 gives mp 10, which is January of the next civil year,
  // hence the year correction at the end.
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

int64_t Clock::UtcNowMs() {
  if (gManual) return gManualMs;
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// In manual mode the offset is the same for every instant; on the system clock it is looked up for
// the given instant, so it can differ between summer and winter.
int Clock::LocalOffsetSeconds(int64_t utcMs) {
  if (gManual) return gManualOffset;
  std::time_t t = static_cast<std::time_t>(utcMs / 1000);
  std::tm tm{};
  localtime_r(&t, &tm);
  return static_cast<int>(tm.tm_gmtoff);
}

DateTime Clock::ToUtc(int64_t ms) {
  // Rounds down for times before 1970 too, so the remainders stay non-negative: -1 ms gives second
  // -1 and 999 ms, then day -1 and 23:59:59.
  int64_t secs = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
  int milli = static_cast<int>(ms - secs * 1000);
  int64_t days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
  int64_t rem = secs - days * 86400;
  DateTime d;
  CivilFromDays(days, d.year, d.month, d.day);
  d.hour = static_cast<int>(rem / 3600);
  d.minute = static_cast<int>(rem / 60 % 60);
  d.second = static_cast<int>(rem % 60);
  d.millisecond = milli;
  // The remainder can be as low as -6, so 11 (4 plus a whole week) is added to keep the sum
  // positive.
  d.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  return d;
}

DateTime Clock::ToLocal(int64_t ms) { return ToUtc(ms + static_cast<int64_t>(LocalOffsetSeconds(ms)) * 1000); }
DateTime Clock::LocalNow() { return ToLocal(UtcNowMs()); }
DateTime Clock::UtcNow() { return ToUtc(UtcNowMs()); }

void Clock::SetManual(int64_t utcMs, int offset) {
  gManual = true;
  gManualMs = utcMs;
  gManualFrac = 0;
  gManualOffset = offset;
}
// Does not switch to manual mode, and a later SetManual replaces the value.
void Clock::SetManualLocalOffset(int offset) { gManualOffset = offset; }

// Has no effect on the system clock. The fraction is carried because frame steps are rarely whole
// milliseconds: two steps of 1/60 s add 16 and then 17, where plain truncation would lose time on
// each.
void Clock::Advance(double seconds) {
  if (!gManual) return;
  double ms = seconds * 1000.0 + gManualFrac;
  double whole = std::floor(ms);
  gManualFrac = ms - whole;
  gManualMs += static_cast<int64_t>(whole);
}

void Clock::UseSystem() { gManual = false; }
bool Clock::IsManual() { return gManual; }

namespace {
// Exactly `count` decimal digits at `p` (no sign, no spaces); advances `p`.
bool Digits(const std::string& s, size_t& p, int count, int& out) {
  // Checking the length first keeps every index in the loop within the text.
  if (p + static_cast<size_t>(count) > s.size()) return false;
  out = 0;
  for (int i = 0; i < count; ++i, ++p) {
    if (s[p] < '0' || s[p] > '9') return false;
    out = out * 10 + (s[p] - '0');
  }
  return true;
}
// Leaves the position unchanged on a mismatch, so an optional part can be tried without being
// consumed.
bool Char(const std::string& s, size_t& p, char c) {
  if (p >= s.size() || s[p] != c) return false;
  ++p;
  return true;
}
// The month must already be known to be 1..12, as it indexes the table.
int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}
}  // namespace

// A date that does not exist (2026-02-30, 24:00, a 60th second) is refused rather than rolled
// into the next day, so a typo cannot move the clock somewhere unintended.
bool Clock::ParseIso(const std::string& s, int64_t& utcMs, int& offsetSeconds) {
  int y, mo, d, h = 0, mi = 0, se = 0;
  size_t p = 0;
  if (!Digits(s, p, 4, y) || !Char(s, p, '-') || !Digits(s, p, 2, mo) || !Char(s, p, '-') || !Digits(s, p, 2, d))
    return false;
  if (p < s.size() && (s[p] == 'T' || s[p] == ' ')) {
    ++p;
    if (!Digits(s, p, 2, h) || !Char(s, p, ':') || !Digits(s, p, 2, mi) || !Char(s, p, ':') || !Digits(s, p, 2, se))
      return false;
  }
  int milli = 0;
  if (Char(s, p, '.')) {
    int digits = 0;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
      // Digits past the third are dropped, not rounded, and short fractions are padded below: ".5"
      // gives 500, ".1239" gives 123.
      if (digits < 3) milli = milli * 10 + (s[p] - '0');
      ++digits;
      ++p;
    }
    if (digits == 0) return false;
    for (int i = digits; i < 3; ++i) milli *= 10;
  }
  int offset = 0;
  if (p < s.size()) {
    if (s[p] == 'Z' && p + 1 == s.size()) {
      offset = 0;
    } else if (s[p] == '+' || s[p] == '-') {
      const int sign = s[p++] == '-' ? -1 : 1;
      int oh, om;
      if (!Digits(s, p, 2, oh) || !Char(s, p, ':') || !Digits(s, p, 2, om) || p != s.size()) return false;
      if (oh > 14 || om > 59) return false;
      offset = (oh * 3600 + om * 60) * sign;
    } else {
      return false;
    }
  }
  // The month test must come before DaysInMonth. The outputs are written only after this line, so
  // a refused text leaves the caller's values untouched.
  if (mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || se > 59) return false;
  int64_t local = (DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + se) * 1000 + milli;
  // Local time is ahead of universal time by the offset, so 10:00+02:00 is stored as 08:00 UTC.
  utcMs = local - static_cast<int64_t>(offset) * 1000;
  offsetSeconds = offset;
  return true;
}

}  // namespace tp
