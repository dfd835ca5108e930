// The desktop window's habits through the real binary: the keys, the window shapes, and the
// usage texts of the game and the content tool.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TableE2ESupport.h"

namespace {

namespace fs = std::filesystem;
using e2e::json;
using e2e::Quote;
using e2e::ReadAll;
using e2e::RunShell;

// Wipes what an earlier run left under this name before creating the folder, so a test starts with
// no save. Two callers sharing a name would delete each other's files.
fs::path Scratch(const std::string& name) {
  fs::path dir = fs::path(TP_BINARY_DIR) / "test-output" / "window" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Reads a pile's size from a "state" answer, so it only suits indexes where the command sent was
// "state".
size_t Count(const json& state, const char* pile) { return state["table"][pile].size(); }

TEST(WindowE2E, KeysTurnTheStockUndoAndGoToTheTopWindowFirst) {
  const fs::path dir = Scratch("keys");
  std::string errors;
  // Answers: 0 deal, 1 state, 2-4 space, 5-7 enter, 8-10 z, 11-13 backspace, 14-17 escape asks
  // and escape stays, 18-20 a window opens, 21-23 space under it, 24-26 escape closes it, 27-29 f11
  // twice, 30 bad key.
  // A fresh save opens on the loading screen, which moves on to the table after two seconds.
  const std::vector<std::string> commands = {"advance 5.5",
                                             "state",
                                             "key space",
                                             "advance 1",
                                             "state",
                                             "key enter",
                                             "advance 1",
                                             "state",
                                             "key z",
                                             "advance 1",
                                             "state",
                                             "key backspace",
                                             "advance 1",
                                             "state",
                                             "key escape",
                                             "state",
                                             "key escape",
                                             "advance 1",
                                             "tap ui HUD/GameUI/targetRect/Settings",
                                             "advance 1",
                                             "state",
                                             "key space",
                                             "advance 1",
                                             "state",
                                             "key escape",
                                             "advance 1",
                                             "state",
                                             "key f11",
                                             "state",
                                             "key F11",
                                             "key f12",
                                             "quit"};
  // Commands and answers share their index, so inserting a command shifts all later indexes used
  // below.
  const auto a = e2e::RunGame(dir, TP_DATA_DIR, commands, errors);
  // Stops here on a short answer list, because the checks below index it directly; the game's
  // error output is the best clue then.
  ASSERT_EQ(a.size(), commands.size()) << errors;
  const size_t stock = Count(a[1], "stock"), waste = Count(a[1], "waste");
  // Two turns need two cards. The counts are unsigned, so with fewer than two, stock - 2 below
  // would wrap to a huge number.
  ASSERT_GE(stock, 2u);
  struct Step {
    size_t answer;
    const char* what;
    size_t stock, waste;
  };
  // With 20 cards in the stock and an empty waste, the rows expect 19 and 1, then 18 and 2, then
  // 19 and 1, then 20 and 0. Both undo keys are therefore checked against a turn made by a
  // different key.
  const Step steps[] = {{4, "space turns the stock", stock - 1, waste + 1},
                        {7, "enter turns it again", stock - 2, waste + 2},
                        {10, "z undoes a turn", stock - 1, waste + 1},
                        {13, "backspace undoes the other", stock, waste}};
  for (const Step& s : steps) {
    EXPECT_EQ(Count(a[s.answer], "stock"), s.stock) << s.what;
    EXPECT_EQ(Count(a[s.answer], "waste"), s.waste) << s.what;
  }
  // Escape on the table with no window open asks to leave; Escape again stays.
  EXPECT_TRUE(e2e::HasWindow(a[15], "ExitGameTipUI")) << a[15]["windows"].dump();
  // Still on the table after the second Escape, so that key answered the question with staying.
  EXPECT_EQ(a[20]["scene"], "GameScene");
  // The window must really be open here; otherwise its absence in answer 26 would prove nothing.
  ASSERT_TRUE(e2e::HasWindow(a[20], "SystemUserUI")) << a[20]["windows"].dump();
  EXPECT_FALSE(e2e::HasWindow(a[20], "ExitGameTipUI")) << a[20]["windows"].dump();
  // The two undos brought the stock back to its starting size, so any turn made by this Space
  // would show as one card fewer.
  EXPECT_EQ(Count(a[23], "stock"), stock) << "the window in front keeps Space from the stock";
  EXPECT_FALSE(e2e::HasWindow(a[26], "SystemUserUI")) << "Escape closes the top window";
  EXPECT_FALSE(e2e::HasWindow(a[26], "ExitGameTipUI")) << "and does not also ask to leave";
  EXPECT_EQ(a[26]["scene"], "GameScene");
  // Answer 28 is the state between the two F11 presses, while full screen is on.
  EXPECT_EQ(a[28]["window"]["fullscreen"], true);
  // An unknown key is reported in its own answer and does not end the run: the size check above
  // also counts the answer to the quit that follows.
  EXPECT_NE(a[30].dump().find("unknown key"), std::string::npos) << a[30].dump();
}

// The expected picture is never narrower than 4:3 nor wider than 7:3, and it is centred in what
// remains. At 540x1170 the width allows 540 * 3 / 4 = 405 rows, leaving (1170 - 405) / 2 = 382.5,
// expected as 382. At 2560x1080 the height allows 1080 * 7 / 3 = 2520 columns, leaving 20 on
// either side. 960x720 is 4:3 already and is filled.
TEST(WindowE2E, EveryWindowShapeShowsTheTableLetterboxed) {
  struct Shape {
    const char* size;
    // Left offset, vertical offset, width and height in pixels, compared exactly.
    std::vector<double> viewport;
  };
  const Shape shapes[] = {{"540x1170", {0, 382, 540, 405}},
                          {"960x720", {0, 0, 960, 720}},
                          {"2560x1080", {20, 0, 2520, 1080}}};
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.size);
    const fs::path dir = Scratch(std::string("shape_") + s.size);
    // The picture lies beside the scratch folder, not in it, so it outlives the next Scratch call
    // for that size. Scratch has to run first, since it also creates the parent folder.
    const fs::path shot =
        fs::path(TP_BINARY_DIR) / "test-output" / "window" / (std::string("table_") + s.size + ".png");
    std::string errors;
    // Three seconds are enough to get past the two-second loading screen before the picture is
    // taken.
    const auto a = e2e::RunGame(dir, TP_DATA_DIR, {"advance 3", "screenshot " + shot.string(), "state", "quit"}, errors,
                                std::string("--size ") + s.size);
    ASSERT_EQ(a.size(), 4u) << errors;
    // Only the success of the screenshot is checked, not its pixels; the geometry is checked
    // through the state.
    EXPECT_EQ(a[1]["ok"], true) << a[1].dump();
    EXPECT_EQ(a[2]["window"]["viewport"], json(s.viewport));
  }
}

