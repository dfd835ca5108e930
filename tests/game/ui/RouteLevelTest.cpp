// The level a scene plays or has chosen: what its route brought or the scene chose, else the
// line's current level, always within the line; it lives in the route, never in the save.
#include <gtest/gtest.h>

#include <string>

#include "game/data/UserData.h"
#include "game/ui/Route.h"
#include "tests/game/data/UserDataTestSupport.h"

namespace game {
namespace {

class RouteLevelTest : public testing::RecordTest {
 protected:
  void SetUp() override {
    RecordTest::SetUp();
    Route::Here() = Arrival{};
  }
  void TearDown() override {
    Route::Here() = Arrival{};
    RecordTest::TearDown();
  }
  // No key of the old chosen level was written, on any line.
  bool NothingChosenStored() const {
    for (const std::string& k : store->Keys())
      if (k.rfind("ChooseLevel", 0) == 0) return false;
    return true;
  }
};

TEST_F(RouteLevelTest, AChosenLevelStaysWithinItsLineAndOutOfTheSave) {
  struct Case {
    LevelType line;
    int chosen, level;
  };
  for (const Case& c : {Case{LevelType::Gamel, 216, 215}, Case{LevelType::UI1, -4, 1}, Case{LevelType::UI2, 150, 150},
                        Case{LevelType::UI3, 602, 601}, Case{LevelType::Gamel, 0, 1}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.line)) + " " + std::to_string(c.chosen));
    UserData::DB_LevelType(c.line);
    Route::Choose(c.chosen);
    EXPECT_EQ(Route::Level(), c.level);
    EXPECT_EQ(Route::Here().line, c.line);
  }
  EXPECT_TRUE(NothingChosenStored());
}

TEST_F(RouteLevelTest, ASceneReachedFromNowherePlaysTheLinesCurrentLevelAndKeepsIt) {
  UserData::DB_LevelType(LevelType::Gamel);
  UserData::DB_PassLevel(7);
  EXPECT_EQ(Route::Level(), 7);
  // The win of that level moves the line on; the table that won it still plays level 7.
  UserData::DB_PassLevel(8);
  EXPECT_EQ(Route::Level(), 7);
  // An old save's chosen level is no part of the record any more.
  store->SetInt("ChooseLevel", 3);
  EXPECT_EQ(Route::Level(), 7);
  // Another line: its own current level, not a number of the line left.
  UserData::DB_PassLevelUI1(30);
  UserData::DB_LevelType(LevelType::UI1);
  EXPECT_EQ(Route::Level(), 30);
  Route::Choose(12);
  UserData::DB_LevelType(LevelType::Gamel);
  EXPECT_EQ(Route::Level(), 8) << "the level chosen on line b is none of line a's";
}

}  // namespace
}  // namespace game
