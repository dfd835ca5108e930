/*
 * Defines the saved values behind the event rotation and the first gift, and builds the key that
 * marks a gift as claimed.
 */
#include "game/features/events/EventsRecord.h"

#include "game/data/UserData.h"
#include "game/data/UserDataStore.h"

namespace game {

TP_FLAG_PROPERTY(EventsRecord, DB_Active1, kActive1Key)
TP_INT_PROPERTY(EventsRecord, DB_WinActiveIndex, kRotationKey, 0, 0, detail::kMaxCount)
TP_FLAG_PROPERTY(EventsRecord, DB_PickUpWinActive, kPickedUpKey)

std::string EventsRecord::GiftClaimedKey(int num) {
  return num == 1 ? std::string(kGift1ClaimedKey) : UserData::DayKey(kGift2ClaimedKey);
}

}  // namespace game
