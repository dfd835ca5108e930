// The search counts bits at every node: use the processor's population count.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#pragma GCC target("popcnt")
#endif
#include "game/solver/Rules.h"

#include "game/core/TableRules.h"

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstring>

namespace tools {
namespace {

using game::CardSkillType;

// Folds v into h. The result depends on the order of the calls, so Key has to mix its parts in a
// fixed order for equal positions to get equal keys.
uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 29);
}

bool IsFish(CardSkillType k) { return k == CardSkillType::Fish_Big || k == CardSkillType::Fish_Little; }

// What a tap on a face-up card does.
enum class TapAction { Refuse, Play, Clear, Defuse, FishEat, FishTake };

// The table is fixed for the whole deal, so a broken cobweb shows only as a cleared bit in
// s.cobwebs; from then on the card counts as a plain one.
CardSkillType KindNow(const Table& t, const State& s, int slot) {
  CardSkillType k = t.cards[slot].kind;
  if (k == CardSkillType::Cobweb && !(s.cobwebs >> slot & 1)) return CardSkillType::None;
  return k;
}

// The uncovered fish of the given mask that was uncovered first (ties in tableau order).
int FirstOpened(const Table& t, const State& s, uint64_t mask) {
  int best = -1;
  uint32_t bestKey = UINT32_MAX;
  for (uint64_t m = mask; m; m &= m - 1) {
    int slot = std::countr_zero(m);
    // The move number sits above the six slot bits: move 3, slot 5 gives 197 and comes before move
    // 4, slot 0, which gives 256.
    uint32_t key = uint32_t(s.openedAt[t.hazardIndex[slot]]) << 6 | uint32_t(slot);
    if (key < bestKey) bestKey = key, best = slot;
  }
  return best;
}

// Judges a tap without changing the state. Apply and LegalMoves both ask here, so they agree on
// what is refused. *partner is written only for FishEat. The caller must already know that the
// slot is uncovered.
TapAction Classify(const Table& t, const State& s, int slot, int* partner) {
  CardSkillType k = KindNow(t, s, slot);
  if (s.golden) {
    if (game::GoldenPlays(k)) return TapAction::Play;
    if (k == CardSkillType::Cobweb) return TapAction::Clear;
    if (k == CardSkillType::Bomb) return TapAction::Defuse;
    return TapAction::Refuse;
  }
  if (IsFish(k)) {
    bool big = k == CardSkillType::Fish_Big;
    uint64_t others = s.remaining & (big ? t.littleFishMask : t.bigFishMask);
    // With no fish of the other size left on the table, this one is taken alone; while the others
    // are still covered, the tap is refused below.
    if (!others) return TapAction::FishTake;
    uint64_t open = others & s.opened;
    if (!open) return TapAction::Refuse;
    *partner = FirstOpened(t, s, open);
    return TapAction::FishEat;
  }
  if (!Matches(t.cards[slot].rank, Top(s))) return TapAction::Refuse;
  if (k == CardSkillType::Cobweb) return TapAction::Clear;
  if (k == CardSkillType::Bomb) return TapAction::Defuse;
  return TapAction::Play;
}

// A golden card nothing uncovered can take lets the stock be turned (it would hold it for good).
bool GoldenUsable(const Table& t, const State& s) {
  for (uint64_t m = UncoveredMask(t, s); m; m &= m - 1)
    if (game::GoldenTakes(KindNow(t, s, std::countr_zero(m)))) return true;
  return false;
}

void Push(const Table& t, State& s, int rank) {
  if (!t.throwers) {
    s.waste[0] = int8_t(rank);
    s.wasteLen = 1;
    return;
  }
  // At 128 cards the top 64 slide down and the new one lands at index 64, so the order under the
  // top is unchanged.
  if (s.wasteLen == kMaxWaste) {
    // Throws reach at most one card per cobweb or bomb (52 at most) under the top: the bottom
    // half can go.
    std::memmove(s.waste.data(), s.waste.data() + kMaxWaste / 2, kMaxWaste / 2);
    s.wasteLen = kMaxWaste / 2;
  }
  s.waste[size_t(s.wasteLen++)] = int8_t(rank);
}

