// The level editor through the real binary (`tripeaks --editor`): a level without a file, a
// three-peak layout converted from a shipped level, the layer keys, the drag snap, the stock
// strip's pictures, saving, converting back to a level file the solver and the card table take,
// and a broken file.
#include <cmath>

#include "TableE2ESupport.h"

namespace e2e {
namespace {

class EditorE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(TP_BINARY_DIR) / "e2e-editor" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    // The built data folder with a folder of editor files of its own.
    data = dir / "data";
    const fs::path real = TP_DATA_DIR;
    fs::create_directories(data / "resources");
    for (const auto& e : fs::directory_iterator(real))
      if (e.path().filename() != "resources") fs::create_directory_symlink(e.path(), data / e.path().filename());
    for (const auto& e : fs::directory_iterator(real / "resources"))
      if (e.path().filename() != "Level")
        fs::create_directory_symlink(e.path(), data / "resources" / e.path().filename());
    levels = data / "resources" / "Level";
    fs::create_directories(levels);
  }
  std::string Tool(const std::string& args) {
    const fs::path out = dir / "tool.txt";
    int rc = RunShell("'" + std::string(TP_TOOL_BIN) + "' " + args + " > " + Quote(out) + " 2>&1");
    EXPECT_EQ(rc, 0) << args << "\n" << ReadAll(out);
    return ReadAll(out);
  }
  std::vector<json> Editor(int level, const std::vector<std::string>& commands) {
    std::string errors;
    auto answers = RunGame(dir, data, commands, errors, "--editor --level " + std::to_string(level));
    EXPECT_EQ(answers.size(), commands.size()) << errors;
    answers.resize(commands.size());
    return answers;
  }
  static std::vector<std::string> TypeInto(const std::string& field, const std::string& text, int erase = 4) {
    std::vector<std::string> c{"tap ui EditorCanvas/Panel/" + field + "Field"};
    for (int i = 0; i < erase; ++i) c.push_back("editor key Backspace");
    c.push_back("editor type " + text);
    c.push_back("editor key Return");
    return c;
  }
  const json* CardByNode(const json& state, const std::string& name) {
    for (const json& c : state["editor"]["cards"])
      if (c["node"] == "EditorCanvas/Board/Cards/" + name) return &c;
    return nullptr;
  }
  fs::path dir, data, levels;
};

