#include "game/table/TableHint.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Sequence.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "game/core/TableRules.h"
#include "game/data/UserData.h"
#include "game/solver/Deal.h"
#include "game/solver/DealFile.h"
#include "game/solver/LevelRulesFromData.h"
#include "game/table/Bomb.h"
#include "game/table/BuildCard.h"
#include "game/table/Card.h"
#include "game/table/GameManage.h"
#include "game/table/GreenPointUI.h"
#include "game/ui/MyUiManager.h"

namespace game {
namespace {

using tools::Hint;

// Move counts of the position start here, so bombs and fish uncovered earlier get earlier counts.
constexpr int kMovesBase = 1000;

tools::DeckCard EntryOf(const Card* c) { return {c->number, c->abcd, c->suit, c->cardSkillType}; }

int IndexIn(const std::vector<Card*>& list, const Card* c) {
  const auto it = std::find(list.begin(), list.end(), c);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

uint64_t Mix(uint64_t h, uint64_t v) { return SplitMix64(h ^ (v + 0x9E3779B97F4A7C15ull)); }

// The deal as the solver reads it: a search's lost states hold while it stays the same.
uint64_t TableKey(const tools::Table& t) {
  uint64_t h = Mix(t.seed, static_cast<uint64_t>(t.lastCardHelp) << 8 | static_cast<uint64_t>(t.bombMoves));
  for (const tools::TableCard& c : t.cards)
    h = Mix(Mix(h, static_cast<uint64_t>((c.rank + 2) * 64 + int(c.kind)) << 8 | static_cast<uint64_t>(c.suit)),
            c.coveredBy);
  for (const tools::StockCard& c : t.stock) h = Mix(h, static_cast<uint64_t>((c.rank + 2) * 64 + int(c.kind)));
  for (int e : t.emptyAt) h = Mix(h, static_cast<uint64_t>(e));
  return h;
}

// Everything of the play state the hint depends on.
uint64_t StateKey(const tools::State& s) {
  uint64_t h = Mix(s.remaining, s.cobwebs);
  h = Mix(h, s.opened);
  h = Mix(h, s.golden);
  for (int i = 0; i < s.wasteLen; ++i) h = Mix(h, static_cast<uint64_t>(s.waste[static_cast<size_t>(i)] + 64));
  for (uint16_t a : s.openedAt) h = Mix(h, a);
  return h;
}

struct Remembered {
  uint64_t key = 0;
  bool valid = false;
  Hint hint;
  uint64_t toldDead = 0;  // the dead position the banner was last shown for
};
Remembered gLast;

}  // namespace

std::optional<tools::DealtGame> LiveGame(const GameManage& gm) {
  if (!gm.buildCard || !gm.levelData) return std::nullopt;
  tools::DealtGame g;
  int slots = 0, hazards = 0;
  for (const Card* c : gm.cards_ShowPos) {
    if (c->cardNumber < 0) return std::nullopt;
    slots = std::max(slots, c->cardNumber + 1);
    for (int u : c->coveredByCards) slots = std::max(slots, u + 1);
    if (c->cardSkillType == CardSkillType::Bomb || c->IsFish()) ++hazards;
  }
  if (slots > tools::kMaxSlots || hazards > tools::kMaxHazards) return std::nullopt;
  g.tableau.resize(static_cast<size_t>(slots));
  for (const Card* c : gm.cards_ShowPos) {
    tools::TableCard& tc = g.tableau[static_cast<size_t>(c->cardNumber)];
    tc.kind = c->cardSkillType;
    // A cleared web or a stopped bomb leaves a plain card behind.
    if ((tc.kind == CardSkillType::Cobweb || tc.kind == CardSkillType::Bomb) && !c->cardShowTypeObj)
      tc.kind = CardSkillType::None;
    tc.rank = c->IsFish() ? -1 : c->number;
    tc.suit = c->abcd;
    for (int u : c->coveredByCards) tc.coveredBy |= 1ull << u;
  }
  // The stock as the game will turn it: the builder's deck bookkeeping and the random source as
  // it stands re-value cards and deal the add-three cards' cards as the turns will.
  const BuildCard& b = *gm.buildCard;
  g.deck.deck = b.cardNumber;
  for (const BuildCard::WasteEntry& e : b.myWastePileCards) g.deck.waste.push_back({e.number, e.abcd, e.suit, e.kind});
  g.deck.fiveMore = b.myfiveMoreDealt;
  g.deck.counters = {b.redCount, b.blackCount, b.goldenCount, b.blossomCount, b.volcanoCount};
  g.deck.tikiIndex = b.tikiIndex;
  for (const Card* c : gm.cards_BottomPos2) g.stock.push_back(EntryOf(c));
  g.rules = tools::RulesFromData(*gm.levelData, GameManage::levelType(), gm.level);
  g.rules.slots.clear();
  g.rng = tp::Random::Global();
  g.lastCardHelp = LastCardHelpOn(GameManage::levelType(), UserData::DB_PassLevel(), gm.level, gm.isBuyCard);
  g.lastCardHelpIfBought = LastCardHelpOn(GameManage::levelType(), UserData::DB_PassLevel(), gm.level, true);
  g.bombMoves = tools::DealOptions{}.bombMoves;
  return g;
}

std::optional<LivePosition> ReadPosition(const GameManage& gm) {
  // While a card flies or a skill runs the table is between two positions.
  if (!GameManage::gameStar || !gm.AcceptsInput() || gm.wild || !gm.currentCard) return std::nullopt;
  std::optional<tools::DealtGame> g = LiveGame(gm);
  if (!g) return std::nullopt;
  // The live table asks for no purchases: the help after buying only counts once cards were bought.
  g->lastCardHelpIfBought = false;
  LivePosition p;
  p.table = tools::TableOf(*g);
  tools::Table& t = p.table;
  tools::State& s = p.state;
  for (const Card* c : gm.cards_ShowPos) {
    const uint64_t bit = 1ull << c->cardNumber;
    s.remaining |= bit;
    if (t.cards[static_cast<size_t>(c->cardNumber)].kind == CardSkillType::Cobweb) s.cobwebs |= bit;
    if (c->openStatus) s.opened |= bit;
  }

  for (size_t i = 0; i < t.cards.size(); ++i)
    if ((s.remaining >> i & 1) && !(t.cards[i].coveredBy & s.remaining)) s.free |= 1ull << i;
  s.golden = gm.wildGolden;
  s.moves = kMovesBase;
  // A card uncovered by the last move is found open by the refresh that follows it a frame later:
  // it counts as open now (a fish that has just come free can eat at once).
  const uint64_t pending = s.free & ~s.opened;
  s.opened |= pending;
  for (const Card* c : gm.cards_ShowPos) {
    const int h = t.hazardIndex[static_cast<size_t>(c->cardNumber)];
    if (h < 0 || !(s.opened >> c->cardNumber & 1)) continue;
    uint16_t at = kMovesBase;
    if (pending >> c->cardNumber & 1) {
      s.openedAt[static_cast<size_t>(h)] = at;  // uncovered now, after every fish found before
      continue;
    }
    if (t.cards[static_cast<size_t>(c->cardNumber)].kind == CardSkillType::Bomb) {
      // The ring's spent share as moves spent, short of the last one.
      const game::Bomb* b = c->cardShowTypeObj ? c->cardShowTypeObj->GetComponent<game::Bomb>() : nullptr;
      const int used = b ? static_cast<int>(std::lround((1 - b->fill) * t.bombMoves)) : 0;
      at = static_cast<uint16_t>(kMovesBase - std::clamp(used, 0, t.bombMoves - 1));
    } else {
      // Fish eat in the order they were uncovered.
      const int big = IndexIn(gm.bigFish_Open, c), little = IndexIn(gm.littleFish_Open, c);
      at = static_cast<uint16_t>(kMovesBase / 2 + std::max(big, little) + 1);
    }
    s.openedAt[static_cast<size_t>(h)] = at;
  }

  // Cobwebs and bombs throw the top waste card away, so the cards under it count then.
  std::vector<int> waste;
  if (t.throwers) {
    for (const Card* c : gm.cards_BottomPos1)
      if (c != gm.wildObj && c != gm.volcanicObj && c != gm.currentCard && c->number > 0) waste.push_back(c->number);
    const size_t keep = tools::kMaxWaste / 2;
    if (waste.size() >= keep) waste.erase(waste.begin(), waste.end() - static_cast<long>(keep - 1));
  }
  waste.push_back(gm.currentCard->number);
  s.wasteLen = static_cast<int>(waste.size());
  for (size_t i = 0; i < waste.size(); ++i) s.waste[i] = static_cast<int8_t>(waste[i]);
  return p;
}

tools::Hint TableHint(const GameManage& gm) {
  const std::optional<LivePosition> p = ReadPosition(gm);
  if (!p) return {};
  const uint64_t table = TableKey(p->table), position = StateKey(p->state);
  const uint64_t key = Mix(table, position);
  const bool same = gLast.valid && gLast.key == key;
  if (same && gLast.hint.kind != Hint::Kind::Unknown) return gLast.hint;
  // The player took the hinted move: the rest of the line still wins, unless chance changed the
  // cards to come.
  Hint h;
  if (!same && gLast.valid && gLast.hint.line.size() > 1)
    h = tools::FollowLine(p->table, p->state, {gLast.hint.line.begin() + 1, gLast.hint.line.end()});
  // A search cut short goes on where it stopped.
  static tools::HintSearch search;
  if (h.kind == Hint::Kind::Unknown) h = search.Next(p->table, p->state, table, position);
  gLast.key = key;
  gLast.valid = true;
  gLast.hint = h;
  return h;
}

nlohmann::json HintJson(const GameManage& gm) {
  const Hint h = TableHint(gm);
  switch (h.kind) {
    case Hint::Kind::Slot: return {{"slot", h.slot}};
    case Hint::Kind::Stock: return {{"stock", true}};
    case Hint::Kind::None: return {{"none", true}};
    case Hint::Kind::Unknown: break;
  }
  return nullptr;
}

namespace {

// Points at the hinted card or the stock, or says that no line wins; false when the solver has not
// decided yet.
bool PointAt(GameManage& gm, const Hint& h, bool asked) {
  switch (h.kind) {
    case Hint::Kind::Slot:
      for (Card* c : gm.cards_ShowPos)
        if (c->cardNumber == h.slot) c->Warn(true);
      return true;
    case Hint::Kind::Stock:
      if (!gm.cards_BottomPos2.empty()) gm.cards_BottomPos2.front()->Warn(true);
      return true;
    case Hint::Kind::None:
      if (asked || gLast.toldDead != gLast.key) {
        gLast.toldDead = gLast.key;
        MyUiManager::OpenUI<GreenPointUI>({std::string(kNoWinningMoveKey)});
      }
      return true;
    case Hint::Kind::Unknown: break;
  }
  return false;
}

// Without a decided hint every card that can be played shakes: those that match, or those a
// waiting golden card can take.
void ShakePlayable(GameManage& gm) {
  if (!gm.wildGolden) {
    gm.WarnAllAdjacentCard(true);
    return;
  }
  for (Card* c : gm.GetAllNoIsIntersect())
    if (GoldenTakes(c->cardSkillType)) c->Warn(true);
}

tp::SequenceHandle gWaiting;  // the hint still being searched for, over frames
constexpr int kShakeAfterFrames = 30;

}  // namespace

void GameManage::ShowHint(bool asked) {
  gWaiting.Stop();
  if (PointAt(*this, TableHint(*this), asked)) return;
  // The search was cut short: it goes on over the next frames, a bound's worth each, and the hint
  // shows when it is decided; the playable cards shake meanwhile once a second has gone by.
  gWaiting = StartSequence([](tp::ComponentRef<GameManage> self, bool asked) -> tp::Coroutine {
    for (int step = 1; step < tools::HintSearch::kMaxSteps; ++step) {
      co_await tp::NextFrame();
      if (!self || self->outGame) co_return;
      if (PointAt(*self.Get(), TableHint(*self.Get()), asked)) co_return;
      if (step == kShakeAfterFrames) ShakePlayable(*self.Get());
    }
  }(tp::ComponentRef<GameManage>(this), asked));
}

}  // namespace game