// Takes a card off the table and frees what it alone still covered. A card under slots 3 and 5
// stays covered when 3 leaves and becomes free when 5 does. Newly freed cards are not marked
// opened here; that waits for Refresh.
void Remove(const Table& t, State& s, int slot) {
  uint64_t bit = 1ull << slot;
  s.remaining &= ~bit;
  s.cobwebs &= ~bit;
  s.free &= ~bit;
  for (uint64_t m = t.under[size_t(slot)] & s.remaining; m; m &= m - 1) {
    int d = std::countr_zero(m);
    if (!(t.cards[size_t(d)].coveredBy & s.remaining)) s.free |= 1ull << d;
  }
}

// Marks cards uncovered since the last call and stamps bombs and fish with the current move count.
// Since opened bits are not cleared again, a stamp is set once and keeps its value.
void Refresh(const Table& t, State& s) {
  uint64_t fresh = UncoveredMask(t, s) & ~s.opened;
  for (uint64_t m = fresh; m; m &= m - 1) {
    int slot = std::countr_zero(m);
    if (t.hazardIndex[slot] >= 0) s.openedAt[t.hazardIndex[slot]] = uint16_t(s.moves);
  }
  s.opened |= fresh;
}

// Expects a card to be left: Apply and ThrowTop test StockLeft first, while Start relies on the
// deal having a stock.
void TurnStock(const Table& t, State& s) {
  const StockCard& card = t.stock[s.stockIndex];
  int rank = card.rank;
  bool helped = t.lastCardHelp || (t.lastCardHelpIfBought && s.purchases > 0);
  // Tested before stockIndex moves on, so one card left means the card being turned now.
  if (card.kind == CardSkillType::None && helped && StockLeft(t, s) == 1) {
    uint64_t ranked = 0;
    for (uint64_t m = UncoveredMask(t, s); m; m &= m - 1)
      if (t.cards[std::countr_zero(m)].rank > 0) ranked |= m & -m;
    // The ranked mask leaves out fish, whose rank is -1. A negative pick keeps the rank the card
    // was dealt with.
    int pick = game::LastCardPick(s.remaining, ranked);
    if (pick >= 0) rank = game::LastCardRank(t.cards[pick].rank);
  }
  s.stockIndex++;
  s.golden = false;  // a turn covers a golden card that could not be used
  switch (card.kind) {
    case CardSkillType::Red:
    case CardSkillType::Black: {
      // The colour card takes every uncovered card of its colour, judged once before any moves;
      // then it leaves the waste pile, so the last card taken (or the old top) is current.
      int parity = card.kind == CardSkillType::Red ? 1 : 0;
      uint64_t take = 0;
      for (uint64_t m = UncoveredMask(t, s); m; m &= m - 1) {
        int slot = std::countr_zero(m);
        if (!IsFish(t.cards[slot].kind) && (t.cards[slot].suit & 1) == parity) take |= 1ull << slot;
      }
      // Cards go in slot order, so the highest slot ends on top: taking 2, 7 and 9 makes the rank
      // of 9 current.
      for (uint64_t m = take; m; m &= m - 1) {
        int slot = std::countr_zero(m);
        Remove(t, s, slot);
        Push(t, s, t.cards[slot].rank);
      }
      break;
    }
    case CardSkillType::Golden:
      Push(t, s, rank);
      s.golden = true;
      break;
    case CardSkillType::AddCard_3: break;  // its three cards are already in the stock sequence; the card itself leaves
    case CardSkillType::Volcanic:
      // The uncovered mask is read again for each pick, so a card freed by one pick can be taken
      // by the next.
      for (int k = 0; k < 5 && s.remaining; ++k) {
        int pick = game::VolcanicPick(s.remaining, UncoveredMask(t, s), k);
        if (pick < 0) break;
        Remove(t, s, pick);
        // A fish leaves without joining the waste pile, where its rank of -1 would match nothing.
        if (!IsFish(t.cards[pick].kind)) Push(t, s, t.cards[pick].rank);
      }
      break;
    default: Push(t, s, rank); break;
  }
}