TEST(WindowE2E, UsageTextsAndBadOptions) {
  const fs::path dir = Scratch("usage");
  const std::string game = Quote(TP_GAME_BIN), tool = Quote(TP_TOOL_BIN);
  struct Case {
    std::string command;
    int exit;
    const char* mustSay;
  };
  // Help and finished work exit with 0, a refused option with 2. 100x100 has the right form and
  // "wide" does not, yet both must lead to the same hint.
  const Case cases[] = {{game + " --help", 0, "--size WxH"},
                        {game + " --help", 0, "Escape"},
                        {game + " --headless --size 100x100", 2, "--size needs"},
                        {game + " --headless --size wide", 2, "--size needs"},
                        {tool + " --help", 0, "preview-template"},
                        {tool + " preview-template WarnUI " + Quote(dir / "warn.png"), 0, "\"UI/WarnUI\""},
                        {tool + " sheet " + Quote(dir / "sheet.png"), 0, "\"atlases\""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // The order of the redirections matters: 2>&1 after the file sends error output there too, so
    // a text is found whichever stream it was printed to. Input from /dev/null keeps a command
    // from waiting for the terminal.
    const int rc = RunShell(c.command + " > " + Quote(dir / "out.txt") + " 2>&1 < /dev/null");
    // The next case overwrites this file, so it is read before the loop goes on.
    const std::string out = ReadAll(dir / "out.txt");
    EXPECT_EQ(rc, c.exit) << out;
    EXPECT_NE(out.find(c.mustSay), std::string::npos) << out;
  }
}

}  // namespace
