// The card table as the solver sees it, and the hint read from it: the next move of a line that
// still wins without buying cards. The driver's `state` shows it as the table's "hint".
#pragma once
#include <optional>

#include <nlohmann/json.hpp>

#include "game/solver/DealFile.h"
#include "game/solver/Hint.h"
#include "game/solver/Rules.h"

namespace game {

class GameManage;

// The key of the banner a dead position shows.
inline constexpr const char* kNoWinningMoveKey = "No winning move left: buy cards or undo";

struct LivePosition {
  tools::Table table;  // tableau by slot; the stock in turning order from its top card
  tools::State state;
};

// The game on the table as it stands, in the form a deal file holds (nothing beyond the
// solver's sizes).
std::optional<tools::DealtGame> LiveGame(const GameManage& gm);

// Nothing while the table cannot be read as a solver position: before the deal has finished,
// while a card flies or a skill runs, after the end, while a wild card waits (any card plays
// then), or beyond the solver's sizes.
std::optional<LivePosition> ReadPosition(const GameManage& gm);

// The hint for the table as it stands (remembered until the table changes).
tools::Hint TableHint(const GameManage& gm);

// {"slot": N}, {"stock": true}, {"none": true}, or null when the solver cannot tell.
nlohmann::json HintJson(const GameManage& gm);

}  // namespace game