// With --levels the editor reads and writes that folder; the data folder is never written to,
// and only Save writes.
TEST_F(EditorE2E, TheEditorWritesOnlyOnSaveAndOnlyToItsLevelFolder) {
  const fs::path mine = dir / "mine";
  fs::create_directories(mine);
  const std::string options = "--editor --level 3 --levels " + Quote(mine);
  std::string errors;
  // Opened and edited, then left without saving: no file anywhere.
  auto a = RunGame(dir, data, {"frames 3", "state", "tap ui EditorCanvas/Panel/AddShowBt", "state"}, errors, options);
  ASSERT_EQ(a.size(), 4u) << errors;
  EXPECT_TRUE(a[1]["editor"]["cards"].empty());
  EXPECT_EQ(a[3]["editor"]["cards"].size(), 1u);
  EXPECT_TRUE(fs::is_empty(mine)) << "opening or editing wrote a file";
  // Saved: the file lands in the level folder, the data folder stays as it was.
  a = RunGame(dir, data,
              {"frames 3", "tap ui EditorCanvas/Panel/AddShowBt", "tap ui EditorCanvas/Panel/SaveBt", "state"}, errors,
              options);
  ASSERT_EQ(a.size(), 4u) << errors;
  ASSERT_TRUE(fs::exists(mine / "3.txt")) << a[3]["editor"]["status"];
  EXPECT_NE(ReadAll(mine / "3.txt").find("CardData:0#"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(levels)) << "the data folder was written to";
  // The saved file is what the next start of the editor loads.
  a = RunGame(dir, data, {"frames 3", "state"}, errors, options);
  ASSERT_EQ(a.size(), 2u) << errors;
  EXPECT_EQ(a[1]["editor"]["cards"].size(), 1u);
}

TEST_F(EditorE2E, AMissingLevelOpensEmptyWithoutAFileAndAThreePeakLayoutLoads) {
  json converted = json::parse(
      Tool("level to-editor '" + (fs::path(TP_DATA_DIR) / "a" / "a001").string() + "' " + Quote(levels / "8.txt")));
  const size_t stock = converted["stockCount"];
  fs::create_directories(fs::path(TP_BINARY_DIR) / "test-output");
  const std::string shot = (fs::path(TP_BINARY_DIR) / "test-output" / "editor-three-peaks.png").string();
  std::vector<std::string> c{"frames 3", "state"};
  for (const auto& t : TypeInto("Level", "8")) c.push_back(t);
  for (const char* more :
       {"tap ui EditorCanvas/Panel/LoadBt", "tap ui EditorCanvas/Board/Cards/Card20", "frames 2", "state"})
    c.push_back(more);
  c.push_back("screenshot " + shot);
  auto a = Editor(7, c);
  // A level without a file says so and offers an empty layout; nothing is written before Save.
  const json& fresh = a[1]["editor"];
  EXPECT_TRUE(fresh["cards"].empty()) << a[1].dump();
  EXPECT_EQ(fresh["status"],
            "Level 7 has no file yet (" + (levels / "7.txt").string() + "): an empty layout. Save writes it.");
  EXPECT_FALSE(fs::exists(levels / "7.txt"));
  const json& peaks = a[a.size() - 2]["editor"];
  EXPECT_EQ(peaks["currentNumber"], 8);
  EXPECT_EQ(peaks["cards"].size(), 28u);
  EXPECT_EQ(peaks["counters"]["tableau"], "Nunber : 28");
  EXPECT_EQ(peaks["counters"]["stock"], "Nunber : " + std::to_string(stock));
  EXPECT_TRUE(a.back()["ok"] == true) << a.back().dump();
  // The buttons are listed with the paths `tap ui` takes.
  bool play = false;
  for (const json& b : peaks["buttons"]) play |= b["path"] == "EditorCanvas/Panel/PlayBt";
  EXPECT_TRUE(play);
}

TEST_F(EditorE2E, EditsSaveAndTheSavedLayoutSolvesAndPlays) {
  json converted = json::parse(
      Tool("level to-editor '" + (fs::path(TP_DATA_DIR) / "a" / "a001").string() + "' " + Quote(levels / "8.txt")));
  const size_t stock = converted["stockCount"];
  std::vector<std::string> c{"frames 3"};
  // Layer keys: the selected card goes to layer 3 and is drawn under the layer 0 cards.
  for (const char* s : {"tap ui EditorCanvas/Board/Cards/Card27", "editor key 3", "advance 0.2", "state"})
    c.push_back(s);
  size_t layered = c.size() - 1;
  // The snap of 50 and a drag of the first card.
  for (const auto& t : TypeInto("Gap", "50")) c.push_back(t);
  c.push_back("tap ui EditorCanvas/Board/Cards/Card0");
  size_t grabbed = c.size() - 1;
  c.push_back("state");
  auto a = Editor(8, c);
  const json& s = a[layered];
  const json* moved = CardByNode(s, "Card27");
  ASSERT_TRUE(moved);
  EXPECT_EQ((*moved)["Layer"], "3");
  EXPECT_EQ((*moved)["sortingOrder"], 98);
  for (const json& other : s["editor"]["cards"]) {
    if (other["Layer"] == "0") {
      EXPECT_LT((*moved)["drawIndex"].get<int>(), other["drawIndex"].get<int>()) << other.dump();
    }
  }
  EXPECT_EQ(a.back()["editor"]["targetGap"], 50.0);

  // Second run: drag from where the card was seen, add a stock card of open rank in suit 2,
  // bomb a card, save, play.
  float x = a[grabbed]["x"].get<float>(), y = a[grabbed]["y"].get<float>();
  std::vector<std::string> d{"frames 3", "tap ui EditorCanvas/Panel/Suit2", "tap ui EditorCanvas/Panel/AddBootomBt"};
  for (const auto& t : TypeInto("Gap", "50")) d.push_back(t);
  d.push_back("drag " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 40) + " " +
              std::to_string(y + 17) + " 0.3");
  for (const char* s2 : {"tap ui EditorCanvas/Board/Cards/Card5", "tap ui EditorCanvas/Panel/BombChoice", "advance 0.2",
                         "tap ui EditorCanvas/Panel/SaveBt", "state"})
    d.push_back(s2);
  d.push_back("tap ui EditorCanvas/Panel/PlayBt");
  d.push_back("advance 2.5");  // the covering transition to the table
  d.push_back("state");
  auto b = Editor(8, d);
  const json& edited = b[b.size() - 4]["editor"];
  const json* dragged = CardByNode(b[b.size() - 4], "Card0");
  ASSERT_TRUE(dragged) << edited.dump();
  float dx = (*dragged)["x"].get<float>(), dy = (*dragged)["y"].get<float>();
  EXPECT_NE(dx, -150.0f) << "the card did not move";
  EXPECT_EQ(std::fmod(dx, 50.0f), 0.0f) << dx;
  EXPECT_EQ(std::fmod(dy, 50.0f), 0.0f) << dy;
  ASSERT_EQ(edited["stock"].size(), stock + 1);
  EXPECT_EQ(edited["stock"][stock]["picture"], 55);
  EXPECT_EQ(edited["marks"]["Bomb"], true);
  EXPECT_EQ(CardByNode(b[b.size() - 4], "Card5")->at("CardSkill"), "Bomb");
  EXPECT_NE(edited["status"].get<std::string>().find("Saved level 8"), std::string::npos) << edited["status"];
  // The card table deals the edited layout.
  const json& table = b.back()["table"];
  EXPECT_EQ(b.back()["scene"], "GameScene") << b.back().dump();
  ASSERT_TRUE(table.is_object()) << b.back().dump();
  EXPECT_EQ(table["tableau"].size(), 28u);

  // The saved file converts to a level file the solver judges.
  const std::string saved = ReadAll(levels / "8.txt");
  EXPECT_NE(saved.find("CardSkill@Bomb"), std::string::npos);
  EXPECT_NE(saved.find("None@Range@2|"), std::string::npos);
  json conv = json::parse(Tool("level from-editor " + Quote(levels / "8.txt") + " " + Quote(dir / "a008") +
                               " --template '" + (fs::path(TP_DATA_DIR) / "a" / "a008").string() + "'"));
  EXPECT_EQ(conv["cardCount"], 28);
  EXPECT_EQ(conv["stockCount"], stock + 1);
  json solved = json::parse(Tool("solve --file " + Quote(dir / "a008") + " --level 8 --deals 5"));
  EXPECT_EQ(solved["cards"], 28);
  EXPECT_TRUE(solved.contains("perfectWin")) << solved.dump();
  // And back to the editor's form, with the bomb where it was put.
  Tool("level to-editor " + Quote(dir / "a008") + " " + Quote(dir / "back.txt"));
  EXPECT_NE(ReadAll(dir / "back.txt").find("CardSkill@Bomb"), std::string::npos);
}

