/*
 * Turns solver results into hints. A finished game, or a complete search without a win, gives
 * None; a winning line goes through FollowLine, which replays it before offering its first move.
 * HintSearch keeps its solver between calls so that a search can go on.
 */
#include "game/solver/Hint.h"

namespace tools {

Hint NextWinningMove(const Table& t, const State& s, Solver& solver) {
  Hint h;
  if (Won(s) || s.lost) {
    h.kind = Hint::Kind::None;
    return h;
  }
  SolveResult r = solver.SolveFrom(t, s, 0, true);
  if (r.won && !r.moves.empty()) return FollowLine(t, s, std::move(r.moves));
  if (!r.won && r.complete) h.kind = Hint::Kind::None;
  return h;
}

Hint FollowLine(const Table& t, const State& s, std::vector<Move> line) {
  Hint h;
  State played = s;
  // Replayed on a copy with a purchase budget of 0, so a line containing a buy gives Unknown.
  for (const Move& m : line)
    if (!Apply(t, played, m, 0)) return h;
  if (line.empty() || !Won(played)) return h;
  const Move& m = line.front();
  if (m.kind == Move::Kind::Tap) h.kind = Hint::Kind::Slot, h.slot = m.slot;
  else h.kind = Hint::Kind::Stock;
  h.line = std::move(line);
  return h;
}

Solver HintSolver() { return Solver(16, 30'000); }

Hint HintSearch::Next(const Table& t, const State& s, uint64_t table, uint64_t position) {
  Hint h;
  if (Won(s) || s.lost) {
    h.kind = Hint::Kind::None;
    return h;
  }
  // Lost states belong to one table key; a new position alone only restarts the step count.
  if (!known_ || table != table_) solver_.Forget();
  if (!known_ || table != table_ || position != position_) steps_ = 0;
  known_ = true;
  table_ = table;
  position_ = position;
  if (steps_ >= kMaxSteps) return h;
  ++steps_;
  SolveResult r = solver_.Continue(t, s, 0, true);
  if (r.won && !r.moves.empty()) return FollowLine(t, s, std::move(r.moves));
  if (!r.won && r.complete) h.kind = Hint::Kind::None;
  return h;
}
}  // namespace tools
