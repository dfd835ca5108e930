// Solver solutions replayed through the real game binary on levels with one special stock card or
// board hazard each: every move the solver plans is taken by the game and the level is won.
#include <map>
#include <string>
#include <vector>

#include "TableE2ESupport.h"

namespace {

using namespace e2e;

constexpr int kSkillsLevel = 40;

// One fixed level: ranks and suits of every card in the file, plus the special cards of the case.
struct Case {
  const char* name;
  std::map<int, const char*> tableauTypes;  // slot -> myCardType
  std::map<int, const char*> stockTypes;    // stock entry (0 is the first card turned) -> myCardType
  double stockWait = 2.5;                   // seconds after a stock tap until the table takes taps again
};

int TableauRank(int i) { return (i * 5 + 2) % 13 + 1; }
int StockRank(int k) { return (k * 7 + 4) % 13 + 1; }

game::MyGameData Level(const Case& c) {
  game::MyGameData level = e2e::DotnetLevel();
  EXPECT_EQ(level.myCardPost.size(), 28u);
  // A kind by its name in the file, Normal where the case names none.
  auto kind = [](const std::map<int, const char*>& kinds, int i) {
    const auto it = kinds.find(i);
    const auto parsed = it == kinds.end() ? game::CardType::Normal : game::ParseEnum<game::CardType>(it->second);
    EXPECT_TRUE(parsed) << it->second;
    return parsed.value_or(game::CardType::Normal);
  };
  for (size_t i = 0; i < level.myCardPost.size(); ++i) {
    game::MyCardData& card = level.myCardPost[i];
    const game::MyCardData fixed = e2e::CardOf(TableauRank(int(i)), int(i % 4), kind(c.tableauTypes, int(i)));
    card.myCardType = fixed.myCardType;
    card.myCardFaceValue = fixed.myCardFaceValue;
    card.cardColor = fixed.cardColor;
  }
  e2e::WithoutSpecials(level);
  level.bottom2Data.clear();
  for (int k = 0; k <= kStockCount; ++k)
    level.bottom2Data.push_back(e2e::CardOf(StockRank(k), (k + 1) % 4, kind(c.stockTypes, k)));
  return level;
}

class TableSkillsE2E : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    dir = fs::path(TP_BINARY_DIR) / "e2e-table-skills" / GetParam().name;
    fs::remove_all(dir);
    fs::create_directories(dir);
  }

  // The built data folder with level `kSkillsLevel` of line b replaced by the encoded `xml`.
  fs::path DataWith(const game::MyGameData& level) { return e2e::DataWithLevel(dir, "b", kSkillsLevel, level); }

  std::vector<json> Game(const fs::path& data, const std::vector<std::string>& commands, std::string& errors) {
    return e2e::RunGame(dir, data, commands, errors);
  }

  fs::path dir;
};

bool HasSlot(const json& table, int slot) {
  for (const json& c : table["tableau"])
    if (c["slot"] == slot) return true;
  return false;
}

