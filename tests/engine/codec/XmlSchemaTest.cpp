// The XML Schema number and boolean forms the level files use.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/xml/XmlSchema.h"

namespace {
using tp::XmlSchema;

// Blanks around a number are dropped, but a blank inside it ("1 2") makes the text invalid, as
// does anything left over after the digits.
TEST(XmlSchema, ParsesIntegers) {
  // Each row pairs a text with the exact result, std::nullopt standing for a refusal. The range
  // rows sit on the int32_t limits: 2147483647 is read, while 2147483648, one higher, is refused
  // rather than wrapped or clamped.
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  } cases[] = {
      {"0", 0},
      {"-17", -17},
      {"+42", 42},
      {" \t\n12\r\n", 12},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"2147483648", std::nullopt},
      {"1.0", std::nullopt},
      {"1e3", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+-1", std::nullopt},
      {"12x", std::nullopt},
      {"0x10", std::nullopt},
      {"1 2", std::nullopt},
  };
  // Comparing optionals checks refusal and value in one go. The message puts the text in quotes so
  // that empty and blank cases can still be told apart.
  for (auto& c : cases) EXPECT_EQ(XmlSchema::ParseInt(c.text), c.value) << "'" << c.text << "'";
}

// Unlike integers, a float too large for its type is not refused: 1e39 lies above the largest
// float, about 3.4e38, and becomes infinity, and 1e-50 becomes zero. The special names are
// case-sensitive, so "INF" is read and "inf" is not.
TEST(XmlSchema, ParsesFloats) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* text;
    std::optional<float> value;
  } cases[] = {
      {"0.5", 0.5f},
      {"-1.25", -1.25f},
      {"+3", 3.0f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"1E+20", 1e20f},
      {"1e-3", 1e-3f},
      {"2.5E2", 250.0f},
      {" 7 ", 7.0f},
      {"INF", inf},
      {"-INF", -inf},
      {"1e39", inf},
      {"-1e39", -inf},
      {"1e-50", 0.0f},
      {"0.258819044", 0.258819044f},
      {"inf", std::nullopt},
      {"Infinity", std::nullopt},
      {"nan", std::nullopt},
      {"1,5", std::nullopt},
      {"", std::nullopt},
      {".", std::nullopt},
      {"e5", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"0x1p3", std::nullopt},
      {"1.2.3", std::nullopt},
      {"--1", std::nullopt},
  };
  for (auto& c : cases) EXPECT_EQ(XmlSchema::ParseFloat(c.text), c.value) << "'" << c.text << "'";
  // NaN compares unequal even to itself, so it cannot be a row of the table above.
  auto nan = XmlSchema::ParseFloat("NaN");
  ASSERT_TRUE(nan);
  EXPECT_TRUE(std::isnan(*nan));
  // Minus zero equals plus zero under ==, so just the sign bit can show that the minus survived.
  auto negZero = XmlSchema::ParseFloat("-0");
  ASSERT_TRUE(negZero);
  EXPECT_TRUE(std::signbit(*negZero));
}

TEST(XmlSchema, ParsesBooleans) {
  struct Case {
    const char* text;
    std::optional<bool> value;
  } cases[] = {{"true", true},   {"false", false},       {"1", true},           {"0", false},
               {" true ", true}, {"True", std::nullopt}, {"yes", std::nullopt}, {"", std::nullopt}};
  for (auto& c : cases) EXPECT_EQ(XmlSchema::ParseBool(c.text), c.value) << "'" << c.text << "'";
}

// The values include the edges of the format: the lowest finite float, the smallest normal one
// and, with 1e-45f, the smallest subnormal, where a formatter with too few digits would lose the
// value.
TEST(XmlSchema, FormatsFloatsSoTheyReadBackExactly) {
  for (float v : {0.0f, -0.0f, 0.5f, 1e20f, -3.4028235e38f, 1.17549435e-38f, 1e-45f, 0.258819044f, 30.0f,
                  std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
    std::string s = XmlSchema::FormatFloat(v);
    auto back = XmlSchema::ParseFloat(s);
    // ASSERT rather than EXPECT, because the next lines dereference the result.
    ASSERT_TRUE(back) << s;
    EXPECT_EQ(*back, v) << s;
    EXPECT_EQ(std::signbit(*back), std::signbit(v)) << s;
  }
  EXPECT_EQ(XmlSchema::FormatFloat(std::numeric_limits<float>::quiet_NaN()), "NaN");
  EXPECT_EQ(XmlSchema::FormatFloat(std::numeric_limits<float>::infinity()), "INF");
  EXPECT_EQ(XmlSchema::FormatFloat(0.5f), "0.5");
  EXPECT_EQ(XmlSchema::FormatFloat(2.0f), "2");
}

}  // namespace
