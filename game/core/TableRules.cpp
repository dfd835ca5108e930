/*
 * Decides golden-card targets by kind and draws slots from bit masks. Each draw hashes its masks
 * and reduces the result below the number of candidates, so equal inputs give equal picks.
 */
#include "game/core/TableRules.h"

#include <bit>

namespace game {

bool GoldenPlays(CardSkillType kind) { return kind == CardSkillType::None || kind == CardSkillType::AddCoin; }

bool GoldenTakes(CardSkillType kind) {
  return GoldenPlays(kind) || kind == CardSkillType::Cobweb || kind == CardSkillType::Bomb;
}

uint64_t SplitMix64(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

int VolcanicPick(uint64_t tableau, uint64_t uncovered, int pick) {
  const int n = std::popcount(uncovered);
  if (n == 0) return -1;
  int k = static_cast<int>(SplitMix64(SplitMix64(tableau) ^ (uncovered * 31 + static_cast<uint64_t>(pick))) %
                           static_cast<uint64_t>(n));
  // Each pass clears the lowest set bit, leaving the k-th candidate lowest. With uncovered 0b10110
  // and k = 1, slot 1 goes, 0b10100 remains and slot 2 is returned.
  uint64_t m = uncovered;
  while (k--) m &= m - 1;
  return std::countr_zero(m);
}

int LastCardPick(uint64_t tableau, uint64_t ranked) {
  const int n = std::popcount(ranked);
  if (n == 0) return -1;
  int k = static_cast<int>(SplitMix64(SplitMix64(tableau ^ 0x1A57) ^ ranked) % static_cast<uint64_t>(n));
  uint64_t m = ranked;
  while (k--) m &= m - 1;
  return std::countr_zero(m);
}

}  // namespace game
