/*
 * Prepares a level's rules for the solver and moves the random source on until the deal it stands
 * at is won without purchases or the redraws run out. DealtRules and HasRandomCards share one
 * convention: a Joker face means the card is drawn by chance.
 */
#include "game/solver/WinnableDeal.h"

#include <algorithm>
#include <chrono>

#include "game/solver/LevelRulesFromData.h"

namespace tools {

LevelRules DealtRules(const game::MyGameData& data, game::LevelType family, int number, bool playedBefore) {
  LevelRules r = RulesFromData(data, family, number);
  if (playedBefore) {
    for (SlotRule& s : r.slots) s.face = game::FaceValue::Joker, s.suit = game::Suit::None;
    r.bottom2Data.clear();
  }
  return r;
}

bool HasRandomCards(const LevelRules& rules) {
  auto drawn = [](game::FaceValue f) { return f == game::FaceValue::Joker; };
  if (std::any_of(rules.slots.begin(), rules.slots.end(), [&](const SlotRule& s) { return drawn(s.face); }))
    return true;
  // Stock positions past the written entries are drawn by chance too.
  if (int(rules.bottom2Data.size()) < InitialStockSize(rules)) return true;
  return std::any_of(rules.bottom2Data.begin(), rules.bottom2Data.end(),
                     [&](const StockRule& s) { return drawn(s.face); });
}

DealCheck FindWinnableDeal(const LevelRules& rules, tp::Random& rng, Solver& solver, int maxRedraws, int passLevel) {
  const auto start = std::chrono::steady_clock::now();
  DealOptions options;
  options.maxPurchases = 0;
  options.passLevel = passLevel;
  DealCheck check;
  for (;;) {
    check.winnable = solver.Solve(MakeTable(rules, rng, options), 0).won;
    if (check.winnable || check.redraws >= maxRedraws) break;
    // The source moves on only after a lost deal that may still be redrawn, so it ends on the last
    // deal checked; maxRedraws 20 allows 21 checks.
    rng.NextU64();
    ++check.redraws;
  }
  check.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return check;
}

Solver DealCheckSolver() { return Solver(14, 4'000); }

}  // namespace tools