// The count goes up before Refresh, so a bomb uncovered by this move starts at age 0. With
// bombMoves at 20, a bomb opened at move 3 goes off at the end of move 23 unless it has left the
// table by then.
void AfterMove(const Table& t, State& s) {
  s.moves++;
  Refresh(t, s);
  for (uint64_t m = s.remaining & t.bombMask & s.opened; m; m &= m - 1) {
    int slot = std::countr_zero(m);
    if (s.moves - s.openedAt[t.hazardIndex[slot]] >= t.bombMoves) s.lost = true;
  }
}

// A cobweb or bomb is broken with the top waste card, which is thrown away; an emptied waste pile
// is refilled from the stock at once.
void ThrowTop(const Table& t, State& s) {
  // Cleared before the refill below, because the card turned there may be a golden one that sets
  // the flag again.
  s.golden = false;
  if (s.wasteLen) s.wasteLen--;
  if (s.remaining && s.wasteLen == 0 && StockLeft(t, s) > 0) TurnStock(t, s);
}

}  // namespace

// Run this after cards and emptyAt are filled, and again whenever cards change: the masks, hazard
// indices and under lists drive the moves and the keys.
void Table::Finish() {
  assert(cards.size() <= size_t(kMaxSlots) && "at most 64 tableau cards");
  allMask = bombMask = cobwebMask = bigFishMask = littleFishMask = 0;
  hazardIndex.fill(-1);
  rankMask.fill(0);
  hazardCount = 0;
  for (size_t i = 0; i < cards.size(); ++i) {
    uint64_t bit = 1ull << i;
    allMask |= bit;
    if (cards[i].rank >= 1 && cards[i].rank <= 13) rankMask[size_t(cards[i].rank)] |= bit;
    CardSkillType k = cards[i].kind;
    if (k == CardSkillType::Bomb) bombMask |= bit;
    if (k == CardSkillType::Cobweb) cobwebMask |= bit;
    if (k == CardSkillType::Fish_Big) bigFishMask |= bit;
    if (k == CardSkillType::Fish_Little) littleFishMask |= bit;
    if (k == CardSkillType::Bomb || IsFish(k)) {
      assert(hazardCount < kMaxHazards && "too many bombs and fish on one tableau");
      // Numbers bombs and fish in slot order; the number is the card's place in State::openedAt,
      // which holds kMaxHazards entries.
      hazardIndex[i] = int8_t(hazardCount++);
    }
  }
  assert(!emptyAt.empty() && "a table needs its stock end");
  throwers = (bombMask | cobwebMask) != 0;
  under.fill(0);
  // Turns coveredBy round: if slot 5 lies on card 2, bit 2 is set in under[5].
  for (size_t i = 0; i < cards.size(); ++i)
    for (uint64_t m = cards[i].coveredBy; m; m &= m - 1) under[size_t(std::countr_zero(m))] |= 1ull << i;
  std::array<uint64_t, kMaxSlots> deep = under;
  // Close over chains of cards; layouts are shallow, so a few rounds settle it.
  for (bool changed = true; changed;) {
    // Bits are only ever added, so the rounds end once nothing new is reached.
    changed = false;
    for (size_t i = 0; i < cards.size(); ++i) {
      uint64_t all = deep[i];
      for (uint64_t m = deep[i]; m; m &= m - 1) all |= deep[size_t(std::countr_zero(m))];
      if (all != deep[i]) deep[i] = all, changed = true;
    }
  }
  // Counting bits counts a card once even when several chains lead to it. With 9 on 5 and 5 on 2,
  // below[9] is 2.
  for (size_t i = 0; i < cards.size(); ++i) below[i] = uint8_t(std::popcount(deep[i]));
}

