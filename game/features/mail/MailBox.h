// The mailbox's messages as the record holds them: the daily coins, the two welcome-back chests
// and the queued weekly leaderboard rewards, and their claims. Every claim credits the record
// through the reward window at once and can be made once.
#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "game/core/Types.h"

namespace game {

enum class MsgType { DayReward = 0, PhbReward = 1 };
std::string_view Name(MsgType t);

class MailBox {
 public:
  MailBox() = delete;
  static constexpr int kDailyMessages = 3;

  // Message i exists by the days away: 0 always, 1 after more than 2, 2 after more than 5.
  static bool isHave(int i);
  // The daily message i can be claimed now: it exists, it is not the first day of play, it has
  // not been claimed today, and the clock is past the day of its last claim (so setting the
  // clock back does not hand out a day's gift again).
  static bool IsWaiting(int i);
  // The map's message dot: some daily message is waiting.
  static bool HasWaitingDaily();
  static constexpr int kDailyCoins = 3000, kDailyCoinsAway = 3750;
  static int DailyCoins();  // kDailyCoinsAway after more than a day away, else kDailyCoins
  // Queued leaderboard rewards, in order (only once the leaderboard is open).
  static std::vector<int> PendingLeaderboard();

  // Claims: each marks the message taken before the reward window credits it, and returns the
  // reward shown, or none when there was nothing to claim.
  static std::optional<RewardMap> ClaimDaily(int i);
  // A chest's reward is two coin amounts and a free play, as tiles.
  static std::optional<std::vector<std::pair<PropsType, int>>> ClaimChest(int i);
  static bool ClaimLeaderboard(int amount);
};

}  // namespace game
