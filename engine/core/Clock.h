// Wall-clock time for the game. Game code never reads the system clock directly: tests and the
// driver set the time, and headless runs advance it with the frame steps.
#pragma once
#include <cstdint>
#include <string>

namespace tp {

struct DateTime {
  int year = 1970, month = 1, day = 1;  // month 1..12, day 1..31
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  int dayOfWeek = 4;  // 0 = Sunday
  bool operator==(const DateTime&) const = default;
};

class Clock {
 public:
  // Milliseconds since 1970-01-01T00:00:00Z.
  static int64_t UtcNowMs();
  // Offset of local time from universal time at the given instant, in seconds.
  static int LocalOffsetSeconds(int64_t utcMs);
  static DateTime LocalNow();
  static DateTime UtcNow();
  static DateTime ToLocal(int64_t utcMs);
  static DateTime ToUtc(int64_t utcMs);

  // Manual mode: time stands at utcMs (with a fixed local offset) until Advance moves it.
  static void SetManual(int64_t utcMs, int localOffsetSeconds);
  static void SetManualLocalOffset(int localOffsetSeconds);
  static void Advance(double seconds);
  static void UseSystem();
  static bool IsManual();

  // Parses "2026-12-23T10:00:00", with an optional ".fff" and "Z" or "+hh:mm"; the offset
  // given becomes the local offset. Returns false on a malformed text.
  static bool ParseIso(const std::string& text, int64_t& utcMs, int& offsetSeconds);

  // Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
  static int64_t DaysFromCivil(int year, int month, int day);
  static void CivilFromDays(int64_t days, int& year, int& month, int& day);
};

}  // namespace tp