TEST_P(TableSkillsE2E, SolverSolutionIsTakenByTheGameAndWins) {
  const Case& c = GetParam();
  const fs::path data = DataWith(Level(c));
  const fs::path solved = dir / "solve.json";
  const int rc =
      RunShell("'" + std::string(TP_TOOL_BIN) + "' solve --data " + Quote(data) + " --line b --level " +
               std::to_string(kSkillsLevel) + " --deals 1 --purchases 0 --moves > " + Quote(solved) + " 2>&1");
  ASSERT_EQ(rc, 0) << ReadAll(solved);
  const json solution = json::parse(ReadAll(solved), nullptr, false)["solution"];
  ASSERT_TRUE(solution.is_object()) << "the solver found no win: " << ReadAll(solved);
  const json moves = solution["moves"];

  // Stock specials run sequences (colour sweeps, add-three deals) that outlast a plain turn; table
  // taps stay short so a bomb's countdown does not outrun the plan.
  std::vector<std::string> commands = {"prefs set GameLevelType int 1", "play " + std::to_string(kSkillsLevel),
                                       "advance 4", "state"};
  for (const json& m : moves) {
    const std::string move = m.get<std::string>();
    commands.push_back(move == "stock" ? "tap stock" : "tap card " + move);
    commands.push_back(move == "stock" ? "advance " + std::to_string(c.stockWait) : "advance 0.8");
    commands.push_back("state");
  }
  commands.insert(commands.end(), {"advance 8", "state", "quit"});
  std::string errors;
  const std::vector<json> r = Game(data, commands, errors);
  ASSERT_EQ(r.size(), commands.size()) << errors;
  for (size_t i = 0; i < r.size(); ++i) ASSERT_FALSE(r[i].is_discarded()) << commands[i];
  for (size_t i = 0; i < 4; ++i) ASSERT_FALSE(r[i].contains("error")) << commands[i] << " -> " << r[i].dump();

  json before = r[3]["table"];
  ASSERT_EQ(before["level"], kSkillsLevel);
  // The case's special card is dealt, so the replay really meets it.
  bool special = false;
  for (const char* pile : {"tableau", "stock", "waste"})
    for (const json& card : before[pile]) special = special || card["kind"] != "None";
  ASSERT_TRUE(special) << before.dump();
  for (size_t m = 0; m < moves.size(); ++m) {
    const json tap = r[4 + 3 * m], after = r[4 + 3 * m + 2]["table"];
    const std::string move = moves[m];
    if (before["outGame"] == true) break;
    // A planned card the game has already taken means the game's picks differ from the solver's.
    ASSERT_TRUE(move == "stock" || HasSlot(before, std::stoi(move)))
        << "move " << m << ": slot " << move << " is already gone\n"
        << before.dump();
    ASSERT_FALSE(tap.contains("error")) << commands[5 + 3 * m] << " -> " << tap.dump();
    const json* tapped = nullptr;
    if (move != "stock")
      for (const json& card : before["tableau"])
        if (card["slot"] == std::stoi(move)) tapped = &card;
    if (move == "stock") {
      EXPECT_NE(after["stock"], before["stock"]) << "move " << m << ": the stock tap was refused";
    } else if ((*tapped)["kind"] == "Cobweb" || (*tapped)["kind"] == "Bomb") {
      // Breaking a web or a bomb throws away the top waste card and leaves the card on the table.
      EXPECT_NE(after["waste"], before["waste"]) << "move " << m << ": slot " << move << " not broken";
      for (const json& card : after["tableau"])
        if (card["slot"] == std::stoi(move)) {
          EXPECT_EQ(card["kind"], "None") << "move " << m;
        }
    } else {
      EXPECT_FALSE(HasSlot(after, std::stoi(move))) << "move " << m << ": slot " << move << " refused\n"
                                                    << before.dump();
    }
    before = after;
  }
  const json end = r[r.size() - 2];
  EXPECT_TRUE(HasWindow(end, "WinUI")) << end["windows"].dump() << "\n" << end["table"].dump();
  EXPECT_TRUE(end["table"]["tableau"].empty());
}

INSTANTIATE_TEST_SUITE_P(Specials, TableSkillsE2E,
                         ::testing::Values(Case{"RedStockCard", {}, {{3, "TikiRed"}}},
                                           Case{"BlackStockCard", {}, {{3, "TikiBlack"}}},
                                           Case{"GoldenStockCard", {}, {{3, "TikiGolden"}}},
                                           Case{"VolcanicStockCard", {}, {{3, "TikiVolcano"}}, 6.0},
                                           Case{"AddThreeStockCard", {}, {{3, "TikiBlossom"}}},
                                           Case{"Cobweb", {{20, "HazardTrap"}}, {}},
                                           Case{"Bomb", {{0, "HazardDynamite"}}, {}},
                                           Case{"BigAndSmallFish", {{22, "HazardShark"}, {25, "HazardSharkBait"}}, {}}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