// Depends on waste being the last member of State: a field placed after it would not be copied.
// Entries of `to` beyond wasteLen stay stale and must not be read.
void CopyState(State& to, const State& from) {
  std::memcpy(static_cast<void*>(&to), &from, offsetof(State, waste) + size_t(from.wasteLen));
}

std::string ToString(const Move& m) {
  switch (m.kind) {
    case Move::Kind::Tap: return std::to_string(m.slot);
    case Move::Kind::Stock: return "stock";
    case Move::Kind::Buy: return "buy";
  }
  return "?";
}

bool Matches(int a, int b) {
  // Without this an ace (1) would match an empty pile (0), as they differ by one.
  if (a <= 0 || b <= 0) return false;
  int d = a > b ? a - b : b - a;
  // Among ranks 1 to 13 a difference of 12 occurs only between king and ace.
  return d == 1 || d == 12;
}

bool Uncovered(const Table&, const State& s, int slot) { return s.free >> slot & 1; }

State Start(const Table& t) {
  State s;
  s.remaining = t.allMask;
  s.cobwebs = t.cobwebMask;
  for (size_t i = 0; i < t.cards.size(); ++i)
    if (!t.cards[i].coveredBy) s.free |= 1ull << i;
  // The first refresh marks the cards open in the deal, the second those that a colour or volcanic
  // first card uncovers. The move count is still 0, so both stamp 0.
  Refresh(t, s);
  TurnStock(t, s);
  Refresh(t, s);
  return s;
}

// Each refusal returns before the first change to s, which lets callers try a move without saving
// the state. A new check belongs ahead of the mutations too.
bool Apply(const Table& t, State& s, const Move& m, int purchaseBudget) {
  if (s.lost || Won(s)) return false;
  switch (m.kind) {
    case Move::Kind::Stock:
      if ((s.golden && GoldenUsable(t, s)) || StockLeft(t, s) <= 0) return false;
      TurnStock(t, s);
      break;
    case Move::Kind::Buy:
      // emptyAt has one entry per number of purchases, so the next count must still be a valid
      // index: four entries allow three purchases.
      if (StockLeft(t, s) > 0 || s.purchases >= purchaseBudget || s.purchases + 1 >= int(t.emptyAt.size()))
        return false;
      // The bought cards are already in t.stock; only the stock's end moves. With emptyAt {30, 35}
      // and stockIndex 30, StockLeft goes from 0 to 5.
      s.purchases++;
      break;
    case Move::Kind::Tap: {
      if (m.slot < 0 || m.slot >= int(t.cards.size()) || !Uncovered(t, s, m.slot)) return false;
      int partner = -1;
      switch (Classify(t, s, m.slot, &partner)) {
        case TapAction::Refuse: return false;
        case TapAction::Play:
          Remove(t, s, m.slot);
          s.golden = false;
          Push(t, s, t.cards[m.slot].rank);
          break;
        case TapAction::Clear:
          // Only the cobweb goes; the card stays on the table and needs another tap to be played.
          s.cobwebs &= ~(1ull << m.slot);
          ThrowTop(t, s);
          break;
        case TapAction::Defuse:
          Remove(t, s, m.slot);
          ThrowTop(t, s);
          break;
        // Neither fish is pushed, so the waste top stays as it was.
        case TapAction::FishEat: Remove(t, s, partner); [[fallthrough]];
        case TapAction::FishTake: Remove(t, s, m.slot); break;
      }
      break;
    }
  }
  AfterMove(t, s);
  return true;
}

