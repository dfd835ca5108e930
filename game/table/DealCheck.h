// The table's side of "Every deal can be won": before the cards are built, a random deal is
// checked and the shared random source moved on until the deal it would make can be won.
#pragma once
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "game/core/Types.h"
#include "game/data/MyGameData.h"
#include "game/solver/WinnableDeal.h"

namespace game {

class GameManage;

// Stores the command line's choice, if any (the driver's "options" shows the setting).
void InstallDealCheck(std::optional<bool> winnableDeals);

// The last level opened: the random source as the table found it and as it dealt from it.
struct DealRecord {
  tp::Random before, dealt;
  bool checked = false;  // the setting was on and the deal random
  tools::DealCheck check;
  // The game as dealt, in the form of a deal file (the driver's `table.deal`), with the check's
  // verdict; null until the table has built the deal.
  nlohmann::json deal;
};
const DealRecord& LastDeal();

// Writes down the deal the table has just built, before its first card is turned.
void RecordDeal(const GameManage& gm);

// Does nothing for fixed deals or with the setting off; logs the redraws and the check's time.
void PrepareDeal(const MyGameData& level, LevelType type, int number);

}  // namespace game
