// The coins of one game through the real game binary: the result screen shows exactly what the
// game credited (win streak stages, a meter stage reached by the last card, bonus cards, the lose
// screen after an undo), a kill at any moment of the win's show leaves the whole win in the save,
// and undoing a play takes back what it paid.
#include <signal.h>

#include <string>
#include <vector>

#include "tests/e2e/SessionE2ESupport.h"
#include "tests/e2e/TableE2ESupport.h"

namespace e2e {
namespace {

constexpr int kLevel = 70;  // a main-line level past every first-level help
constexpr int kEntryCost = 1000;
constexpr int kStartCoins = 20000;
const std::string kBackBt = "HUD/GameUI/Buttons/BackSlot/BackBt";
const std::string kLines = "rect/Lines/";

// A small table: a column of three (slot 0 under 1 under 2, ranks 3, 4, 5), a free two and,
// when asked, a free ace and a free ten. The game turns a six first, so 2, 1, 0, 3, 4 is one
// streak; `stockLeft` cards that fit nothing stay in the stock.
struct Layout {
  bool bonus = false;  // slot 0 is a bonus-coin card (it lies two layers deep, so it keeps its coins)
  bool ace = false;    // the fifth card of the streak, reaching the meter's first stage
  bool ten = false;    // a card that stays, so that five plays do not clear the table
  int stockLeft = 2;
};

game::MyGameData Level(const Layout& l) {
  game::MyGameData level = DotnetLevel();
  level.entryGameCoin = kEntryCost;
  level.myUBMLevelCost = 0.5f;
  level.myUAMOLevelCost = 0.5f;
  WithoutSpecials(level);
  level.mySTable.myBonusCardBonus = 5;
  level.mySTable.flowers = {{2, 10}, {4, 20}, {6, 30}};
  level.myCardPost.clear();
  auto add = [&](int rank, game::CardType type, float x, float y, float z, std::vector<int32_t> up,
                 std::vector<int32_t> down) {
    game::MyCardData card = CardOf(rank, int(level.myCardPost.size() % 4), type);
    card.pos = {x, y, z};
    card.upCards = std::move(up);
    card.downCards = std::move(down);
    level.myCardPost.push_back(card);
  };
  // Set apart on the table so that each can be tapped; what covers what is the lists'.
  add(3, l.bonus ? game::CardType::NormalBonus : game::CardType::Normal, -3, 0.75f, 3, {1}, {});
  add(4, game::CardType::Normal, -1.5f, 0.75f, 3, {2}, {0});
  add(5, game::CardType::Normal, 0, 0.75f, 3, {}, {1});
  add(2, game::CardType::Normal, 1.5f, 0.75f, 3, {}, {});
  if (l.ace) add(1, game::CardType::Normal, 3, 0.75f, 3, {}, {});
  if (l.ten) add(10, game::CardType::Normal, -4.5f, 0.75f, 3, {}, {});
  level.bottom2Data.clear();
  level.bottom2Data.push_back(CardOf(6, 0));
  for (int k = 0; k < l.stockLeft; ++k) level.bottom2Data.push_back(CardOf(k % 2 ? 11 : 9, k % 4));
  level.bottom2CardCount = l.stockLeft;
  return level;
}

// A player of level `kLevel` with the one-time tutorials seen, `streak` wins in a row.
std::vector<std::string> PlayerAt(int streak, int passLevel = kLevel) {
  std::vector<std::string> c = {"advance 1"};
  for (const std::string& p :
       std::vector<std::string>{"GameLevelType int 0", "PassLevel int " + std::to_string(passLevel),
                                "Coin int " + std::to_string(kStartCoins), "Streak int " + std::to_string(streak),
                                "FreeGoBackCount int 0", "FreeBuyMoreCardCount int 0", "IsOneBack int 1",
                                "IsOneBuyMoreCard int 1", "IsOneOpenAddCoinCard int 1", "SongWild2_3 int 1"})
    c.push_back("prefs set " + p);
  for (const std::string& s : {"play " + std::to_string(kLevel), std::string("advance 4")}) c.push_back(s);
  return c;
}

// The streak of plays over the layout, each given time to land.
std::vector<std::string> Plays(const Layout& l) {
  std::vector<std::string> c;
  std::vector<int> slots = {2, 1, 0, 3};
  if (l.ace) slots.push_back(4);
  for (int slot : slots) {
    if (!c.empty()) c.push_back("advance 0.6");
    c.push_back("tap card " + std::to_string(slot));
  }
  return c;
}

const json* Window(const json& state, const std::string& name) {
  for (const json& w : state["windows"])
    if (w["name"] == name) return &w;
  return nullptr;
}

// A shown figure ("12,345") as a number; -1 when the label is missing.
int Shown(const json& window, const std::string& line) {
  const json& labels = window["labels"];
  const std::string key = kLines + line + "/Value";
  if (!labels.contains(key)) return -1;
  std::string digits;
  for (char ch : labels[key].get<std::string>())
    if (ch != ',') digits += ch;
  return digits.empty() ? -1 : std::stoi(digits);
}

class TableCoinsE2E : public FolderE2E {
 protected:
  // Runs `commands` on the data with the level of `layout` (made at the first run of a test, or
  // of a case after the folder was emptied), checking every answer.
  std::vector<json> RunLevel(const Layout& layout, const std::vector<std::string>& commands) {
    const fs::path data = fs::exists(dir / "level" / "data") ? dir / "level" / "data"
                                                             : DataWithLevel(dir / "level", "a", kLevel, Level(layout));
    std::string errors;
    auto answers = RunGame(dir, data, commands, errors, "--seed 7");
    EXPECT_EQ(answers.size(), commands.size()) << errors;
    for (size_t i = 0; i < answers.size(); ++i)
      EXPECT_FALSE(answers[i].contains("error")) << commands[i] << " -> " << answers[i].dump();
    return answers;
  }
};

TEST_F(TableCoinsE2E, TheResultScreenShowsExactlyTheCoinsTheGameCredited) {
  struct Case {
    const char* name;
    int streakBefore;
    Layout layout;
    bool lose;  // give up after the plays instead of winning
    bool undo;  // a first play taken back (at a price on this level) before the plays
  };
  for (const Case& c : {Case{"no streak, a bonus card", 0, {true, false, false, 2}, false, false},
                        Case{"second win in a row", 1, {false, false, false, 2}, false, false},
                        Case{"fourth win in a row, a bonus card", 3, {true, false, false, 2}, false, false},
                        Case{"sixth win in a row", 5, {false, false, false, 2}, false, false},
                        Case{"the last card reaches the meter's first stage", 0, {false, true, false, 0}, false, false},
                        Case{"all at once", 5, {true, true, false, 2}, false, false},
                        Case{"a loss after a meter stage", 2, {true, true, true, 2}, true, false},
                        Case{"a win after an undo", 1, {true, true, false, 2}, false, true},
                        Case{"a loss after an undo and a meter stage", 2, {true, true, true, 2}, true, true}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> commands = PlayerAt(c.streakBefore);
    commands.push_back("state");
    const size_t start = commands.size() - 1;
    size_t undone = 0;
    if (c.undo) {
      // Undo is paid on this level: the price goes, and the play's own coins come back out.
      for (const std::string& s :
           std::vector<std::string>{"tap card 2", "advance 0.6", "tap ui " + kBackBt, "advance 0.6", "state"})
        commands.push_back(s);
      undone = commands.size() - 1;
    }
    const std::vector<std::string> plays = Plays(c.layout);
    commands.insert(commands.end(), plays.begin(), plays.end());
    if (c.lose) commands.push_back("table giveup");
    for (const char* s : {"advance 8", "state"}) commands.push_back(s);
    const std::vector<json> r = RunLevel(c.layout, commands);
    ASSERT_EQ(r.size(), commands.size());
    const json& end = r.back();
    const json* screen = Window(end, c.lose ? "LoseUI" : "WinUI");
    ASSERT_NE(screen, nullptr) << end["windows"].dump() << end["table"].dump();
    const int before = r[start]["coins"];
    int spent = 0;
    if (c.undo) {
      const int undoPrice = kEntryCost / 2;
      spent = undoPrice;
      EXPECT_EQ(r[undone]["coins"].get<int>(), before - undoPrice) << "the undo took back the play's coins";
    }
    const int total = Shown(*screen, "total");
    EXPECT_EQ(total, end["coins"].get<int>() - before + spent) << screen->dump();
    EXPECT_EQ(total, Shown(*screen, "coal") + Shown(*screen, "streak") + Shown(*screen, "speed"));
    if (!c.lose) {
      EXPECT_GE(total, kEntryCost - 10) << "a won level pays back about its entry cost";
    }

    // What the next start finds is what the screen showed.
    const std::vector<json> again = RunLevel(c.layout, {"state", "prefs get Streak", "quit"});
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[0]["coins"], end["coins"]);
    EXPECT_EQ(again[1]["int"], c.lose ? 0 : c.streakBefore + 1);
  }
}

// The process killed at moments of the win's show, from the frame of the last play to the
// count-up on the win screen: each save holds the whole win (the level passed, its stars, the
// streak, what the tasks count of it, exactly the coins of an uninterrupted win), and the next
// start pays nothing more.
TEST_F(TableCoinsE2E, AKillDuringTheWinLeavesTheWholeWinInTheSave) {
  const Layout layout{true, true, false, 2};
  const fs::path data = DataWithLevel(dir / "level", "a", kLevel, Level(layout));
  auto play = [&](Session& s) {
    for (const std::string& c : PlayerAt(3)) EXPECT_FALSE(s.Ask(c).contains("error")) << c;
    for (const std::string& c : Plays(layout)) EXPECT_FALSE(s.Ask(c).contains("error")) << c;
  };
  // What each task has counted.
  auto taskCounts = [](const json& state) {
    json counts = json::array();
    for (const json& t : state["tasks"]) counts.push_back({t["type"], t["count"]});
    return counts;
  };
  int paid = 0;
  json counted;
  {
    Session s(dir / "whole", "--seed 7", data);
    play(s);
    s.Ask("advance 8");
    const json end = s.Ask("state");
    ASSERT_NE(Window(end, "WinUI"), nullptr) << end["windows"].dump();
    paid = end["coins"];
    counted = taskCounts(end);
  }
  ASSERT_GT(paid, kStartCoins);
  for (const double after : {0.0, 0.5, 1.05, 1.2, 2.0, 2.5, 4.0}) {
    SCOPED_TRACE("killed " + std::to_string(after) + " s after the last play");
    const fs::path save = dir / ("killed-" + std::to_string(int(after * 100)));
    {
      Session s(save, "--seed 7", data);
      play(s);
      if (after > 0) s.Ask("advance " + std::to_string(after));
      s.Kill();
    }
    Session next(save, "", data);
    const json state = next.Ask("state");
    EXPECT_EQ(state["coins"], paid);
    EXPECT_EQ(taskCounts(state), counted) << "the tasks heard of the win with it";
    EXPECT_EQ(next.Ask("prefs get PassLevel")["int"], kLevel + 1);
    EXPECT_EQ(next.Ask("prefs get Streak")["int"], 4);
    EXPECT_EQ(next.Ask("prefs get LevelStar70")["str"], "1,1,0");
    EXPECT_EQ(next.Ask("prefs get GetTotalWin")["int"], 1);
    next.Ask("advance 3");
    EXPECT_EQ(next.Ask("state")["coins"], paid) << "the next start pays nothing again";
  }
}

// On the first levels undo is free. Playing a card and taking it back, again and again, pays
// nothing; taking back a bonus card takes its bonus; coins spent in between are never taken twice.
TEST_F(TableCoinsE2E, UndoingAPlayTakesBackWhatItPaid) {
  const Layout layout{true, false, true, 2};
  std::vector<std::string> commands = PlayerAt(0, 2);
  commands.push_back("state");
  const size_t start = commands.size() - 1;
  std::vector<size_t> played, undone;
  auto act = [&](const std::string& c, std::vector<size_t>* into) {
    commands.push_back(c);
    commands.push_back("advance 0.6");
    commands.push_back("state");
    if (into) into->push_back(commands.size() - 1);
  };
  for (int i = 0; i < 6; ++i) {
    act("tap card 2", &played);
    act("tap ui " + kBackBt, &undone);
  }
  act("tap card 2", nullptr);
  act("tap card 1", &played);  // the last plain play
  act("tap card 0", &played);  // the bonus card
  act("tap ui " + kBackBt, &undone);
  act("tap card 0", &played);
  commands.push_back("prefs set Coin int 19990");  // spent elsewhere since the play
  act("tap ui " + kBackBt, &undone);
  const std::vector<json> r = RunLevel(layout, commands);
  ASSERT_EQ(r.size(), commands.size());
  const int before = r[start]["coins"];
  ASSERT_EQ(before, kStartCoins);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE("cycle " + std::to_string(i));
    EXPECT_GT(r[played[i]]["coins"].get<int>(), before) << "the play pays its streak coins";
    EXPECT_EQ(r[undone[i]]["coins"], before);
    EXPECT_EQ(r[undone[i]]["table"]["payout"]["streakBonus"], 0) << "nothing of the play is left in the figures";
    EXPECT_EQ(r[undone[i]]["hud"]["coins"], before);
  }
  const int afterPlain = r[played[6]]["coins"];
  const int withBonus = r[played[7]]["coins"];
  EXPECT_GT(withBonus - afterPlain, kEntryCost * 5 / 100) << "the bonus card pays its bonus";
  EXPECT_EQ(r[undone[6]]["coins"], afterPlain) << "taken back with the card";
  EXPECT_EQ(r[undone[6]]["table"]["tableau"].size(), 3u);
  EXPECT_GT(r[played[8]]["coins"].get<int>(), afterPlain);
  EXPECT_EQ(r[undone[7]]["coins"], 19990) << "never below what the player had before the play";
}

}  // namespace
}  // namespace e2e
