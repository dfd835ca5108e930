// The weekly leaderboard's week, ranking and pay-out, the mailbox's messages, and the clock moves
// that must never pay a week or a daily gift twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/store/PreferenceStore.h"
#include "game/data/DataPHB.h"
#include "game/features/leaderboard/LeaderboardRecord.h"
#include "game/features/leaderboard/PaiHangUI.h"
#include "game/features/mail/MailBox.h"
#include "game/features/mail/MessageRewardUI.h"
#include "game/features/tasks/TaskRow.h"
#include "tests/game/features/MetaFeatureSupport.h"

namespace game::metatest {
namespace {

using Leaderboard = MetaFeatureTest;
using Mailbox = MetaFeatureTest;

// Turns an ISO time into the local second count that PHBWeek works with. The offset is added so
// that midnight falls where the player's own clock shows it. EXPECT is used because ASSERT cannot
// return from a function that yields a value.
int64_t Local(const std::string& iso) {
  int64_t ms = 0;
  int offset = 0;
  EXPECT_TRUE(tp::Clock::ParseIso(iso, ms, offset));
  return (ms / 1000 + offset) + 62135596800LL;  // seconds since 0001-01-01, local
}

TEST_F(Leaderboard, TheWeekEndsAtTheMidnightThatBeginsSunday) {
  struct Case {
    const char* now;
    int64_t left;
  };
  const Case cases[] = {
      {"2026-12-27T10:00:00+01:00", 6 * 86400 + 14 * 3600},  // a Sunday: the next Sunday
      {"2026-12-26T23:00:00+01:00", 3600},                   // Saturday night
      {"2026-12-23T00:00:00+01:00", 4 * 86400},              // Wednesday midnight
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    // Both sides are local seconds, so the difference is the time left on the player's clock. A
    // Sunday already belongs to the new week, which is why 10:00 that day leaves 6 days and 14
    // hours instead of zero.
    EXPECT_EQ(PHBWeek::NextWeekEnd(Local(c.now)) - Local(c.now), c.left);
  }
}

TEST_F(Leaderboard, RankingIsDescendingWithTheNewcomerAboveEqualCounts) {
  std::vector<int> ids{1}, counts{50};
  // The two lists are parallel and must shift together on every insertion. Id 3 with 50 goes above
  // id 1 with 50, and -100 with 50 later goes above both, which gives the order -100, 3, 1 among
  // the equal counts.
  for (auto [id, count] : std::vector<std::pair<int, int>>{{2, 70}, {3, 50}, {4, 10}, {5, 60}, {-100, 50}})
    PHBWeek::SSSSS(ids, counts, id, count);
  EXPECT_EQ(ids, (std::vector<int>{2, 5, -100, 3, 1, 4}));
  EXPECT_EQ(counts, (std::vector<int>{70, 60, 50, 50, 50, 10}));
}

TEST_F(Leaderboard, IdleOpponentsStayAtZeroAndOthersStartFromTheTable) {
  UserData::DB_PassLevel(10);
  PHBWeek::SaveNextWeekDay0();
  const std::vector<int> idle = LeaderboardRecord::DB_SetWeekPHBZeroStr(true);
  ASSERT_FALSE(idle.empty());
  std::vector<int> ids, counts;
  PHBWeek::LoadData(ids, counts);
  for (size_t k = 0; k < ids.size(); ++k) {
    // The player's own entry is skipped, since its count does not come from the opponents' table.
    if (ids[k] == UserData::playId) continue;
    const bool isIdle = std::find(idle.begin(), idle.end(), ids[k]) != idle.end();
    EXPECT_EQ(counts[k], isIdle ? 0 : std::stoi(DataPHB::Instance().GetKeyAndType(ids[k], DataPHBType::RedStar)));
  }
}

// A stored PHBWeekTurnover value marks a week change that was cut short. FinishWeekIfOver has to
// complete it with one 500 in the queue, whether or not the cut came before the queue was written.
// The marker is the same in both cases, so only the queue differs.
TEST_F(Leaderboard, AnInterruptedTurnoverQueuesTheRewardOnce) {
  struct Case {
    const char* name;
    bool rewardAlreadyQueued;
  };
  for (const Case& c : {Case{"cut before the reward was queued", false}, Case{"cut after", true}}) {
    SCOPED_TRACE(c.name);
    tp::PreferenceStore::Current().DeleteAll();
    UserData::DB_PassLevel(12);
    // The week's end is put ten seconds in the past, so the turnover is due at once.
    LeaderboardRecord::DB_PHBWeekDay0(UserData::GetCurrentSecond() - 10);
    UserData::DB_PHBGetRewardCount("700|");
    tp::PreferenceStore::Current().SetString("PHBWeekTurnover", "4|500");
    if (c.rewardAlreadyQueued) UserData::DB_PHBGetRewardCount("700|500|");
    // The call reports true even when the reward was already queued, because it still has to start
    // the next week. The second call below finds an end in the future and returns false.
    EXPECT_TRUE(PHBWeek::FinishWeekIfOver());
    EXPECT_EQ(UserData::DB_PHBGetRewardCount(), "700|500|");
    EXPECT_GT(LeaderboardRecord::DB_PHBWeekDay0(), UserData::GetCurrentSecond()) << "the next week runs";
    EXPECT_FALSE(PHBWeek::FinishWeekIfOver());
  }
}

// Clock moves against the week's pay-out, the daily gift and the task timers. At every step the
// day change runs (as at a start), the leaderboard window's countdown checks the week, and the
// player taps the daily gift.
TEST_F(Leaderboard, ClockMovesNeverPayAWeekOrADailyGiftTwice) {
  struct Case {
    const char* name;
    std::vector<const char*> steps;
    int weeksPaid, giftsPaid;
  };
  // Each row lists the clock times in visiting order, then the weeks and gifts expected in total.
  // Jumping over two week ends still pays one week, and going back before a paid Sunday and
  // crossing it again adds nothing. The changing UTC offsets move the local clock by an hour
  // without a real hour passing.
  const Case cases[] = {
      {"a week forward", {"2026-12-23T10:00:00+01:00", "2026-12-30T10:00:00+01:00", "2026-12-30T12:00:00+01:00"}, 1, 1},
      {"two weeks forward at once", {"2026-12-23T10:00:00+01:00", "2027-01-06T10:00:00+01:00"}, 1, 1},
      {"a day back after the week paid",
       {"2026-12-23T10:00:00+01:00", "2026-12-30T10:00:00+01:00", "2026-12-29T10:00:00+01:00",
        "2026-12-30T10:00:00+01:00"},
       1,
       1},
      {"across Sunday midnight, back and over again",
       {"2026-12-23T10:00:00+01:00", "2026-12-26T23:59:30+01:00", "2026-12-27T00:00:30+01:00",
        "2026-12-26T23:59:00+01:00", "2026-12-27T00:01:00+01:00"},
       1,
       2},
      // Summer time ends at the Sunday midnight: the local clock falls back to Saturday 23:30.
      {"summer time ending at Sunday midnight",
       {"2026-12-23T10:00:00+01:00", "2026-12-26T23:30:00+01:00", "2026-12-27T00:30:00+01:00",
        "2026-12-26T23:30:00+00:00", "2026-12-27T00:30:00+00:00"},
       1,
       2},
      // Summer time starts at the Sunday midnight: the local clock skips from 23:59 to 01:00.
      {"summer time starting at Sunday midnight",
       {"2026-12-23T10:00:00+01:00", "2026-12-26T23:59:00+01:00", "2026-12-27T01:00:00+02:00"},
       1,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tp::PreferenceStore::Current().DeleteAll();
    UserData::DB_PassLevel(12);
    // The leaderboard count is set before the first step, so the week that ends during the row is
    // won at rank one and its reward is known.
    UserData::DB_PHBRedStarCountPlay(true, 1000);  // first place
    int gifts = 0;
    for (const char* at : c.steps) {
      SCOPED_TRACE(at);
      At(at);
      // This compares pointers, not text, to find the first step. A row must therefore not repeat
      // its first time later, since equal literals may share one address and the set-up would run
      // again.
      if (at == c.steps.front()) {
        UserData::DB_MessageNumber(UserData::GetNowDay() - 1);
        for (int id : {4, 7}) TaskRules::StartTimerOnce(TaskRow::Read(id));
      }
      // The order is that of a real start: the day change runs first, then the week check, then
      // the player's tap on the gift.
      DayRollover();
      PHBWeek::FinishWeekIfOver();
      if (MailBox::ClaimDaily(0)) ++gifts;
      Seconds(3);
      // A timer that is not running counts as zero here; a running one must not show negative time
      // after any clock move.
      for (int id : {4, 7}) EXPECT_GE(TaskRules::SecondsLeft(TaskRow::Read(id)).value_or(0), 0);
    }
    const std::vector<int> queued = UserData::ParseBarList(UserData::DB_PHBGetRewardCount());
    EXPECT_EQ(static_cast<int>(queued.size()), c.weeksPaid);
    // The size check above does not stop the test, so an empty queue has to be kept away from
    // front().
    if (!queued.empty()) {
      EXPECT_EQ(queued.front(), *PHBWeek::RewardOfRank(1));
    }
    EXPECT_EQ(gifts, c.giftsPaid);
  }
}

// Which messages wait depends on the days away, while the coins follow the day of play: gaps of 4
// and 7 on day 5 both give 3750, but the longer gap adds message 2.
TEST_F(Mailbox, DailyMessagesFollowTheDaysAway) {
  struct Case {
    const char* name;
    int dayTime, gap;
    std::vector<int> waiting;
    int coins;
  };
  const Case cases[] = {
      {"the first day of play", 1, 0, {}, 3000},
      {"the next day", 2, 1, {0}, 3000},
      {"back after four days", 5, 4, {0, 1}, 3750},
      {"back after seven days", 5, 7, {0, 1, 2}, 3750},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tp::PreferenceStore::Current().DeleteAll();
    UserData::DB_GameDayTime(c.dayTime);
    UserData::DB_MessageGapDay(c.gap);
    std::vector<int> waiting;
    for (int i = 0; i < MailBox::kDailyMessages; ++i)
      if (MailBox::IsWaiting(i)) waiting.push_back(i);
    EXPECT_EQ(waiting, c.waiting);
    EXPECT_EQ(MailBox::DailyCoins(), c.coins);
    EXPECT_EQ(MailBox::HasWaitingDaily(), !c.waiting.empty()) << "the map's dot";
  }
}

TEST_F(Mailbox, ClaimingTheDailyCoinsHidesThemForTheRestOfTheDay) {
  UserData::DB_GameDayTime(2);
  UserData::DB_MessageGapDay(1);
  UserData::DB_Coin(100);
  auto* ui = MyUiManager::OpenUI<MessageRewardUI>();
  ASSERT_TRUE(ui->msgItems[0]->GetNode()->ActiveSelf());
  ui->msgItems[0]->ClickGetReward();
  // The second tap must pay nothing: 100 + 3000 makes 3100, where a double claim would make 6100.
  ui->msgItems[0]->ClickGetReward();
  Seconds(4);
  EXPECT_EQ(UserData::DB_Coin(), 3100);
  MyUiManager::OpenUI<MessageRewardUI>();
  EXPECT_FALSE(ui->msgItems[0]->GetNode()->ActiveSelf());
  At("2026-12-24T10:00:00+01:00");
  EXPECT_TRUE(MailBox::IsWaiting(0)) << "a new day, a new gift";
}

TEST_F(Mailbox, ALeaderboardClaimTakesItsOwnEntryOnly) {
  UserData::DB_PassLevel(10);
  UserData::DB_PHBGetRewardCount("500|5000|500|");
  UserData::DB_Coin(0);
  EXPECT_TRUE(MailBox::ClaimLeaderboard(500));
  // Entries are matched whole and removed one at a time: claiming 500 takes the first 500, leaves
  // 5000 alone and keeps the second 500 for another claim.
  EXPECT_EQ(UserData::DB_PHBGetRewardCount(), "5000|500|");
  EXPECT_FALSE(MailBox::ClaimLeaderboard(7));
  Seconds(4);
  EXPECT_EQ(UserData::DB_Coin(), 500);
  UserData::DB_PassLevel(9);
  // The queue still holds 5000 and 500 at this point; level 9 only hides them.
  EXPECT_TRUE(MailBox::PendingLeaderboard().empty()) << "shown only while the leaderboard is open";
}

}  // namespace
}  // namespace game::metatest
