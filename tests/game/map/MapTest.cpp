// The map page: node states by the line's progress on all four lines, stars and labels, the
// balloon, and which taps on nodes are refused.
#include <gtest/gtest.h>

#include "engine/gfx/Camera.h"
#include "engine/gfx/Text.h"
#include "engine/store/PreferenceStore.h"
#include "game/table/GameManage.h"
#include "game/ui/Route.h"
#include "tests/game/map/MapTestSupport.h"

namespace game::maptest {
namespace {

// Lists the node states in the order the map reports them, so a page can be compared as one
// vector.
std::vector<std::string> States() {
  std::vector<std::string> out;
  // The state is held in a variable because looping straight over the nodes of a temporary would
  // leave the loop with a reference into a destroyed object.
  const auto state = MapState();
  for (const auto& n : state["nodes"]) out.push_back(n["state"]);
  return out;
}

// The passed value is the level the player stands on: 2 gives passed, current, locked. In the last
// two rows the grid line's own progress differs from that of the big-map line, so the states show
// which line was really drawn.
TEST_F(MapTest, NodeStatesFollowTheProgressOfTheLineShown) {
  struct Case {
    const char* name;
    LevelType line;
    int lastBigLine;  // MapLastLineIndex
    int passA, passB, passC;
    std::vector<std::string> states;  // levels 1, 2, 3
  };
  const Case cases[] = {
      {"line a", LevelType::Gamel, 0, 2, 9, 9, {"passed", "current", "locked"}},
      {"line b", LevelType::UI1, 1, 1, 3, 9, {"passed", "passed", "current"}},
      {"line c shows line a, the last big-map line", LevelType::UI2, 0, 1, 3, 3, {"current", "locked", "locked"}},
      {"line d shows line b, the last big-map line", LevelType::UI3, 1, 3, 2, 3, {"passed", "current", "locked"}},
  };
  auto& store = tp::PreferenceStore::Current();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Progress is written under each line's own key, so that all three lines hold their values
    // whichever line is current.
    store.SetInt("PassLevel", c.passA);
    store.SetInt("PassLevelUI1_220", c.passB);
    store.SetInt("PassLevelUI2_150", c.passC);
    // Setting the big-map line first makes it the remembered one. Without this step the third row
    // would still remember line b from the row before and show its progress 3 instead of line a's
    // 1.
    GameManage::levelType(static_cast<LevelType>(c.lastBigLine));
    GameManage::levelType(c.line);
    UserData::DB_MapSelectNumber(1);
    tp::SceneManager::Global().LoadScene("MainScene");
    Frames(2);
    EXPECT_EQ(States(), c.states);
  }
}

// With progress 2 the three nodes of page 1 cover the three states: 1 passed, 2 current, 3 locked.
// The record 1,0,1 lights the first and third star.
TEST_F(MapTest, PassedNodesShowTheirStarsTheCurrentOneIsEnlargedLockedOnesShowTheirNumberDimmed) {
  UserData::DB_LevelStar(1, "1,0,1");
  OpenMap(2);
  MapBt* one = Map::instance->FindBt(1);
  MapBt* two = Map::instance->FindBt(2);
  MapBt* three = Map::instance->FindBt(3);
  ASSERT_TRUE(one && two && three);
  const bool expected[3] = {true, false, true};
  for (int j = 1; j <= 3; ++j)
    EXPECT_EQ(one->GetNode()->Find("Stars/Star" + std::to_string(j) + "/Star")->ActiveSelf(), expected[j - 1]) << j;
  EXPECT_FLOAT_EQ(two->GetNode()->LocalScale().x, 3.5f);
  EXPECT_FALSE(two->GetNode()->Find("Stars")->ActiveSelf());
  const tp::Text* locked = three->GetNode()->Find("LevelText")->GetComponent<tp::Text>();
  EXPECT_TRUE(three->GetNode()->Find("LevelText")->ActiveSelf()) << "a locked node says which level waits there";
  EXPECT_EQ(locked->text, "3");
  EXPECT_LT(locked->color.r, one->GetNode()->Find("LevelText")->GetComponent<tp::Text>()->color.r) << "dimmed";
  EXPECT_EQ(one->GetNode()->Find("LevelText")->GetComponent<tp::Text>()->text, "1");
}

// Page 2 starts at level 4. The balloon was last at node 4 and flies to node 5, keeping the same
// height above the node; the stored number then moves to 5, so the next flight starts there.
TEST_F(MapTest, TheSecondPageCountsOnFromTheFirstAndTheBalloonFliesFromTheLastNodeReached) {
  UserData::DB_MapLastQiQiuBtNumber(4);
  OpenMap(5);
  const auto state = MapState();
  EXPECT_EQ(state["page"], 2);
  EXPECT_EQ(state["nodes"][0]["level"], 4);
  EXPECT_EQ(States(), (std::vector<std::string>{"passed", "current", "locked"}));
  const tp::Vec3 at = Map::instance->FindBt(5)->GetNode()->Position();
  // Lift is the balloon's height over the old node, measured before the flight has had time to
  // run.
  const float lift = state["balloon"]["y"].get<float>() - Map::instance->FindBt(4)->GetNode()->Position().y;
  EXPECT_GT(lift, 0) << "starts over the node reached before";
  EXPECT_LT(lift, 2);
  Seconds(2);
  EXPECT_NEAR(MapState()["balloon"]["y"].get<float>(), at.y + lift, 1e-3);
  EXPECT_EQ(UserData::DB_MapLastQiQiuBtNumber(), 5);
}

TEST_F(MapTest, APageWithoutItsTemplateShowsEmptyWithoutCrashing) {
  UserData::DB_PassLevel(99);
  UserData::LoadMapData();
  // Set after LoadMapData, so that the 3 stands whatever the load put there.
  UserData::MaxMapNumber = 3;  // page 3 has no template
  UserData::DB_MapSelectNumber(3);
  tp::SceneManager::Global().LoadScene("MainScene");
  Frames(2);
  EXPECT_EQ(MapState()["page"], 3);
  EXPECT_TRUE(MapState()["nodes"].empty());
  // The empty page has to get through further updates too, not just the load.
  Frames(5);
}

TEST_F(MapTest, TapsOnLockedNodesDuringASlideOrTwiceOpenNoSecondDialog) {
  OpenMap(2);
  Seconds(3);
  int opened = 0;
  // A counter takes the place of the dialog, so each accepted tap can be counted.
  Cam().openPlay = [&] { ++opened; };
  // Injects the tap at the node's place on screen, so it passes through the camera's own checks
  // rather than calling a button.
  auto tap = [&](int level) {
    tp::Input::InjectTap(Cam().cam->WorldToScreen(Map::instance->FindBt(level)->GetNode()->Position()));
    Frames(1);
  };
  tap(3);
  Seconds(1);
  EXPECT_EQ(opened, 0) << "locked";
  // A speed set by hand stands in for a swipe; level 1 is open, so only the movement can refuse
  // this tap.
  Cam().deltaV = {0, 20};
  tap(1);
  Seconds(1);
  EXPECT_EQ(opened, 0) << "while the map glides";
  // The glide needs time to die down before taps count again.
  Seconds(3);
  // The second tap comes one frame after the first and must not count as another opening.
  tap(1);
  tap(1);
  Seconds(1);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(Route::Level(), 1);
}

}  // namespace
}  // namespace game::maptest
