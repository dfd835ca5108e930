// The seven-day sign-in: the day rewards of DataQianDao, the claim that pays today's day of the
// cycle, and the countdown to the next claim. The cycle advances by claims, not by calendar
// days, so a player who skips days continues where they left off.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/core/Types.h"

namespace game {

// One day of the cycle as the table gives it: an item and an amount, or a mystery box.
struct SignInDay {
  static constexpr int kBoxReward = 1000;
  int rewardIndex = 1;
  int count = 1;
  std::vector<std::string> bxReward;  // "type_amount" entries of a box
  bool IsBox() const { return rewardIndex == kBoxReward; }
};

struct SignInReward {
  PropsType type;
  int amount;
};

class SignIn {
 public:
  static constexpr int kDays = 7;

  static SignInDay Day(int index);
  static bool ClaimedToday();
  static bool CanClaim();
  // A finished cycle starts again on a day that can still be claimed.
  static void StartNewCycleIfDone();
  // Pays today's day of the cycle and marks it claimed, in one batch; none when today's
  // claim is not open.
  static std::optional<SignInReward> Claim(tp::Random& random = tp::Random::Global());
  static SignInReward Pick(const SignInDay& day, tp::Random& random);
  // Time left until the next local midnight, "HH:MM:SS", for a local time of day in seconds.
  static std::string CountdownAt(int secondsOfDay);
  static std::string Countdown();
};

}  // namespace game
