// A dealt game as a file anyone can check: the tableau as dealt (slots, ranks, suits, kinds and
// which slots lie on which), the stock in turning order with the level file's suit fields, and
// what the stock's later life needs (the deck left, the pool of turned ranks, the special-card
// rules and the random source as it stands), so that the stock's re-valued and added cards come
// out exactly as the game will turn them. The driver's `state` shows it as the table's "deal";
// `tripeaks-data solve --deal FILE` solves it.
#pragma once
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "game/solver/Deal.h"
#include "game/solver/Rules.h"

namespace tools {

struct DealtGame {
  LevelRules rules;  // family, number and the special-card rules (the slots are in `tableau`)
  std::vector<TableCard> tableau;
  std::vector<DeckCard> stock;  // top first; the first is turned when the game starts
  DeckState deck;
  tp::Random rng;
  bool lastCardHelp = false, lastCardHelpIfBought = false;
  int bombMoves = 20;
};

nlohmann::json DealToJson(const DealtGame& g);
// Throws std::runtime_error naming what is missing or wrong.
DealtGame DealFromJson(const nlohmann::json& j);
// The solver's table of the game, its stock played out in turning order (without purchases).
Table TableOf(const DealtGame& g);

}  // namespace tools
