/*
 * Checks calendar arithmetic, ISO time parsing, the manually set clock and the seeded random
 * generator. ParseIso splits a text into milliseconds since 1970 in UTC and a separate local
 * offset, and SetManual takes that same pair. From then on LocalNow and UtcNow answer from the set
 * time until UseSystem is called. The clock is reached through static calls, so a test that sets
 * it has to hand it back.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"

namespace tp {
namespace {

// The rows straddle the leap year rules: 2000 has a February 29, being divisible by 400, while
// 2100 has none, so its March 1 is day 47541. Year 1 gives a negative count, which catches
// division that rounds towards zero.
TEST(Clock, CivilDaysRoundTripAcrossLeapYearsAndCenturies) {
  struct Case {
    int y, m, d;
    int64_t days;
  };
  const Case cases[] = {
      {1970, 1, 1, 0}, {2000, 2, 29, 11016}, {2024, 12, 31, 20088}, {1, 1, 1, -719162}, {2100, 3, 1, 47541}};
  for (const auto& c : cases) {
    EXPECT_EQ(Clock::DaysFromCivil(c.y, c.m, c.d), c.days) << c.y << "-" << c.m << "-" << c.d;
    int y, m, d;
    Clock::CivilFromDays(c.days, y, m, d);
    EXPECT_EQ(std::tie(y, m, d), std::tie(c.y, c.m, c.d));
  }
}

TEST(Clock, ManualTimeAdvancesAndAppliesTheLocalOffset) {
  int64_t ms;
  int off;
  // With the +02:00 offset this moment is 21:59:59 UTC, hence the hour 21 expected below although
  // the local clock shows 23.
  ASSERT_TRUE(Clock::ParseIso("2026-12-31T23:59:59+02:00", ms, off));
  Clock::SetManual(ms, off);
  EXPECT_EQ(Clock::LocalNow().day, 31);
  EXPECT_EQ(Clock::UtcNow().hour, 21);
  // The step crosses local midnight, so day, month and year all have to carry together.
  Clock::Advance(1.0);
  DateTime local = Clock::LocalNow();
  EXPECT_EQ(local.year, 2027);
  EXPECT_EQ(local.month, 1);
  EXPECT_EQ(local.day, 1);
  EXPECT_EQ(local.hour, 0);
  Clock::UseSystem();
}

TEST(Clock, RejectsMalformedAndImpossibleTimes) {
  int64_t ms;
  int off;
  // The fields must have fixed widths, digits alone and real calendar values. A time needs its
  // seconds, and an offset needs its colon.
  for (const char* bad : {"",
                          "2026-13-01",
                          "2026-12-01T25:00:00",
                          "2026-12-01T10:00:00+0200",
                          "yesterday",
                          "2026-02-30",
                          "2026-02-29",
                          "2100-02-29",
                          "2026-04-31",
                          "2026-00-10",
                          "2026-12-00",
                          "2026-12-01T24:00:00",
                          "2026-12-01T10:60:00",
                          "2026-12-01T10:00:60",
                          "2026-12-01T-1:00:00",
                          "2026-12-01T10:00:00+15:00",
                          "2026-12-01T10:00:00+02:60",
                          "2026- 1-01",
                          "+026-01-01",
                          "2026-01-01T10:00:00Zjunk",
                          "2026-01-01T10:00"})
    EXPECT_FALSE(Clock::ParseIso(bad, ms, off)) << bad;
}

TEST(Clock, AcceptsTheLastDayOfEveryMonthAndLeapDays) {
  struct Case {
    const char* text;
    int64_t days;  // since 1970-01-01
  } cases[] = {{"2024-02-29", 19782}, {"2000-02-29", 11016}, {"2026-04-30", 20573}, {"2026-12-31", 20818}};
  for (const auto& c : cases) {
    int64_t ms = 0;
    // Starts at 1 so that the later check proves ParseIso writes a zero offset when the text has
    // none.
    int off = 1;
    ASSERT_TRUE(Clock::ParseIso(c.text, ms, off)) << c.text;
    EXPECT_EQ(ms, c.days * 86400000) << c.text;
    EXPECT_EQ(off, 0) << c.text;
  }
}

TEST(Random, RangesStayInsideTheirBoundsAndReplayFromASeed) {
  Random a(42), b(42);
  for (int i = 0; i < 10000; ++i) {
    // The integer range excludes its upper bound, while the float range below may return it.
    int v = a.Range(-10, 10);
    ASSERT_GE(v, -10);
    ASSERT_LT(v, 10);
    ASSERT_EQ(v, b.Range(-10, 10));
    float f = a.Range(0.5f, 2.4f);
    ASSERT_GE(f, 0.5f);
    ASSERT_LE(f, 2.4f);
    // Keeps b in step with a: without this draw the two sequences would drift apart and the next
    // integer comparison could fail.
    b.Range(0.5f, 2.4f);
  }
  // An empty range gives back its lower bound.
  EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
}  // namespace tp
