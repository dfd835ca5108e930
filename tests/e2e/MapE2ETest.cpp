// The level map through the real game binary: a save at level 37 opens the page holding it with
// the earlier levels passed, a drag glides and settles at the soft edge, tapping the current node
// opens the level dialog and playing charges the entry cost and starts that level on the table.
// Screenshots of pages 1, 7 and 15, the dialog and the map dragged to its edge go to
// test-output/map/ for people to look at.
#include <gtest/gtest.h>

#include "tests/e2e/TableE2ESupport.h"

namespace e2e {
namespace {

class MapE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(TP_BINARY_DIR) / "e2e-map" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
    shots = fs::path(TP_BINARY_DIR) / "test-output" / "map";
    fs::create_directories(shots);
  }
  // A save whose main line stands at `pass`, made by one run; the next run starts from it.
  void SaveAt(int pass) {
    std::string errors;
    RunGame(dir, TP_DATA_DIR, {"prefs set PassLevel int " + std::to_string(pass), "quit"}, errors);
  }
  std::vector<json> Run(std::vector<std::string> commands) {
    commands.insert(commands.begin(), {"scene MainScene", "frames 3", "close Qiandao_KaPaiUI", "advance 2"});
    commands.push_back("quit");
    std::string errors;
    auto answers = RunGame(dir, TP_DATA_DIR, commands, errors);
    EXPECT_EQ(answers.size(), commands.size()) << errors;
    return answers;
  }
  std::string Shot(const char* name) const { return "screenshot " + (shots / (std::string(name) + ".png")).string(); }
  static const json* Node(const json& map, int level) {
    for (const json& n : map["nodes"])
      if (n["level"] == level) return &n;
    return nullptr;
  }
  fs::path dir, shots;
};

TEST_F(MapE2E, FromLevel37TheDragGlidesAndPlayStartsTheLevel) {
  SaveAt(37);
  auto a = Run({"state", Shot("map_page3"), "drag 640 250 640 650 0.3", "state", "advance 0.3", "state", "advance 6",
                "state", Shot("map_dragged_to_edge"), "tap node 37", "advance 0.5", "state", Shot("playui"),
                "tap ui MyUiManager/UICanvas/_nor/PlayUI/rect/Play", "advance 2", "state"});
  ASSERT_GE(a.size(), 20u);
  const json& map = a[4]["map"];
  ASSERT_TRUE(map.is_object()) << a[4].dump();
  EXPECT_EQ(map["line"], "a");
  EXPECT_EQ(map["page"], 3) << "pages 1 and 2 hold levels 1-30";
  for (const json& n : map["nodes"]) {
    const int level = n["level"];
    EXPECT_EQ(n["state"], level < 37 ? "passed" : level == 37 ? "current" : "locked") << level;
  }
  ASSERT_TRUE(Node(map, 37));
  EXPECT_FALSE((*Node(map, 37))["screen"].is_null()) << "the map opens on the current node";
  ASSERT_TRUE(map["chest"].is_number()) << "levels 40-42 are on this page";
  EXPECT_GE(map["chest"].get<int>(), 40);
  EXPECT_LE(map["chest"].get<int>(), 42);
  const float balloonX = map["balloon"]["x"], startY = map["camera"]["y"];
  EXPECT_NEAR(balloonX, 0, 9.6);

  // Dragging down moves the view up the map; released, it glides on, then settles at the soft
  // edge (page top 16.2 - 0.8 - 5.4 = 10) and never past the hard one (10.8).
  const float afterDrag = a[7]["map"]["camera"]["y"];
  const float gliding = a[9]["map"]["camera"]["y"];
  const float settled = a[11]["map"]["camera"]["y"];
  EXPECT_GT(afterDrag, startY + 5);
  EXPECT_GT(gliding, afterDrag) << "the glide goes on after the release";
  EXPECT_NEAR(settled, 10.0, 0.05);

  const json& dialog = a[15];
  EXPECT_TRUE(HasWindow(dialog, "PlayUI")) << dialog["windows"].dump();
  const int coins = dialog["coins"];
  const json& table = a[19];
  EXPECT_EQ(table["scene"], "GameScene");
  ASSERT_TRUE(table["table"].is_object());
  EXPECT_EQ(table["table"]["level"], 37);
  EXPECT_LT(table["coins"].get<int>(), coins) << "the entry cost is charged";
}

TEST_F(MapE2E, PagesOneSevenAndFifteen) {
  struct Case {
    const char* shot;
    int pass, page;
  };
  // Pages 1-4 hold 15 levels, the rest 14: page 7 starts after 88, page 15 after 200.
  for (const Case& c : {Case{"map_page1", 5, 1}, Case{"map_page7", 95, 7}, Case{"map_page15", 205, 15}}) {
    SCOPED_TRACE(c.shot);
    fs::remove_all(dir / "save");
    SaveAt(c.pass);
    auto a = Run({"state", Shot(c.shot)});
    ASSERT_GE(a.size(), 5u);
    EXPECT_EQ(a[4]["map"]["page"], c.page);
    const json* current = Node(a[4]["map"], c.pass);
    ASSERT_TRUE(current);
    EXPECT_EQ((*current)["state"], "current");
  }
}

}  // namespace
}  // namespace e2e
