// Dealing one game of a level the way the card table does: ranks drawn from a shuffled deck for
// Joker slots, bonus coins, the stock with its special-card plan, and the stock's later life
// (re-valued cards, add-three deals, purchases of five) worked out in turning order.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Random.h"
#include "game/core/Types.h"
#include "game/solver/Rules.h"

namespace tools {

struct SlotRule {
  game::CardType type = game::CardType::Normal;
  game::FaceValue face = game::FaceValue::Joker;
  game::Suit suit = game::Suit::None;
  std::vector<int> down, up;
};

struct StockRule {
  game::CardType type = game::CardType::Normal;
  game::FaceValue face = game::FaceValue::Joker;
  game::Suit suit = game::Suit::None;
};

struct SpecialRule {
  int min = 0, max = 1, chance = 5;
};

// Index of the five stock specials in LevelRules::specials, in the level file's order.
enum class StockSpecial { Red = 0, Black = 1, Golden = 2, Blossom = 3, Volcano = 4 };

// What the deal reads from a level definition.
struct LevelRules {
  game::LevelType family = game::LevelType::Gamel;
  int number = 1;
  std::vector<SlotRule> slots;
  int bottom2CardCount = 8;
  std::array<SpecialRule, 5> specials{};
  float bonusCardChance = 10;
  std::vector<StockRule> bottom2Data;
};

// A stock card with the level file's suit field (fixed cards keep their rank when the stock re-values).
struct DeckCard {
  int rank = 0, suit = 0;
  int suitField = 0;  // the level file's Suit for fixed stock cards, else 0
  game::CardSkillType kind = game::CardSkillType::None;
};

// The table builder's deck bookkeeping part-way through a game.
struct DeckState {
  std::optional<std::vector<int>> deck;  // the deck numbers (1..52) left; absent before the first draw
  std::vector<DeckCard> waste;           // plain stock cards turned, most recent first
  std::vector<int> fiveMore;             // ranks handed out by deals during play
  std::array<int, 5> counters{};         // specials dealt during play, by StockSpecial
  int tikiIndex = 0;
};

struct DealOptions {
  int maxPurchases = 3;  // purchases of five the stock sequence is worked out for
  int bombMoves = 20;
  int passLevel = 0;  // the player's passed levels: the last-card help stops after 220
};

// The dealt table for one seed. Deterministic in (rules, seed, options).
Table MakeTable(const LevelRules& rules, uint64_t seed, const DealOptions& options = {});
// The table the game deals when its random source stands at rng (a copy; rng is not moved).
Table MakeTable(const LevelRules& rules, const tp::Random& rng, const DealOptions& options = {});

// The stock of a game in play (`stock` top first) in turning order, as the game will turn it with
// the random source standing at `rng`: re-valued cards and the cards add-three cards deal, without
// purchases. Fills t.stock and t.emptyAt.
void PlayOutStock(const LevelRules& rules, DeckState deck, std::vector<DeckCard> stock, const tp::Random& rng,
                  Table& t);

// Stock cards the game deals at the start: bottom2CardCount plus 6 in the first 60 main levels,
// plus 1 elsewhere.
int InitialStockSize(const LevelRules& rules);

}  // namespace tools
