// Sections: running time and the rotation; joining and claiming; the gifts.
#include "game/features/events/Events.h"

#include "game/core/TableEvents.h"
#include "game/data/RecordBatch.h"
#include "game/data/RecordKeys.h"
#include "game/data/UserData.h"
#include "game/features/FeatureRewards.h"
#include "game/features/events/ActiveUI.h"
#include "game/features/events/EventsRecord.h"
#include "game/map/MapUI.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/RewardUI.h"

namespace game {

// ---- Running time and the rotation ------------------------------------------------------------

int64_t Events::Duration(int num) { return num == 3 ? 14400 : 86400; }

// The end time alone decides whether an event runs. With event 3 ending 100 s ahead this gives
// 100; ending 20000 s ahead, beyond its 14400 s, it gives -1. A cleared end of 0 lies far in the
// past and gives -1 too. The result is never 0.
int64_t Events::SecondsLeft(int num) {
  if (num < 3 || num > 5) return -1;
  const int64_t left = UserData::DB_WinActiveEndTime(num) - UserData::GetCurrentSecond();
  // An end further off than the event's length was set under a later clock: it no longer counts.
  return left > 0 && left <= Duration(num) ? left : -1;
}

bool Events::IsRunning(int num) { return SecondsLeft(num) > 0; }

void Events::ListenToTheTable() {
  // Static, so the connection outlives the call, and a second call finds it connected and adds no
  // second count per card.
  static tp::Connection listening;
  if (listening.Connected()) return;
  listening = TableEvents::used.Connect([](TableAction action) {
    // Position 3 holds event 4. The count is not capped at the goal; ClaimGoal asks only for at
    // least kWildGoal.
    if (action == TableAction::PlayWild && IsRunning(winActiveNumber[3]))
      UserData::DB_WinActive4TargetCount(UserData::DB_WinActive4TargetCount() + 1);
  });
}

int Events::WinActive() {
  if (UserData::DB_PassLevel() < kOpenLevel) return -1;
  const int s = EventsRecord::DB_WinActiveIndex();
  // A running event keeps its place even when a new day's step is pending, so it can be played to
  // its end and claimed.
  if (s >= 1 && s <= 3 && IsRunning(winActiveNumber[s])) return s;
  // With no step pending, the current position stays on offer until it is joined. A new save's
  // position 0 offers nothing.
  if (!UserData::DB_ReceiveWinActive()) return EventsRecord::DB_PickUpWinActive() || s < 1 || s > 3 ? -1 : s;
  // Positions go 0 to 1, 1 to 2, 2 to 3 and 3 back to 1, which offers the events 5, 3, 4 and 5
  // again.
  const int next = s >= 1 && s < 3 ? s + 1 : 1;
  // The step lands whole: a kill in the middle cannot move the rotation twice in one day.
  RecordBatch batch;
  batch.Int(UserData::DayKey(keys::kReceiveWinActive), 0)
      .Int(EventsRecord::kRotationKey, next)
      .Int(EventsRecord::kPickedUpKey, 0);
  for (int n = 3; n <= 5; ++n) batch.Time(keys::WinActiveEndTime(n), 0);
  // Not saved, the rotation steps at the next look instead.
  (void)batch.Commit();
  return next;
}

int Events::OfferedEvent() {
  const int s = WinActive();
  return s < 1 ? 0 : winActiveNumber[s];
}

// ---- Joining and claiming ---------------------------------------------------------------------

bool Events::Join(int num) {
  // Asking for the offer comes first and may itself step the rotation; num is compared with the
  // position after that step.
  if (OfferedEvent() != num || IsRunning(num)) return false;
  for (int n = 3; n <= 5; ++n)
    if (IsRunning(n)) return false;
  RecordBatch batch;
  // The picked-up mark keeps the event from being offered again after it ends, until the rotation
  // steps.
  batch.Int(EventsRecord::kPickedUpKey, 1)
      .Time(keys::WinActiveEndTime(num), UserData::GetCurrentSecond() + Duration(num));
  // Wild cards counted in an earlier run must not help this one.
  if (num == 4) batch.Int(keys::kWinActive4TargetCount, 0);
  return batch.Commit();
}

bool Events::ClaimGoal(int num) {
  if (!IsRunning(num)) return false;
  const bool wild = num == 4;
  const int count = wild ? UserData::DB_WinActive4TargetCount() : UserData::DB_WinActive5TargetCount();
  if (count < (wild ? kWildGoal : kCoinGoal)) return false;
  const PropsType type = wild ? PropsType::Wild : PropsType::Coins;
  // kCoinGoal is both the goal and the prize of event 5: earning 50000 coins pays 50000 more.
  // Event 4 pays 4 wild cards for 2 played.
  const int amount = wild ? kWildReward : kCoinGoal;
  // Clearing the end in the same write as the credit makes a second claim fail at IsRunning.
  const bool saved = RecordBatch()
                         .Int(wild ? keys::kWinActive4TargetCount : keys::kWinActive5TargetCount, 0)
                         .Time(keys::WinActiveEndTime(num), 0)
                         .Credit(type, amount)
                         .Commit();
  if (!saved) return false;
  // Reported and shown only after the save, so the player never sees a reward the record does not
  // hold.
  ReportGain(type, amount, "活动", std::to_string(num));
  ShowCreditedReward(type, amount);
  return true;
}

// ---- The gifts --------------------------------------------------------------------------------

bool Events::OfferGift(int cost) {
  // Both MapUI answers must be no, and the coins must fall short of the cost; holding exactly the
  // cost is enough to get no gift.
  if (MapUI::IsFreeCoin() || MapUI::IsFreeADSCoin() || UserData::DB_Coin() >= cost) return false;
  if (!EventsRecord::DB_Active1()) {
    MyUiManager::OpenUI<Active1UI>();
    // This marks the gift as offered, not as taken; ClaimGift keeps its own mark. From the next
    // call on, gift 2 is the one considered.
    EventsRecord::DB_Active1(true);
    return true;
  }
  if (!UserData::DB_Active2()) {
    MyUiManager::OpenUI<Active2UI>();
    UserData::DB_Active2(true);
    return true;
  }
  return false;
}

bool Events::ClaimGift(int num) {
  // The claim mark travels with the reward, so a second tap or a restart pays nothing more.
  const std::string mark = EventsRecord::GiftClaimedKey(num);
  if (tp::PreferenceStore::Current().GetInt(mark, 0) != 0) return false;
  const int coins = GiftCoins(num), freePlays = GiftFreePlays(num);
  RecordBatch batch;
  batch.Int(mark, 1);
  if (coins > 0) batch.Credit(PropsType::Coins, coins);
  batch.Credit(PropsType::FreePlay, freePlays);
  if (!batch.Commit()) return false;
  // Only gift 1 has coins, hence the fixed "1".
  if (coins > 0) ReportGain(PropsType::Coins, coins, "活动", "1");
  ReportGain(PropsType::FreePlay, freePlays, "活动", std::to_string(num));
  RewardMap shown{{PropsType::FreePlay, freePlays}};
  if (coins > 0) shown[PropsType::Coins] = coins;
  MyUiManager::OpenUI<RewardUI>(UIArgs{shown, std::any(), true});
  return true;
}

}  // namespace game
