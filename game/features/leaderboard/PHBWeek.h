// The weekly red-star ranking: the simulated opponents of the leaderboard table, the week that
// ends at the local midnight that begins Sunday, its pay-out into the mailbox and the daily growth.
// Everything lives in the player record; these are the steps that move it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Types.h"

namespace game {

class PHBWeek {
 public:
  PHBWeek() = delete;
  static constexpr int openLevel = kLeaderboardOpenLevel;
  static constexpr int64_t kWeekSeconds = 7 * 86400;

  static bool IsOpen();  // DB_PassLevel >= openLevel
  // Day of the week of a GetCurrentSecond time, Sunday 0 ... Saturday 6.
  static int DayOfWeek(int64_t second);
  // The local midnight that begins the next Sunday after `second` (a week on a Sunday).
  static int64_t NextWeekEnd(int64_t second);

  // Stores the new week end and this week's idle opponents.
  static void SaveNextWeekDay0();
  // The ranking, highest first: opponents with their counts (starting counts filled in), then
  // the player (id UserData::playId).
  static void LoadData(std::vector<int>& list_Id, std::vector<int>& list_Count);
  // Inserts (id, count) keeping the lists in descending order; a newcomer goes above equal counts.
  static void SSSSS(std::vector<int>& list_Id, std::vector<int>& list_Count, int id, int count);
  // The player's 1-based rank this week.
  static int PlayerRank();
  // One opponent's daily growth draw.
  static int GrowthValue();

  // When the week is over: queues the rank's reward for the mailbox, resets every count and
  // starts the next week. A turnover cut short by the process ending is finished here without
  // paying twice. Returns true when a week was turned over.
  static bool FinishWeekIfOver();
  // The leaderboard's part of the daily update, after the shared day steps have stored
  // DB_MessageGapDay: the first week, the turnover, the daily growth.
  static void DailyUpdate();
  // Seconds left in the week (0 before the first week).
  static int64_t SecondsLeft();
  // Total hours, minutes and seconds: "123:04:05".
  static std::string FormatCountdown(int64_t seconds);
  static std::optional<int> RewardOfRank(int rank);
};

}  // namespace game
