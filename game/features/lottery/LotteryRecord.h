// The key of the lottery's part of the player record.
#pragma once
#include <string_view>

namespace game::lottery_keys {

// The local day number of the last free lottery.
inline constexpr std::string_view kFreeDayKey = "LotteryFreeDay";

}  // namespace game::lottery_keys
