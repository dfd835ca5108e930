// The search counts bits at every node: use the processor's population count.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#pragma GCC target("popcnt")
#endif
#include "game/solver/Solver.h"

#include <algorithm>
#include <bit>

#include "game/core/TableRules.h"

namespace tools {
namespace {

using game::SplitMix64;

uint64_t PlainKey(uint64_t remaining, uint64_t position, uint32_t near) {
  return SplitMix64(SplitMix64(remaining ^ position * 0xD6E8FEB86659FD93ull) ^ near);
}

// Cards a move uncovers, the measure both players order their plays by.
int Uncovers(const State& before, const State& after) { return std::popcount(after.opened & ~before.opened); }

}  // namespace

Solver::Solver(int tableBits, long nodeLimit)
    : slots_(size_t(1) << tableBits, 0),
      maxBits_(tableBits),
      nodeLimit_(nodeLimit),
      moveBuf_(512),
      childBuf_(512),
      plainBuf_(512) {
  bits_ = std::min(maxBits_, kStartBits);
  mask_ = (size_t(1) << bits_) - 1;
}

// The table starts small and doubles as it fills: most deals need a few hundred states, and a
// small table stays in the processor's cache.
void Solver::Clear() {
  std::fill(slots_.begin(), slots_.begin() + long(mask_ + 1), 0);
  bits_ = std::min(maxBits_, kStartBits);
  mask_ = (size_t(1) << bits_) - 1;
  used_ = 0;
}

bool Solver::Seen(uint64_t key) const {
  uint64_t want = key | 1;
  for (size_t i = (key >> 7) & mask_;; i = (i + 1) & mask_) {
    if (slots_[i] == 0) return false;
    if (slots_[i] == want) return true;
  }
}

void Solver::Insert(uint64_t want) {
  size_t i = (want >> 7) & mask_;
  while (slots_[i] != 0) {
    if (slots_[i] == want) return;
    i = (i + 1) & mask_;
  }
  slots_[i] = want;
  used_++;
}

void Solver::Remember(uint64_t key) {
  if (used_ * 3 > mask_ * 2) {
    if (bits_ >= maxBits_) return;  // full: the search stays correct, only slower
    std::vector<uint64_t> old(slots_.begin(), slots_.begin() + long(mask_ + 1));
    bits_++;
    mask_ = (size_t(1) << bits_) - 1;
    std::fill(slots_.begin(), slots_.begin() + long(mask_ + 1), 0);
    used_ = 0;
    for (uint64_t v : old)
      if (v) Insert(v);
  }
  Insert(key | 1);
}

void Solver::PrepareFuture(const Table& t, int budget) {
  int end = t.emptyAt[size_t(budget)];
  futureRanks_.assign(size_t(end) + 1, 0);
  futureCounts_.assign(size_t(end) + 1, {});
  futureFree_.assign(size_t(end) + 1, 0);
  std::vector<uint8_t> helped(size_t(end) + 1, 0);
  for (int p = 0; p <= budget; ++p)
    if (t.lastCardHelp || (t.lastCardHelpIfBought && p > 0)) {
      int last = t.emptyAt[size_t(p)] - 1;
      if (last >= 0) helped[size_t(last)] = 1;
    }
  for (int i = end - 1; i >= 0; --i) {
    const StockCard& c = t.stock[size_t(i)];
    bool free = helped[size_t(i)] || c.kind == game::CardSkillType::Red || c.kind == game::CardSkillType::Black ||
                c.kind == game::CardSkillType::Golden || c.kind == game::CardSkillType::Volcanic;
    futureRanks_[size_t(i)] = futureRanks_[size_t(i) + 1] | (c.rank > 0 ? 1u << c.rank : 0u);
    futureCounts_[size_t(i)] = futureCounts_[size_t(i) + 1];
    if (c.rank > 0) futureCounts_[size_t(i)][size_t(c.rank)]++;
    futureFree_[size_t(i)] = futureFree_[size_t(i) + 1] | uint8_t(free);
  }
}

// Without throws every waste card has at most one card laid directly on it, so each card still
// to be played needs its own base of a neighbouring rank: a card left on the table, a stock card
// still to come or the present top. Hall's condition over runs of ranks two apart (the ranks that
// share bases) tells when no such assignment exists.
//
// A throw at a cobweb or bomb makes the waste card under the top the top again, able to take one
// more card: each throw still to come is one more base, of a rank not known ahead, so a run of
// ranks may lack that many bases before the test gives up on it.
bool Solver::Hopeless(const Table& t, const State& s) const {
  if (futureFree_[size_t(s.stockIndex)] || s.golden) return false;
  std::array<uint8_t, 14> left{};
  for (int r = 1; r <= 13; ++r) left[size_t(r)] = uint8_t(std::popcount(t.rankMask[size_t(r)] & s.remaining));
  return Unmatchable(left, s.stockIndex, Top(s), std::popcount(s.remaining & (s.cobwebs | t.bombMask)));
}

bool Solver::Unmatchable(const std::array<uint8_t, 14>& left, int stockIndex, int top, int slack) const {
  std::array<int, 14> supply{};
  const std::array<uint8_t, 14>& future = futureCounts_[size_t(stockIndex)];
  for (int r = 1; r <= 13; ++r) supply[size_t(r)] = left[size_t(r)] + future[size_t(r)];
  if (top > 0) supply[size_t(top)]++;
  // Ranks two apart share the rank between them as a base; 13 being odd, stepping by two visits
  // every rank once around one cycle: need of the k-th rank, then the base after it.
  static constexpr int kOrder[13] = {1, 3, 5, 7, 9, 11, 13, 2, 4, 6, 8, 10, 12};
  int need[26], base[26], gap = -1;
  for (int k = 0; k < 13; ++k) {
    int r = kOrder[k];
    need[k] = need[k + 13] = left[size_t(r)];
    base[k] = base[k + 13] = supply[size_t(r == 13 ? 1 : r + 1)];
    if (!need[k]) gap = k;
  }
  if (gap < 0) {
    // Every rank is needed: all of them against all bases (the base before counted twice), and
    // runs carried along as below but restarted before they would take in a rank twice (this
    // misses some runs, which only costs search).
    int needed = 0, bases = 0, least = base[0];
    for (int k = 0; k < 13; ++k) needed += need[k], bases += base[k], least = std::min(least, base[k]);
    if (needed > bases + least + slack) return true;
    int excess = 0;
    for (int k = 1, run = 0; k < 26; ++k, ++run) {
      if (k == 1 || run == 12 || excess < -base[k - 1]) excess = -base[k - 1], run = 0;
      excess += need[k] - base[k];
      if (excess > slack) return true;
    }
    return false;
  }
  // Otherwise the runs of needed ranks lie between gaps: walking once round from a gap, carry the
  // largest needs-minus-bases of a run ending at each rank (bases around the run counted).
  int excess = 0;
  for (int k = gap + 1; k < gap + 13; ++k) {
    if (!need[k]) continue;
    int before = -base[k - 1];
    if (!need[k - 1] || excess < before) excess = before;
    excess += need[k] - base[k];
    if (excess > slack) return true;
  }
  return false;
}

bool Solver::Search(const Table& t, const State& s, uint64_t key, int budget, std::vector<Move>* path, size_t depth) {
  if (Won(s)) return true;
  if (++nodes_ > nodeLimit_) {
    cut_ = true;
    return false;
  }
  if (Hopeless(t, s)) {
    Remember(key);
    return false;
  }
  // The buffers are sized once: a reallocation would move the vectors callers above still use.
  if (depth >= moveBuf_.size()) {
    cut_ = true;
    return false;
  }
  std::vector<Move>& moves = moveBuf_[depth];
  LegalMoves(t, s, moves, budget);
  std::vector<Child>& children = childBuf_[depth];
  if (children.size() < moves.size()) children.resize(moves.size());
  int n = 0;
  for (const Move& m : moves) {
    Child& c = children[size_t(n)];
    CopyState(c.state, s);
    if (!Apply(t, c.state, m, budget) || c.state.lost) continue;
    c.move = m;
    if (Won(c.state)) {
      if (path) path->push_back(m);
      return true;
    }
    c.key = Key(t, c.state);
    __builtin_prefetch(&slots_[(c.key >> 7) & mask_]);
    // Plays before the stock, and among plays those that open most cards and keep a run going.
    if (m.kind == Move::Kind::Tap) {
      int top = Top(c.state);
      uint64_t next =
          top > 0 ? t.rankMask[size_t(top == 1 ? 13 : top - 1)] | t.rankMask[size_t(top == 13 ? 1 : top + 1)] : 0;
      int follow = std::popcount(c.state.free & next);
      c.score = 1000 + Uncovers(s, c.state) + 2 * std::min(follow, 2) + int(t.below[size_t(m.slot)]);
    } else {
      c.score = m.kind == Move::Kind::Stock ? 0 : -1;
    }
    n++;
  }
  // Children already known to lose are dropped before ordering (their table slots were fetched
  // while the others were being built).
  int order[kMaxSlots + 2], kept = 0;
  for (int i = 0; i < n; ++i)
    if (!Seen(children[size_t(i)].key)) order[kept++] = i;
  n = kept;
  for (int i = 1; i < n; ++i)  // insertion sort: a handful of moves, and stable
    for (int j = i; j > 0 && children[size_t(order[j])].score > children[size_t(order[j - 1])].score; --j)
      std::swap(order[j], order[j - 1]);
  for (int k = 0; k < n; ++k) {
    const Child& c = children[size_t(order[k])];
    if (Search(t, c.state, c.key, budget, path, depth + 1)) {
      if (path) path->push_back(c.move);
      return true;
    }
    if (cut_) return false;
  }
  Remember(key);
  return false;
}

bool Solver::IsPlain(const Table& t, int budget) {
  if (t.throwers || t.hazardCount || t.lastCardHelp || (t.lastCardHelpIfBought && budget > 0)) return false;
  for (const TableCard& c : t.cards)
    if (c.rank < 1 || c.rank > 13) return false;
  for (int i = 0; i < t.emptyAt[size_t(budget)]; ++i)
    if (t.stock[size_t(i)].kind != game::CardSkillType::None) return false;
  return true;
}

// The same search as Search, in the same move order, on the small state.
bool Solver::SearchPlain(const Table& t, const Plain& s, uint64_t key, int budget, std::vector<Move>* path,
                         size_t depth) {
  if (++nodes_ > nodeLimit_) {
    cut_ = true;
    return false;
  }
  uint64_t accept =
      s.top > 0 ? t.rankMask[size_t(s.top == 1 ? 13 : s.top - 1)] | t.rankMask[size_t(s.top == 13 ? 1 : s.top + 1)] : 0;
  // The top can only take a card that is free now: any other play covers it first.
  if (Unmatchable(s.left, s.stockIndex, (s.free & accept) ? s.top : 0)) {
    Remember(key);
    return false;
  }
  if (depth >= plainBuf_.size()) {
    cut_ = true;
    return false;
  }
  std::vector<PlainChild>& children = plainBuf_[depth];
  if (children.empty()) children.resize(size_t(kMaxSlots) + 2);
  int n = 0;
  auto add = [&](const Plain& c, Move m, int score) {
    if (!c.remaining) return true;
    PlainChild& ch = children[size_t(n++)];
    ch.state = c;
    ch.move = m;
    ch.score = score;
    int lo = c.top == 1 ? 13 : c.top - 1, hi = c.top == 13 ? 1 : c.top + 1;
    uint32_t near = c.top > 0 ? ((t.rankMask[size_t(lo)] & c.remaining) ? 1u << lo : 0u) |
                                    ((t.rankMask[size_t(hi)] & c.remaining) ? 1u << hi : 0u)
                              : 0u;
    ch.key = PlainKey(c.remaining, uint64_t(c.stockIndex) | uint64_t(c.purchases) << 16, near);
    __builtin_prefetch(&slots_[(ch.key >> 7) & mask_]);
    return false;
  };
  for (uint64_t m = s.free & accept; m; m &= m - 1) {
    int slot = std::countr_zero(m);
    uint64_t bit = 1ull << slot;
    Plain c = s;
    c.remaining &= ~bit;
    c.free &= ~bit;
    for (uint64_t u = t.under[size_t(slot)] & c.remaining; u; u &= u - 1) {
      int d = std::countr_zero(u);
      if (!(t.cards[size_t(d)].coveredBy & c.remaining)) c.free |= 1ull << d;
    }
    c.top = t.cards[size_t(slot)].rank;
    c.left[size_t(c.top)]--;
    uint64_t next = t.rankMask[size_t(c.top == 1 ? 13 : c.top - 1)] | t.rankMask[size_t(c.top == 13 ? 1 : c.top + 1)];
    int follow = std::popcount(c.free & next);
    int score = 1000 + std::popcount(c.free & ~s.free) + 2 * std::min(follow, 2) + int(t.below[size_t(slot)]);
    Move mv{Move::Kind::Tap, slot};
    if (add(c, mv, score)) {
      if (path) path->push_back(mv);
      return true;
    }
  }
  int end = t.emptyAt[size_t(s.purchases)];
  if (s.stockIndex < end) {
    Plain c = s;
    c.top = t.stock[size_t(c.stockIndex++)].rank;
    add(c, {Move::Kind::Stock, -1}, 0);
  } else if (s.purchases < budget && s.purchases + 1 < int(t.emptyAt.size())) {
    Plain c = s;
    c.purchases++;
    add(c, {Move::Kind::Buy, -1}, -1);
  }
  int order[kMaxSlots + 2], kept = 0;
  for (int i = 0; i < n; ++i)
    if (!Seen(children[size_t(i)].key)) order[kept++] = i;
  n = kept;
  for (int i = 1; i < n; ++i)
    for (int j = i; j > 0 && children[size_t(order[j])].score > children[size_t(order[j - 1])].score; --j)
      std::swap(order[j], order[j - 1]);
  for (int k = 0; k < n; ++k) {
    const PlainChild& c = children[size_t(order[k])];
    if (SearchPlain(t, c.state, c.key, budget, path, depth + 1)) {
      if (path) path->push_back(c.move);
      return true;
    }
    if (cut_) return false;
  }
  Remember(key);
  return false;
}

SolveResult Solver::Solve(const Table& t, int maxPurchases, bool wantMoves, bool fewestPurchases) {
  return SolveFrom(t, Start(t), maxPurchases, wantMoves, fewestPurchases);
}

SolveResult Solver::SolveFrom(const Table& t, const State& start, int maxPurchases, bool wantMoves,
                              bool fewestPurchases) {
  SolveResult r;
  maxPurchases = std::min(maxPurchases, int(t.emptyAt.size()) - 1);
  for (int budget = 0; budget <= maxPurchases;
       budget = (fewestPurchases || budget == maxPurchases) ? budget + 1 : maxPurchases) {
    Clear();
    std::vector<Move> path;
    const bool won = SearchOnce(t, start, budget, wantMoves ? &path : nullptr);
    r.nodes += nodes_;
    if (cut_) r.complete = false;
    if (won) {
      r.won = true;
      r.purchases = budget;
      std::reverse(path.begin(), path.end());
      r.moves = std::move(path);
      return r;
    }
  }
  return r;
}

bool Solver::SearchOnce(const Table& t, const State& start, int budget, std::vector<Move>* path) {
  PrepareFuture(t, budget);
  nodes_ = 0;
  cut_ = false;
  if (IsPlain(t, budget)) {
    Plain p{start.remaining, start.free, start.stockIndex, start.purchases, Top(start), {}};
    for (int r = 1; r <= 13; ++r) p.left[size_t(r)] = uint8_t(std::popcount(t.rankMask[size_t(r)] & start.remaining));
    return Won(start) || SearchPlain(t, p, Key(t, start), budget, path, 0);
  }
  return Search(t, start, Key(t, start), budget, path, 0);
}

SolveResult Solver::Continue(const Table& t, const State& start, int budget, bool wantMoves) {
  SolveResult r;
  budget = std::min(budget, int(t.emptyAt.size()) - 1);
  std::vector<Move> path;
  r.won = SearchOnce(t, start, budget, wantMoves ? &path : nullptr);
  r.nodes = nodes_;
  r.complete = !cut_;
  if (r.won) {
    r.purchases = budget;
    std::reverse(path.begin(), path.end());
    r.moves = std::move(path);
  }
  return r;
}

GreedyResult PlayGreedy(const Table& t, int maxPurchases, bool wantMoves) {
  GreedyResult r;
  State s = Start(t);
  std::vector<Move> moves;
  while (!Won(s) && !s.lost) {
    LegalMoves(t, s, moves, maxPurchases);
    if (moves.empty()) break;
    Move best = moves.back();  // the stock turn or the purchase come last
    int bestScore = -1;
    for (const Move& m : moves) {
      if (m.kind != Move::Kind::Tap) continue;
      State c = s;
      Apply(t, c, m, maxPurchases);
      int score = c.lost ? -2 : Uncovers(s, c);
      if (score > bestScore) bestScore = score, best = m;
    }
    if (best.kind == Move::Kind::Buy) r.purchases++;
    Apply(t, s, best, maxPurchases);
    if (wantMoves) r.moves.push_back(best);
  }
  r.won = Won(s);
  return r;
}

double SensibleWinRate(const Table& t, int tries, uint64_t seed, std::vector<int>* wonMoves) {
  if (tries <= 0) return 0;
  int won = 0;
  std::vector<Move> moves, taps;
  uint64_t draw = seed;
  for (int k = 0; k < tries; ++k) {
    State s = Start(t);
    int played = 0;
    while (!Won(s) && !s.lost) {
      LegalMoves(t, s, moves, 0);
      if (moves.empty()) break;
      ++played;
      taps.clear();
      for (const Move& m : moves)
        if (m.kind == Move::Kind::Tap) taps.push_back(m);
      Move pick = moves.back();  // the stock turn comes last
      if (!taps.empty()) {
        draw = SplitMix64(draw);
        pick = taps[draw % taps.size()];
      }
      Apply(t, s, pick, 0);
    }
    won += Won(s);
    if (wonMoves && Won(s)) wonMoves->push_back(played);
  }
  return double(won) / tries;
}

uint64_t DealSeed(const LevelRules& rules, int deal) {
  return SplitMix64(SplitMix64(uint64_t(rules.family) << 32 | uint64_t(rules.number)) ^
                    uint64_t(deal) * 0x2545F4914F6CDD1Dull);
}

LevelStats Evaluate(const LevelRules& rules, const EvaluateOptions& o, Solver& solver) {
  LevelStats st;
  st.deals = o.deals;
  int gw = 0, gwb = 0, pw = 0, pwb = 0, buys = 0;
  for (int k = 0; k < o.deals; ++k) {
    DealOptions d = o.deal;
    d.maxPurchases = o.maxPurchases;
    Table t = MakeTable(rules, DealSeed(rules, k), d);
    GreedyResult g = PlayGreedy(t, 0);
    GreedyResult gb = g.won ? g : PlayGreedy(t, o.maxPurchases);
    bool greedyBuy = gb.won;
    gw += g.won;
    gwb += greedyBuy;
    if (o.perfect && (o.perfectDeals < 0 || k < o.perfectDeals)) {
      // Perfect play wins whatever the greedy player wins; search only the rest.
      SolveResult p;
      if (g.won) {
        p.won = true, p.purchases = 0;
      } else {
        p = solver.Solve(t, o.maxPurchases, false, o.fewestPurchases);
        if (!p.won && greedyBuy) p.won = true, p.purchases = gb.purchases, p.complete = true;
      }
      if (!p.complete && !p.won) st.unknown++;
      if (p.won) {
        pwb++;
        pw += p.purchases == 0;
        buys += p.purchases;
      }
    }
  }
  double n = o.deals ? double(o.deals) : 1.0;
  int perfectN = o.perfectDeals < 0 ? o.deals : std::min(o.perfectDeals, o.deals);
  double pn = perfectN ? double(perfectN) : 1.0;
  st.perfectDeals = o.perfect ? perfectN : 0;
  st.greedyWin = gw / n;
  st.greedyWinBuy = gwb / n;
  st.perfectWin = pw / pn;
  st.perfectWinBuy = pwb / pn;
  st.purchases = pwb ? double(buys) / pwb : 0.0;
  return st;
}

double GreedyWinRate(const LevelRules& rules, int deals, const DealOptions& deal) {
  int won = 0;
  for (int k = 0; k < deals; ++k) won += PlayGreedy(MakeTable(rules, DealSeed(rules, k), deal), 0).won;
  return deals ? double(won) / deals : 0.0;
}

}  // namespace tools
