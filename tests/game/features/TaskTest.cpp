// The task counter on the table, the task rows' timers and opening conditions, and claims, on the
// shipped task table (row ids are the table's: 4 and 14 clear hearts, 7 and 19 clear queens, 8 and
// 16 win coins, 19 repeats, 7 lasts an hour).
#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/core/TableEvents.h"
#include "game/data/DataTask.h"
#include "game/features/tasks/TaskControl.h"
#include "game/features/tasks/TaskRecord.h"
#include "game/features/tasks/TaskRewardUI.h"
#include "game/table/Card.h"
#include "game/table/GameManage.h"
#include "tests/game/features/MetaFeatureSupport.h"

namespace game::metatest {
namespace {

using TaskTest = MetaFeatureTest;

// The count is looked up by id and task type together, so the type is read from the task's own
// row.
int Progress(int id) { return DataTask::Instance().GetCount(id, TaskRow::Read(id).type); }

// A card can count for two kinds at once: the queen of hearts adds one to both heart tasks and
// both queen tasks. With a skill on it, the same card adds nothing.
TEST_F(TaskTest, ClearedCardsCountForEveryMatchingTaskAndOnlyWithoutPower) {
  struct Case {
    const char* name;
    int number, abcd;
    CardSkillType skill;
    int hearts, queens;  // added to each heart task (4, 14) and each queen task (7, 19)
  };
  const Case cases[] = {
      {"queen of hearts", 12, 1, CardSkillType::None, 1, 1},
      {"queen of spades", 12, 0, CardSkillType::None, 0, 1},
      {"two of hearts", 2, 1, CardSkillType::None, 1, 0},
      {"a bonus-coin queen of hearts", 12, 1, CardSkillType::AddCoin, 0, 0},
      {"a wild card", 12, 1, CardSkillType::Wild, 0, 0},
  };
  // The passed level must be set before Init, which settles which tasks count for this game.
  UserData::DB_PassLevel(30);
  TaskControl control;
  control.Init();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one control and one record, so the counts keep growing and only the
    // differences are compared.
    const int h4 = Progress(4), h14 = Progress(14), q7 = Progress(7), q19 = Progress(19);
    control.Task_ClearCard({c.number, c.abcd, c.skill});
    EXPECT_EQ(Progress(4) - h4, c.hearts);
    EXPECT_EQ(Progress(14) - h14, c.hearts);
    EXPECT_EQ(Progress(7) - q7, c.queens);
    EXPECT_EQ(Progress(19) - q19, c.queens);
  }
}

TEST_F(TaskTest, OtherCountsGoToTheFirstTaskOfTheirKindAndWinsShareTheLifetimeTotal) {
  UserData::DB_PassLevel(30);
  TaskControl control;
  control.Init();
  control.Task_WinCoin(700);
  EXPECT_EQ(Progress(8), 700);
  EXPECT_EQ(Progress(16), 0) << "a second WinCoin task gets nothing";
  // The total is set to 7 before a single Task_Win. Both win tasks then show 7, not 1, because
  // they take over the total instead of adding up wins themselves.
  UserData::DB_GetTotalWin(7);
  control.Task_Win();
  EXPECT_EQ(Progress(1), 7);
  EXPECT_EQ(Progress(9), 7) << "win tasks read the lifetime wins";
}

TEST_F(TaskTest, ATaskAboveThePassedLevelAtTheStartCountsNothingThatGame) {
  UserData::DB_PassLevel(6);
  TaskControl control;
  // Init sees level 6, below the queen task's level 7. Raising the level afterwards makes the task
  // active, yet this control still doesn't count for it.
  control.Init();
  UserData::DB_PassLevel(7);  // the win of this game reaches the queen task's level
  control.Task_ClearCard({12, 0, CardSkillType::None});
  EXPECT_EQ(Progress(7), 0);
  EXPECT_TRUE(TaskRules::IsActive(TaskRow::Read(7))) << "listed from now on";
}

TEST_F(TaskTest, OpeningConditionsOpenTheirTasksWhenTheCounterReachesTheThreshold) {
  struct Case {
    const char* name;
    int task;
    std::function<void(int)> setCounter;
    std::function<void(TaskControl&)> check;
    // The value at which the task opens. With 3, a counter of 2 must leave it closed and 3 must
    // open it.
    int threshold;
  };
  // The coin case has no real counter: its setter turns 2 into 1999 coins and any other value into
  // 2000. With an entry cost of 1000 the limit is 2000, and exactly 2000 is not under it.
  const Case cases[] = {
      {"losses on one level", 31, [](int v) { UserData::DB_SameLevelContinuousFail(v); },
       [](TaskControl& t) { t.SameLevelContinuousFail(); }, 3},
      {"purchases on one level", 32, [](int v) { UserData::DB_SameLevelBuyMoreCard(v); },
       [](TaskControl& t) { t.SameLevelContinuousBuyMoreCard(); }, 2},
      {"purchases ever", 33, [](int v) { UserData::DB_TotalBuyMoreCard(v); },
       [](TaskControl& t) { t.SameLevelContinuousBuyMoreCard(); }, 5},
      {"coins under twice the entry cost", 34, [](int v) { UserData::DB_Coin(v == 2 ? 1999 : 2000); },
       [](TaskControl& t) { t.WinCurrentCoinUnderNextCoin(1000); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserData::DB_PassLevel(40);
    TaskControl control;
    control.Init();
    // The check also runs one step below the threshold, so a task that opens on any call, or was
    // already open, is caught.
    c.setCounter(c.threshold - 1);
    c.check(control);
    EXPECT_FALSE(TaskRules::IsActive(TaskRow::Read(c.task))) << "below the threshold";
    c.setCounter(c.threshold);
    c.check(control);
    EXPECT_TRUE(TaskRules::IsActive(TaskRow::Read(c.task)));
  }
}

TEST_F(TaskTest, ATimeLimitStartsAtTheFirstListingAndEndsAfterItsLastSecond) {
  UserData::DB_PassLevel(7);
  const TaskRow hour = TaskRow::Read(7);
  ASSERT_EQ(hour.time, 3600);
  // nullopt means that no start time is recorded, which differs from 0, the last second of a
  // running limit.
  EXPECT_EQ(TaskRules::SecondsLeft(hour), std::nullopt) << "not started before it is listed";
  // Opening the window lists the tasks, and that listing writes the start time.
  MyUiManager::OpenUI<TaskRewardUI>({std::string("Close")});
  const int64_t start = UserData::GetCurrentSecond();
  EXPECT_EQ(TaskRecord::DB_GetTaskStartTime(7), start);
  // Exactly 3600 seconds after the start at 10:00:00. Nothing is left, but the task stays active
  // through this second and expires with the next one.
  At("2026-12-23T11:00:00+01:00");
  EXPECT_TRUE(TaskRules::IsActive(hour));
  EXPECT_EQ(TaskRules::SecondsLeft(hour), 0);
  At("2026-12-23T11:00:01+01:00");
  EXPECT_FALSE(TaskRules::IsActive(hour)) << "expired";
  EXPECT_EQ(TaskRules::State(hour), TaskState::Hidden);
  // An hour before the start the plain sum would give 3600 + 3600 = 7200 seconds; the result is
  // capped at the limit of 3600.
  At("2026-12-23T09:00:00+01:00");
  EXPECT_EQ(TaskRules::SecondsLeft(hour), 3600) << "a clock set back shows no more than the limit";
}

TEST_F(TaskTest, AClaimPaysOnceAndARepeatableTaskStartsAgain) {
  UserData::DB_PassLevel(30);
  // Progress goes into the record before the window opens, so both rows come up claimable.
  TaskRecord::DB_GetTaskCompleteSchedule(7, "ClearQCard", true, 6);    // Times x1, once
  TaskRecord::DB_GetTaskCompleteSchedule(19, "ClearQCard", true, 12);  // Coin2 x1, repeats
  auto* ui = MyUiManager::OpenUI<TaskRewardUI>({std::string("Close")});
  Seconds(3);
  // Looks the row up afresh on each use, since a claim may destroy items. Alive is checked before
  // the handle is followed, and a missing row gives nullptr, which the ASSERT below must rule out
  // before any click.
  auto row = [ui](int id) -> TaskItem* {
    for (auto& item : ui->taskItems)
      if (item.Alive() && item->taskID == id) return item.Get();
    return nullptr;
  };
  ASSERT_TRUE(row(7) && row(19));
  ASSERT_TRUE(row(7)->isGet());
  ASSERT_TRUE(row(19)->isGet());
  row(7)->ClickReward();
  row(7)->ClickReward();
  // Gives the first claim time to finish before the other row is looked up and clicked.
  Seconds(4);
  row(19)->ClickReward();
  row(19)->ClickReward();
  Seconds(4);
  EXPECT_EQ(UserData::DB_Props(PropsType::Times), 1);
  EXPECT_EQ(UserData::DB_Props(PropsType::Coin2), 1);
  EXPECT_EQ(TaskRules::State(TaskRow::Read(7)), TaskState::Claimed);
  EXPECT_EQ(TaskRules::State(TaskRow::Read(19)), TaskState::Open) << "the repeatable task is fresh";
  // Being open again isn't enough: the count has to be 0 and the start time -1, or the new round
  // would inherit progress or a running limit.
  EXPECT_EQ(Progress(19), 0);
  EXPECT_EQ(TaskRecord::DB_GetTaskStartTime(19), -1);
}

TEST_F(TaskTest, RowsGoHighestProgressFirstAndEqualRatiosKeepTheLaterRowInFront) {
  UserData::DB_PassLevel(1);  // tasks 0 (play 3) and 1 (win 5)
  // Both totals meet their targets, 3 of 3 and 5 of 5, so the two ratios tie at 1.
  UserData::DB_GetTotalPlay(3);
  UserData::DB_GetTotalWin(5);
  auto* ui = MyUiManager::OpenUI<TaskRewardUI>({std::string("Close")});
  ASSERT_EQ(ui->taskItems.size(), 2u);
  // Both complete: the row made second stands first.
  EXPECT_LT(ui->taskItems[1]->GetNode()->LocalPosition().x, ui->taskItems[0]->GetNode()->LocalPosition().x);
  MyUiManager::CloseUI(ui);
  // The ratios are now 3/3 = 1 and 1/5 = 0.2, so task 0 must move to the front, which is the
  // smaller x.
  UserData::DB_GetTotalWin(1);
  ui = MyUiManager::OpenUI<TaskRewardUI>({std::string("Close")});
  EXPECT_LT(ui->taskItems[0]->GetNode()->LocalPosition().x, ui->taskItems[1]->GetNode()->LocalPosition().x);
}

TEST_F(TaskTest, WithNoActiveTaskTheListAreaIsHidden) {
  UserData::DB_PassLevel(1);
  // These are the two tasks open at level 1; with both marked as ended, no row is left to build.
  for (int id : {0, 1}) TaskRecord::DB_GetTaskIsEnd(id, true, true);
  auto* ui = MyUiManager::OpenUI<TaskRewardUI>({std::string("Close")});
  EXPECT_TRUE(ui->taskItems.empty());
  EXPECT_FALSE(ui->upUI->ActiveSelf());
}

}  // namespace
}  // namespace game::metatest
