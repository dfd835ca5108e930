/*
 * Translates events at the card table into stored task progress and opened tasks. Init takes two
 * snapshots from the task table, the active tasks and those awaiting an opening condition, and the
 * event methods search these maps and write through UserData. The maps are not refreshed by the
 * events, so a task opened during play starts counting after a later Init.
 */
#include "game/features/tasks/TaskControl.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "game/data/DataTask.h"
#include "game/data/UserData.h"
#include "game/table/Card.h"
#include "game/table/GameManage.h"

namespace game {

TaskControl::~TaskControl() {
  // A newer controller may have taken over `instance`; only the registered one clears it.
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
    // Both maps are emptied because the first may be filled when the second read throws.
    targetTasks.clear();
    openTypeTasks.clear();
  }
}

// Unlike AddToFirst, this advances each matching task: an ace with abcd 1 moves both a
// ClearHeartCard and a ClearACard task. Null cards and cards with a skill count for nothing.
void TaskControl::Task__ClearCard(const Card* card) {
  if (!card || card->cardSkillType != CardSkillType::None) return;
  for (const auto& [id, type] : targetTasks) {
    bool counts = false;
    switch (type) {
      case TaskType::ClearHeartCard: counts = card->abcd == 1; break;
      case TaskType::ClearACard: counts = card->number == 1; break;
      case TaskType::ClearJCard: counts = card->number == 11; break;
      case TaskType::ClearQCard: counts = card->number == 12; break;
      case TaskType::ClearKCard: counts = card->number == 13; break;
      default: break;
    }
    if (counts) UserData::DB_GetTaskCompleteSchedule(id, Name(type), true, 1);
  }
}

void TaskControl::AddToFirst(TaskType type, int amount) {
  for (const auto& [id, t] : targetTasks)
    if (t == type) {
      UserData::DB_GetTaskCompleteSchedule(id, Name(type), true, amount);
      return;
    }
}

// Win and Play tasks read the lifetime totals; their own counters move too, harmlessly.
void TaskControl::Task_Win() { AddToFirst(TaskType::Win, 1); }
void TaskControl::Task_WinCoin(int count) { AddToFirst(TaskType::WinCoin, count); }
void TaskControl::Task_WinStar(int count) { AddToFirst(TaskType::CollectStar, count); }
// The argument is ignored; one call counts as one use.
void TaskControl::Task_UseBoosters(int) { AddToFirst(TaskType::UseBoosters, 1); }
void TaskControl::Task_UseBuyMoreCard(int) { AddToFirst(TaskType::UseAdd5Card, 1); }
void TaskControl::Task_UseGoBack(int) { AddToFirst(TaskType::UseGoBack, 1); }

// Reaching the threshold is enough. Repeated calls write the same state 1 again.
void TaskControl::OpenWhen(TaskOpenType kind, int counter) {
  for (const auto& [data, type] : openTypeTasks)
    if (type == kind && counter >= data.count) UserData::DB_TaskOpenTypeState(data.taskId, Name(kind), true, 1);
}

void TaskControl::SameLevelContinuousFail() {
  OpenWhen(TaskOpenType::SameLevelContinuousFail, UserData::DB_SameLevelContinuousFail());
}

void TaskControl::SameLevelContinuousBuyMoreCard() {
  OpenWhen(TaskOpenType::SameLevelContinuousBuyMoreCard, UserData::DB_SameLevelBuyMoreCard());
  OpenWhen(TaskOpenType::BuyMoreCard, UserData::DB_TotalBuyMoreCard());
}

// With a count of 2 and an entry cost of 300, the task opens at 599 coins but not at 600.
void TaskControl::WinCurrentCoinUnderNextCoin() {
  for (const auto& [data, type] : openTypeTasks)
    if (type == TaskOpenType::WinCurrentCoinUnderNextCoin && UserData::DB_Coin() < data.count * GameManage::entryCost)
      UserData::DB_TaskOpenTypeState(data.taskId, Name(type), true, 1);
}

}  // namespace game
