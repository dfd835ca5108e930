/*
 * Builds the table of one game from the level's rules: first the tableau, then the initial stock,
 * then the stock turned card by card, with the cards that add-three cards and purchases append. A
 * Dealer carries the state between these steps: the remaining deck, the waste, the ranks handed
 * out and the counts of specials. It owns a copy of the caller's generator, and all random numbers
 * come from that copy in sequence, so adding, dropping or moving one draw changes everything dealt
 * after it. PlayOutStock enters the same turning loop with a given deck state and stock.
 */
#include "game/solver/Deal.h"

#include <algorithm>
#include <optional>

#include "engine/core/Random.h"
#include "game/core/TableRules.h"

namespace tools {
namespace {

using game::CardSkillType;

// The table builder's deck and stock bookkeeping for one game.
class Dealer {
 public:
  Dealer(const LevelRules& rules, const tp::Random& rng, DeckState state = {})
      : rules_(rules),
        rng_(rng),
        deck_(std::move(state.deck)),
        waste_(std::move(state.waste)),
        fiveMore_(std::move(state.fiveMore)),
        counters_(state.counters),
        tikiIndex_(state.tikiIndex) {}

  tp::Random& Rng() { return rng_; }

  // Deck numbers run from 1 to 52, thirteen to a suit: 13 is rank 13 of suit 0, 14 is rank 1 of
  // suit 1.
  static int RankOf(int deckNumber) { return deckNumber % 13 == 0 ? 13 : deckNumber % 13; }
  static int SuitOf(int deckNumber) { return (deckNumber - 1) / 13; }

  // Swaps a random card of the first n to the end and shrinks n. Range leaves out its upper bound,
  // so i stays a valid index. A deck of 52 uses 51 random numbers.
  void Shuffle(std::vector<int>& v) {
    for (int n = int(v.size()); n > 1;) {
      int i = rng_.Range(0, n);
      --n;
      std::swap(v[size_t(i)], v[size_t(n)]);
    }
  }

  // A deck that is absent has not been opened yet and gets its 52 cards here; one that is empty is
  // used up and the waste takes over. What is left is shuffled again before each card, which is
  // part of the random sequence.
  int Draw(bool init) {
    if (!deck_) {
      deck_.emplace();
      for (int i = 1; i <= 52; ++i) deck_->push_back(i);
    } else if (deck_->empty()) {
      return FromWaste(init);
    }
    Shuffle(*deck_);
    int d = deck_->front();
    deck_->erase(deck_->begin());
    return d;
  }

  bool Dealt(int rank) const { return std::find(fiveMore_.begin(), fiveMore_.end(), rank) != fiveMore_.end(); }

  // Finds the first remaining deck card whose rank is not in fiveMore_ and notes that rank, but
  // leaves the card in the deck. An absent deck becomes an empty one here, so a later Draw goes to
  // the waste instead of opening 52 cards.
  std::optional<int> FromUnusedDeck(bool init) {
    if (!deck_) deck_.emplace();
    if (init && deck_->empty()) return rng_.Range(1, 52);
    for (int d : *deck_) {
      int r = RankOf(d);
      if (!Dealt(r)) {
        fiveMore_.push_back(r);
        return r;
      }
    }
    return std::nullopt;
  }

  // Takes a rank back from the waste, preferring a plain card whose rank was not handed out yet.
  // The search starts at a random index and wraps to 1, so the newest card at index 0 is never
  // taken: with n 5 and s 3 it looks at 3, 4, 1, 2.
  int FromWaste(bool init) {
    int n = int(waste_.size());
    if (n <= 2) return FromUnusedDeck(init).value_or(1);
    int s = rng_.Range(1, n);
    int take = -1;
    for (int k = 0, p = s; k < n - 1; ++k, p = p + 1 < n ? p + 1 : 1) {
      if (waste_[size_t(p)].kind == CardSkillType::None && !Dealt(waste_[size_t(p)].rank)) {
        take = p;
        break;
      }
    }
    if (take < 0) {
      // Nothing fresh was found. With 13 or more ranks noted and a plain card at the start index
      // the list begins anew; otherwise the unused deck is tried, and failing that the start card
      // is taken although its rank may repeat.
      if (fiveMore_.size() >= 13 && waste_[size_t(s)].kind == CardSkillType::None) {
        fiveMore_.clear();
      } else if (auto r = FromUnusedDeck(false)) {
        return *r;
      }
      take = s;
    }
    int rank = waste_[size_t(take)].rank;
    fiveMore_.push_back(rank);
    waste_.erase(waste_.begin() + take);
    return rank;
  }

