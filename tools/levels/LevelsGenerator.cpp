// The level files of the four lines and the difficulty curve: the "levels" generator and the
// `curve` command.
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "engine/core/DataFolder.h"
#include "game/data/LevelFile.h"
#include "game/solver/LevelRulesFromData.h"
#include "tools/cli/Command.h"
#include "tools/cli/SourceFiles.h"
#include "tools/economy/Economy.h"
#include "tools/levels/LevelDesign.h"
#include "tools/solver/LevelFolder.h"

namespace tools {
namespace {

using nlohmann::json;

json ReadRules(const std::filesystem::path& contentDir) { return ReadJsonFile(contentDir / "levels" / "levels.json"); }

// The economy goals over the campaigns of the simulated players, on the levels just designed and
// the tables and lottery written before them: a goal missed fails the build, naming its band.
void CheckEconomy(const LevelDesign& design, const std::vector<DesignedLevel>& levels, const GenerateContext& ctx) {
  const json& rules = design.Rules();
  if (!rules.contains("economy")) return;
  // The income comes from the tables and the lottery written before the levels; a generation of
  // the levels alone (--only levels) has none to check with.
  if (!std::filesystem::exists(ctx.outDir / "resources" / "GameData" / "DataQianDao.txt") ||
      !std::filesystem::exists(ctx.outDir / "resources" / "Lottery" / "TreasureRewardDB.json"))
    return;
  const json& e = rules["economy"];
  const int mainLevels = e.value("levels", 200), otherLevels = e.value("others", 50);
  std::vector<EconomyLevel> campaign;
  // The line listed first in the rules is the main one and has its own limit: with the defaults
  // its levels 1 to 200 join the campaign, and levels 1 to 50 of each other line.
  const std::string first = rules.at("lines").at(0).at("line").get<std::string>();
  for (const DesignedLevel& l : levels)
    if (l.number <= (l.line == first ? mainLevels : otherLevels))
      campaign.push_back({l.line, l.family, l.number, std::make_shared<game::MyGameData>(l.data), l.novice});
  EconomyOptions o;
  o.seeds = e.value("seeds", 16);
  o.jobs = std::max(1, ctx.jobs);
  // LoadIncomeTables takes no path and reads through the global data root, so the root points at
  // the output folder just for that call. The old root is put back on both ways out, or whatever
  // runs next in this process would read from the wrong folder.
  const std::filesystem::path root = tp::DataFolder::Root();
  tp::DataFolder::SetRoot(ctx.outDir);
  std::shared_ptr<const IncomeTables> income;
  try {
    income = LoadIncomeTables();
  } catch (...) {
    tp::DataFolder::SetRoot(root);
    throw;
  }
  tp::DataFolder::SetRoot(root);
  const EconomyReport report = RunEconomy(campaign, *income, o);
  // Written before the goals are checked, so a build that fails on them still leaves the table to
  // read.
  WriteFileIfChanged(ctx.outDir / "economy.md", FormatEconomyTable(report));
  const std::vector<std::string> fails = CheckEconomyGoals(report);
  if (fails.empty()) return;
  // Every missed goal goes into one message, a line each, so that one run shows them all.
  std::string what = "levels/levels.json: the economy misses its goals:";
  for (const std::string& f : fails) what += "\n  " + f;
  throw std::runtime_error(what);
}

// Plans and tunes all levels before writing any, so an exception from either step leaves the level
// files as they were. The economy check comes last and works on the levels in memory; when it
// throws, the level files and the curve are already on disk.
void GenerateLevels(const GenerateContext& ctx) {
  LevelDesign design(ReadRules(ctx.contentDir), "levels/levels.json");
  std::vector<DesignedLevel> levels = design.Plan();
  design.TuneAll(levels, ctx.jobs);
  json curve = {{"deals", design.Deals()},
                {"perfectDeals", design.PerfectDeals()},
                {"bounds",
                 {{"greedyMin", design.Bounds().greedyMin},
                  {"noviceMin", design.Bounds().noviceMin},
                  {"early",
                   {{"line", design.Bounds().earlyLine},
                    {"to", design.Bounds().earlyTo},
                    {"greedyMin", design.Bounds().earlyGreedyMin}}}}},
                {"lines", json::object()}};
  std::string key = game::LevelFile::DefaultKey(), iv = game::LevelFile::DefaultVector();
  for (const DesignedLevel& l : levels) {
    std::filesystem::path dir = ctx.outDir / l.line;
    std::filesystem::create_directories(dir);
    WriteFileIfChanged(dir / game::LevelFile::FileName(l.line, l.number),
                       game::LevelFile::Encrypt(game::LevelFile::WriteXml(l.data), key, iv));
    // The first push_back for a line turns the null entry made by operator[] into an array;
    // entries keep the order of the plan.
    curve["lines"][l.line].push_back(CurveEntry(l));
  }
  WriteFileIfChanged(CurveFile(ctx.outDir), curve.dump(1) + "\n");
  // Where older builds wrote it, inside the shipped folder.
  std::filesystem::remove(ctx.outDir / "levels-curve.json");
  CheckEconomy(design, levels, ctx);
}

GeneratorRegistrar gLevels("levels", 10, GenerateLevels);

// Measures the level files as they stand in the data folder, not the curve recorded at generation,
// and prints the result as JSON. TakeOption takes the options it knows out of args, so anything
// left over is a mistake and ends in the usage error.
int Curve(std::vector<std::string> args) {
  std::string line = TakeOption(args, "--line", "");
  std::filesystem::path data = TakeOption(args, "--data", DefaultDataDir().string());
  int deals = std::stoi(TakeOption(args, "--deals", "100"));
  // hardware_concurrency may return 0 when the count is unknown; one job is used then.
  unsigned hw = std::thread::hardware_concurrency();
  int jobs = std::stoi(TakeOption(args, "--jobs", std::to_string(hw ? hw : 1)));
  if (!args.empty()) throw std::runtime_error("usage: curve [--line a|b|c|d] [--data DIR] [--deals N] [--jobs N]");
  std::vector<FolderLevel> levels = LoadLevels(data, line);
  // Sized up front so that each job writes only its own slot: no lock is needed, and the rows stay
  // in level order whichever thread finishes first.
  std::vector<json> rows(levels.size());
  EvaluateOptions o;
  o.deals = deals;
  RunParallel(levels.size(), jobs, [&](size_t i, Solver& solver) {
    LevelRules rules = RulesFromData(levels[i].data, levels[i].family, levels[i].number);
    LevelStats st = Evaluate(rules, o, solver);
    // A share as a percentage with one decimal: 0.4567 becomes 456.7, rounds to 457 and gives
    // 45.7.
    auto pct = [](double v) { return std::round(v * 1000) / 10; };
    rows[i] = json{{"line", levels[i].line},
                   {"level", levels[i].number},
                   {"cards", levels[i].data.myCardPost.size()},
                   {"stock", levels[i].data.bottom2CardCount},
                   {"greedyWinPct", pct(st.greedyWin)},
                   {"perfectWinPct", pct(st.perfectWin)},
                   {"perfectWinWithPurchasesPct", pct(st.perfectWinBuy)},
                   {"purchases", std::round(st.purchases * 100) / 100},
                   {"unknown", st.unknown}};
  });
  json out = {{"deals", deals}, {"lines", json::object()}};
  for (json& r : rows) {
    // Copied out before the erase, since the letter becomes the key of the group and is dropped
    // from the row.
    std::string l = r["line"].get<std::string>();
    r.erase("line");
    out["lines"][l].push_back(std::move(r));
  }
  std::printf("%s\n", out.dump(1).c_str());
  return 0;
}

CommandRegistrar gCurve("curve", "curve [--line a|b|c|d] [--data DIR] [--deals N] [--jobs N]",
                        [](const std::vector<std::string>& a) { return Curve(a); });

}  // namespace
}  // namespace tools
