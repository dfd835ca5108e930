// The hint that knows: the first move of a line that still wins the game as it stands, found by
// the solver within a node bound so that asking for it never stalls a frame.
#pragma once
#include <vector>

#include "game/solver/Rules.h"
#include "game/solver/Solver.h"

namespace tools {

struct Hint {
  enum class Kind {
    Slot,     // tap the tableau card in `slot`
    Stock,    // turn the stock
    None,     // no line wins without buying cards: the search was complete and found none
    Unknown,  // the bound cut the search short
  };
  Kind kind = Kind::Unknown;
  int slot = -1;
  std::vector<Move> line;  // the whole winning line, this move first
};

// The next move of a winning line from `s`, without purchases.
Hint NextWinningMove(const Table& t, const State& s, Solver& solver);

// The hint `line` gives from `s` when, played from there, it still wins; else Unknown. Following
// a hint needs no new search this way.
Hint FollowLine(const Table& t, const State& s, std::vector<Move> line);

// A solver sized for hints: its node bound keeps the worst position in a few milliseconds.
Solver HintSolver();

}  // namespace tools
