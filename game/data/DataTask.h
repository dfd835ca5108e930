// Tasks: one row per task; the task logic reads the rows directly.
#pragma once
#include <array>
#include <map>

#include "game/data/IndexedTable.h"

namespace game {

// The task logic's own types (game/features/tasks/TaskType.h).
enum class TaskType : int;
enum class TaskOpenType : int;
struct TaskOpenData;

enum class DataTaskType : int {
  Key = 0,
  Level = 1,
  Time = 2,
  RewradId = 3,
  Count = 4,
  Target = 5,
  TargetCount = 6,
  ContentText = 7,
  OpenType_Count = 8,
  OpenType = 9,
  Unlimited = 10,
};

class DataTask : public IndexedTable<DataTask, DataTaskType, 11> {
 public:
  static constexpr const char* kName = "DataTask";
  static constexpr std::array<const char*, 11> kColumns{"Key",         "Level",       "Time",
                                                        "RewradId",    "Count",       "Target",
                                                        "TargetCount", "ContentText", "OpenType_Count",
                                                        "OpenType",    "Unlimited"};

  // The task logic's queries over the rows, in table order (built with the tasks feature).
  std::map<int, TaskType> isTsak_Dic() const;
  std::map<TaskOpenData, TaskOpenType> GetTsakOpenType_Dic() const;
  int GetCount(int taskID, TaskType taskType) const;
  bool isTsak() const;

 private:
  friend class Singleton<DataTask>;
  DataTask() = default;
};

}  // namespace game
