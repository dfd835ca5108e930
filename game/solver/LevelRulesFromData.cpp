/*
 * Copies a level record into LevelRules in the record's own card order, which must be kept because
 * the numbers in the up lists are used as indexes into slots.
 */
#include "game/solver/LevelRulesFromData.h"

namespace tools {

LevelRules RulesFromData(const game::MyGameData& d, game::LevelType family, int number) {
  LevelRules r;
  r.family = family;
  r.number = number;
  r.bottom2CardCount = d.bottom2CardCount;
  r.bonusCardChance = d.myBonusCardChance;
  // The braces bind by position, so the values must follow SpecialRule's order of min, max,
  // chance.
  r.specials[size_t(StockSpecial::Red)] = {d.bottom2RedMin, d.bottom2RedMax, d.bottom2RedChance};
  r.specials[size_t(StockSpecial::Black)] = {d.bottom2BlackMin, d.bottom2BlackMax, d.bottom2BlackChance};
  r.specials[size_t(StockSpecial::Golden)] = {d.bottom2GoldenMin, d.bottom2GoldenMax, d.bottom2GoldenChance};
  r.specials[size_t(StockSpecial::Blossom)] = {d.bottom2BlossomMin, d.bottom2BlossomMax, d.bottom2BlossomChance};
  r.specials[size_t(StockSpecial::Volcano)] = {d.bottom2VolcanoMin, d.bottom2VolcanoMax, d.bottom2VolcanoChance};
  for (const game::MyCardData& c : d.myCardPost) {
    SlotRule s;
    s.type = c.myCardType;
    s.face = c.myCardFaceValue;
    s.suit = c.cardColor;
    s.down.assign(c.downCards.begin(), c.downCards.end());
    s.up.assign(c.upCards.begin(), c.upCards.end());
    r.slots.push_back(std::move(s));
  }
  // When the record has no such cards the list stays empty, and MakeTable draws the stock from the
  // deck.
  for (const game::MyCardData& c : d.bottom2Data)
    r.bottom2Data.push_back({c.myCardType, c.myCardFaceValue, c.cardColor});
  return r;
}

}  // namespace tools
