// The card lottery and the events through the real binary: a seeded lottery pays exactly the
// prizes turned before the end mark (doubled while event 3 runs, once only across a kill), and
// a joined event runs its time.
#include "tests/e2e/TableE2ESupport.h"

namespace e2e {
namespace {

class LotteryE2E : public FolderE2E {};

std::string CardPath(int i) { return "Canvas/LotteryScene/Cards/Card" + std::to_string(i); }

// A player at level 20 on the day event 3 is offered (rotation position 2, stepped already).
const std::vector<std::string> kEventThreeDay{"clock 2026-03-02T10:00:00+01:00", "prefs set PassLevel int 20",
                                              "prefs set WinActiveNumber int 2", "prefs set Coin int 1000"};

TEST_F(LotteryE2E, ASeededLotteryPaysTheTurnsBeforeTheEndOnceDoubledWhileEventThreeRuns) {
  for (const bool doubled : {false, true}) {
    SCOPED_TRACE(doubled ? "event 3 running" : "no event");
    fs::remove_all(dir / "save");
    std::vector<std::string> commands = kEventThreeDay;
    if (doubled)
      for (const char* c : {"open Active3UI", "tap ui MyUiManager/UICanvas/_nor/Active3UI/rect/Click", "advance 1"})
        commands.push_back(c);
    for (const char* c : {"seed 11", "scene LotteryScene", "advance 3", "state"}) commands.push_back(c);
    const size_t first = commands.size();
    // Every card tapped in turn without waiting for the last one to turn; taps after the end
    // mark change nothing.
    for (int i = 0; i < 10; ++i) {
      commands.push_back("tap ui " + CardPath(i));
      commands.push_back("state");
    }
    commands.push_back("advance 4");  // in the middle of the payout; the run ends here as if killed
    commands.push_back("state");
    const auto a = Run(commands);
    ASSERT_EQ(a.size(), commands.size());
    ASSERT_TRUE(a[first - 1]["lottery"].is_object()) << a[first - 1].dump();
    EXPECT_EQ(a[first - 1]["lottery"]["doubled"], doubled);
    EXPECT_EQ(a[first - 1]["lottery"]["cards"][3]["path"], CardPath(3));
    EXPECT_NE(a[first - 1]["lottery"]["buttons"].dump().find("Canvas/LotteryScene/Top/Back"), std::string::npos);
    EXPECT_TRUE(a[first - 1]["lottery"]["cards"][3]["prize"].is_null()) << "a prize shows only once turned";
    const int start = a[first - 1]["coins"];
    int expected = 0;
    json kept = json::array();
    bool ended = false;
    for (int i = 0; i < 10; ++i) {
      const json& card = a[first + 2 * i + 1]["lottery"]["cards"][i];
      if (ended) break;
      ASSERT_TRUE(card["turned"]) << i;
      if (card["prize"] == "end") {
        ended = true;
        continue;
      }
      kept.push_back(card["prize"]);
      if (card["prize"]["type"] == "Coins") expected += card["prize"]["count"].get<int>() * (doubled ? 2 : 1);
    }
    ASSERT_TRUE(ended) << "every sequence ends within the cards";
    const json& last = a.back();
    EXPECT_EQ(last["lottery"]["kept"], kept);
    EXPECT_EQ(last["coins"].get<int>() - start, expected);

    // The next start pays nothing more.
    const auto b = Run({"clock 2026-03-02T10:01:00+01:00", "advance 2", "state"});
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[2]["coins"].get<int>() - start, expected);
  }
}

TEST_F(LotteryE2E, AJoinedFourHourEventEndsAfterFourHours) {
  std::vector<std::string> commands = kEventThreeDay;
  for (const char* c : {"open Active3UI", "tap ui MyUiManager/UICanvas/_nor/Active3UI/rect/Click", "advance 1",
                        "clock 2026-03-02T13:59:59+01:00", "open Active3UI", "state", "close Active3UI",
                        "clock 2026-03-02T14:00:00+01:00", "open Active3UI", "advance 0.5", "state"})
    commands.push_back(c);
  const auto a = Run(commands);
  ASSERT_EQ(a.size(), commands.size());
  auto texts = [](const json& state) {
    for (const json& w : state["windows"])
      if (w["name"] == "Active3UI") return w["texts"].dump();
    return std::string("no window");
  };
  EXPECT_NE(texts(a[9]).find("00:00:01"), std::string::npos) << texts(a[9]);
  EXPECT_NE(texts(a[14]).find("4:00:00"), std::string::npos) << texts(a[14]);
}

// The map's first start of each day moves the timed event on offer: 5, 3, 4, 5, 3 over five
// days from level 20, none below it. The day's pending step is set here as the first start of
// a day sets it.
TEST_F(LotteryE2E, TheEventOnOfferFollowsTheRotationOverFiveDays) {
  std::string errors;
  const auto probe = RunGame(dir, TP_DATA_DIR, {"scene MainScene"}, errors);
  if (probe.empty() || probe[0].contains("error")) GTEST_SKIP() << "this build has no map scene";
  fs::remove_all(dir / "save");
  auto dayStart = [](int day) {
    const std::string d = std::to_string(day);
    return std::vector<std::string>{"clock 2026-03-0" + d + "T09:00:00+01:00",
                                    "prefs set ReceiveWinActive2026030" + d + " int 1", "scene MainScene", "advance 1",
                                    "state"};
  };
  std::vector<std::string> commands{"prefs set PassLevel int 19"};
  for (const std::string& c : dayStart(1)) commands.push_back(c);
  commands.push_back("prefs set PassLevel int 20");
  for (int day = 2; day <= 6; ++day)
    for (const std::string& c : dayStart(day)) commands.push_back(c);
  const auto a = Run(commands);
  ASSERT_EQ(a.size(), commands.size());
  EXPECT_TRUE(a[5]["events"]["offered"].is_null()) << a[5]["events"].dump();
  std::vector<int> offered;
  for (int k = 0; k < 5; ++k) {
    const json& events = a[7 + 5 * k + 4]["events"];
    offered.push_back(events["offered"].is_number() ? events["offered"].get<int>() : 0);
  }
  EXPECT_EQ(offered, (std::vector<int>{5, 3, 4, 5, 3}));
}

}  // namespace
}  // namespace e2e
