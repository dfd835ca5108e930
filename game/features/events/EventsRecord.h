// The events' own part of the player record: the first gift's mark, the place in the daily
// rotation, whether today's event was joined and the gifts' claims. What the table and the
// result screens read of an event (its end, its goal counts) is in the shared record.
#pragma once
#include <string>
#include <string_view>

namespace game {

class EventsRecord {
 public:
  EventsRecord() = delete;

  static constexpr std::string_view kActive1Key = "Active1";
  static constexpr std::string_view kRotationKey = "WinActiveNumber";
  static constexpr std::string_view kPickedUpKey = "PickUpWinActive";
  static constexpr std::string_view kGift1ClaimedKey = "Active1Claimed";
  static constexpr std::string_view kGift2ClaimedKey = "Active2Claimed";  // + the day

  static bool DB_Active1();
  static void DB_Active1(bool value);
  static int DB_WinActiveIndex();
  static void DB_WinActiveIndex(int value);
  static bool DB_PickUpWinActive();
  static void DB_PickUpWinActive(bool value);
  // The mark of a gift's claim: the first once for good, the second once a day.
  static std::string GiftClaimedKey(int num);
};

}  // namespace game
