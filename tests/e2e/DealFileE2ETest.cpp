// A deal anyone can check: the game shows the deal it made as `table.deal`, the content tool
// solves exactly that game from the file, its verdict is the in-game check's, and its winning
// line, played on the game dealt again from the same seed, wins it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableE2ESupport.h"

namespace e2e {
namespace {

class DealFileE2E : public FolderE2E {};

TEST_F(DealFileE2E, TheDealShownIsTheGameTheToolSolves) {
  // Level 12 has the last-card help, level 100 not; played before, every card is chance's.
  for (int level : {12, 100}) {
    SCOPED_TRACE("level " + std::to_string(level));
    const std::string n = std::to_string(level);
    std::vector<std::string> deal = {"prefs set OnePlayLevel" + n + " int 1"};
    // A player who has met every special card: no first-meeting guide holds the table.
    for (const char* seen : {"IsOneRed", "IsOneBlack", "IsOneAdd3Card", "GoldenGuide", "IsOneBack",
                             "IsOneOpenAddCoinCard", "SongWild2_3", "SongVolcanic24"})
      deal.push_back(std::string("prefs set ") + seen + " int 1");
    // A big tableau takes a few seconds to fly in before the first stock card turns.
    deal.insert(deal.end(), {"play " + n, "advance 8"});
    const fs::path run = dir / n;
    fs::create_directories(run);
    std::vector<std::string> commands = deal;
    commands.insert(commands.end(), {"state", "quit"});
    std::string errors;
    const std::vector<json> answers = RunGame(run, TP_DATA_DIR, commands, errors, "--seed 5");
    ASSERT_EQ(answers.size(), commands.size()) << errors;
    const json table = answers[deal.size()]["table"];
    ASSERT_TRUE(table["deal"].is_object()) << table.dump().substr(0, 500);
    const json& check = table["deal"]["check"];
    ASSERT_TRUE(check.is_object()) << "the deal was checked";
    std::ofstream(run / "deal.json") << table["deal"].dump(1);

    const fs::path solved = run / "solved.json";
    ASSERT_EQ(RunShell("'" + std::string(TP_TOOL_BIN) + "' solve --deal " + Quote(run / "deal.json") + " > " +
                       Quote(solved) + " 2>&1"),
              0)
        << ReadAll(solved);
    const json verdict = json::parse(ReadAll(solved), nullptr, false);
    ASSERT_TRUE(verdict.is_object()) << ReadAll(solved);
    EXPECT_TRUE(verdict["complete"]);
    EXPECT_EQ(verdict["winnable"], check["winnable"]) << verdict.dump();
    if (!verdict["winnable"].get<bool>()) continue;

    // The same seed deals the same game again; the tool's line wins it.
    const fs::path replay = run / "replay";
    fs::create_directories(replay);
    commands = deal;
    // A turned special card acts for up to 3.5 s before the table takes taps again.
    for (const json& m : verdict["moves"]) {
      const std::string move = m.get<std::string>();
      commands.push_back(move == "stock" ? "tap stock" : "tap card " + move);
      commands.push_back(move == "stock" ? "advance 4" : "advance 0.6");
    }
    commands.insert(commands.end(), {"advance 1", "state", "quit"});
    const std::vector<json> played = RunGame(replay, TP_DATA_DIR, commands, errors, "--seed 5");
    ASSERT_EQ(played.size(), commands.size()) << errors;
    for (size_t i = 0; i + 2 < played.size(); ++i)
      EXPECT_FALSE(played[i].contains("error")) << commands[i] << " -> " << played[i].dump();
    const json end = played[played.size() - 2];
    EXPECT_TRUE(end["table"]["outGame"]) << end["table"]["tableau"].dump();
    EXPECT_TRUE(HasWindow(end, "WinPointUI") || HasWindow(end, "WinUI")) << end["windows"].dump();
  }
}

}  // namespace
}  // namespace e2e
