// The card table's task counter: what the player does on the table moves the progress of the
// tasks that were active when the game started, and some losses and purchases open hidden tasks.
// It listens to the table's events (ListenToTheTable); the table knows nothing of it.
#pragma once
#include <map>

#include "game/features/tasks/TaskType.h"

namespace game {

struct ClearedCard;

class TaskControl {
 public:
  static inline TaskControl* instance = nullptr;
  // Task id -> kind of the tasks active at the start of the game, in table order.
  std::map<int, TaskType> targetTasks;
  // Tasks still waiting for their opening condition.
  std::map<TaskOpenData, TaskOpenType> openTypeTasks;

  TaskControl() = default;
  TaskControl(const TaskControl&) = delete;
  TaskControl& operator=(const TaskControl&) = delete;
  ~TaskControl();

  // The one counter of the game, connected to the table's events (once; later calls do nothing).
  static void ListenToTheTable();

  void Init();
  void Task_ClearCard(const ClearedCard& card);
  void Task_Win();
  void Task_WinCoin(int count);
  void Task_WinStar(int count);
  void Task_UseBoosters(int count);
  void Task_UseBuyMoreCard(int count);
  void Task_UseGoBack(int count);
  // Opening checks, after the counters they read have been raised.
  void SameLevelContinuousFail();
  void SameLevelContinuousBuyMoreCard();
  void WinCurrentCoinUnderNextCoin(int entryCost);

 private:
  // Adds to the first active task of the kind, in table order.
  void AddToFirst(TaskType type, int amount);
  void OpenWhen(TaskOpenType kind, int counter);
};

}  // namespace game
