/*
 * Decides when the timed gift and the video prize are due and how much they give, and pays them.
 * GetL and GetAdsL take the stored time of the last payment, corrected if it lies ahead of the
 * clock, and pass it to Timer, which only calculates. TakeGift and PayAdsPrize write the prize and
 * the new start of the wait in one batch, then report the gain once that is saved. TakeGift checks
 * its timer itself, while PayAdsPrize leaves that to its caller.
 */
#include "game/features/freecoins/FreeCoins.h"

#include <algorithm>

#include "game/data/LevelManage.h"
#include "game/data/MyGameData.h"
#include "game/data/RecordBatch.h"
#include "game/data/UserData.h"
#include "game/features/FeatureRewards.h"
#include "game/features/freecoins/FreeCoinsRecord.h"
#include "game/platform/SDKVarnel.h"

namespace game {

int FreeCoins::GetBonusCoinAmount(int64_t entryCost, int64_t coins) {
  const int64_t shortfall = entryCost - coins - bonusCoins;
  if (shortfall <= 0) return bonusCoins;
  // Rounds up past the gap, in hundreds. For a cost of 5000 with 2750 coins the shortfall is 1250,
  // so the gift is 1200 + 1000 + 100 = 2300. From a shortfall of 3400 on, the cap of 4500 holds.
  return static_cast<int>(std::min<int64_t>(shortfall / 100 * 100 + bonusCoins + 100, maxBonusCoins));
}

int FreeCoins::GiftForNextLevel() {
  // Without data for the level the cost stays 0, which gives the base gift.
  int64_t cost = 0;
  if (auto level = LevelManage::GetLevelData(UserData::DB_PassLevel())) cost = level->entryGameCoin;
  return GetBonusCoinAmount(cost, UserData::DB_Coin());
}

FreeTimer FreeCoins::Timer(int64_t last, int64_t now, int64_t interval, int full, const char* readyKey) {
  FreeTimer t;
  t.remaining = last + interval - now;
  if (t.remaining <= 0) {
    t.ready = true;
    t.remaining = 0;
    t.amount = full;
    t.label = readyKey;
    return t;
  }
  // A clock set back leaves more than a whole interval to wait: the amount starts from nothing.
  const double part = 1.0 - static_cast<double>(t.remaining) / static_cast<double>(interval);
  // With 300 s left of 1200 and a full amount of 1000, the button shows 750.
  t.amount = static_cast<int>(std::max(0.0, part) * full);
  t.label = MinutesSeconds(t.remaining);
  return t;
}

FreeTimer FreeCoins::GetL(int gift) {
  const int64_t now = UserData::GetCurrentSecond();
  const int64_t last = WaitStartNotAhead(FreeCoinsRecord::DB_FreeCoinLastTime(), now,
                                         [](int64_t t) { FreeCoinsRecord::DB_FreeCoinLastTime(t); });
  return Timer(last, now, intervalInMins * 60, gift, "COLLECT");
}

FreeTimer FreeCoins::GetAdsL() {
  const int64_t now = UserData::GetCurrentSecond();
  const int64_t last = WaitStartNotAhead(FreeCoinsRecord::DB_FreeAdsCoinLastTime(), now,
                                         [](int64_t t) { FreeCoinsRecord::DB_FreeAdsCoinLastTime(t); });
  return Timer(last, now, adsTime * 60, kAdsCoins, "WATCH AD");
}

bool FreeCoins::IsFreeADSCoin() {
  // A stored time of 0 also makes the timer ready, so a player who never watched needs the second
  // test.
  if (!GetAdsL().ready || FreeCoinsRecord::DB_FreeAdsCoinLastTime() == 0) return false;
  SDKVarnel* bridge = SDKVarnel::Instance.Get();
  return bridge && bridge->checkVideoad();
}

bool FreeCoins::VideosInThisBuild() {
  SDKVarnel* bridge = SDKVarnel::Instance.Get();
  return bridge && bridge->HasVideos();
}

bool FreeCoins::TakeGift(int gift) {
  // Comes before the timer is read, so that the check sees the record after any recovery.
  RecordBatch::Recover();
  if (!GetL(gift).ready) return false;
  if (!RecordBatch()
           .Credit(PropsType::Coins, gift)
           .Time(FreeCoinsRecord::kFreeCoinLastTimeKey, UserData::GetCurrentSecond())
           .Commit())
    return false;
  ReportGain(PropsType::Coins, gift, "免费奖励", "0");
  return true;
}

AdsPrize FreeCoins::DrawAdsPrize(int n, tp::Random& random) {
  if (n <= 1) return {PropsType::Coins, random.Range(5000, 6000)};
  if (n == 2) return {PropsType::Coins, random.Range(3000, 5000)};
  if (n <= 4) return {PropsType::Coins, random.Range(2000, 3000)};
  return {PropsType::Wild, 1};
}

std::optional<AdsPrize> FreeCoins::PayAdsPrize(tp::Random& random) {
  RecordBatch::Recover();
  // The prize being paid counts itself: after two today, n is 3. A failed save leaves count and
  // timer alone, so the next try draws for the same n.
  const int n = FreeCoinsRecord::DB_AdwindowsUICount() + 1;
  const AdsPrize prize = DrawAdsPrize(n, random);
  const bool saved = RecordBatch()
                         .Credit(prize.type, prize.amount)
                         .Int(FreeCoinsRecord::AdsCountTodayKey(), n)
                         .Time(FreeCoinsRecord::kFreeAdsCoinLastTimeKey, UserData::GetCurrentSecond())
                         .Commit();
  if (!saved) return std::nullopt;
  ReportGain(prize.type, prize.amount, "广告奖励", std::to_string(n));
  return prize;
}

}  // namespace game
