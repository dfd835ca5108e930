// The coin counters other windows show, refreshed after a reward is credited. Each HUD sets
// its hook while it exists (and clears it when it goes), so the reward windows never reach
// for a HUD that is not there.
#pragma once
#include <functional>

namespace game {

struct CoinRefresh {
  static inline std::function<void()> MapUI_ResetCoin;
  static inline std::function<void()> GameUI_ResetCoin;
  static inline std::function<void()> GameUI_ResetCoinText;
  static inline std::function<void()> ZhuanPan_ResetCoinText;

  static void Call(const std::function<void()>& hook) {
    if (hook) hook();
  }
};

}  // namespace game
