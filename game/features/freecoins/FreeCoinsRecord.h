// The free coins' part of the player record: when the timed gift and the advertised gift were
// last paid, how many advertised gifts were watched today.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class FreeCoinsRecord {
 public:
  FreeCoinsRecord() = delete;

  static constexpr std::string_view kFreeCoinLastTimeKey = "FreeCoinLastTime";
  static constexpr std::string_view kFreeAdsCoinLastTimeKey = "FreeAdsCoinLastTime";
  static constexpr std::string_view kAdsCountKey = "AdwindowsUICount";  // + the day
  static constexpr std::string_view kAdsVolcanoKey = "AdwindowsUI5RewardVolcano";

  // Times are GetCurrentSecond values kept as decimal strings; a damaged string throws.
  static int64_t DB_FreeCoinLastTime();
  static void DB_FreeCoinLastTime(int64_t value);
  static int64_t DB_FreeAdsCoinLastTime();
  static void DB_FreeAdsCoinLastTime(int64_t value);
  static int DB_AdwindowsUICount();  // today's
  static void DB_AdwindowsUICount(int value);
  static std::string AdsCountTodayKey();
  static bool DB_AdwindowsUI5RewardVolcano();
  static void DB_AdwindowsUI5RewardVolcano(bool value);
  static int64_t GetLastSecond();  // DB_FreeCoinLastTime
  static void SetLastTime();       // DB_FreeCoinLastTime = now
};

}  // namespace game
