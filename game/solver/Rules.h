// The card-table rules as a pure state machine, for the solver, the level tuner and replay tests.
//
// Sections: the dealt table (immutable per deal), the play state, moves, the rule operations.
//
// A Table holds one deal with every chance decision of the stock already taken: the stock is a
// flat sequence in turning order that already contains the cards an add-three card appends and
// the cards each purchase of five deals, because the stock is always turned in order and those
// ranks depend only on what was turned before. The cards a volcanic card takes are drawn from
// the tableau as it stands, exactly as the game draws them (game/core/TableRules.h), and so is the
// card the last-card help copies. Either way a state always has the same successor.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/Types.h"

namespace tools {

inline constexpr int kMaxSlots = 64;
inline constexpr int kMaxHazards = 16;
inline constexpr int kMaxWaste = 128;
inline constexpr int kMaxPurchases = 4;

struct TableCard {
  int rank = 0;  // 1..13; -1 for fish
  int suit = 0;  // suit index 0..3 (odd = red)
  game::CardSkillType kind = game::CardSkillType::None;
  uint64_t coveredBy = 0;  // slots lying on this card
};

struct StockCard {
  int rank = 0;
  int suit = 0;
  game::CardSkillType kind = game::CardSkillType::None;
};

struct Table {
  std::vector<TableCard> cards;  // tableau, by slot
  std::vector<StockCard> stock;  // turning order; stock[0] is turned by the game at the start
  // emptyAt[p]: the stock index at which the stock runs out after p purchases of five.
  std::vector<int> emptyAt;
  bool lastCardHelp = false;          // the last stock card is made to match (early main levels)
  bool lastCardHelpIfBought = false;  // ... and in any main level once cards were bought
  int bombMoves = 20;                 // moves a face-up bomb lasts (its countdown, in moves)
  uint64_t seed = 0;                  // feeds the state-dependent draws
  // Derived by Finish(): slot masks of kinds and the hazard index of each slot (-1 none).
  uint64_t allMask = 0, bombMask = 0, cobwebMask = 0, bigFishMask = 0, littleFishMask = 0;
  std::array<int8_t, kMaxSlots> hazardIndex{};
  std::array<uint64_t, 14> rankMask{};      // slots of each rank 1..13
  std::array<uint8_t, kMaxSlots> below{};   // cards lying, directly or not, under each card
  std::array<uint64_t, kMaxSlots> under{};  // cards lying directly under each card
  int hazardCount = 0;
  bool throwers = false;  // cobwebs or bombs on the tableau
  void Finish();
};

struct State {
  uint64_t remaining = 0;  // tableau cards still on the table
  uint64_t cobwebs = 0;    // remaining cards whose cobweb is still on
  uint64_t opened = 0;     // cards found uncovered at least once
  uint64_t free = 0;       // remaining cards nothing lies on
  int stockIndex = 0;      // next stock card to turn
  int purchases = 0;
  int moves = 0;                                 // player moves so far (taps and stock turns)
  bool golden = false;                           // a golden card waits: the next plain card plays whatever its rank
  bool lost = false;                             // a bomb went off
  std::array<uint16_t, kMaxHazards> openedAt{};  // move at which a bomb or fish was uncovered
  int wasteLen = 0;
  // Ranks, bottom first. Only cobwebs and bombs ever reach under the top, so without them the
  // pile is kept as its top card alone.
  std::array<int8_t, kMaxWaste> waste{};
};
// Copies the used part of the waste pile only; the search copies states at every node.
void CopyState(State& to, const State& from);

struct Move {
  enum class Kind : uint8_t { Tap, Stock, Buy } kind = Kind::Stock;
  int slot = -1;
  bool operator==(const Move&) const = default;
};
std::string ToString(const Move& m);  // slot number, "stock" or "buy"

// The match rule: ranks one apart, king and ace wrapping; fish (-1) and no card (0) match nothing.
bool Matches(int a, int b);

// The game's state right after the deal: the first stock card turned, the first refresh done.
State Start(const Table& t);
inline bool Won(const State& s) { return s.remaining == 0; }
bool Uncovered(const Table& t, const State& s, int slot);
inline uint64_t UncoveredMask(const Table&, const State& s) { return s.free; }
inline int Top(const State& s) { return s.wasteLen ? s.waste[s.wasteLen - 1] : 0; }
inline int StockLeft(const Table& t, const State& s) { return t.emptyAt[s.purchases] - s.stockIndex; }

// Applies a move; returns false (state unchanged) when the game would refuse it. A bomb going off
// sets lost.
bool Apply(const Table& t, State& s, const Move& m, int purchaseBudget = kMaxPurchases);
// Legal moves: taps the game accepts, the stock turn, a purchase (stock empty, budget left).
void LegalMoves(const Table& t, const State& s, std::vector<Move>& out, int purchaseBudget);
// A 64-bit key of everything that decides the rest of the game. Without cobwebs or bombs left,
// the waste top only counts through the ranks on the table it matches, so tops that match the
// same cards share a key.
uint64_t Key(const Table& t, const State& s);
// Bit r set for each rank r of the cards still on the table.
uint32_t RanksLeft(const Table& t, const State& s);
// Bits of the ranks a card of rank r accepts (r - 1 and r + 1, king and ace wrapping).
inline uint32_t Neighbours(int r) {
  if (r <= 0) return 0;
  return 1u << (r == 1 ? 13 : r - 1) | 1u << (r == 13 ? 1 : r + 1);
}

}  // namespace tools