  // The special-card plan of the initial stock: (position, kind) pairs.
  std::vector<std::pair<int, CardSkillType>> Plan() {
    static constexpr CardSkillType kinds[5] = {CardSkillType::Red, CardSkillType::Black, CardSkillType::Golden,
                                               CardSkillType::AddCard_3, CardSkillType::Volcanic};
    std::vector<std::pair<int, CardSkillType>> plan;
    int n = rules_.bottom2CardCount;
    for (int k = 0; k < 5; ++k) {
      const SpecialRule& r = rules_.specials[size_t(k)];
      if (r.min == 0 && r.max == 0) continue;
      int placed = 0;
      // The game retries a taken position forever; a level asking for more cards than positions
      // would hang it, so give up after many tries.
      for (int tries = 0; tries < 1000; ++tries) {
        // The minimum is placed without a roll, then each further card needs one until the
        // maximum. With min 1, max 3 and chance 30 the first is certain, and another try follows
        // on rolls 0 to 29. A taken position costs a try and a new roll.
        if (placed >= r.min && (placed >= r.max || r.min >= r.max || rng_.Range(0, 100) >= r.chance)) break;
        int pos = kinds[k] == CardSkillType::AddCard_3 ? rng_.Range(0, n - 3) : rng_.Range(0, n + 1);
        bool taken = std::any_of(plan.begin(), plan.end(), [&](auto& p) { return p.first == pos; });
        if (taken) continue;
        plan.emplace_back(pos, kinds[k]);
        placed++;
      }
    }
    return plan;
  }

  // Specials of a deal during play (add-three cards, purchases).
  std::vector<CardSkillType> PlanDuringPlay(int count) {
    static constexpr std::pair<StockSpecial, CardSkillType> order[5] = {{StockSpecial::Black, CardSkillType::Black},
                                                                        {StockSpecial::Red, CardSkillType::Red},
                                                                        {StockSpecial::Golden, CardSkillType::Golden},
                                                                        {StockSpecial::Blossom,
                                                                         CardSkillType::AddCard_3},
                                                                        {StockSpecial::Volcano,
                                                                         CardSkillType::Volcanic}};
    std::vector<CardSkillType> out(size_t(count), CardSkillType::None);
    for (int key = 0; key < count; ++key) {
      std::vector<int> candidates;
      for (int k = 0; k < 5; ++k) {
        const SpecialRule& r = rules_.specials[size_t(order[k].first)];
        int c = counters_[size_t(order[k].first)];
        // At the maximum the roll is skipped and uses no random number. A chance of 30 passes on
        // rolls 0 to 30. A kind below its minimum is a candidate even when its roll fails.
        bool roll = c < r.max && r.chance >= rng_.Range(0, 100);
        if (roll || c < r.min) candidates.push_back(k);
      }
      if (candidates.empty()) continue;
      int pick = candidates[size_t(rng_.Range(0, int(candidates.size())))];
      // Counting ends once tikiIndex_ passes 4; later specials are still dealt, but the counters
      // stay as they are.
      if (tikiIndex_ <= 4) {
        counters_[size_t(order[pick].first)]++;
        tikiIndex_++;
      }
      out[size_t(key)] = order[pick].second;
    }
    return out;
  }

  std::vector<DeckCard> DealDuringPlay(int count) {
    // The plan for all cards comes first, so its rolls precede every rank draw. Planned specials
    // then draw from the deck, while plain cards reuse a rank from the waste with a random suit.
    std::vector<CardSkillType> plan = PlanDuringPlay(count);
    std::vector<DeckCard> cards;
    for (int key = 0; key < count; ++key) {
      DeckCard c;
      if (plan[size_t(key)] != CardSkillType::None) {
        int d = Draw(false);
        c.rank = RankOf(d), c.suit = SuitOf(d), c.kind = plan[size_t(key)];
      } else {
        c.rank = FromWaste(false);
        c.suit = rng_.Range(0, 4);
      }
      cards.push_back(c);
    }
    return cards;
  }

