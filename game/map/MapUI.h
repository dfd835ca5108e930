// What the card table reads of the level map and its HUD. The map comes later; until then these
// are its values at the start of a run: no free-coin gift ready, no event running, no chest.
#pragma once
#include "engine/store/PreferenceStore.h"
#include "game/core/Types.h"

namespace game {

class MapUI {
 public:
  static constexpr int shop01OpenLevel = 15;  // main-line level from which the shop's offers exist
  static inline int tcRewardGame = 0;         // the lottery chest's level, main line
  static inline int tcReward1 = 0;            // the same on line UI1

  static int TcReward() { return Slot(); }
  static void TcReward(int level) { Slot() = level; }
  static bool IsFreeCoin() { return false; }
  static bool IsFreeADSCoin() { return false; }
  // Whether the event in entry `entry` of the map's event list is running.
  static bool IsEventRunning(int entry) { return (void)entry, false; }

 private:
  static int& Slot() {
    const auto line = static_cast<LevelType>(tp::PreferenceStore::Current().GetInt("GameLevelType", 0));
    return line == LevelType::UI1 ? tcReward1 : tcRewardGame;
  }
};

}  // namespace game
