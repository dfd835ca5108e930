// The editor's screen from 4:3 to 21:9 with a three-peak layout loaded: every button, field and
// card lies on the screen, the board, the stock strip and the panel stay apart, and pictures of
// each shape go to test-output/editor/ for people to look at.
#include <filesystem>
#include <fstream>

#include "engine/gfx/Canvas.h"
#include "engine/gfx/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "game/data/EditorLevelText.h"
#include "game/data/LevelFile.h"
#include "game/editor/EditorLevel.h"
#include "tests/game/table/LiveTableFixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Half a pixel of slack on every edge absorbs float rounding: a left edge at -0.4 passes, one at
// -0.6 does not.
bool Inside(const tp::Rect& r, tp::Vec2 screen) {
  return r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= screen.x + 0.5f && r.y + r.h <= screen.y + 0.5f;
}
// The comparisons are strict, so rectangles that merely share an edge do not overlap.
bool Overlap(const tp::Rect& a, const tp::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class EditorLayout : public LiveTableTest {
 protected:
  void SetUp() override {
    // GoogleTest still calls TearDown after a skip in SetUp, so what TearDown calls has to work
    // before the engine was started.
    if (!fs::exists(fs::path(TP_DATA_DIR) / "a" / "a001")) GTEST_SKIP() << "the generated data is not built";
    StartEngine(3);
    RegisterEditorScene();
    // The built data with an editor folder of its own, holding level 5 as a three-peak layout.
    data = fs::path(TP_BINARY_DIR) / "test-output" / "editor-layout-data";
    // Links left by an earlier run would make create_directory_symlink throw, so the folder is
    // built anew.
    fs::remove_all(data);
    fs::create_directories(data / "resources" / "Level");
    // Only resources and its Level folder are real directories; their other contents are links to
    // the built data. Writing 5.txt therefore never touches the built data itself.
    for (const auto& e : fs::directory_iterator(TP_DATA_DIR))
      if (e.path().filename() != "resources") fs::create_directory_symlink(e.path(), data / e.path().filename());
    for (const auto& e : fs::directory_iterator(fs::path(TP_DATA_DIR) / "resources"))
      if (e.path().filename() != "Level")
        fs::create_directory_symlink(e.path(), data / "resources" / e.path().filename());
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // data root moves here and the scene reads it.
    std::ofstream(data / "resources" / "Level" / "5.txt")
        << LevelToEditor(LevelFile::Load(fs::path(TP_DATA_DIR) / "a" / "a001")).Write();
    tp::DataFolder::SetRoot(data);
    UserData::DB_DefEditorLoadLevel(5);
  }
  void TearDown() override {
    // Without this the last shape, 2520x1080, would carry over into later tests of the same
    // process.
    tp::Screen::SetOverride({0, 0});
    StopEngine();
  }
  // A failed ASSERT leaves only this helper; the calling test goes on with its next statement.
  void Run(const std::string& line) {
    auto j = nlohmann::json::parse(driver->Execute(line));
    ASSERT_FALSE(j.contains("error")) << line << ": " << j.dump();
  }
  fs::path data;
};

TEST_F(EditorLayout, EverythingIsOnTheScreenAtEveryShape) {
  const tp::Vec2 shapes[] = {{1024, 768}, {1280, 720}, {2520, 1080}};
  for (tp::Vec2 screen : shapes) {
    SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
    // The size is set before the scene loads, so the editor is laid out afresh for this shape
    // instead of being resized.
    tp::Screen::SetOverride(screen);
    Run("scene EditorScene");
    Run("frames 3");
    EditorLevel* editor = EditorLevel::instance;
    ASSERT_NE(editor, nullptr);
    // A three-peak layout has 28 cards; fewer would mean the level text was not fully loaded.
    ASSERT_EQ(editor->editorCard_Shows.size(), 28u);
    tp::Node& root = tp::SceneManager::Global().SceneRoot();
    auto* canvas = root.Find("EditorCanvas")->GetComponent<tp::Canvas>();
    // A missing node is reported with its path and yields a default rectangle, so the remaining
    // nodes are still checked.
    auto rectOf = [&](const std::string& path) {
      tp::Rect r;
      tp::Node* n = root.Find(path);
      EXPECT_TRUE(n && canvas->ScreenRect(*n, r)) << path;
      return r;
    };
    const auto state = editor->DriverState();  // held: a loop over a temporary's member dangles
    for (const auto& b : state["buttons"]) {
      tp::Rect r = rectOf(b["path"]);
      EXPECT_TRUE(Inside(r, screen)) << b["path"];
    }
    tp::Rect board = rectOf("EditorCanvas/Board"), strip = rectOf("EditorCanvas/Strip"),
             panel = rectOf("EditorCanvas/Panel");
    for (const tp::Rect& r : {board, strip, panel}) EXPECT_TRUE(Inside(r, screen));
    EXPECT_FALSE(Overlap(board, strip));
    EXPECT_FALSE(Overlap(board, panel));
    EXPECT_FALSE(Overlap(strip, panel));
    for (const auto& c : state["cards"]) {
      tp::Rect r = rectOf(c["node"]);
      // Inside measures from the screen's corner, so it covers only the board's right and bottom
      // edges here. With a board starting at x = 100, a card at x = 50 would pass it, which is why
      // left and top are compared separately.
      EXPECT_TRUE(Inside(r, {board.x + board.w, board.y + board.h}) && r.x >= board.x && r.y >= board.y) << c["node"];
    }
    // The rectangle checks above do not stop the test, so a picture is written for a faulty layout
    // too.
    auto renderer = tp::Renderer::Headless(int(screen.x), int(screen.y));
    tp::SceneRenderer::Render(*renderer, tp::SceneManager::Global().Roots());
    const fs::path dir = fs::path(TP_BINARY_DIR) / "test-output" / "editor";
    fs::create_directories(dir);
    EXPECT_TRUE(renderer->SavePng(
        dir / ("three-peaks-" + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)) + ".png")));
  }
}

}  // namespace
}  // namespace game
