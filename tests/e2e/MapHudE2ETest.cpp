// The map HUD and the table's exit prompt through the real game binary: every HUD button opens its
// window (paths read from `state`), the free-coins dot comes with the gift and goes with its claim,
// the first offer counts down in `state`, and the exit prompt's "leave" loses the game while
// "stay" lets the timer run on. Screenshots of the full HUD go to test-output/map-hud/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "tests/e2e/TableE2ESupport.h"

namespace e2e {
namespace {

// The tests that need a known day start each run at this moment, so time-dependent windows, dots
// and countdowns give the same answers whenever the suite runs. A test usually prepares its save
// with SaveAt, then starts the game again with OnMap's opening commands and reads the answers by
// index. OnMap takes indices 0 to 2, so a test's own first command answers at 3. The day numbers
// written into the saves below are tied to this date and must move with it.
constexpr const char* kDay = "clock 2026-12-10T10:00:00Z";

// A screen rectangle of the driver's `layout` (x, y top-left).
struct Box {
  double x = 0, y = 0, w = 0, h = 0;
  bool Contains(double px, double py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

class MapHudE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(TP_BINARY_DIR) / "e2e-map-hud" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Wiped before the test, not after, so no save from an earlier run leaks in and the last one
    // stays on disk to look at.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  // One run of the game over `commands` on the save of this test; answers by command.
  std::vector<json> Run(std::vector<std::string> commands, const std::string& options = "") {
    commands.push_back("quit");
    std::string errors;
    auto answers = RunGame(dir, TP_DATA_DIR, commands, errors, options);
    // EXPECT rather than ASSERT, because a function that returns a value cannot use the fatal
    // form. The resize that follows fills missing answers with null, so tests can still index up
    // to the last command after a game that stopped early.
    EXPECT_EQ(answers.size(), commands.size()) << errors;
    answers.resize(commands.size());
    return answers;
  }
  // A save at main-line level `pass` whose first start is over: no free spin, today's sign-in taken.
  void SaveAt(int pass) {
    // 20797 is 2026-12-10 counted in days from 1970-01-01, the day of kDay. With another date
    // there the sign-in would no longer count as taken today.
    Run({kDay, "prefs set PassLevel int " + std::to_string(pass), "prefs set OneInGame int 1",
         "prefs set QianDaoLastDay int 20797"});
  }
  // The map, settled, with no window over it.
  static std::vector<std::string> OnMap(std::vector<std::string> more) {
    std::vector<std::string> c = {kDay, "scene MainScene", "advance 2.2"};
    c.insert(c.end(), more.begin(), more.end());
    return c;
  }
  // Null when the HUD has no such button, which the first-offer test uses as its check. The
  // pointer leads into `state`, which must stay alive while it is used.
  static const json* Button(const json& state, const std::string& name) {
    for (const json& b : state["mapHud"]["buttons"])
      if (b["name"] == name) return &b;
    return nullptr;
  }
  // Keeps the order of `state`, so comparing with a one-element list demands that window and no
  // other.
  static std::vector<std::string> Windows(const json& state) {
    std::vector<std::string> out;
    for (const json& w : state["windows"]) out.push_back(w["name"]);
    return out;
  }
  fs::path dir;
};

TEST_F(MapHudE2E, EveryButtonOpensItsWindow) {
  SaveAt(20);
  // Taken by value: the vector Run returns is gone after this statement, while Button later hands
  // out pointers into `first`.
  const json first = Run(OnMap({"state"}))[3];
  ASSERT_TRUE(first["mapHud"].is_object()) << first.dump();
  EXPECT_TRUE(Windows(first).empty()) << first["windows"].dump();
  EXPECT_FALSE(first["mapHud"]["locked"]);

  // The windows of every button; the map-pages and chest windows come with other parts, so
  // until they are registered their buttons may open nothing.
  const std::map<std::string, std::string> windowOf = {{"Task", "TaskRewardUI"},
                                                       {"Shop", "ShopUI"},
                                                       {"Shop01", "Shop01WindowsUI"},
                                                       {"Shop02", "Shop02WindowsUI"},
                                                       {"Qiandao", "Qiandao_KaPaiUI"},
                                                       {"FreeCoins", "FreeCoinsUI"},
                                                       {"PaiHang", "PaiHangUI"},
                                                       {"Message", "MessageRewardUI"},
                                                       {"MapSelect", "MapSelectUI"},
                                                       {"Active", "Active5UI"},
                                                       {"Settings", "SystemUserUI"},
                                                       {"MapRewardBox", "MapRewardBoxUI"},
                                                       {"Lottery", ""}};
  std::vector<std::string> names;
  for (const json& b : first["mapHud"]["buttons"]) names.push_back(b["name"]);
  // Task is the one entry of `windowOf` not demanded here; if it shows up, the loop below still
  // checks its window.
  for (const char* must : {"Shop", "Shop01", "Shop02", "Qiandao", "FreeCoins", "PaiHang", "Message", "MapSelect",
                           "Active", "Settings", "Lottery", "MapRewardBox"})
    EXPECT_NE(std::find(names.begin(), names.end(), must), names.end()) << must << " missing at level 20";

  // Each button gets a run of its own that starts on the bare map, so a window left open by one
  // cannot cover the next or add to its list.
  for (const std::string& name : names) {
    // This button changes the scene instead of opening a window, so it is checked after the loop.
    if (name == "Lottery") continue;
    SCOPED_TRACE(name);
    // Stops at a button the table does not know, before `at` would throw for it.
    ASSERT_TRUE(windowOf.count(name)) << "a button without a window: " << name;
    const std::string path = (*Button(first, name))["path"];
    const auto a = Run(OnMap({"tap ui " + path, "advance 1", "state"}));
    EXPECT_FALSE(a[3].contains("error")) << a[3].dump();
    // Index 5 is the state: three opening commands, the tap at 3 and the advance at 4.
    const auto open = Windows(a[5]);
    const std::string& want = windowOf.at(name);
    if (name == "MapSelect" || name == "MapRewardBox")
      EXPECT_TRUE(open.empty() || open == std::vector<std::string>{want}) << a[5]["windows"].dump();
    else EXPECT_EQ(open, std::vector<std::string>{want}) << a[5]["windows"].dump();
  }
  const auto lottery =
      Run(OnMap({"tap ui " + (*Button(first, "Lottery"))["path"].get<std::string>(), "advance 2.5", "state"}));
  EXPECT_EQ(lottery[5]["scene"], "LotteryScene");
}

// The level box only shows the level: a tap on it opens nothing and flies nowhere, even over a
// level node of the map that reaches under it, while the same node just below the box opens its
// dialog.
TEST_F(MapHudE2E, TheLevelBoxShowsTheLevelAndTakesATapForNothing) {
  SaveAt(30);
  // The map dragged up, so that a row of nodes lies under the HUD's top row.
  const std::string drag = "drag 640 453 640 40 0.6";
  const auto a = Run(OnMap({drag, "advance 2", "layout", "state"}));
  Box box;
  for (const json& i : a[5]["images"])
    if (i["path"] == "Canvas/MapUI/levelRect") box = {i["rect"][0], i["rect"][1], i["rect"][2], i["rect"][3]};
  ASSERT_GT(box.w, 0) << "no level box in the layout";
  // A node whose centre lies within 40 pixels of the box (its tap area is larger than that).
  double tapX = 0, tapY = 0, nodeX = 0;
  bool found = false;
  for (const json& n : a[6]["map"]["nodes"]) {
    if (!n["screen"].is_array() || found) continue;
    const double x = n["screen"][0], y = n["screen"][1];
    tapX = std::clamp(x, box.x + 4, box.x + box.w - 4);
    tapY = std::clamp(y, box.y + 4, box.y + box.h - 4);
    found = std::hypot(tapX - x, tapY - y) < 40 && y + 40 > box.y + box.h + 12;
    nodeX = x;
  }
  ASSERT_TRUE(found) << "no level node reaches under the box: " << a[6]["map"]["nodes"].dump();

  const auto onBox =
      Run(OnMap({drag, "advance 2", "state", "tap screen " + std::to_string(tapX) + " " + std::to_string(tapY),
                 "advance 1.5", "state"}));
  EXPECT_TRUE(Windows(onBox[8]).empty()) << onBox[8]["windows"].dump();
  EXPECT_EQ(onBox[8]["map"]["camera"], onBox[5]["map"]["camera"]) << "the map flew";
  EXPECT_EQ(onBox[8]["scene"], "MainScene");

  const auto below =
      Run(OnMap({drag, "advance 2", "tap screen " + std::to_string(nodeX) + " " + std::to_string(box.y + box.h + 12),
                 "advance 1.5", "state"}));
  EXPECT_EQ(Windows(below[7]), std::vector<std::string>{"PlayUI"}) << below[7]["windows"].dump();
}

TEST_F(MapHudE2E, TheFreeCoinDotComesWithTheGiftAndGoesWithTheClaim) {
  SaveAt(5);
  const std::string freeBt = "MyUiManager/UICanvas/_nor/FreeCoinsUI/rect/Free";
  // States answer at 3, 10 and 13: before the claim, after it with the window closed, and after
  // the clock jump. The claim falls a few seconds after 10:00:00, so 10:20:30 lies more than 20
  // minutes past it.
  const auto a =
      Run(OnMap({"state", "tap ui Canvas/MapUI/FreeCoins", "advance 1", "tap ui " + freeBt, "advance 2",
                 "close FreeCoinsUI", "advance 3.1", "state", "clock 2026-12-10T10:20:30Z", "advance 3.1", "state"}));
  const json* before = Button(a[3], "FreeCoins");
  ASSERT_TRUE(before) << a[3].dump();
  EXPECT_TRUE((*before)["dot"]) << "a save that never took the gift has it waiting";
  EXPECT_GT(a[10]["coins"].get<int>(), a[3]["coins"].get<int>()) << "the gift was paid";
  EXPECT_FALSE((*Button(a[10], "FreeCoins"))["dot"]) << "claimed";
  EXPECT_TRUE((*Button(a[13], "FreeCoins"))["dot"]) << "20 minutes later the next gift waits";
}

TEST_F(MapHudE2E, TheFirstOfferCountsDownAndEnds) {
  SaveAt(15);
  // The offer lasts an hour from 10:00:00, so 11:00:30 is half a minute past its end.
  const auto a = Run(OnMap({"state", "advance 5", "state", "clock 2026-12-10T11:00:30Z", "advance 1.5", "state"}));
  ASSERT_TRUE(a[3]["mapHud"]["firstOfferSeconds"].is_number()) << a[3].dump();
  const int s0 = a[3]["mapHud"]["firstOfferSeconds"];
  // Leaves up to nine seconds for the map to settle before the first reading; the exact check is
  // the difference of 5 between the two readings.
  EXPECT_GT(s0, 3590);
  EXPECT_LE(s0, 3600);
  EXPECT_EQ(a[5]["mapHud"]["firstOfferSeconds"].get<int>(), s0 - 5);
  EXPECT_TRUE(a[8]["mapHud"]["firstOfferSeconds"].is_null()) << a[8]["mapHud"].dump();
  EXPECT_EQ(Button(a[8], "Shop01"), nullptr);
}

TEST_F(MapHudE2E, TheExitPromptLeavesAsALossOrStaysWithTheTimerRunning) {
  const std::string prompt = "MyUiManager/UICanvas/_nor/ExitGameTipUI/rect/";
  const auto a =
      Run({"seed 3", "play 7", "advance 5", "state", "key Escape", "advance 3", "state", "tap ui " + prompt + "Stay",
           "advance 3", "state", "key Escape", "tap ui " + prompt + "Leave", "advance 3", "state"});
  const json& playing = a[3];
  ASSERT_TRUE(playing["hud"].is_object()) << playing.dump();
  const json& asked = a[6];
  EXPECT_EQ(Windows(asked), std::vector<std::string>{"ExitGameTipUI"}) << asked["windows"].dump();
  EXPECT_EQ(asked["hud"]["timer"], playing["hud"]["timer"]) << "the timer stands while the prompt is up";
  const json& stayed = a[9];
  EXPECT_TRUE(Windows(stayed).empty()) << stayed["windows"].dump();
  EXPECT_NE(stayed["hud"]["timer"], asked["hud"]["timer"]) << "and runs again after stay";
  const json& left = a[13];
  EXPECT_EQ(Windows(left), std::vector<std::string>{"LoseUI"}) << left["windows"].dump();
  EXPECT_EQ(left["scene"], "GameScene");
}

TEST_F(MapHudE2E, ScreenshotsOfTheFullHudWithItsDots) {
  const fs::path shots = fs::path(TP_BINARY_DIR) / "test-output" / "map-hud";
  fs::create_directories(shots);
  for (const char* size : {"1280x720", "540x1170", "2560x1080"}) {
    SCOPED_TRACE(size);
    // Must come before SaveAt, which writes the new save; without it each size would inherit what
    // the previous one left.
    fs::remove_all(dir / "save");
    SaveAt(20);
    // A player back after a week: the daily coins wait in the mailbox.
    Run({"prefs set GameDayTime int 3", "prefs set MessageNumber int 20790"});
    const fs::path shot = shots / (std::string("map_hud_") + size + ".png");
    const auto a = Run(OnMap({"state", "screenshot " + shot.string()}), std::string("--size ") + size);
    EXPECT_TRUE((*Button(a[3], "FreeCoins"))["dot"]);
    EXPECT_TRUE((*Button(a[3], "Message"))["dot"]);
    EXPECT_TRUE(fs::exists(shot));
  }
}

}  // namespace
}  // namespace e2e
