/*
 * Defines the stored times of the last gift and the last video prize, and the day's count of video
 * prizes. The count's key contains the day, so a new day starts from 0 with no reset.
 */
#include "game/features/freecoins/FreeCoinsRecord.h"

#include "game/data/UserData.h"
#include "game/data/UserDataStore.h"

namespace game {

TP_TIME_PROPERTY(FreeCoinsRecord, DB_FreeCoinLastTime, kFreeCoinLastTimeKey)
TP_TIME_PROPERTY(FreeCoinsRecord, DB_FreeAdsCoinLastTime, kFreeAdsCoinLastTimeKey)
TP_FLAG_PROPERTY(FreeCoinsRecord, DB_AdwindowsUI5RewardVolcano, kAdsVolcanoKey)

std::string FreeCoinsRecord::AdsCountTodayKey() { return UserData::DayKey(kAdsCountKey); }
int FreeCoinsRecord::DB_AdwindowsUICount() { return detail::GetI(AdsCountTodayKey(), 0); }
void FreeCoinsRecord::DB_AdwindowsUICount(int value) { detail::SetI(AdsCountTodayKey(), value); }

int64_t FreeCoinsRecord::GetLastSecond() { return DB_FreeCoinLastTime(); }
void FreeCoinsRecord::SetLastTime() { DB_FreeCoinLastTime(UserData::GetCurrentSecond()); }

}  // namespace game