void LegalMoves(const Table& t, const State& s, std::vector<Move>& out, int purchaseBudget) {
  out.clear();
  if (s.lost || Won(s)) return;
  for (uint64_t m = UncoveredMask(t, s); m; m &= m - 1) {
    int slot = std::countr_zero(m), partner = -1;
    if (Classify(t, s, slot, &partner) != TapAction::Refuse) out.push_back({Move::Kind::Tap, slot});
  }
  int left = StockLeft(t, s);
  // These conditions mirror the ones in Apply and have to change together with them.
  if (left > 0 && (!s.golden || !GoldenUsable(t, s))) out.push_back({Move::Kind::Stock, -1});
  if (left <= 0 && s.purchases < purchaseBudget && s.purchases + 1 < int(t.emptyAt.size()))
    out.push_back({Move::Kind::Buy, -1});
}

uint32_t RanksLeft(const Table& t, const State& s) {
  uint32_t out = 0;
  for (int r = 1; r <= 13; ++r)
    if (t.rankMask[size_t(r)] & s.remaining) out |= 1u << r;
  return out;
}

uint64_t Key(const Table& t, const State& s) {
  uint64_t h = Mix(s.remaining, uint64_t(s.stockIndex) | uint64_t(s.purchases) << 16 | uint64_t(s.golden) << 24);
  // Each cobweb or bomb still on the table may throw away one waste card, so that many cards
  // under the top can still come into play.
  uint64_t throwers = s.remaining & ((s.cobwebs) | t.bombMask);
  if (!throwers) {
    // Tops are told apart only by what they can take. With ranks 4 and 9 left, a top of 5 and a
    // top of 3 both reduce to the bit for 4 and share a key.
    h = Mix(h, Neighbours(Top(s)) & RanksLeft(t, s));
  } else {
    h = Mix(h, s.cobwebs);
    // Two throwers left make the top three waste cards count.
    int depth = 1 + std::popcount(throwers);
    uint64_t packed = 0;
    for (int k = 0; k < depth; ++k) {
      int idx = s.wasteLen - 1 - k;
      // Four bits hold a rank of 1 to 13, and 15 stands for a place below the bottom of the pile.
      // Sixteen places fill a word, which is then mixed in.
      packed = packed << 4 | uint64_t(idx >= 0 ? s.waste[size_t(idx)] : 15);
      if ((k & 15) == 15) h = Mix(h, packed), packed = 0;
    }
    h = Mix(h, packed);
  }
  if (t.hazardCount) {
    for (uint64_t m = s.remaining & s.opened & t.bombMask; m; m &= m - 1) {
      int slot = std::countr_zero(m);
      // The age is used instead of the move numbers, so positions reached in different numbers of
      // moves can still share a key.
      int age = s.moves - s.openedAt[t.hazardIndex[slot]];
      h = Mix(h, uint64_t(slot) << 16 | uint64_t(age < t.bombMoves ? age : t.bombMoves));
    }
    // Which fish eats which depends only on the order the open fish were uncovered in.
    if ((s.remaining & t.bigFishMask) && (s.remaining & t.littleFishMask)) {
      uint64_t open = s.remaining & s.opened & (t.bigFishMask | t.littleFishMask);
      for (uint64_t m = open; m; m &= m - 1) {
        int slot = std::countr_zero(m);
        uint32_t mine = uint32_t(s.openedAt[t.hazardIndex[slot]]) << 6 | uint32_t(slot);
        // Counts the open fish uncovered earlier, so stamps 3 and 8 give the same orders as 4 and
        // 20.
        int order = 0;
        for (uint64_t o = open; o; o &= o - 1) {
          int other = std::countr_zero(o);
          if ((uint32_t(s.openedAt[t.hazardIndex[other]]) << 6 | uint32_t(other)) < mine) order++;
        }
        // Bit 40 keeps fish entries apart from bomb entries, which stay far below it.
        h = Mix(h, uint64_t(slot) << 8 | uint64_t(order) | 1ull << 40);
      }
    }
  }
  return h;
}

}  // namespace tools
