// `tripeaks-data economy`: the campaigns of simulated players over the level files of a data
// folder, printed as a table per band of 10 levels, with a plot of the balances.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>
#include "engine/core/DataFolder.h"
#include "tools/art/ArtText.h"
#include "tools/art/Canvas.h"
#include "tools/art/Shape.h"
#include "tools/cli/Command.h"
#include "tools/economy/Economy.h"
#include "tools/solver/LevelFolder.h"

namespace tools {

// Draws on one canvas in layers: background, corridor, grid, axes, curves and legend, so each
// later layer covers the earlier ones. The x and y lambdas turn levels and balances into pixels
// for all of them.
std::string PlotBalance(const EconomyReport& rep, const std::string& line) {
  using namespace art;
  constexpr int W = 1200, H = 640, left = 90, right = 30, top = 60, bottom = 70;
  std::vector<const LevelRow*> rows;
  for (const LevelRow& r : rep.levels)
    if (r.line == line) rows.push_back(&r);
  // The scales below call rows.back(), so an empty selection has to stop here.
  if (rows.empty()) throw std::runtime_error("plot: no levels of line " + line);
  double hi = 10;
  for (const LevelRow* r : rows)
    for (int k = 0; k < 3; ++k)
      if (rep.has[k]) hi = std::max(hi, r->balance[k]);
  // The axis top is rounded up to a multiple of 10 and kept within 10 to 200: a highest balance of
  // 43.2 gives 50, and 260 gives 200.
  hi = std::min(std::ceil(hi / 10) * 10, 200.0);
  Canvas c(W, H);
  c.Fill(RoundRect(0, 0, W, H, 0), kWhite);
  const float pw = W - left - right, ph = H - top - bottom;
  // Level 1 falls on the left edge and the last row's level on the right, so the rows must be in
  // ascending order. The inner max avoids dividing by zero when that last level is 1.
  auto x = [&](double level) {
    return float(left + pw * (level - 1) / std::max(1.0, double(rows.back()->number - 1)));
  };
  // Pixels grow downwards, hence the 1 minus: 0 lands at 570 and hi at 60. Larger values are held
  // at the top edge, which also keeps the corridor inside the plot when hi is below 25.
  auto y = [&](double v) { return float(top + ph * (1 - std::min(v, hi) / hi)); };
  const Rgba grid{0.85f, 0.85f, 0.85f, 1}, ink{0.2f, 0.2f, 0.2f, 1};
  // The goals' corridors: 3-25 entries for the novice, 5-40 for the decent player.
  c.Fill(RoundRect(left, y(25), pw, y(3) - y(25), 0), Rgba{0.93f, 0.96f, 1, 1});
  // The small tolerance keeps the topmost line when the repeated additions of hi / 10 end slightly
  // above hi.
  for (double v = 0; v <= hi + 1e-9; v += hi / 10) {
    c.Fill(RoundRect(left, y(v), pw, 1, 0), grid);
    char b[32];
    std::snprintf(b, sizeof b, "%.0f", v);
    DrawText(c, FontStyle::Sans, 16, b, left - 30, y(v), Solid(ink));
  }
  for (int lv = 10; lv <= rows.back()->number; lv += 10) {
    c.Fill(RoundRect(x(lv), top, 1, ph, 0), grid);
    DrawText(c, FontStyle::Sans, 16, std::to_string(lv), x(lv), H - bottom + 20, Solid(ink));
  }
  c.Fill(RoundRect(left, top, 2, ph, 0), ink);
  c.Fill(RoundRect(left, top + ph, pw, 2, 0), ink);
  const Rgba colours[3] = {{0.85f, 0.3f, 0.2f, 1}, {0.2f, 0.45f, 0.85f, 1}, {0.2f, 0.65f, 0.3f, 1}};
  for (int k = 0; k < 3; ++k) {
    if (!rep.has[k]) continue;
    // Each segment joins a row to the one before it, so a line with a single level shows no curve.
    for (size_t i = 1; i < rows.size(); ++i)
      c.Fill(Capsule({x(rows[i - 1]->number), y(rows[i - 1]->balance[k])}, {x(rows[i]->number), y(rows[i]->balance[k])},
                     1.6f),
             colours[k]);
    const float lx = left + 40 + 190 * k;
    c.Fill(RoundRect(lx, 24, 30, 5, 2), colours[k]);
    DrawText(c, FontStyle::Sans, 18, Name(PlayerKind(k)), lx + 75, 26, Solid(ink));
  }
  DrawText(c, FontStyle::SansBold, 18, "balance in entries of the next level, line " + line, W - 300, 26, Solid(ink));
  DrawText(c, FontStyle::Sans, 16, "level", left + pw / 2, H - 22, Solid(ink));
  return EncodePng(c.ToRgba8(), W, H);
}

namespace {

// Empty names are skipped, so "novice,,spender" gives two players, but a list with nothing else in
// it is an error. A repeated name is kept twice.
std::vector<PlayerKind> ParsePlayers(const std::string& list) {
  std::vector<PlayerKind> out;
  std::stringstream ss(list);
  for (std::string name; std::getline(ss, name, ',');)
    if (!name.empty()) out.push_back(ParsePlayer(name));
  if (out.empty()) throw std::runtime_error("--players: no player named");
  return out;
}

// Takes its arguments by value because the option calls use them up; what is left over afterwards
// is unknown and brings up the usage text.
int Economy(std::vector<std::string> args) {
  const std::string usage =
      "usage: economy [--line a|b|c|d] [--levels N] [--others N] [--seeds N] [--players novice,decent,spender] "
      "[--data DIR] [--jobs N] [--plot FILE.png] [--per-level] [--check]";
  const std::string line = TakeOption(args, "--line", "");
  const int levels = std::stoi(TakeOption(args, "--levels", "200"));
  const int others = std::stoi(TakeOption(args, "--others", "50"));
  EconomyOptions o;
  o.seeds = std::stoi(TakeOption(args, "--seeds", "16"));
  o.players = ParsePlayers(TakeOption(args, "--players", "novice,decent,spender"));
  o.jobs = std::clamp(std::stoi(TakeOption(args, "--jobs", "4")), 1, 64);
  const std::filesystem::path data = TakeOption(args, "--data", DefaultDataDir().string());
  const std::string plot = TakeOption(args, "--plot", "");
  const bool check = TakeFlag(args, "--check");
  const bool perLevel = TakeFlag(args, "--per-level");
  if (!args.empty() || levels < 1 || others < 0 || o.seeds < 1) throw std::runtime_error(usage);

  // Must come before LoadIncomeTables, which reads from this root.
  tp::DataFolder::SetRoot(data);
  // The generator's measure of each level's novice rate, when the data folder has it.
  nlohmann::json curve;
  // With exceptions off, malformed JSON yields a discarded value that fails is_object below, so
  // the levels simply keep a rate of -1.
  if (std::ifstream in(CurveFile(data)); in) curve = nlohmann::json::parse(in, nullptr, false);
  std::vector<EconomyLevel> campaign;
  for (const LineInfo& l : tools::Lines()) {
    if (!line.empty() && l.letter != line) continue;
    // Without --line, --levels limits line a and --others the rest, by default 200 and 50. With
    // --line c, --levels applies to c. Neither goes past the line's own count.
    const int count = std::min(l.count, line.empty() && l.letter != "a" ? others : levels);
    for (int n = 1; n <= count; ++n) {
      FolderLevel f = LoadLevel(data, l.letter, n);
      double novice = -1;
      // Level n is entry n - 1, so the array needs at least n entries. The contains checks come
      // first because operator[] on a non-const object would insert missing keys.
      if (curve.is_object() && curve.contains("lines") && curve["lines"].contains(l.letter) &&
          curve["lines"][l.letter].size() >= size_t(n))
        novice = curve["lines"][l.letter][size_t(n - 1)].value("novice", -1.0);
      campaign.push_back({f.line, f.family, f.number, std::make_shared<game::MyGameData>(std::move(f.data)), novice});
    }
  }
  if (campaign.empty()) LineByLetter(line);
  // The temporary shared_ptr lives until the end of this statement, so the tables outlast the run
  // that refers to them.
  const EconomyReport rep = RunEconomy(campaign, *LoadIncomeTables(), o);
  std::printf("%s", FormatEconomyTable(rep).c_str());
  if (perLevel) std::printf("\n%s", FormatLevelTable(rep).c_str());
  if (!plot.empty()) {
    // Only the first campaign line is plotted, even when several were played. Binary mode keeps
    // newline translation from altering the PNG bytes.
    std::ofstream(plot, std::ios::binary) << PlotBalance(rep, campaign.front().line);
  }
  // Missed goals affect the exit code only with --check: 1 if at least one failed, otherwise 0.
  if (!check) return 0;
  const std::vector<std::string> fails = CheckEconomyGoals(rep);
  for (const std::string& f : fails) std::fprintf(stderr, "goal missed: %s\n", f.c_str());
  return fails.empty() ? 0 : 1;
}

CommandRegistrar gEconomy("economy",
                          "economy [--line a|b|c|d] [--levels N] [--others N] [--seeds N] [--players "
                          "novice,decent,spender] [--data DIR] [--jobs N] [--plot FILE.png] [--per-level] [--check]",
                          [](const std::vector<std::string>& a) { return Economy(a); });

}  // namespace
}  // namespace tools
