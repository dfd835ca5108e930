/*
 * Moves the shared random source on to a state whose deal can be won, if the search finds one, and
 * keeps a record of the deal. PrepareDeal has to run before the cards are built and RecordDeal
 * after it, since RecordDeal adds the verdict that PrepareDeal left in the shared record.
 */
#include "game/table/DealCheck.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/data/UserData.h"
#include "game/solver/WinnableDeal.h"
#include "game/table/TableHint.h"

namespace game {
namespace {
DealRecord gLast;
}  // namespace

const DealRecord& LastDeal() { return gLast; }

void InstallDealCheck(std::optional<bool> winnableDeals) {
  if (winnableDeals) UserData::DB_WinnableDeals(*winnableDeals ? 1 : 0);
}

void RecordDeal(const GameManage& gm) {
  const std::optional<tools::DealtGame> g = LiveGame(gm);
  gLast.deal = g ? tools::DealToJson(*g) : nlohmann::json();
  // Indexing a null json value with a key would turn it into an object, so the check's verdict is
  // added just when there is a deal.
  if (gLast.deal.is_null()) return;
  gLast.deal["check"] = gLast.checked
                            ? nlohmann::json{{"winnable", gLast.check.winnable}, {"redraws", gLast.check.redraws}}
                            : nlohmann::json();
}

void PrepareDeal(const MyGameData& level, LevelType type, int number) {
  tp::Random& rng = tp::Random::Global();
  // Resets the whole record first, so that the early returns below leave no verdict from the
  // previous level.
  gLast = {rng, rng, false, {}, {}};
  if (!UserData::DB_WinnableDeals()) return;
  // The table builder draws a played level's cards from the deck; the check must deal the same way.
  const tools::LevelRules rules = tools::DealtRules(level, type, number, UserData::DB_OnePlayLevel(number));
  if (!tools::HasRandomCards(rules)) return;
  static tools::Solver solver = tools::DealCheckSolver();
  const tools::DealCheck check = tools::FindWinnableDeal(rules, rng, solver, 20, UserData::DB_PassLevel());
  // Copied after the search, so it holds the state the table will deal from.
  gLast.dealt = rng;
  gLast.checked = true;
  gLast.check = check;
  char line[160];
  std::snprintf(line, sizeof line, "Deal check: level %d, %d redraws, %.1f ms, %s", number, check.redraws,
                check.milliseconds, check.winnable ? "winnable" : "no winnable deal found");
  tp::Log::Info(line);
}

}  // namespace game
