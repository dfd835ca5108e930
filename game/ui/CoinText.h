// One way to write a coin figure on every screen: digits grouped by three ("12,512"), so a
// player reads the HUD, the shop and the result screens alike.
#pragma once
#include <charconv>
#include <string>

namespace game {

inline std::string CoinText(long long n) {
  std::string digits = std::to_string(n < 0 ? -n : n), out = n < 0 ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// A table cell shown as a figure: a whole number in the same grouping, anything else as it is.
inline std::string AmountText(const std::string& cell) {
  long long n = 0;
  auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), n);
  return !cell.empty() && ec == std::errc() && end == cell.data() + cell.size() ? CoinText(n) : cell;
}

}  // namespace game
