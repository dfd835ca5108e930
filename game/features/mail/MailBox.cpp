/*
 * Decides which mailbox messages can be claimed and pays them out. A daily claim passes IsWaiting,
 * commits its marks and its reward in one RecordBatch, and only after a successful commit shows
 * the reward and reports the gain. Leaderboard rewards skip the day checks: they wait in a queue
 * in the record, and a claim shortens that queue in the same batch that credits the coins.
 */
#include "game/features/mail/MailBox.h"

#include <algorithm>
#include <string>

#include "engine/core/Random.h"
#include "engine/store/PreferenceStore.h"
#include "game/core/Types.h"
#include "game/data/RecordBatch.h"
#include "game/data/RecordKeys.h"
#include "game/data/UserData.h"
#include "game/features/FeatureRewards.h"
#include "game/features/mail/MailRecord.h"

namespace game {

namespace {

// The day number (GetNowDay) of the last claim of daily message i.
int LastClaimDay(int i) {
  // A missing key reads as -1, so a letter never claimed has no real day to wait out. The callback
  // stores the day WaitStartNotAhead hands it under the same key.
  tp::PreferenceStore& prefs = tp::PreferenceStore::Current();
  return static_cast<int>(
      WaitStartNotAhead(prefs.GetInt(MailRecord::LastClaimKey(i), -1), UserData::GetNowDay(),
                        [&](int64_t day) { prefs.SetInt(MailRecord::LastClaimKey(i), static_cast<int>(day)); }));
}

// A claim's marks and its reward land together.
RecordBatch ClaimOf(int i) {
  RecordBatch batch;
  batch.Int(MailRecord::ClaimedTodayKey(i), 1).Int(MailRecord::LastClaimKey(i), UserData::GetNowDay());
  return batch;
}

}  // namespace

std::string_view Name(MsgType t) { return t == MsgType::DayReward ? "DayReward" : "PhbReward"; }

bool MailBox::isHave(int i) {
  // The chests add up: three days away gives chest 1 alone, six days away gives both. Another
  // index does not exist, and IsWaiting then stops before it reads the record.
  switch (i) {
    case 0: return true;
    case 1: return UserData::DB_MessageGapDay() > 2;
    case 2: return UserData::DB_MessageGapDay() > 5;
    default: return false;
  }
}

bool MailBox::IsWaiting(int i) {
  return isHave(i) && UserData::DB_GameDayTime() != 1 && MailRecord::DB_MessageNumberIsGet(i) == 0 &&
         UserData::GetNowDay() > LastClaimDay(i);
}

bool MailBox::HasWaitingDaily() {
  for (int i = 0; i < kDailyMessages; ++i)
    if (IsWaiting(i)) return true;
  return false;
}

int MailBox::DailyCoins() { return UserData::DB_MessageGapDay() > 1 ? kDailyCoinsAway : kDailyCoins; }

std::vector<int> MailBox::PendingLeaderboard() {
  if (UserData::DB_PassLevel() < kLeaderboardOpenLevel) return {};
  return UserData::ParseBarList(UserData::DB_PHBGetRewardCount());
}

std::optional<RewardMap> MailBox::ClaimDaily(int i) {
  if (i != 0 || !IsWaiting(0)) return std::nullopt;
  const int coins = DailyCoins();
  if (!ClaimOf(0).Credit(PropsType::Coins, coins).Commit()) return std::nullopt;
  RewardMap reward{{PropsType::Coins, coins}};
  ShowCreditedReward(PropsType::Coins, coins);
  ReportGain(PropsType::Coins, coins, "邮件", "0");
  return reward;
}

std::optional<std::vector<std::pair<PropsType, int>>> MailBox::ClaimChest(int i) {
  if ((i != 1 && i != 2) || !IsWaiting(i)) return std::nullopt;
  static constexpr int kFirst[] = {2000, 3000, 6000, 5000, 4000};
  static constexpr int kSecond[] = {4000, 5000, 6000, 7000, 8000};
  auto& rnd = tp::Random::Global();
  // Both arrays have five entries, so the index must stay within 0 to 4. The draws are
  // independent: the total runs from 2000 + 4000 = 6000 to 6000 + 8000 = 14000.
  const int first = kFirst[rnd.Range(0, 5)];
  const int second = kSecond[rnd.Range(0, 5)];
  if (!ClaimOf(i)
           .Credit(PropsType::Coins, first)
           .Credit(PropsType::Coins, second)
           .Credit(PropsType::FreePlay, 1)
           .Commit())
    return std::nullopt;
  ShowCreditedReward({{PropsType::Coins, {first, second}}, {PropsType::FreePlay, {1}}});
  ReportGain(PropsType::Coins, first + second, "邮件", std::to_string(i));
  ReportGain(PropsType::FreePlay, 1, "邮件", std::to_string(i));
  return std::vector<std::pair<PropsType, int>>{{PropsType::Coins, first},
                                                {PropsType::Coins, second},
                                                {PropsType::FreePlay, 1}};
}

bool MailBox::ClaimLeaderboard(int amount) {
  std::vector<int> pending = PendingLeaderboard();
  // A queued reward is known only by its amount. With 500, 300, 500 queued, claiming 500 removes
  // the first and leaves 300, 500, so equal rewards are paid one claim at a time.
  auto it = std::find(pending.begin(), pending.end(), amount);
  if (it == pending.end()) return false;
  pending.erase(it);
  if (!RecordBatch()
           .Str(keys::kPHBGetRewardCount, UserData::FormatBarList(pending))
           .Credit(PropsType::Coins, amount)
           .Commit())
    return false;
  ShowCreditedReward(PropsType::Coins, amount);
  ReportGain(PropsType::Coins, amount, "邮件", "排行榜");
  return true;
}

}  // namespace game
