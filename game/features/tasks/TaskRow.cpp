/*
 * Parses rows of the task table into TaskRow and combines them with the player record and the
 * clock to tell where a task stands. Read checks the cells, IsActive holds the conditions for
 * listing a task, and State and the table queries at the end build on both. The timer is a pair of
 * stored times, with a start of -1 meaning that it has not begun. DesTaskData returns a task to
 * that unstarted, unclaimed state.
 */
#include "game/features/tasks/TaskRow.h"

#include <algorithm>
#include <charconv>

#include "game/data/DataTask.h"
#include "game/data/RecordBatch.h"
#include "game/data/TableText.h"
#include "game/data/UserData.h"
#include "game/features/tasks/TaskRecord.h"

namespace game {

namespace {

const std::string& Cell(int id, DataTaskType column) { return DataTask::Instance().GetKeyAndType(id, column); }

int64_t IntCell(int id, DataTaskType column) {
  const std::string& text = Cell(id, column);
  int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole cell must be one number: an empty cell, "12x" or " 5" throws, because from_chars
  // skips no blanks and must stop at the end of the text.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    throw TableError("GameData/DataTask: row " + std::to_string(id) + ": \"" + text + "\" is not an integer");
  return v;
}

template <class E>
E EnumCell(int id, DataTaskType column, std::optional<E> (*parse)(std::string_view)) {
  const std::string& text = Cell(id, column);
  // The parser is passed in, so one function serves both enum columns and reports an unknown name
  // together with its row.
  std::optional<E> v = parse(text);
  if (!v) throw TableError("GameData/DataTask: row " + std::to_string(id) + ": no member \"" + text + "\"");
  return *v;
}

}  // namespace

TaskRow TaskRow::Read(int id) {
  TaskRow r;
  r.id = id;
  r.level = static_cast<int>(IntCell(id, DataTaskType::Level));
  r.time = IntCell(id, DataTaskType::Time);
  r.reward = static_cast<PropsType>(IntCell(id, DataTaskType::RewradId));
  r.count = static_cast<int>(IntCell(id, DataTaskType::Count));
  r.type = EnumCell<TaskType>(id, DataTaskType::Target, ParseTaskType);
  r.targetCount = static_cast<int>(IntCell(id, DataTaskType::TargetCount));
  // An empty or one-character cell means no opening condition, and the count column is then not
  // even parsed.
  if (Cell(id, DataTaskType::OpenType).size() > 1) {
    r.openType = EnumCell<TaskOpenType>(id, DataTaskType::OpenType, ParseTaskOpenType);
    r.openCount = static_cast<int>(IntCell(id, DataTaskType::OpenType_Count));
  }
  r.unlimited = Cell(id, DataTaskType::Unlimited).size() > 1;
  return r;
}

int TaskRow::Count() { return static_cast<int>(DataTask::Instance().dDataObj.size()); }

std::string_view Name(TaskState s) {
  switch (s) {
    case TaskState::Hidden: return "hidden";
    case TaskState::Open: return "open";
    case TaskState::Done: return "done";
    case TaskState::Claimed: return "claimed";
  }
  // Reached only by a value that is none of the members.
  return "hidden";
}

namespace TaskRules {

bool IsActive(const TaskRow& row) {
  if (TaskRecord::DB_GetTaskIsEnd(row.id)) return false;
  if (UserData::DB_PassLevel() < row.level) return false;
  // An unstarted timer cannot expire. With an end time of 1000 the task is still active at second
  // 1000 and gone at 1001.
  if (TaskRecord::DB_GetTaskStartTime(row.id) != -1 &&
      TaskRecord::DB_GetTaskEndTime(row.id) - UserData::GetCurrentSecond() < 0)
    return false;
  if (row.openType && !TaskRecord::DB_TaskOpenTypeState(row.id, row.OpenTypeName())) return false;
  return true;
}

TaskState State(const TaskRow& row) {
  // Asked first, because IsActive is also false for a claimed task and would turn it into Hidden.
  if (TaskRecord::DB_GetTaskIsEnd(row.id)) return TaskState::Claimed;
  if (!IsActive(row)) return TaskState::Hidden;
  return DataTask::Instance().GetCount(row.id, row.type) >= row.targetCount ? TaskState::Done : TaskState::Open;
}

std::optional<int64_t> SecondsLeft(const TaskRow& row) {
  if (row.time == 0 || TaskRecord::DB_GetTaskStartTime(row.id) == -1) return std::nullopt;
  // With a limit of 3600 and an end of 4600, second 4000 leaves 600 and second 5000 leaves 0; at
  // 500 the raw 4100 is cut to 3600.
  const int64_t left = TaskRecord::DB_GetTaskEndTime(row.id) - UserData::GetCurrentSecond();
  // A clock set back before the start must not show more than the whole limit.
  return std::clamp<int64_t>(left, 0, row.time);
}

void StartTimerOnce(const TaskRow& row) {
  if (row.time == 0 || TaskRecord::DB_GetTaskStartTime(row.id) != -1) return;
  const int64_t start = UserData::GetCurrentSecond();
  // The end goes first: a start without its end would read as expired at once.
  TaskRecord::DB_GetTaskEndTime(row.id, true, start + row.time);
  // From here on the start is no longer -1, so further calls return early and cannot extend the
  // limit.
  TaskRecord::DB_GetTaskStartTime(row.id, true, start);
}

void DesTaskData(const TaskRow& row) {
  RecordBatch batch;
  DesTaskData(row, batch);
  // Not saved, the task keeps its state and is reset at the next look.
  (void)batch.Commit();
}

void DesTaskData(const TaskRow& row, RecordBatch& batch) {
  // Only queues the writes; the caller commits them, as ClickReward does together with the reward.
  // The start goes back to -1, not 0, because 0 would count as a started timer.
  batch.Time(TaskRecord::StartTimeKey(row.id), -1)
      .Time(TaskRecord::EndTimeKey(row.id), 0)
      .Int(TaskRecord::ScheduleShownKey(row.id, row.TypeName()), 0)
      .Int(TaskRecord::ScheduleKey(row.id, row.TypeName()), 0)
      .Int(TaskRecord::OpenTypeStateKey(row.id, row.OpenTypeName()), 0)
      .Int(TaskRecord::IsEndKey(row.id), 0);
}

}  // namespace TaskRules

// ---- The task table's queries -------------------------------------------------------------

std::map<int, TaskType> DataTask::isTsak_Dic() const {
  std::map<int, TaskType> out;
  for (const auto& [id, cells] : dDataObj) {
    TaskRow row = TaskRow::Read(id);
    // Iterating by id makes this the order in which TaskControl picks the first task of a kind.
    if (TaskRules::IsActive(row)) out.emplace(id, row.type);
  }
  return out;
}

std::map<TaskOpenData, TaskOpenType> DataTask::GetTsakOpenType_Dic() const {
  std::map<TaskOpenData, TaskOpenType> out;
  const int64_t now = UserData::GetCurrentSecond();
  for (const auto& [id, cells] : dDataObj) {
    TaskRow row = TaskRow::Read(id);
    // These are the tests of IsActive without the level, and with the opening turned round: only
    // tasks whose condition is not yet met are wanted. A condition can thus be met before the
    // level is reached, and the task is listed once both hold.
    if (!row.openType || TaskRecord::DB_GetTaskIsEnd(id)) continue;
    if (TaskRecord::DB_GetTaskStartTime(id) != -1 && TaskRecord::DB_GetTaskEndTime(id) - now < 0) continue;
    if (TaskRecord::DB_TaskOpenTypeState(id, row.OpenTypeName())) continue;
    out.emplace(TaskOpenData{id, row.openCount}, *row.openType);
  }
  return out;
}

int DataTask::GetCount(int taskID, TaskType taskType) const {
  // Play and Win tasks measure the player's lifetime totals, so games from before the task
  // appeared count too. The other kinds have a counter per task.
  if (taskType == TaskType::Play) return UserData::DB_GetTotalPlay();
  if (taskType == TaskType::Win) return UserData::DB_GetTotalWin();
  return TaskRecord::DB_GetTaskCompleteSchedule(taskID, Name(taskType));
}

bool DataTask::isTsak() const {
  for (const auto& [id, cells] : dDataObj) {
    TaskRow row = TaskRow::Read(id);
    // True while some active task has progress the window has not shown yet. FillAnimation stores
    // the count as shown, which settles that task until it moves again.
    if (TaskRules::IsActive(row) &&
        TaskRecord::DB_SetTaskCompleteScheduleLastPos(id, row.TypeName()) < GetCount(id, row.type))
      return true;
  }
  return false;
}

}  // namespace game
