// The sign-in's part of the player record: how far the week's cycle has come, today's claim
// and the day of the last claim.
#pragma once
#include <string>
#include <string_view>

namespace game {

class SignInRecord {
 public:
  SignInRecord() = delete;

  // Days of the cycle claimed (0 ... 7); with the day appended, the mark of that day's claim.
  static constexpr std::string_view kNumberKey = "QianDaoNumber";
  // The local day number of the last claim: a clock set back to an earlier day finds the
  // claim already taken there.
  static constexpr std::string_view kLastDayKey = "QianDaoLastDay";

  static int DB_QianDaoNumber();
  static void DB_QianDaoNumber(int value);
  // 1 when today is claimed.
  static int DB_QianDaoNumberIsGet(bool isSave = false, int value = 0);
  static std::string TodayKey();
};

}  // namespace game
