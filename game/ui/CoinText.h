// One way to write a coin figure on every screen: digits grouped by three ("12,512"), so a
// player reads the HUD, the shop and the result screens alike.
#pragma once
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

}  // namespace game
