// The wheel's part of the player record: the bonus bar, one step a spin, a free spin when full.
#pragma once
#include <string_view>

namespace game {

class WheelRecord {
 public:
  WheelRecord() = delete;

  static constexpr std::string_view kBarKey = "ZhuanpanRewardNumber";

  static int DB_ZhuanpanRewardNumber();  // 0 ... 5
  static void DB_ZhuanpanRewardNumber(int value);
};

}  // namespace game
