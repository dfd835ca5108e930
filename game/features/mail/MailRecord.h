// The mail's part of the player record: which of today's letters were opened, and the day each
// letter was last claimed.
#pragma once
#include <string>
#include <string_view>

namespace game {

class MailRecord {
 public:
  MailRecord() = delete;

  static constexpr std::string_view kClaimedKey = "MessageNumberIsGet";   // + letter + "_" + day
  static constexpr std::string_view kLastClaimKey = "MessageLastGetDay";  // + letter

  // 1 when letter `index` was claimed today.
  static int DB_MessageNumberIsGet(int index, bool isSave = false, int value = 0);
  static std::string ClaimedTodayKey(int index);
  static std::string LastClaimKey(int index);
};

}  // namespace game
