// Where the tutorial's pointers stand and what they leave behind: over the real on-screen place
// of their card or button on a tall, a common and a very wide screen, with their bubbles inside
// the picture; the task window's first claim pointed out over the table once, closed by the
// claim or by the window going; and the level-1 stock panel when the first play leaves nothing.
#include <cmath>
#include <string>
#include <vector>

#include "engine/gfx/Camera.h"
#include "engine/gfx/Screen.h"
#include "game/data/DataTask.h"
#include "game/features/FeatureInstall.h"
#include "game/features/tasks/TaskRecord.h"
#include "game/features/tasks/TaskRewardUI.h"
#include "game/guide/GuideGreenPointUI.h"
#include "game/guide/GuidePointerUI.h"
#include "game/screens/ShopUI.h"
#include "game/table/GameBt.h"
#include "game/table/GameUI.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/WindowDriver.h"
#include "tests/game/guide/GuideTableFixture.h"

namespace game::testing {
namespace {

using K = CardSkillType;

class GuidePlaces : public GuideTable {
 protected:
  void SetUp() override {
    GuideTable::SetUp();
    MyUiManager::RegisterBuiltInWindows();
    RegisterShop();
    InstallMetaFeatures();
  }
  // A finished play task whose claim button shows as the task window opens.
  TaskRewardUI* OpenTasksWithAClaim() {
    UserData::DB_PassLevel(1);
    UserData::DB_GetTotalPlay(3);
    TaskRecord::DB_SetTaskCompleteScheduleLastPos(0, "Play", true, 3);
    auto* ui = MyUiManager::OpenUI<TaskRewardUI>({std::string("PlayUI")});
    return ui;
  }
  static std::string ClaimPath(TaskRewardUI& ui) {
    for (auto& item : ui.taskItems)
      if (item.Alive() && item->taskID == 0 && item->btObj.Alive()) return DriverPath(*item->btObj.Get());
    return {};
  }
  static tp::Vec2 WorldOnScreen(tp::Vec3 world) { return tp::Camera::Main()->WorldToScreen(world); }
  static bool Near(tp::Vec2 a, tp::Vec2 b, float tolerance) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
  }
  // The pointer of an open pointer window, its bubble and whether the bubble lies inside the picture.
  static std::optional<tp::Vec2> PointerOf(MyUIBase* ui) {
    return ui ? OnScreen(ui->GetNode()->Find("pointer")) : std::nullopt;
  }
  static bool BubbleInside(MyUIBase* ui) {
    tp::Node* tip = ui ? ui->GetNode()->Find("pointer/tip") : nullptr;
    if (!tip || !tip->ActiveInHierarchy()) return true;
    tp::Canvas* canvas = tip->GetComponentInParent<tp::Canvas>();
    tp::Rect r;
    if (!canvas || !canvas->ScreenRect(*tip, r)) return false;
    const tp::Vec2 s = tp::Screen::Size();
    return r.x >= -1 && r.y >= -1 && r.x + r.w <= s.x + 1 && r.y + r.h <= s.y + 1;
  }
};

TEST_F(GuidePlaces, PointersStandOverTheirTargetsOnEveryScreenShape) {
  const tp::Vec2 shapes[] = {{540, 1170}, {1280, 720}, {2560, 1080}};
  for (const tp::Vec2 shape : shapes) {
    const std::string name = std::to_string(int(shape.x)) + "x" + std::to_string(int(shape.y));
    SCOPED_TRACE(name);
    const float tolerance = 3;

    // The level-1 walkthrough's arrow, 1.2 units above the card it hints.
    TearDown();
    SetUp();
    tp::Screen::SetOverride(shape);
    Start({{-2, 0, {}, FaceValue::Eight, Suit::Heart}, {2, 0, {}, FaceValue::King, Suit::Club}}, FaceValue::Seven, 1);
    Run("advance 2");
    ASSERT_EQ(GuideState()["target"], (Json{{"slot", 0}}));
    const std::optional<tp::Vec2> arrow = OnScreen(GuideControl::level1UI->GetNode()->Find("arrows/a0"));
    ASSERT_TRUE(arrow);
    tp::Vec3 above = InSlot(0)->GetNode()->Position();
    above.y += GuideGreenPointUI::kArrowAbove;
    EXPECT_TRUE(Near(*arrow, WorldOnScreen(above), tolerance)) << "walkthrough arrow";
    Shoot("shape-walkthrough-" + name);

    // A tableau card (the bonus-coin card), a table button (undo) and a window's button (the
    // task claim), each with its bubble inside the picture.
    TearDown();
    SetUp();
    tp::Screen::SetOverride(shape);
    UserData::DB_OnePlayLevel(1, true, true);
    UserData::DB_IsOneOpenAddCoinCard(false);
    // The bonus-coin queen lies two cards deep: it comes up when the five and the six are played.
    Start({{-2, 0, {1}, FaceValue::Queen, Suit::Heart, K::AddCoin},
           {-2, -0.3f, {2}, FaceValue::Six, Suit::Spade},
           {-2, -0.6f, {}, FaceValue::Five, Suit::Club},
           {2, 0, {}, FaceValue::Seven, Suit::Diamond}},
          FaceValue::Four);
    Run("tap card 2");
    Run("advance 1");
    Run("tap card 1");
    Run("advance 1");
    ASSERT_EQ(GuideState()["window"], "GuideOpenAddCoinCardUI");
    EXPECT_TRUE(
        Near(*PointerOf(GuideControl::addCoinUI.Get()), WorldOnScreen(InSlot(0)->GetNode()->Position()), tolerance))
        << "bonus-coin card";
    EXPECT_TRUE(BubbleInside(GuideControl::addCoinUI.Get()));
    Shoot("shape-bonus-coins-" + name);

    GuideControl::CloseAddCoinCardItem();
    Run("tap stock");  // while the seven could have gone on the six: the undo guide
    Run("advance 1.5");
    ASSERT_EQ(GuideState()["window"], "GuideBackUI");
    const std::optional<tp::Vec2> undo = OnScreen(Gm().backBt->GetNode());
    const std::optional<tp::Vec2> pointer = PointerOf(GuideControl::backUI.Get());
    ASSERT_TRUE(undo && pointer);
    EXPECT_NEAR(pointer->x, undo->x, tolerance) << "undo button";
    EXPECT_LT(pointer->y, undo->y) << "above it";
    EXPECT_GT(pointer->y, undo->y - 40 * tp::Screen::Size().y / 720) << "just above it";
    EXPECT_TRUE(BubbleInside(GuideControl::backUI.Get()));
    Shoot("shape-undo-" + name);

    GuideControl::CloseBackItem();
    TaskRewardUI* tasks = OpenTasksWithAClaim();
    Run("advance 0.5");
    ASSERT_EQ(GuideState()["window"], "GuideTaskGetRewardUI");
    const std::optional<tp::Vec2> claim = OnScreen(NodeAt(ClaimPath(*tasks)));
    ASSERT_TRUE(claim);
    EXPECT_TRUE(Near(*PointerOf(GuideControl::taskGetRewardUI.Get()), *claim, tolerance)) << "task claim";
    EXPECT_TRUE(BubbleInside(GuideControl::taskGetRewardUI.Get()));
    Shoot("shape-task-claim-" + name);
  }
}

TEST_F(GuidePlaces, TheFirstClaimOnTheTableIsPointedOutOnceAndClosesWithTheClaimOrTheWindow) {
  for (bool claim : {true, false}) {
    SCOPED_TRACE(claim ? "claimed" : "window closed");
    TearDown();
    SetUp();
    Start({{-2, 0, {}, FaceValue::Five, Suit::Heart}, {2, 0, {}, FaceValue::Nine, Suit::Spade}});
    const int coins = UserData::DB_Coin();
    TaskRewardUI* tasks = OpenTasksWithAClaim();
    Run("advance 0.5");
    const Json g = GuideState();
    ASSERT_TRUE(g.is_object());
    EXPECT_EQ(g["window"], "GuideTaskGetRewardUI");
    EXPECT_EQ(g["target"], (Json{{"path", ClaimPath(*tasks)}}));
    EXPECT_TRUE(TaskRecord::DB_IsOneGetTaskReward());
    if (claim) {
      ASSERT_TRUE(TapUi(ClaimPath(*tasks))) << "the pointer lets the tap through";
      Run("advance 0.5");
      EXPECT_TRUE(TaskRecord::DB_GetTaskIsEnd(0)) << "claimed";
      EXPECT_GT(UserData::DB_Coin(), coins);
    } else {
      MyUiManager::CloseUI(tasks);
      Run("advance 0.5");
    }
    EXPECT_TRUE(GuideState().is_null());
    EXPECT_FALSE(GuideControl::isGuide) << "nothing left waiting";

    TaskRecord::DB_GetTaskIsEnd(0, true, false);
    tasks = OpenTasksWithAClaim();
    Run("advance 0.5");
    EXPECT_TRUE(GuideState().is_null()) << "pointed out once";
    MyUiManager::CloseUI(tasks);
  }
}

TEST_F(GuidePlaces, OffTheTableTheFirstClaimIsNotPointedOut) {
  ASSERT_EQ(GameManage::instance, nullptr);
  OpenTasksWithAClaim();
  Run("advance 0.5");
  EXPECT_TRUE(GuideControl::taskGetRewardUI.Get() == nullptr);
  EXPECT_FALSE(GuideControl::isGuide);
  EXPECT_TRUE(TaskRecord::DB_IsOneGetTaskReward()) << "the first claim counts as pointed out";
}

TEST_F(GuidePlaces, WhenTheFirstPlayLeavesNothingThatFitsTheWalkthroughPointsAtTheStock) {
  Start({{-2, 0, {}, FaceValue::Eight, Suit::Heart}, {2, 0, {}, FaceValue::King, Suit::Club}}, FaceValue::Seven, 1);
  Run("advance 2");
  Run("tap card 0");
  Run("advance 0.5");
  EXPECT_EQ(GuideGreenPointUI::instance->index, 2) << "the king-and-ace panel is not replaced in its frame";
  Run("advance 2");
  EXPECT_EQ(GuideGreenPointUI::instance->index, 2) << "it stands while it is read";
  Run("advance 1");
  EXPECT_EQ(GuideGreenPointUI::instance->index, 3) << "then the stock panel";
  EXPECT_EQ(GuideState(), (Json{{"window", "GuideGreenPointUI"}, {"target", {{"stock", true}}}}));
}

}  // namespace
}  // namespace game::testing
