// XML Schema lexical forms of numbers and booleans (culture-independent), as .NET's XmlConvert
// reads and writes them: surrounding XML white space is allowed, "." is the decimal point,
// floats may carry an exponent or be "INF", "-INF" or "NaN", booleans are "true", "false", "1"
// or "0".
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tp {

class XmlSchema {
 public:
  // None for anything that is not an integer in 32-bit range.
  static std::optional<int32_t> ParseInt(std::string_view text);
  // Decimal values beyond the float range become INF or -INF; none for any other malformed form.
  static std::optional<float> ParseFloat(std::string_view text);
  static std::optional<bool> ParseBool(std::string_view text);

  // Text that reads back as the same float, as .NET writes it ("0.5", "1E+20", "INF", "NaN").
  static std::string FormatFloat(float v);
  static std::string FormatInt(int32_t v) { return std::to_string(v); }
  static const char* FormatBool(bool v) { return v ? "true" : "false"; }

  static std::string_view Trim(std::string_view text);
};

}  // namespace tp
