/*
 * Converts a dealt game to and from JSON and builds the solver's table from it. Card kinds and
 * level families travel as the names game::Name gives them, so writing and reading share one
 * spelling. The reader checks slot numbers before they become mask bits and reports bad input as a
 * runtime_error. TableOf then has the stock played out from the restored deck and random source
 * before the table's derived masks are worked out.
 */
#include "game/solver/DealFile.h"

#include <bit>
#include <stdexcept>
#include <string>

#include "game/core/Types.h"

namespace tools {
namespace {

using game::CardSkillType;
using nlohmann::json;

// Tries values 0 to 18 until one carries this name; the bound has to cover the highest kind a file
// may name.
game::CardSkillType KindNamed(const std::string& name) {
  for (int v = 0; v <= 18; ++v)
    if (game::Name(CardSkillType(v)) == name) return CardSkillType(v);
  throw std::runtime_error("unknown card kind \"" + name + "\"");
}

game::LevelType LineNamed(const std::string& name) {
  for (int v = 0; v <= 3; ++v)
    if (game::Name(game::LevelType(v)) == name) return game::LevelType(v);
  throw std::runtime_error("unknown line \"" + name + "\"");
}

json CardJson(const DeckCard& c) {
  return {{"rank", c.rank}, {"suit", c.suit}, {"suitField", c.suitField}, {"kind", std::string(game::Name(c.kind))}};
}

// Rank and suit must be present, or at() throws; suitField and kind fall back to 0 and None.
DeckCard CardFrom(const json& j) {
  return {j.at("rank").get<int>(), j.at("suit").get<int>(), j.value("suitField", 0),
          KindNamed(j.value("kind", std::string("None")))};
}

// Keys of the specials in the file, in StockSpecial order: the same index reads rules.specials and
// deck.counters, so reordering one without the others would mix up the counts.
constexpr const char* kDealSpecialNames[5] = {"Red", "Black", "Golden", "AddCard_3", "Volcanic"};

}  // namespace

json DealToJson(const DealtGame& g) {
  json tableau = json::array();
  for (size_t i = 0; i < g.tableau.size(); ++i) {
    const TableCard& c = g.tableau[i];
    json up = json::array();
    // Each round writes the lowest set bit and m &= m - 1 clears it, so a mask of 0b1010 becomes
    // [1, 3].
    for (uint64_t m = c.coveredBy; m; m &= m - 1) up.push_back(std::countr_zero(m));
    tableau.push_back({{"slot", i},
                       {"rank", c.rank},
                       {"suit", c.suit},
                       {"kind", std::string(game::Name(c.kind))},
                       {"coveredBy", up}});
  }
  json stock = json::array(), pool = json::array(), specials = json::object();
  for (const DeckCard& c : g.stock) stock.push_back(CardJson(c));
  for (const DeckCard& c : g.deck.waste) pool.push_back(CardJson(c));
  for (int k = 0; k < 5; ++k) {
    const SpecialRule& r = g.rules.specials[size_t(k)];
    specials[kDealSpecialNames[k]] = {{"min", r.min},
                                      {"max", r.max},
                                      {"chance", r.chance},
                                      {"dealt", g.deck.counters[size_t(k)]}};
  }
  // A deck not drawn from yet is written as null, which keeps it distinct from a deck that has run
  // out, written as an empty array.
  return {{"line", std::string(game::Name(g.rules.family))},
          {"level", g.rules.number},
          {"tableau", tableau},
          {"stock", stock},
          {"deck", g.deck.deck ? json(*g.deck.deck) : json()},
          {"pool", pool},
          {"dealtRanks", g.deck.fiveMore},
          {"specials", specials},
          {"specialsCounted", g.deck.tikiIndex},
          {"random", {{"seed", g.rng.CurrentSeed()}, {"state", g.rng.State()}}},
          {"lastCardHelp", g.lastCardHelp},
          {"lastCardHelpIfBought", g.lastCardHelpIfBought},
          {"bombMoves", g.bombMoves}};
}

DealtGame DealFromJson(const json& j) {
  try {
    DealtGame g;
    g.rules.family = LineNamed(j.at("line").get<std::string>());
    g.rules.number = j.at("level").get<int>();
    for (const json& c : j.at("tableau")) {
      const size_t slot = c.at("slot").get<size_t>();
      // Tested before the resize, so a huge number can't grow the tableau; slots are also bit
      // positions in 64-bit masks.
      if (slot >= size_t(kMaxSlots)) throw std::runtime_error("slot " + std::to_string(slot) + " beyond 63");
      // Slots may arrive in any order: slot 5 coming first makes six entries, and the lower ones
      // are filled in as they turn up.
      if (g.tableau.size() <= slot) g.tableau.resize(slot + 1);
      TableCard& t = g.tableau[slot];
      t.kind = KindNamed(c.value("kind", std::string("None")));
      t.rank = c.at("rank").get<int>();
      t.suit = c.at("suit").get<int>();
      for (const json& u : c.at("coveredBy")) {
        const int up = u.get<int>();
        if (up < 0 || up >= kMaxSlots) throw std::runtime_error("a covering slot beyond 63");
        t.coveredBy |= 1ull << up;
      }
    }
    if (g.tableau.empty()) throw std::runtime_error("no tableau");
    for (const json& c : j.at("stock")) g.stock.push_back(CardFrom(c));
    if (g.stock.empty()) throw std::runtime_error("no stock");
    // Null leaves the optional empty, the counterpart of what DealToJson writes.
    if (!j.at("deck").is_null()) g.deck.deck = j.at("deck").get<std::vector<int>>();
    for (const json& c : j.at("pool")) g.deck.waste.push_back(CardFrom(c));
    g.deck.fiveMore = j.value("dealtRanks", std::vector<int>{});
    for (int k = 0; k < 5; ++k) {
      const json& r = j.at("specials").at(kDealSpecialNames[k]);
      g.rules.specials[size_t(k)] = {r.at("min").get<int>(), r.at("max").get<int>(), r.at("chance").get<int>()};
      g.deck.counters[size_t(k)] = r.value("dealt", 0);
    }
    g.deck.tikiIndex = j.value("specialsCounted", 0);
    const json& random = j.at("random");
    // The seed and the state string are both needed: PlayOutStock draws from this source, and
    // TableOf hands its seed to the table.
    g.rng = tp::Random::FromState(random.at("seed").get<uint64_t>(), random.at("state").get<std::string>());
    g.lastCardHelp = j.at("lastCardHelp").get<bool>();
    g.lastCardHelpIfBought = j.value("lastCardHelpIfBought", false);
    g.bombMoves = j.value("bombMoves", 20);
    return g;
  } catch (const json::exception& e) {
    // The runtime_errors thrown above match neither handler, so they reach the caller with their
    // own text.
    throw std::runtime_error(std::string("not a dealt game: ") + e.what());
  } catch (const std::invalid_argument& e) {
    throw std::runtime_error(std::string("not a dealt game: ") + e.what());
  }
}

Table TableOf(const DealtGame& g) {
  Table t;
  t.cards = g.tableau;
  // Has to come before Finish, which asserts that emptyAt has been filled.
  PlayOutStock(g.rules, g.deck, g.stock, g.rng, t);
  t.lastCardHelp = g.lastCardHelp;
  t.lastCardHelpIfBought = g.lastCardHelpIfBought;
  t.bombMoves = g.bombMoves;
  t.seed = g.rng.CurrentSeed();
  t.Finish();
  return t;
}

}  // namespace tools
