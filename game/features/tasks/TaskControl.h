// The card table's task counter: what the player does on the table moves the progress of the
// tasks that were active when the game started, and some losses and purchases open hidden tasks.
// The table's controller owns one; the win and lose screens reach it through `instance`.
#pragma once
#include <map>

#include "game/features/tasks/TaskType.h"

namespace game {

class Card;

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

  void Init();
  void Task__ClearCard(const Card* card);
  void Task_Win();
  void Task_WinCoin(int count);
  void Task_WinStar(int count);
  void Task_UseBoosters(int count);
  void Task_UseBuyMoreCard(int count);
  void Task_UseGoBack(int count);
  // Opening checks, after the counters they read have been raised.
  void SameLevelContinuousFail();
  void SameLevelContinuousBuyMoreCard();
  void WinCurrentCoinUnderNextCoin();

 private:
  // Adds to the first active task of the kind, in table order.
  void AddToFirst(TaskType type, int amount);
  void OpenWhen(TaskOpenType kind, int counter);
};

}  // namespace game
