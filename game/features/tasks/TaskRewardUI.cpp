/*
 * Shows the active tasks as a grid of rows and pays out finished ones. Show clones a template per
 * active task, and TaskItem::Init fills the clone, starts its timer and animation and returns the
 * ratio by which Show orders the rows. Each row raises isEnd when its animation is over, and
 * WaitForRows polls those flags before it reveals the Next button. A claim goes through one
 * RecordBatch, and the reward is displayed only after the commit succeeds. Close takes the mode
 * and callback saved by Show and decides where the flow goes on.
 */
#include "game/features/tasks/TaskRewardUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Tween.h"
#include "engine/core/Random.h"
#include "engine/gfx/Button.h"
#include "engine/gfx/RectTransform.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/AudioManage.h"
#include "game/data/DataTask.h"
#include "game/data/RecordBatch.h"
#include "game/data/UserData.h"
#include "game/features/FeatureRewards.h"
#include "game/features/tasks/TaskRecord.h"
#include "game/guide/GuideControl.h"
#include "game/platform/SDKVarnel.h"
#include "game/screens/PlayUI.h"
#include "game/ui/CoinText.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/RewardUI.h"
#include "game/ui/Transition.h"
#include "game/ui/WindowParts.h"

namespace game {

namespace {

// A finished row keeps its panel and turns green.
constexpr tp::Color kRowColour{1, 1, 1, 1};
constexpr tp::Color kRowEndColour{0.78f, 1, 0.74f, 1};

std::string Replace(std::string text, std::string_view what, std::string_view with) {
  // The search resumes behind the inserted text, so a replacement that itself contains the
  // searched text is not replaced again.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

}  // namespace

// ---- A row --------------------------------------------------------------------------------

void TaskItem::Awake() {
  tp::Node* n = GetNode();
  titleText = FindPart<tp::Text>(n, "Title");
  contentText = FindPart<tp::Text>(n, "Desc");
  rewardText = FindPart<tp::Text>(n, "RewardText");
  rewardImage = FindPart<tp::Image>(n, "RewardIcon");
  image = FindPart<tp::Image>(n, "Image");
  fillObj = n->Find("Bar");
  fillImage = FindPart<tp::Image>(n, "Bar/Fill");
  scheduleText = FindPart<tp::Text>(n, "Bar/Progress");
  btObj = n->Find("Button");
  btText = FindPart<tp::Text>(n, "Button/Text");
  light = n->Find("Light");
  BindPress(n, "Button", this, &TaskItem::ClickReward);
}

float TaskItem::Init(int id, int t) {
  // The row is kept in row_ because ClickReward later checks and pays from the same values.
  row_ = TaskRow::Read(id);
  taskID = id;
  rewardIndex = row_.reward;
  taskType = row_.type;
  taskOpenType = row_.openType.value_or(TaskOpenType::None);
  SetLabel(btText, MyUiManager::Translate("DISMISS"));
  SetLabel(titleText, MyUiManager::Translate("Task"));
  SetLabel(contentText,
           Replace(MyUiManager::Translate(std::string(row_.TypeName()) + "_Task"), "@", CoinText(row_.targetCount)));
  SetLabel(rewardText, CoinText(row_.count));
  if (tp::Image* img = rewardImage.Get()) img->sprite = RewardUI::GetPropsSprite(rewardIndex);
  // Listing a task is what starts its time limit; later listings leave the running timer alone.
  TaskRules::StartTimerOnce(row_);
  const int count = DataTask::Instance().GetCount(id, taskType);
  // Read before the animation starts, because FillAnimation overwrites this value with the current
  // count.
  const int shown = TaskRecord::DB_SetTaskCompleteScheduleLastPos(id, row_.TypeName());
  // At least 1, so that a target of 0 cannot cause a division by zero here or in the animation.
  const int goal = std::max(1, row_.targetCount);
  StartSequence(FillAnimation(t, shown, count, goal));
  // The ratio is not capped: 12 of 10 gives 1.2 and sorts ahead of a task that is exactly
  // complete.
  return static_cast<float>(count) / static_cast<float>(goal);
}

void TaskItem::ShowComplete() {
  if (fillObj.Alive()) fillObj->SetActive(false);
  if (btObj.Alive()) btObj->SetActive(true);
  if (tp::Image* img = image.Get()) img->color = kRowEndColour;
  if (light.Alive()) {
    light->SetActive(true);
    // Each 5 s loop adds another half turn to the last one at constant speed, so the light spins
    // on without jumping back.
    light->DORotate({0, 0, 180}, 5, tp::RotateMode::LocalAxisAdd)
        .SetEase(tp::Ease::Linear)
        .SetLoops(-1, tp::LoopType::Incremental);
  }
}

tp::Coroutine TaskItem::FillAnimation(int t, int shown, int count, int goal) {
  auto progress = [this, goal](int v) { SetLabel(scheduleText, CoinText(v) + "/" + CoinText(goal)); };
  if (tp::Image* f = fillImage.Get()) f->fill.amount = std::clamp(static_cast<float>(shown) / goal, 0.0f, 1.0f);
  progress(shown);
  if (image.Alive()) image->color = kRowColour;
  // The goal was already reached when the row was last shown, so the finished look appears at
  // once, with no count-up and no sound.
  if (shown >= goal) {
    ShowComplete();
    isEnd = true;
    co_return;
  }
  if (fillObj.Alive()) fillObj->SetActive(true);
  if (btObj.Alive()) btObj->SetActive(false);
  if (shown != count) {
    // Saved before the first wait, so closing the window halfway does not replay the same progress
    // next time.
    TaskRecord::DB_SetTaskCompleteScheduleLastPos(taskID, Name(taskType), true, count);
    // Row 2 starts after 0.2 s. With 3 shown, a count of 8 and a goal of 10, its bar then runs
    // from 0.3 to 0.8 in 0.3 s.
    co_await tp::Wait(t * 0.1);
    const float d = count < goal ? 0.3f : 0.2f;
    // The bar stops at full, while the label counts on to the real number, such as 12/10.
    if (tp::Image* f = fillImage.Get()) tp::DOFillAmount(f, std::min(1.0f, static_cast<float>(count) / goal), d);
    // Linked to the node because the tween's callback uses this row, which Show may destroy while
    // the numbers still run.
    tp::DOCount(shown, count, d, progress).SetLink(GetNode());
    co_await tp::Wait(d);
    if (count >= goal) ShowComplete();
  }
  AudioManage::Play2DME("切牌combo (" + std::to_string(tp::Random::Global().Range(1, 5)) + ")");
  // Rows without new progress get here too; WaitForRows would keep the Next button hidden if a
  // living row never set this.
  isEnd = true;
}

// The claim button's visibility doubles as the "can be claimed" state: ShowComplete turns it on
// and a successful claim turns it off.
bool TaskItem::isGet() const { return btObj.Alive() && btObj->ActiveSelf(); }

tp::Vec3 TaskItem::GetObjPos() const { return btObj.Alive() ? btObj->Position() : tp::Vec3{}; }

void TaskItem::ClickReward() {
  // One claim per completion, whatever is tapped twice or reopened.
  if (TaskRecord::DB_GetTaskIsEnd(taskID) || !TaskRules::IsActive(row_) ||
      DataTask::Instance().GetCount(taskID, taskType) < row_.targetCount)
    return;
  // The claim, its reward and a repeatable task's fresh start land together.
  RecordBatch batch;
  batch.Int(TaskRecord::IsEndKey(taskID), 1).Credit(rewardIndex, row_.count);
  // Comes after the claim mark, since the reset sets that same key back to 0 and a repeatable task
  // must end up unclaimed.
  if (row_.unlimited) TaskRules::DesTaskData(row_, batch);
  // On a failed commit the button stays, so the player can tap again; no reward has been shown or
  // reported yet.
  if (!batch.Commit()) return;
  ShowCreditedReward(rewardIndex, row_.count);
  if (btObj.Alive()) btObj->SetActive(false);
  ReportGain(rewardIndex, row_.count, "任务", std::to_string(taskID));
  if (GuideControl::isGuide && GuideControl::taskGetRewardUI) GuideControl::ClosetaskGetRewardItem();
}

// ---- The window ---------------------------------------------------------------------------

void TaskRewardUI::Awake() {
  MyUIBase::Awake();
  upUI = FindPath("rect/upUI");
  scrollRect = FindPath("rect/upUI/Scroll");
  conRect = FindPath("rect/upUI/Scroll/Content");
  taskItemObj = FindPath("rect/upUI/Scroll/Content/Item");
  nextObj = FindPath("rect/Next");
  donwUI = FindPath("rect/donwUI");
  // The order matters: index 0 holds TaskActive3, and WinActive picks a tile by position minus 1.
  for (const char* tile : {"rect/donwUI/TaskActive3", "rect/donwUI/TaskActive4", "rect/donwUI/TaskActive5"})
    winActiveObjs.emplace_back(FindPath(tile));
  for (const char* path : {"rect/Close", "rect/Next"}) BindPress(GetNode(), path, this, &TaskRewardUI::Close);
}

void TaskRewardUI::Show(const UIArgs& objs) {
  const std::string* mode = UIArg<std::string>(objs, 0);
  str = mode ? *mode : "Close";
  const Then* then = UIArg<Then>(objs, 1);
  // A missing argument clears the callback, so one from an earlier opening cannot run when this
  // one closes.
  then_ = then ? *then : Then{};
  MyUIBase::Show(objs);
  if (upUI.Alive()) upUI->SetActive(true);
  // The window can be shown again, so the rows of the previous showing go first.
  for (auto& item : taskItems)
    if (item.Alive()) item->GetNode()->Destroy();
  taskItems.clear();
  if (nextObj.Alive()) nextObj->SetActive(false);

  struct Made {
    tp::ComponentRef<TaskItem> item;
    float ratio;
  };
  std::vector<Made> sorted;
  if (taskItemObj.Alive() && conRect.Alive()) {
    int t = 0;
    // Ids are taken to run from 0 to Count() - 1 without gaps, since Read throws for a missing
    // row.
    for (int id = 0; id < TaskRow::Count(); ++id) {
      if (!TaskRules::IsActive(TaskRow::Read(id))) continue;
      tp::Node* rowNode = taskItemObj->Instantiate(conRect.Get());
      rowNode->SetName("Task" + std::to_string(id));
      // From the second showing on the template is already hidden, so the clone has to be switched
      // on explicitly.
      rowNode->SetActive(true);
      TaskItem* item = rowNode->AddComponent<TaskItem>();
      // Only listed tasks advance t, so the start delays have no gaps: the third active task waits
      // 0.3 s even if its id is 7.
      const float ratio = item->Init(id, ++t);
      taskItems.emplace_back(item);
      // Highest ratio first; a row goes in front of the first row of an equal ratio.
      auto at = std::find_if(sorted.begin(), sorted.end(), [ratio](const Made& m) { return m.ratio <= ratio; });
      // Ratios arriving as 0.5, 1.2, 0.5 end up as 1.2, the later 0.5, the earlier 0.5.
      sorted.insert(at, Made{item, ratio});
    }
    taskItemObj->SetActive(false);
  }
  for (size_t i = 0; i < sorted.size(); ++i) {
    // Three to a row; a last row of fewer stands in the middle, not at the left.
    const size_t inRow = std::min<size_t>(3, sorted.size() - i / 3 * 3);
    // With five rows, the first three stand at x = -450, 0 and 450, and the last two at -225 and
    // 225.
    const float x = (static_cast<float>(i % 3) - (static_cast<float>(inRow) - 1) / 2) * kCellWidth;
    const float y = -kCellHeight * (static_cast<float>(i / 3) + 0.5f);
    sorted[i].item->GetNode()->SetLocalPosition({x, y, 0});
  }
  if (tp::Node* empty = FindPath("rect/Empty")) empty->SetActive(sorted.empty());
  if (sorted.empty() && upUI.Alive()) upUI->SetActive(false);
  if (conRect.Alive())
    if (auto* rt = conRect->GetComponent<tp::RectTransform>()) {
      const float lines = std::ceil(static_cast<float>(sorted.size()) / 3.0f);
      // The height follows the number of lines: five tasks make two lines, 580 high. An empty list
      // keeps one line.
      rt->sizeDelta.y = std::max(1.0f, lines) * kCellHeight;
      conRect->SetLocalPosition({0, 0, 0});
    }
  // Only the front row, the one with the highest ratio, is asked. The stored mark keeps this from
  // happening a second time.
  if (!sorted.empty() && sorted.front().item->isGet() && !TaskRecord::DB_IsOneGetTaskReward()) {
    TaskRecord::DB_IsOneGetTaskReward(true);
    // The claim hint lives with the card table's guide, so it shows only over the table.
    if (GuideControl::Exists()) GuideControl::InitTaskGetRewardGuide(sorted.front().item->btObj.Get());
  }
  WinActive();
  StartSequence(WaitForRows());
}

tp::Coroutine TaskRewardUI::WaitForRows() {
  while (true) {
    co_await tp::Wait(0.2);
    // Destroyed rows are skipped, and with no rows at all the Next button appears after the first
    // 0.2 s.
    bool all = true;
    for (auto& item : taskItems)
      if (item.Alive() && !item->isEnd) all = false;
    if (all) break;
  }
  if (nextObj.Alive()) nextObj->SetActive(true);
}

void TaskRewardUI::WinActive() {
  // Positions 1 to 3 select a tile; anything else, or an unset callback, hides the whole strip.
  // The event number is the position plus 2, so position 1 shows TaskActive3 and asks for event 3.
  const int p = winActivePosition ? winActivePosition() : -1;
  const bool any = p >= 1 && p <= static_cast<int>(winActiveObjs.size());
  if (donwUI.Alive()) donwUI->SetActive(any);
  for (size_t i = 0; i < winActiveObjs.size(); ++i)
    if (winActiveObjs[i].Alive()) winActiveObjs[i]->SetActive(any && static_cast<int>(i) + 1 == p);
  // Stopped before the early return, so a refresh from an earlier call does not go on when no tile
  // is shown now.
  eventRefresh_.Stop();
  if (!any || !eventTile) return;
  // The progress is set once, when the tile is first shown; the time runs on.
  tp::Node* tile = winActiveObjs[p - 1].Get();
  const EventTile e = eventTile(p + 2);
  if (tile && e.goal > 0) {
    SetLabel(TextAt(tile->Find("Bar/Count")), std::to_string(e.count) + "/" + std::to_string(e.goal));
    if (tp::Image* fill = ImageAt(tile->Find("Bar/Fill")).Get())
      fill->SetFillAmount(std::clamp(static_cast<float>(e.count) / static_cast<float>(e.goal), 0.0f, 1.0f));
  }
  ShowEventTime(p);
  eventRefresh_ = StartSequence(RefreshEventTime(p));
}

void TaskRewardUI::ShowEventTime(int tile) {
  tp::Node* node = winActiveObjs[tile - 1].Get();
  if (!node || !eventTile) return;
  // A negative value means the event is not running, and the tile then shows a fixed idle time.
  const int64_t left = eventTile(tile + 2).secondsLeft;
  SetLabel(TextAt(node->Find("Time")), left >= 0   ? UserData::FormatIntToStringDate(left)
                                       : tile == 1 ? "4:00:00"
                                                   : "24:00:00");
}

tp::Coroutine TaskRewardUI::RefreshEventTime(int tile) {
  // Refreshed every 0.2 s until the event runs out: then the idle time stays.
  while (eventTile && eventTile(tile + 2).secondsLeft >= 0) {
    co_await tp::Wait(0.2);
    ShowEventTime(tile);
  }
}

void TaskRewardUI::Close() {
  if (tp::SceneManager::Global().CurrentSceneName() == "GameScene")
    if (SDKVarnel* sdk = SDKVarnel::Instance.Get()) sdk->showinsads("胜利");
  const std::string mode = str;
  // The callback and the mode are taken out before Des(), so the steps after it use only local
  // copies. Clearing then_ as well keeps the callback from running twice, because a moved-from
  // function has no specified content.
  const Then then = std::move(then_);
  then_ = {};
  Des();
  if (then) {
    then();
  } else if (mode == "MainScene") {
    Transition::LoadLevel("MainScene", 0.5f);
  } else if (mode == "Close") {
    if (onClosedFromMap) onClosedFromMap();
  } else {
    PlayUI::Open();
  }
}

}  // namespace game
