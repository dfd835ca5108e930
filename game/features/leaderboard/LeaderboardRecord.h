// The leaderboard's part of the player record: the end of the week, the other rows' red stars,
// the rows that stay idle this week and the week's turnover in progress. The player's own row
// and the prizes waiting in the mail are in the shared record.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace game {

class LeaderboardRecord {
 public:
  LeaderboardRecord() = delete;

  static constexpr std::string_view kWeekEndKey = "PHBWeekDay0";
  static constexpr std::string_view kIdleRowsKey = "SetWeekPHBZeroStr";
  // A week's turnover in progress: "<length of the reward list before>|<reward>".
  static constexpr std::string_view kTurnoverKey = "PHBWeekTurnover";

  static int64_t DB_PHBWeekDay0();
  static void DB_PHBWeekDay0(int64_t value);
  static int DB_PHBRedStarCount(int num, bool isSave = false, int value = 0, bool isAddSave = false);
  // Returns the stored list when isGet, else an empty list.
  static std::vector<int> DB_SetWeekPHBZeroStr(bool isGet, const std::vector<int>& vs = {}, bool isSave = false);
};

}  // namespace game
