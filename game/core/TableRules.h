// Rules of the card table that the game and the level tools must decide alike.
#pragma once
#include <cstdint>

#include "game/core/Types.h"

namespace game {

// Kinds a waiting golden card plays outright: plain and bonus-coin cards, nothing else.
bool GoldenPlays(CardSkillType kind);
// Kinds a waiting golden card can be used on, the ones its tutorial lists: those it plays, plus
// cobwebs and bombs it breaks.
bool GoldenTakes(CardSkillType kind);

// A well-mixed 64-bit hash step (splitmix64).
uint64_t SplitMix64(uint64_t x);

// The tableau slot a volcanic card takes with its pick number `pick` (0..4), given the slots
// still on the tableau and the uncovered ones among them (bit i = slot i); -1 when none is
// uncovered. The draw depends only on the table as it stands, so the level tools can plan the
// same picks the game makes; it still varies from game to game with how the table was played.
int VolcanicPick(uint64_t tableau, uint64_t uncovered, int pick);

// The tableau card the last-card help copies (one rank below it, a two for an ace): one of the
// uncovered cards with a rank (`ranked`, bit i = slot i), drawn from the table as it stands, so
// that the hint and the deal check know the last card before it is turned. -1 when none.
int LastCardPick(uint64_t tableau, uint64_t ranked);
// Whether the last-card help is on: in the main line, for players who have passed 220 levels or
// fewer, on levels 1 to 30 or once cards were bought in the game.
inline bool LastCardHelpOn(LevelType family, int passLevel, int level, bool bought) {
  return family == LevelType::Gamel && passLevel <= 220 && (bought || level <= 30);
}
// The rank the last-card help gives the stock's last card to match a card of rank `rank`.
inline int LastCardRank(int rank) { return rank == 1 ? 2 : rank - 1; }

}  // namespace game
