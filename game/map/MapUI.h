// What the card table reads of the map's HUD. The HUD comes later; until then: the free-coins
// window's ready dots, the events' running state, the chest's level.
#pragma once
#include <functional>

#include "engine/store/PreferenceStore.h"
#include "game/core/Types.h"
#include "game/features/events/Events.h"
#include "game/features/freecoins/FreeCoins.h"
#include "game/features/shop/ShopOffers.h"

namespace game {

class MapUI {
 public:
  static constexpr int shop01OpenLevel = 15;  // main-line level from which the shop's offers exist
  static inline int tcRewardGame = 0;         // the lottery chest's level, main line
  static inline int tcReward1 = 0;            // the same on line UI1
  static inline int tcRewardLast = 0;         // the lottery progress baseline, set at each start

  // Set by the HUD while it is up, so the map and the windows reach it without depending on it;
  // each is a no-op while no HUD is shown.
  static inline std::function<void()> playMapHandAnim;  // lock the HUD, point the hand at the map pages
  static inline std::function<void()> setLevelText;     // level number and chest progress
  static inline std::function<void()> resetCoin;        // count the coin label to the record's coins
  static void PlayMapHandAnim() {
    if (playMapHandAnim) playMapHandAnim();
  }
  static void SetLevelText() {
    if (setLevelText) setLevelText();
  }
  static void ResetCoin() {
    if (resetCoin) resetCoin();
  }
  static bool IsShopIng() { return ShopOffer::IsShopIng(); }

  static int TcReward() { return Slot(); }
  static void TcReward(int level) { Slot() = level; }
  static bool IsFreeCoin() { return FreeCoins::IsFreeCoin(); }
  static bool IsFreeADSCoin() { return FreeCoins::IsFreeADSCoin(); }
  // The event rotation: its event numbers per position, and the position on offer (-1: none).
  static constexpr const int (&winActiveNumber)[4] = Events::winActiveNumber;
  static int WinActive() { return Events::WinActive(); }
  // Whether the event in entry `entry` of the map's event list is running.
  static bool IsEventRunning(int entry) {
    return entry >= 0 && entry < 4 && Events::IsRunning(Events::winActiveNumber[entry]);
  }

 private:
  static int& Slot() {
    const auto line = static_cast<LevelType>(tp::PreferenceStore::Current().GetInt("GameLevelType", 0));
    return line == LevelType::UI1 ? tcReward1 : tcRewardGame;
  }
};

}  // namespace game
