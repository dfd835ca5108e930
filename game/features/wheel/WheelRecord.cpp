/*
 * Defines the stored bonus bar count, from 0 to 5.
 */
#include "game/features/wheel/WheelRecord.h"

#include "game/data/UserDataStore.h"

namespace game {

TP_INT_PROPERTY(WheelRecord, DB_ZhuanpanRewardNumber, kBarKey, 0, 0, 5)

}  // namespace game
