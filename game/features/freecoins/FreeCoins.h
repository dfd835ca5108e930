// The free coins: a gift every 20 minutes sized by the coins the player lacks for the next
// level, and a rewarded video every 3 minutes whose prize is picked from face-down cards.
// Every payment writes its prize and its timer together (RecordBatch), so a prize is paid once
// however the clock moves: the timers run from the stored time of the last payment, and one
// stored under a clock that was set ahead runs from now instead, so a wait never lasts more
// than its interval.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Random.h"
#include "game/core/Types.h"

namespace game {

struct FreeTimer {
  bool ready = false;
  int64_t remaining = 0;  // seconds
  int amount = 0;         // what the button shows: grows while waiting
  std::string label;      // "COLLECT" / "WATCH AD" key when ready, else "mm:ss"
};

struct AdsPrize {
  PropsType type;
  int amount;
};

class FreeCoins {
 public:
  static constexpr int bonusCoins = 1000;
  static constexpr int maxBonusCoins = 4500;
  static constexpr int intervalInMins = 20;
  static constexpr int adsTime = 3;
  static constexpr int kAdsCoins = 5000;
  static constexpr int kAdsBarSteps = 5;
  static constexpr const char* kPlacement = "FreeUIAds";

  static int GetBonusCoinAmount(int64_t entryCost, int64_t coins);
  // The gift for the level the player plays next.
  static int GiftForNextLevel();
  static FreeTimer GetL(int gift);
  static FreeTimer GetAdsL();
  static FreeTimer Timer(int64_t last, int64_t now, int64_t interval, int full, const char* readyKey);

  // The gift's timer has run out.
  static bool IsFreeCoin() { return GetL(bonusCoins).ready; }
  // A video prize the player can really get now: its timer has run out, a video is ready to
  // show, and the player has watched one before. One never watched is no coins the player
  // uses, so it must not keep the gifts for the short of coins away.
  static bool IsFreeADSCoin();
  // Whether this build shows rewarded videos at all (a host, or a development build).
  static bool VideosInThisBuild();
  // Pays the gift with its timer; false when it is not ready.
  static bool TakeGift(int gift);
  // The prize of one card for the n-th video prize of the day.
  static AdsPrize DrawAdsPrize(int n, tp::Random& random);
  // Pays the video prize: counts it, draws and credits it, restarts the timer; nothing when the
  // record cannot be written.
  static std::optional<AdsPrize> PayAdsPrize(tp::Random& random = tp::Random::Global());
};

// Registers FreeCoinsUI, AdwindowsUI, ADSWarnUI and the driver's "freeCoins" field.
void RegisterFreeCoins();

}  // namespace game
