// The task window: one row per active task with its progress bar running up to the progress
// made since it was last shown, and a claim button on each finished task.
// Arguments: 0 = the opening mode ("Close" from the map, "MainScene" or "PlayUI" from the win screen);
// 1 = optional `Then`, where the flow goes on once the window closes (the win screen's way back to
// the map or its replay, which know the level just won), in place of the mode's own way on.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "game/features/tasks/TaskRow.h"
#include "game/ui/MyUIBase.h"

namespace game {

class TaskRewardUI;

// One row of the task window.
class TaskItem : public tp::Component {
 public:
  int taskID = 0;
  PropsType rewardIndex = PropsType::Coins;
  TaskType taskType = TaskType::Play;
  TaskOpenType taskOpenType = TaskOpenType::None;
  bool isEnd = false;
  tp::ComponentRef<tp::Text> titleText, contentText, rewardText, scheduleText, btText;
  tp::ComponentRef<tp::Image> rewardImage, fillImage, image;
  tp::NodeRef fillObj, btObj, light;

  // Fills the row from task taskID, starts its timer on the first listing and its fill
  // animation (row t of the window waits t x 0.1 s); returns the progress ratio.
  float Init(int taskID, int t);
  void ClickReward();
  bool isGet() const;
  tp::Vec3 GetObjPos() const;

  std::string TypeName() const override { return "TaskItem"; }

 protected:
  void Awake() override;

 private:
  tp::Coroutine FillAnimation(int t, int shown, int count, int goal);
  void ShowComplete();
  TaskRow row_;
};

class TaskRewardUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "TaskRewardUI";
  static constexpr float kCellHeight = 290;
  static constexpr float kCellWidth = 450;

  std::vector<tp::ComponentRef<TaskItem>> taskItems;
  tp::NodeRef taskItemObj, scrollRect, conRect, nextObj, upUI, donwUI;
  std::vector<tp::NodeRef> winActiveObjs;
  std::string str;

  // The running timed event's tile: 3, 4 or 5, or -1 when none (the map answers once it exists).
  static inline std::function<int()> winActivePosition;
  // What a timed event's tile shows: the seconds left (below 0: not running) and its progress
  // (a goal of 0: none). The events answer through the map, so this feature includes no other.
  struct EventTile {
    int64_t secondsLeft = -1;
    int count = 0;
    int goal = 0;
  };
  static inline std::function<EventTile(int event)> eventTile;
  // Told when the window closes in mode "Close" (the map refreshes its task button).
  static inline std::function<void()> onClosedFromMap;
  using Then = std::function<void()>;

  void Show(const UIArgs& objs) override;
  void Close() override;
  void WinActive();

  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;

 private:
  tp::Coroutine WaitForRows();
  tp::Coroutine RefreshEventTime(int tile);
  void ShowEventTime(int tile);
  tp::SequenceHandle eventRefresh_;
  Then then_;
};

}  // namespace game