TEST_F(EditorE2E, ABrokenFileIsReportedWithItsLineAndPieceAndNeitherLoadedNorOverwritten) {
  const std::string broken = "CardData:0#Layer@0#Pos@(0, 0, 0)#|0#Layer@x#Pos@(50, 0, 0)#|\nBottom2:";
  std::ofstream(levels / "9.txt") << broken;
  auto a = Editor(9, {"frames 3", "state"});
  const json& e = a.back()["editor"];
  EXPECT_TRUE(e["cards"].empty()) << e.dump();
  std::string status = e["status"];
  EXPECT_NE(status.find("line 1, card 2"), std::string::npos) << status;
  EXPECT_NE(status.find("Layer \"x\""), std::string::npos) << status;
  EXPECT_EQ(ReadAll(levels / "9.txt"), broken);
  // The tool refuses it the same way.
  const fs::path out = dir / "conv.txt";
  EXPECT_NE(RunShell("'" + std::string(TP_TOOL_BIN) + "' level from-editor " + Quote(levels / "9.txt") + " " +
                     Quote(dir / "x") + " > " + Quote(out) + " 2>&1"),
            0);
  EXPECT_NE(ReadAll(out).find("line 1, card 2"), std::string::npos) << ReadAll(out);
  EXPECT_FALSE(fs::exists(dir / "x"));
}

}  // namespace
}  // namespace e2e
