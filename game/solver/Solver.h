// Playing dealt tables: a perfect-information search (depth first with a table of states known
// to lose) and the greedy player the difficulty curve is measured with.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "game/solver/Deal.h"
#include "game/solver/Rules.h"

namespace tools {

struct SolveResult {
  bool won = false;
  bool complete = true;  // false when the node limit cut the search short (then won is false)
  int purchases = -1;    // fewest purchases of five a win needs, -1 when none found
  std::vector<Move> moves;
  long nodes = 0;
};

struct GreedyResult {
  bool won = false;
  int purchases = 0;
  std::vector<Move> moves;
};

class Solver {
 public:
  explicit Solver(int tableBits = 20, long nodeLimit = 1'500'000);
  // Tries budgets 0, 1, ... maxPurchases and stops at the first that wins. With fewestPurchases
  // false only 0 and maxPurchases are tried (purchases then reports the budget that won).
  SolveResult Solve(const Table& t, int maxPurchases, bool wantMoves = false, bool fewestPurchases = true);
  // The same from a position reached in play (the moves found start there).
  SolveResult SolveFrom(const Table& t, const State& start, int maxPurchases, bool wantMoves = false,
                        bool fewestPurchases = true);
  // Goes on with a search of the same table, start and budget that the node limit cut short: the states
  // it found lost are kept (a state is only remembered once searched to the end), so each call
  // spends its nodes on what is still open. Any other search starts afresh.
  SolveResult Continue(const Table& t, const State& start, int budget, bool wantMoves = false);
  // Forgets every state known to lose (before a Continue on another table or position).
  void Forget() { Clear(); }

 private:
  struct Child {
    Move move;
    int score = 0;
    uint64_t key = 0;
    State state;
  };
  // Tables without specials, hazards or help (the classic game) are searched on a state of a few
  // words: the cards left, the free ones, the stock position and the top rank.
  struct Plain {
    uint64_t remaining = 0, free = 0;
    int stockIndex = 0, purchases = 0, top = 0;
    std::array<uint8_t, 14> left{};  // cards left of each rank
  };
  struct PlainChild {
    Move move;
    int score = 0;
    uint64_t key = 0;
    Plain state;
  };
  bool Search(const Table& t, const State& s, uint64_t key, int budget, std::vector<Move>* path, size_t depth);
  bool SearchOnce(const Table& t, const State& start, int budget, std::vector<Move>* path);
  bool SearchPlain(const Table& t, const Plain& s, uint64_t key, int budget, std::vector<Move>* path, size_t depth);
  static bool IsPlain(const Table& t, int budget);
  bool Hopeless(const Table& t, const State& s) const;
  // slack: bases of any rank still to come (throws that bring back a waste card).
  bool Unmatchable(const std::array<uint8_t, 14>& left, int stockIndex, int top, int slack = 0) const;
  void PrepareFuture(const Table& t, int budget);
  bool Seen(uint64_t key) const;
  void Remember(uint64_t key);
  void Clear();

  void Insert(uint64_t entry);
  static constexpr int kStartBits = 12;
  std::vector<uint64_t> slots_;  // keys of states known to lose (low bit set), 0 = empty
  int bits_ = 0, maxBits_ = 0;
  size_t mask_ = 0, used_ = 0;
  long nodes_ = 0, nodeLimit_;
  bool cut_ = false;
  std::vector<std::vector<Move>> moveBuf_;  // per search depth, reused
  std::vector<std::vector<Child>> childBuf_;
  std::vector<std::vector<PlainChild>> plainBuf_;
  // Per stock index: ranks still to come from the stock, and whether a card that removes tableau
  // cards without a match (or the last-card help) is still to come.
  std::vector<uint32_t> futureRanks_;
  std::vector<std::array<uint8_t, 14>> futureCounts_;
  std::vector<uint8_t> futureFree_;
};

// Always plays a matching tableau card, preferring the one that uncovers most (then the lowest
// slot); otherwise turns the stock; with the stock empty buys while the budget lasts.
GreedyResult PlayGreedy(const Table& t, int maxPurchases, bool wantMoves = false);

// A sensible new player on one table: plays a tableau card whenever the game accepts one, picking
// at random among them (a new player sees no difference between them), else turns the stock; never
// buys cards. The share of `tries` games won; the same seed gives the same share. wonMoves, when
// given, receives the moves (taps and stock turns) of each game won.
double SensibleWinRate(const Table& t, int tries, uint64_t seed, std::vector<int>* wonMoves = nullptr);

struct LevelStats {
  int deals = 0;
  int perfectDeals = 0;
  double greedyWin = 0;      // greedy player, no purchases
  double greedyWinBuy = 0;   // greedy player, up to maxPurchases purchases
  double perfectWin = 0;     // perfect play, no purchases
  double perfectWinBuy = 0;  // perfect play, up to maxPurchases purchases
  double purchases = 0;      // mean purchases perfect play needs over the deals it wins
  int unknown = 0;           // deals whose search hit the node limit
};

// Seed of deal k of a level: the same on every run and machine.
uint64_t DealSeed(const LevelRules& rules, int deal);

struct EvaluateOptions {
  int deals = 48;
  int perfectDeals = -1;  // deals the perfect player is run on (the first ones); -1 = all
  int maxPurchases = 3;
  bool perfect = true;
  bool fewestPurchases = true;  // else only whether perfect play wins with up to maxPurchases
  DealOptions deal;
};
LevelStats Evaluate(const LevelRules& rules, const EvaluateOptions& options, Solver& solver);
// Greedy win rate without purchases only (the tuner's inner loop).
double GreedyWinRate(const LevelRules& rules, int deals, const DealOptions& deal = {});

}  // namespace tools
