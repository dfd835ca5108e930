/*
 * Converts between text and numbers or booleans in XML Schema's spelling. The parsers trim
 * whitespace, then must consume the whole remaining text, and return nullopt on bad input instead
 * of throwing.
 */
#include "engine/xml/XmlSchema.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace tp {
namespace {
// Unlike isspace, this ignores the locale and accepts any char value.
bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// Returns a view into the caller's text, which must outlive it.
std::string_view XmlSchema::Trim(std::string_view t) {
  while (!t.empty() && IsXmlSpace(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsXmlSpace(t.back())) t.remove_suffix(1);
  return t;
}

std::optional<int32_t> XmlSchema::ParseInt(std::string_view text) {
  std::string_view t = Trim(text);
  // from_chars refuses a leading '+'. It is dropped only before a digit, so "+-5" stays invalid.
  if (t.size() > 1 && t.front() == '+' && IsDigit(t[1])) t.remove_prefix(1);
  if (t.empty() || !(IsDigit(t.front()) || (t.front() == '-' && t.size() > 1 && IsDigit(t[1])))) return std::nullopt;
  int32_t v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // Rejects overflow such as "2147483648" and trailing characters such as "12x".
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return v;
}

// Checks the form first, then converts the magnitude and applies the sign last. For "-1.5e2" the
// scan stops at the 'e', the exponent digits pass, 150 is read and -150 returned.
std::optional<float> XmlSchema::ParseFloat(std::string_view text) {
  std::string_view t = Trim(text);
  if (t == "INF") return std::numeric_limits<float>::infinity();
  if (t == "-INF") return -std::numeric_limits<float>::infinity();
  if (t == "NaN") return std::numeric_limits<float>::quiet_NaN();
  bool negative = false;
  std::string_view body = t;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  // Only digits, one point and an exponent; from_chars alone would also take "inf", "nan" and hex.
  bool digits = false, point = false;
  size_t i = 0;
  for (; i < body.size() && (IsDigit(body[i]) || body[i] == '.'); ++i) {
    if (body[i] == '.') {
      if (point) return std::nullopt;
      point = true;
    } else {
      digits = true;
    }
  }
  // Refuses "", "." and "+INF", while "5." and ".5" pass.
  if (!digits) return std::nullopt;
  if (i < body.size()) {
    if (body[i] != 'e' && body[i] != 'E') return std::nullopt;
    size_t j = i + 1;
    if (j < body.size() && (body[j] == '+' || body[j] == '-')) ++j;
    // An exponent needs a digit, so "1e" and "1e+" fail.
    if (j == body.size()) return std::nullopt;
    for (; j < body.size(); ++j)
      if (!IsDigit(body[j])) return std::nullopt;
  }
  // from_chars does not take a leading '+', and parsing the magnitude keeps the sign of -0.
  std::string_view magnitude = body;
  if (!magnitude.empty() && magnitude.front() == '+') magnitude.remove_prefix(1);
  float v = 0;
  auto [end, ec] = std::from_chars(magnitude.data(), magnitude.data() + magnitude.size(), v);
  if (ec == std::errc::result_out_of_range) {
    // Tiny magnitudes underflow to zero, huge ones to infinity.
    bool huge = false;
    for (size_t k = 0; k < magnitude.size(); ++k)
      if ((magnitude[k] == 'e' || magnitude[k] == 'E') && k + 1 < magnitude.size()) huge = magnitude[k + 1] != '-';
    v = huge ? std::numeric_limits<float>::infinity() : 0.0f;
  } else if (ec != std::errc() || end != magnitude.data() + magnitude.size()) {
    return std::nullopt;
  }
  return negative ? -v : v;
}

// Case matters: "True" is not accepted.
std::optional<bool> XmlSchema::ParseBool(std::string_view text) {
  std::string_view t = Trim(text);
  if (t == "true" || t == "1") return true;
  if (t == "false" || t == "0") return false;
  return std::nullopt;
}

std::string XmlSchema::FormatFloat(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  // .NET's round-trip form: 7 significant digits when they read back exactly, else 9.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
  float back = 0;
  std::from_chars(buf, buf + std::strlen(buf), back);
  // 16777216 prints as 1.677722e+07, which reads back as 16777220, so nine digits are used and
  // give "16777216". 0.1f reads back exactly and stays "0.1".
  if (back != v) std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  std::string s(buf);
  // Gives the exponent a capital letter, as in "1E+10".
  for (auto& c : s)
    if (c == 'e') c = 'E';
  return s;
}

}  // namespace tp
