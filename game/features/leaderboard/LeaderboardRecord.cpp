/*
 * Reads and writes the leaderboard's stored values through the detail helpers under the record's
 * keys, keeping no copy here.
 */
#include "game/features/leaderboard/LeaderboardRecord.h"

#include "game/data/RecordKeys.h"
#include "game/data/UserData.h"
#include "game/data/UserDataStore.h"

namespace game {

TP_TIME_PROPERTY(LeaderboardRecord, DB_PHBWeekDay0, kWeekEndKey)

int LeaderboardRecord::DB_PHBRedStarCount(int num, bool isSave, int value, bool isAddSave) {
  const std::string key = keys::With(keys::kPHBRedStarCount, num);
  if (isAddSave) {
    detail::SetI(key, detail::SaturatingAdd(detail::GetI(key, -1), value));
  } else if (isSave) {
    detail::SetI(key, value);
  }
  // The result is read back after any write. -1 means no count is stored yet; PHBWeek::LoadData
  // replaces it with a starting count.
  return detail::GetI(key, -1);
}

std::vector<int> LeaderboardRecord::DB_SetWeekPHBZeroStr(bool isGet, const std::vector<int>& vs, bool isSave) {
  if (isSave) detail::SetS(kIdleRowsKey, UserData::FormatBarList(vs));
  if (!isGet) return {};
  return UserData::ParseBarList(detail::GetS(kIdleRowsKey, ""));
}

}  // namespace game
