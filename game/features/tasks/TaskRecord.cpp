/*
 * Keeps each task's state in the player store under text keys made from the task id and, for
 * progress and opening, the name of the kind. The accessors that take isSave share one shape: with
 * it they write first and then return what the store holds, without it they only read. The key
 * builders are public so that a RecordBatch can write the same entries.
 */
#include "game/features/tasks/TaskRecord.h"

#include <algorithm>

#include "game/data/RecordKeys.h"
#include "game/data/UserDataStore.h"

namespace game {

using detail::Flag;
using detail::GetI;
using detail::GetTime;
using detail::SetFlag;
using detail::SetI;
using detail::SetTime;

TP_FLAG_PROPERTY(TaskRecord, DB_IsOneGetTaskReward, kFirstRewardKey)

std::string TaskRecord::IsEndKey(int taskID) { return keys::With(kIsEndKey, taskID); }
std::string TaskRecord::StartTimeKey(int taskID) { return keys::With(kStartTimeKey, taskID); }
std::string TaskRecord::EndTimeKey(int taskID) { return keys::With(kEndTimeKey, taskID); }
// The kind's name is part of the key, so a changed name would leave saved progress behind under
// the old one.
std::string TaskRecord::ScheduleKey(int taskID, std::string_view taskType) {
  return keys::With(kScheduleKey, taskID) + std::string(taskType);
}
std::string TaskRecord::ScheduleShownKey(int taskID, std::string_view taskType) {
  return keys::With(kScheduleShownKey, taskID) + std::string(taskType);
}
std::string TaskRecord::OpenTypeStateKey(int taskID, std::string_view taskOpenType) {
  return keys::With(kOpenTypeStateKey, taskID) + std::string(taskOpenType);
}

bool TaskRecord::DB_GetTaskIsEnd(int taskID, bool isSave, bool value) {
  const std::string key = IsEndKey(taskID);
  if (isSave) SetFlag(key, value);
  return Flag(key);
}

int64_t TaskRecord::DB_GetTaskStartTime(int taskID, bool isSave, int64_t value) {
  const std::string key = StartTimeKey(taskID);
  if (isSave) SetTime(key, value);
  // The default -1 means "not started"; IsActive and StartTimerOnce test for exactly that value.
  return GetTime(key, "-1");
}

int64_t TaskRecord::DB_GetTaskEndTime(int taskID, bool isSave, int64_t value) {
  const std::string key = EndTimeKey(taskID);
  if (isSave) SetTime(key, value);
  return GetTime(key, "0");
}

int TaskRecord::DB_GetTaskCompleteSchedule(int taskID, std::string_view taskType, bool isSave, int addCount) {
  const std::string key = ScheduleKey(taskID, taskType);
  // Adds to the stored progress instead of replacing it: 7 plus 3 gives 10. A negative stored
  // value counts as 0, and the sum saturates instead of overflowing.
  if (isSave) SetI(key, detail::SaturatingAdd(std::max(0, GetI(key, 0)), addCount));
  return std::max(0, GetI(key, 0));
}

int TaskRecord::DB_SetTaskCompleteScheduleLastPos(int taskID, std::string_view taskType, bool isSave, int count) {
  const std::string key = ScheduleShownKey(taskID, taskType);
  // Unlike the counter above, this replaces the stored value.
  if (isSave) SetI(key, count);
  return GetI(key, 0);
}

bool TaskRecord::DB_TaskOpenTypeState(int taskID, std::string_view taskOpenType, bool isSave, int o) {
  const std::string key = OpenTypeStateKey(taskID, taskOpenType);
  if (isSave) SetI(key, o);
  return Flag(key);
}

}  // namespace game
