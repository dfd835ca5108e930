// The tasks' part of the player record: per task its claim, its timer, its progress (and the
// progress the list last showed) and whether its opening condition was met; and the first
// claim's walkthrough mark.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class TaskRecord {
 public:
  TaskRecord() = delete;

  // Each + the task's id; the progress keys also + the member name of the task's kind, the
  // opening key + that of its opening condition.
  static constexpr std::string_view kIsEndKey = "GetTaskIsEnd";
  static constexpr std::string_view kStartTimeKey = "GetTaskStartTime";
  static constexpr std::string_view kEndTimeKey = "GetTaskEndTime";
  static constexpr std::string_view kScheduleKey = "GetTaskCompleteSchedule";
  static constexpr std::string_view kScheduleShownKey = "SetTaskCompleteScheduleLastPos";
  static constexpr std::string_view kOpenTypeStateKey = "TaskOpenTypeState";
  static constexpr std::string_view kFirstRewardKey = "IsOneGetTaskReward";

  static std::string IsEndKey(int taskID);
  static std::string StartTimeKey(int taskID);
  static std::string EndTimeKey(int taskID);
  static std::string ScheduleKey(int taskID, std::string_view taskType);
  static std::string ScheduleShownKey(int taskID, std::string_view taskType);
  static std::string OpenTypeStateKey(int taskID, std::string_view taskOpenType);

  static bool DB_GetTaskIsEnd(int taskID, bool isSave = false, bool value = false);
  static int64_t DB_GetTaskStartTime(int taskID, bool isSave = false, int64_t value = -1);
  static int64_t DB_GetTaskEndTime(int taskID, bool isSave = false, int64_t value = 0);
  static int DB_GetTaskCompleteSchedule(int taskID, std::string_view taskType, bool isSave = false, int addCount = 0);
  static int DB_SetTaskCompleteScheduleLastPos(int taskID, std::string_view taskType, bool isSave = false,
                                               int count = 0);
  static bool DB_TaskOpenTypeState(int taskID, std::string_view taskOpenType, bool isSave = false, int o = 0);
  static bool DB_IsOneGetTaskReward();
  static void DB_IsOneGetTaskReward(bool value);
};

}  // namespace game
