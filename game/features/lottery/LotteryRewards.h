// The lottery's prize sequences (the reward database of the data folder), the draw of one by
// chance, and the item each reward type gives.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/core/Types.h"

namespace game {

enum class LotteryRewardType : int {
  Coins = 0,
  Wild = 1,
  RedStarBooster = 2,
  LevelBooster = 3,
  End = 4,
  RandomBooster = 5,
  Giftbox = 7,
  FreePlay = 9,
  FreeplayTimer = 10,
  GEM = 11,
  VolcanoCard = 13,
};

struct LotteryReward {
  int rewardType = 0;
  int coinRewardAmount = 1;
};

struct LotterySequence {
  int rewardId = 0;
  float chance = 0;
  std::vector<LotteryReward> rewardSequence;
};

// The built-in "Lottery/TreasureRewardDB"; throws naming the file when it is missing or broken.
std::vector<LotterySequence> LoadTreasureRewardDB();
// The first sequence whose running total of chances reaches r (0..100); the last when rounding
// leaves r above the total.
int DrawSequence(const std::vector<LotterySequence>& db, float r);
// The item a reward type gives; the random choices draw from `random`.
PropsType GetProps(int rewardType, tp::Random& random);

}  // namespace game
