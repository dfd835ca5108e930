// The browser build reads floats with its own from_chars (web/compat/WebCompat.h); here it is
// held to the desktop standard library's for the texts the game's files and the edge cases give.
#include "web/compat/WebCompat.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Both results start at 42, so when a read fails and leaves its argument alone the final
// comparison still checks something: each side must have kept its 42.
template <class T>
void ExpectSameAsStandard(const std::string& text) {
  T ours = T(42), standard = T(42);
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const auto a = tpweb::FromCharsFloating(first, last, ours);
  const auto b = std::from_chars(first, last, standard);
  EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
  // Where reading stopped is compared as an offset from the start, which reads better in a
  // failure: for "12abc" both must stop at 2.
  EXPECT_EQ(a.ptr - first, b.ptr - first) << '"' << text << '"';
  // NaN is unequal to itself, so it needs its own check.
  if (std::isnan(standard)) {
    EXPECT_TRUE(std::isnan(ours)) << '"' << text << '"';
  } else {
    EXPECT_EQ(ours, standard) << '"' << text << '"';
    // 0.0 == -0.0 holds, so only the sign bit tells "-0" read correctly from a lost minus.
    EXPECT_EQ(std::signbit(ours), std::signbit(standard)) << '"' << text << '"';
  }
}

TEST(WebCompat, FloatsReadAsTheStandardLibraryReadsThem) {
  const char* cases[] = {
      "0",
      "1",
      "-1",
      "1.5",
      "-0",
      "-0.0",
      "0.1",
      ".5",
      "5.",
      "1e3",
      "1E-3",
      "2.5e+2",
      "3.4028235e38",
      "1e39",
      "-1e39",
      "1e-46",
      "1.17549435e-38",
      "1e-400",
      "1e400",
      "123456789.123456789",
      "12abc",
      "1.2.3",
      "1e",
      "1e+",
      "-",
      ".",
      "e5",
      "",
      "+1",
      " 1",
      "\t1",
      "0x10",
      "-0x1p3",
      "inf",
      "-INF",
      "infinity",
      "nan",
      "NaN(123)",
      "abc",
      "1,5",
      "0001",
  };
  for (const char* c : cases) {
    // Both widths are run because their ranges differ: 1e39 overflows a float but is an ordinary
    // double.
    ExpectSameAsStandard<float>(c);
    ExpectSameAsStandard<double>(c);
  }
}

}  // namespace
