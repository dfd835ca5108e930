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

// The hint over several frames: a search the node bound cuts short goes on at the next call for
// the same position, so each call costs one bound's worth and a hard position is decided a few
// frames later instead of never (it gives up after kMaxSteps calls, 10 s of frames). What a search found lost
// stays known while the table is the same deal with the same stock (a tableau play leaves it so),
// so the position after a move starts with the work done before it.
class HintSearch {
 public:
  static constexpr int kMaxSteps = 300;
  explicit HintSearch(long nodesPerStep = 12'000) : solver_(22, nodesPerStep) {}
  // `table`: a key of t, `position`: a key of s.
  Hint Next(const Table& t, const State& s, uint64_t table, uint64_t position);
  // Calls spent on the current position so far.
  int Steps() const { return steps_; }

 private:
  Solver solver_;
  uint64_t table_ = 0, position_ = 0;
  int steps_ = 0;
  bool known_ = false;  // solver_ holds lost states of table_
};

}  // namespace tools
