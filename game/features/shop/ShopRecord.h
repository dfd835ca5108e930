// The shop's part of the player record: whether today's limited-time offer has started and when
// it ends. The lines bought and the products paid today are in the shared record (the native
// bridge grants them).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class ShopRecord {
 public:
  ShopRecord() = delete;

  static constexpr std::string_view kOfferStartedKey = "Shop01ActiveIsStart";     // + the day
  static constexpr std::string_view kOfferEndKey = "Shop01ActiveEndTimeEndTime";  // + the day

  static bool DB_Shop01ActiveIsStart();  // today's
  static void DB_Shop01ActiveIsStart(bool value);
  static int64_t DB_Shop01ActiveEndTime(bool isSave = false, int64_t value = 0);
  static std::string OfferStartedTodayKey();
  static std::string OfferEndTodayKey();
};

}  // namespace game
