/*
 * Builds the record keys of the mail's claim marks and reads or writes the daily one.
 */
#include "game/features/mail/MailRecord.h"

#include "game/data/RecordKeys.h"
#include "game/data/UserData.h"
#include "game/data/UserDataStore.h"

namespace game {

std::string MailRecord::ClaimedTodayKey(int index) {
  // The day is part of the key, so a new day reads the default 0 without a reset.
  return keys::With(kClaimedKey, index) + "_" + UserData::GetNowTime_Day();
}

std::string MailRecord::LastClaimKey(int index) { return keys::With(kLastClaimKey, index); }

int MailRecord::DB_MessageNumberIsGet(int index, bool isSave, int value) {
  const std::string key = ClaimedTodayKey(index);
  if (isSave) detail::SetI(key, value);
  return detail::GetI(key, 0);
}

}  // namespace game
