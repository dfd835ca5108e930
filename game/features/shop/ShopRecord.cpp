/*
 * Keeps the limited-time offer's start flag and end time under keys that carry the day, so each
 * new day starts with neither set.
 */
#include "game/features/shop/ShopRecord.h"

#include "game/data/UserData.h"
#include "game/data/UserDataStore.h"

namespace game {

std::string ShopRecord::OfferStartedTodayKey() { return UserData::DayKey(kOfferStartedKey); }
std::string ShopRecord::OfferEndTodayKey() { return UserData::DayKey(kOfferEndKey); }

bool ShopRecord::DB_Shop01ActiveIsStart() { return detail::Flag(OfferStartedTodayKey()); }
void ShopRecord::DB_Shop01ActiveIsStart(bool value) { detail::SetFlag(OfferStartedTodayKey(), value); }

// With isSave it stores first and then reads back; otherwise it only reads.
int64_t ShopRecord::DB_Shop01ActiveEndTime(bool isSave, int64_t value) {
  const std::string key = OfferEndTodayKey();
  if (isSave) detail::SetTime(key, value);
  return detail::GetTime(key, "0");
}

}  // namespace game
