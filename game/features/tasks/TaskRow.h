// One row of the task table read into its typed parts, and the per-task questions the task
// window, the card table and the driver ask of the record.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "game/core/Types.h"
#include "game/features/tasks/TaskType.h"

namespace game {

class RecordBatch;

struct TaskRow {
  int id = 0;
  int level = 0;
  int64_t time = 0;  // seconds of the time limit, 0 for none
  PropsType reward = PropsType::Coins;
  int count = 0;  // reward amount
  TaskType type = TaskType::Play;
  int targetCount = 0;
  int openCount = 0;
  // Set only when the OpenType cell is longer than one character.
  std::optional<TaskOpenType> openType;
  bool unlimited = false;

  // The row of task id; a missing row or a cell that is not what its column holds throws TableError.
  static TaskRow Read(int id);
  static int Count();  // rows in the table
  std::string_view TypeName() const { return Name(type); }
  std::string_view OpenTypeName() const { return Name(openType.value_or(TaskOpenType::None)); }
};

// Where a task stands for the player.
enum class TaskState { Hidden, Open, Done, Claimed };
std::string_view Name(TaskState s);

// Questions about one task against the record and the clock.
namespace TaskRules {
// Not claimed, level reached, not expired, opening condition (if any) met.
bool IsActive(const TaskRow& row);
TaskState State(const TaskRow& row);
// Seconds left of a running time limit, never below 0 nor above the limit; none when the task
// has no limit or its timer has not started.
std::optional<int64_t> SecondsLeft(const TaskRow& row);
// Starts the time limit if the task has one and it has not started (its first listing).
void StartTimerOnce(const TaskRow& row);
// Resets every stored field of the task (claimed, timer, shown and counted progress, opened).
void DesTaskData(const TaskRow& row);
// The same reset as part of a batch of writes that land together.
void DesTaskData(const TaskRow& row, RecordBatch& batch);
}  // namespace TaskRules

}  // namespace game
