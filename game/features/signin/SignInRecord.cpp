/*
 * Stores the cycle's progress and, under a key with the day added, today's claim mark.
 */
#include "game/features/signin/SignInRecord.h"

#include "game/data/UserData.h"
#include "game/data/UserDataStore.h"

namespace game {

TP_INT_PROPERTY(SignInRecord, DB_QianDaoNumber, kNumberKey, 0, 0, 7)

std::string SignInRecord::TodayKey() { return UserData::DayKey(kNumberKey); }

// With isSave it writes before reading back.
int SignInRecord::DB_QianDaoNumberIsGet(bool isSave, int value) {
  const std::string key = TodayKey();
  if (isSave) detail::SetI(key, value);
  return detail::GetI(key, 0);
}

}  // namespace game