  std::vector<DeckCard>& Waste() { return waste_; }

 private:
  // Held by reference, so the rules must outlive the dealer.
  const LevelRules& rules_;
  tp::Random rng_;
  std::optional<std::vector<int>> deck_;
  std::vector<DeckCard> waste_;  // plain stock cards turned, most recent first
  std::vector<int> fiveMore_;    // ranks handed out by deals during play
  std::array<int, 5> counters_{};
  int tikiIndex_ = 0;
};

// Apart from the types that carry no skill, the cast relies on both enums using the same numbers.
CardSkillType SkillOf(game::CardType t) {
  int v = int(t);
  if (v == 4 || v == 8 || (v >= 14 && v <= 18)) return CardSkillType::None;
  return CardSkillType(v);
}

// Turns the stock in order, as the game does, recording each card as it is turned.
void TurnInOrder(Dealer& dealer, std::vector<DeckCard>& queue, Table& t, int maxPurchases) {
  tp::Random& rng = dealer.Rng();
  int purchases = 0;
  for (size_t idx = 0;; ++idx) {
    if (idx == queue.size()) {
      // Notes how many cards had been turned when the stock ran out. With maxPurchases 2 there are
      // up to three entries, as the last one ends the loop without a deal.
      t.emptyAt.push_back(int(idx));
      if (purchases >= maxPurchases) break;
      purchases++;
      for (auto& c : dealer.DealDuringPlay(5)) queue.push_back(c);
    }
    std::vector<DeckCard>& waste = dealer.Waste();
    size_t left = queue.size() - idx;
    if (left >= 10) {
      // The card tenth from the end takes the rank of an earlier turned card.
      DeckCard& c = queue[queue.size() - 10];
      int n = int(waste.size());
      // Only a plain card without a suit set by the level may change. In a queue of 25 the card is
      // index 15, and it can be rewritten on every turn up to its own, so this has to come before
      // the card is read below.
      if (c.suitField == 0 && c.kind == CardSkillType::None && n >= 2) {
        int s = rng.Range(1, n);
        for (int k = 0, p = s; k < n - 1; ++k, p = p + 1 < n ? p + 1 : 1) {
          if (waste[size_t(p)].kind == CardSkillType::None) {
            c.rank = waste[size_t(p)].rank, c.suit = waste[size_t(p)].suit, c.suitField = waste[size_t(p)].suitField;
            break;
          }
        }
      }
    }
    // A copy, because the deals below append to the queue and may move its storage.
    DeckCard card = queue[idx];
    if (card.kind == CardSkillType::None) waste.insert(waste.begin(), card);
    t.stock.push_back({card.rank, card.suit, card.kind});
    // Add-three cards can deal further add-three cards; the game has no bound, the tool needs one.
    if (card.kind == CardSkillType::AddCard_3 && queue.size() < 400)
      for (auto& c : dealer.DealDuringPlay(3)) queue.push_back(c);
  }
}

}  // namespace

// An early level with bottom2CardCount 20 starts with 26 cards, a later one with 21.
int InitialStockSize(const LevelRules& rules) {
  bool early = rules.family == game::LevelType::Gamel && rules.number <= 60;
  return rules.bottom2CardCount + (early ? 6 : 1);
}

// The stock is taken by value because it serves as the growing queue. With no purchases allowed,
// emptyAt ends up with one entry; the table's other fields are left alone.
void PlayOutStock(const LevelRules& rules, DeckState deck, std::vector<DeckCard> stock, const tp::Random& rng,
                  Table& t) {
  Dealer dealer(rules, rng, std::move(deck));
  t.stock.clear();
  t.emptyAt.clear();
  TurnInOrder(dealer, stock, t, 0);
}

Table MakeTable(const LevelRules& rules, uint64_t seed, const DealOptions& options) {
  return MakeTable(rules, tp::Random(seed), options);
}

Table MakeTable(const LevelRules& rules, const tp::Random& source, const DealOptions& options) {
  Dealer dealer(rules, source);
  tp::Random& rng = dealer.Rng();
  Table t;
  // The dealer draws from its own copy, so source still holds the state this table started from.
  t.seed = source.CurrentSeed();
  t.bombMoves = options.bombMoves;
  t.lastCardHelp = game::LastCardHelpOn(rules.family, options.passLevel, rules.number, false);
  t.lastCardHelpIfBought = game::LastCardHelpOn(rules.family, options.passLevel, rules.number, true);

  // Tableau.
  int a = 0;
  for (const SlotRule& s : rules.slots)
    if (s.type == game::CardType::Normal && s.down.empty() && !s.up.empty()) a++;
  // Keeps the division below defined when no slot qualifies. With a 4 and a bonus chance of 20 the
  // limit is 0.25 * 0.2 = 0.05.
  a = std::max(a, 1);
  float bonusLimit = (1.0f / float(a)) * (rules.bonusCardChance * 0.01f);
  for (const SlotRule& s : rules.slots) {
    TableCard c;
    float r = rng.Value();
    int v = int(s.type);
    bool placeholder = v == 4 || v == 8 || (v >= 14 && v <= 18);
    CardSkillType kind = CardSkillType(v);
    if (r < bonusLimit) {
      if (kind == CardSkillType::None) kind = CardSkillType::AddCoin;
    } else if (placeholder) {
      kind = CardSkillType::None;
    }
    int rank = int(s.face), suit = int(s.suit);
    int d = 0;
    // A face of 0 asks for a drawn card; a fixed face takes nothing from the deck. Suits in the
    // rules count from 1, with 0 for "not set", so 3 becomes 2; an unset suit follows the drawn
    // card or is rolled.
    if (rank == 0) d = dealer.Draw(true), rank = Dealer::RankOf(d);
    if (suit != 0) suit -= 1;
    else suit = d ? Dealer::SuitOf(d) : rng.Range(0, 4);
    c.kind = kind;
    // The rank is dropped only here, after any draw, so a fish still uses up its deck card.
    c.rank = (kind == CardSkillType::Fish_Big || kind == CardSkillType::Fish_Little) ? -1 : rank;
    c.suit = suit;
    // One bit for each covering slot, which works for slot indices 0 to 63.
    for (int u : s.up) c.coveredBy |= 1ull << u;
    t.cards.push_back(c);
  }
  // Bonus coins only survive at least two layers deep.
  for (size_t i = 0; i < t.cards.size(); ++i) {
    if (t.cards[i].kind != CardSkillType::AddCoin) continue;
    const std::vector<int>& up = rules.slots[i].up;
    // True as well for a card with nothing on it, since all_of holds for an empty list.
    bool shallow = std::all_of(up.begin(), up.end(), [&](int u) { return rules.slots[size_t(u)].up.empty(); });
    if (shallow) t.cards[i].kind = CardSkillType::None;
  }

  // Initial stock.
  auto plan = dealer.Plan();
  int count = InitialStockSize(rules);
  std::vector<DeckCard> queue;
  if (!rules.bottom2Data.empty()) {
    for (int i = 0; i < count; ++i) {
      DeckCard c;
      if (i < int(rules.bottom2Data.size())) {
        const StockRule& e = rules.bottom2Data[size_t(i)];
        int rank = int(e.face), suit = int(e.suit), d = 0;
        if (rank == 0) d = dealer.Draw(true), rank = Dealer::RankOf(d);
        if (suit != 0) suit -= 1;
        else suit = d ? Dealer::SuitOf(d) : rng.Range(0, 4);
        // suitField keeps the suit as the level gave it, which is how the turning loop knows a
        // fixed card from one it may change.
        c.rank = rank, c.suit = suit, c.suitField = int(e.suit), c.kind = SkillOf(e.type);
      } else {
        c.rank = rng.Range(1, 13);
        c.suit = rng.Range(0, 4);
      }
      if (i == rules.bottom2CardCount) dealer.Waste().insert(dealer.Waste().begin(), c);
      queue.push_back(c);
    }
  } else {
    for (int i = 0; i < count; ++i) {
      int d = dealer.Draw(true);
      queue.push_back({Dealer::RankOf(d), Dealer::SuitOf(d), 0, CardSkillType::None});
    }
    // The plan can name position 0, but the first stock card stays plain.
    for (auto& [pos, kind] : plan)
      if (pos >= 1 && pos < count) queue[size_t(pos)].kind = kind;
  }

  TurnInOrder(dealer, queue, t, options.maxPurchases);
  t.Finish();
  return t;
}

}  // namespace tools
