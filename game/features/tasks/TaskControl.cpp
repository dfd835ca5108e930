/*
 * Turns what happens on the card table into stored task progress. A game start makes Init load two
 * snapshots, the active tasks and the tasks still waiting to open; later events are matched
 * against them and hits are written through TaskRecord. A task that opens in the middle of a game
 * is therefore not counted until a later Init takes it into the snapshot. Events that come before
 * the first Init find empty maps and change nothing.
 */
#include "game/features/tasks/TaskControl.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "game/core/TableEvents.h"
#include "game/data/DataTask.h"
#include "game/data/UserData.h"
#include "game/features/tasks/TaskRecord.h"

namespace game {

TaskControl::~TaskControl() {
  // Another TaskControl may have taken the pointer over in its own Init, so it is cleared only
  // while it still points here.
  if (instance == this) instance = nullptr;
}

void TaskControl::Init() {
  instance = this;
  try {
    targetTasks = DataTask::Instance().isTsak_Dic();
    openTypeTasks = DataTask::Instance().GetTsakOpenType_Dic();
  } catch (const std::exception& e) {
    // Without the task table the game plays on and counts nothing.
    tp::Log::Error(std::string("TaskControl: ") + e.what());
    // Both maps are emptied because the first may already be filled when the second load throws.
    targetTasks.clear();
    openTypeTasks.clear();
  }
}

void TaskControl::ListenToTheTable() {
  static TaskControl* live = nullptr;
  if (live) return;
  live = new TaskControl();  // lives as long as the process, as the signals do
  // The handlers use live without capturing it: a static local outlasts this call, so they can run
  // long after it returns.
  TableEvents::gameStarted.Connect([] { live->Init(); });
  TableEvents::cardCleared.Connect([](const ClearedCard& card) { live->Task_ClearCard(card); });
  TableEvents::used.Connect([](TableAction action) {
    switch (action) {
      case TableAction::UseBooster: live->Task_UseBoosters(1); break;
      // Dealing the extra cards moves task progress, while paying for them checks the opening
      // conditions.
      case TableAction::DealFiveMore: live->Task_UseBuyMoreCard(1); break;
      case TableAction::PayFiveMore: live->SameLevelContinuousBuyMoreCard(); break;
      case TableAction::Undo: live->Task_UseGoBack(1); break;
      case TableAction::PlayWild: break;
    }
  });
  TableEvents::won.Connect([](int coins) {
    live->Task_Win();
    live->Task_WinCoin(coins);
  });
  TableEvents::starsCollected.Connect([](int stars) { live->Task_WinStar(stars); });
  TableEvents::resultShown.Connect([](bool won, int entryCost) {
    if (won) live->WinCurrentCoinUnderNextCoin(entryCost);
    else live->SameLevelContinuousFail();
  });
}

void TaskControl::Task_ClearCard(const ClearedCard& card) {
  if (card.kind != CardSkillType::None) return;
  // One card can count for several tasks: a queen of suit 1 adds 1 to each active heart task and
  // each active queen task.
  for (const auto& [id, type] : targetTasks) {
    bool counts = false;
    switch (type) {
      case TaskType::ClearHeartCard: counts = card.suit == 1; break;
      case TaskType::ClearACard: counts = card.rank == 1; break;
      case TaskType::ClearJCard: counts = card.rank == 11; break;
      case TaskType::ClearQCard: counts = card.rank == 12; break;
      case TaskType::ClearKCard: counts = card.rank == 13; break;
      default: break;
    }
    if (counts) TaskRecord::DB_GetTaskCompleteSchedule(id, Name(type), true, 1);
  }
}

void TaskControl::AddToFirst(TaskType type, int amount) {
  // The map runs by ascending id, so with tasks 4 and 9 of the same kind only task 4 moves.
  for (const auto& [id, t] : targetTasks)
    if (t == type) {
      TaskRecord::DB_GetTaskCompleteSchedule(id, Name(type), true, amount);
      return;
    }
}

// Win and Play tasks read the lifetime totals; their own counters move too, harmlessly.
void TaskControl::Task_Win() { AddToFirst(TaskType::Win, 1); }
void TaskControl::Task_WinCoin(int count) { AddToFirst(TaskType::WinCoin, count); }
void TaskControl::Task_WinStar(int count) { AddToFirst(TaskType::CollectStar, count); }
void TaskControl::Task_UseBoosters(int) { AddToFirst(TaskType::UseBoosters, 1); }
void TaskControl::Task_UseBuyMoreCard(int) { AddToFirst(TaskType::UseAdd5Card, 1); }
void TaskControl::Task_UseGoBack(int) { AddToFirst(TaskType::UseGoBack, 1); }

void TaskControl::OpenWhen(TaskOpenType kind, int counter) {
  // An opened task stays in the map, so a later match just stores the same 1 again.
  for (const auto& [data, type] : openTypeTasks)
    if (type == kind && counter >= data.count) TaskRecord::DB_TaskOpenTypeState(data.taskId, Name(kind), true, 1);
}

void TaskControl::SameLevelContinuousFail() {
  OpenWhen(TaskOpenType::SameLevelContinuousFail, UserData::DB_SameLevelContinuousFail());
}

void TaskControl::SameLevelContinuousBuyMoreCard() {
  OpenWhen(TaskOpenType::SameLevelContinuousBuyMoreCard, UserData::DB_SameLevelBuyMoreCard());
  OpenWhen(TaskOpenType::BuyMoreCard, UserData::DB_TotalBuyMoreCard());
}

void TaskControl::WinCurrentCoinUnderNextCoin(int entryCost) {
  // With data.count 2 and an entry cost of 500, a balance of 999 opens the task and 1000 does not.
  for (const auto& [data, type] : openTypeTasks)
    if (type == TaskOpenType::WinCurrentCoinUnderNextCoin && UserData::DB_Coin() < data.count * entryCost)
      TaskRecord::DB_TaskOpenTypeState(data.taskId, Name(type), true, 1);
}

}  // namespace game
