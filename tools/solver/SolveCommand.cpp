// `tripeaks-data solve`: one level of a data folder over sampled deals, perfect and greedy play.
#include <cstdio>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "game/data/LevelFile.h"
#include "game/solver/DealFile.h"
#include "game/solver/LevelRulesFromData.h"
#include "tools/cli/Command.h"
#include "tools/cli/SourceFiles.h"
#include "tools/solver/LevelFolder.h"

namespace tools {
namespace {

using nlohmann::json;

constexpr const char* kUsage =
    "solve --line a --level 1 --deals 200 [--data DIR | --file LEVELFILE] [--purchases N] [--moves]\n"
    "       solve --deal FILE (a game as dealt, the driver's table.deal: whether it can be won without purchases)";

// One dealt game, exactly: the tableau and stock of the file, the stock's later cards played out
// from its random source. A search the node limit cuts short says so ("complete": false).
int SolveDeal(const std::filesystem::path& file) {
  const DealtGame game = DealFromJson(ReadJsonFile(file));
  const Table t = TableOf(game);
  Solver solver(22, 50'000'000);
  const SolveResult r = solver.Solve(t, 0, true);
  json moves = json::array();
  for (const Move& m : r.moves) moves.push_back(ToString(m));
  json out = {{"line", std::string(game::Name(game.rules.family))},
              {"level", game.rules.number},
              {"winnable", r.won},
              {"complete", r.complete},
              {"moves", moves},
              {"nodes", r.nodes}};
  std::printf("%s\n", out.dump().c_str());
  return 0;
}

int Solve(std::vector<std::string> args) {
  const std::string deal = TakeOption(args, "--deal", "");
  if (!deal.empty()) {
    if (!args.empty()) throw std::runtime_error(std::string("usage: ") + kUsage);
    return SolveDeal(deal);
  }
  std::string line = TakeOption(args, "--line", "a");
  int number = std::stoi(TakeOption(args, "--level", "1"));
  int deals = std::stoi(TakeOption(args, "--deals", "200"));
  int purchases = std::stoi(TakeOption(args, "--purchases", "3"));
  std::filesystem::path data = TakeOption(args, "--data", DefaultDataDir().string());
  bool moves = TakeFlag(args, "--moves");
  // A level file of its own (a converted editor layout) plays as level --level of line --line.
  std::string file = TakeOption(args, "--file", "");
  if (!args.empty() || deals < 1) throw std::runtime_error(std::string("usage: ") + kUsage);
  FolderLevel level = file.empty() ? LoadLevel(data, line, number)
                                   : FolderLevel{line, LineByLetter(line).family, number, game::LevelFile::Load(file)};
  LevelRules rules = RulesFromData(level.data, level.family, number);
  Solver solver;
  EvaluateOptions o;
  o.deals = deals;
  o.maxPurchases = purchases;
  LevelStats st = Evaluate(rules, o, solver);
  json out = {{"line", line},
              {"level", number},
              {"cards", level.data.myCardPost.size()},
              {"stock", level.data.bottom2CardCount},
              {"deals", deals},
              {"greedyWin", st.greedyWin},
              {"greedyWinWithPurchases", st.greedyWinBuy},
              {"perfectWin", st.perfectWin},
              {"perfectWinWithPurchases", st.perfectWinBuy},
              {"purchasesNeeded", st.purchases},
              {"unknown", st.unknown}};
  if (moves) {
    // The first deal perfect play wins, with its moves: tableau slot numbers, "stock" and "buy".
    for (int k = 0; k < deals; ++k) {
      Table t = MakeTable(rules, DealSeed(rules, k), DealOptions{purchases, 20});
      SolveResult r = solver.Solve(t, purchases, true);
      if (!r.won) continue;
      json list = json::array();
      for (const Move& m : r.moves) list.push_back(ToString(m));
      out["solution"] = {{"deal", k}, {"purchases", r.purchases}, {"moves", list}};
      break;
    }
  }
  std::printf("%s\n", out.dump(1).c_str());
  return 0;
}

CommandRegistrar gSolve("solve", kUsage, [](const std::vector<std::string>& a) { return Solve(a); });

}  // namespace
}  // namespace tools
