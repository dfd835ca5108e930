// What happens on the card table, told to the parts that count or react to it (the tasks above
// all): the table and its screens emit, the listeners connect, and neither includes the other.
#pragma once
#include "engine/scene/Signal.h"
#include "game/core/Types.h"

namespace game {

// A tableau card the player cleared: its rank (1 ace .. 13 king), suit index and kind.
struct ClearedCard {
  int rank = 0;
  int suit = 0;
  CardSkillType kind = CardSkillType::None;
};

enum class TableAction {
  UseBooster,    // a power-up switched on for the game
  DealFiveMore,  // five more cards dealt at the end of the stock
  PayFiveMore,   // ... and paid for, not given
  Undo,          // a play taken back
  PlayWild,      // a wild card played from its button
};

struct TableEvents {
  static inline tp::Signal<> gameStarted;
  static inline tp::Signal<const ClearedCard&> cardCleared;
  static inline tp::Signal<TableAction> used;
  // The win, in the write that records it: the coins it paid.
  static inline tp::Signal<int> won;
  static inline tp::Signal<int> starsCollected;
  // A result screen opened (true: the win screen), with the entry cost of the level played.
  static inline tp::Signal<bool, int> resultShown;
};

}  // namespace game
