/*
 * Decides whether today's claim is open and pays it. Claim() reads the day from the table, picks
 * the reward and saves credit, progress and claim marks in one batch.
 */
#include "game/features/signin/SignIn.h"

#include <climits>
#include <cstdio>

#include "engine/store/PreferenceStore.h"
#include "game/data/DataQianDao.h"
#include "game/data/RecordBatch.h"
#include "game/data/UserData.h"
#include "game/features/FeatureRewards.h"
#include "game/features/signin/SignInRecord.h"

namespace game {

SignInDay SignIn::Day(int index) {
  const DataQianDao& table = DataQianDao::Instance();
  SignInDay day;
  day.rewardIndex = std::stoi(table.GetKeyAndType(index, DataQianDaoType::Reward));
  const std::string& count = table.GetKeyAndType(index, DataQianDaoType::Count);
  // For a box the count column holds a comma-separated list of entries, not a number.
  if (day.IsBox()) day.bxReward = SplitNonEmpty(count, ',');
  else day.count = std::stoi(count);
  return day;
}

bool SignIn::ClaimedToday() { return SignInRecord::DB_QianDaoNumberIsGet() == 1; }

bool SignIn::CanClaim() {
  const int today = UserData::GetNowDay();
  tp::PreferenceStore& prefs = tp::PreferenceStore::Current();
  // With no stored day the default is INT_MIN, so a first claim is open. The callback can rewrite
  // the stored day, so this check may change the record.
  const int64_t last =
      WaitStartNotAhead(prefs.GetInt(SignInRecord::kLastDayKey, INT_MIN), today,
                        [&prefs](int64_t day) { prefs.SetInt(SignInRecord::kLastDayKey, static_cast<int>(day)); });
  return !ClaimedToday() && today > last;
}

void SignIn::StartNewCycleIfDone() {
  // After the seventh claim the number stays 7 until the next claim opens.
  if (SignInRecord::DB_QianDaoNumber() > kDays - 1 && CanClaim()) SignInRecord::DB_QianDaoNumber(0);
}

SignInReward SignIn::Pick(const SignInDay& day, tp::Random& random) {
  if (!day.IsBox()) return {static_cast<PropsType>(day.rewardIndex), day.count};
  if (day.bxReward.empty()) return {PropsType::Coins, 0};
  const std::string& entry = day.bxReward[random.Range(0, static_cast<int>(day.bxReward.size()))];
  // An entry "2_500" gives type 2 and amount 500; one without both parts throws.
  const std::vector<std::string> parts = SplitNonEmpty(entry, '_');
  return {static_cast<PropsType>(std::stoi(parts.at(0))), std::stoi(parts.at(1))};
}

std::optional<SignInReward> SignIn::Claim(tp::Random& random) {
  RecordBatch::Recover();
  if (!CanClaim()) return std::nullopt;
  // Without this a finished cycle would ask the table for day index 7.
  StartNewCycleIfDone();
  const int number = SignInRecord::DB_QianDaoNumber();
  const SignInReward reward = Pick(Day(number), random);
  const bool saved = RecordBatch()
                         .Credit(reward.type, reward.amount)
                         .Int(SignInRecord::kNumberKey, number + 1)
                         .Int(SignInRecord::TodayKey(), 1)
                         .Int(SignInRecord::kLastDayKey, UserData::GetNowDay())
                         .Commit();
  // A failed save returns no reward and reports no gain.
  if (!saved) return std::nullopt;
  ReportGain(reward.type, reward.amount, "签到", std::to_string(number));
  return reward;
}

std::string SignIn::CountdownAt(int secondsOfDay) {
  // At second 80000, 6400 are left: "01:46:40".
  const int left = 86400 - secondsOfDay;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", left / 3600, left / 60 % 60, left % 60);
  return buf;
}

std::string SignIn::Countdown() {
  const int64_t now = UserData::GetCurrentSecond();
  // The second modulo keeps a negative time in range: -1 becomes 86399.
  return CountdownAt(static_cast<int>(((now % 86400) + 86400) % 86400));
}

}  // namespace game
