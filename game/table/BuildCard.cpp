/*
 * Deals a level's tableau and stock and works out what the play pays. BuildCard_Show comes first,
 * since it stores the level that the stock, the special-card plan and the payouts read;
 * BuildCard_Bottom2 then builds the stock. Both draw from one deck of 52 numbers, and once that is
 * empty ranks come from the waste list, while myfiveMoreDealt holds back ranks already handed out.
 * Payouts are percentages of the entry cost, which Convert turns into whole coins, carrying the
 * fraction to the next payout. GetWinBonus or GetF adds up the running totals when the game ends.
 */
#include "game/table/BuildCard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/input/TapArea.h"
#include "engine/scene/Node.h"
#include "game/data/UserData.h"
#include "game/table/Card.h"
#include "game/table/GameManage.h"

namespace game {

BuildCard* BuildCard::instance = nullptr;
// Shared by all cards and set anew by BuildCard_Show from the height of the layout.
float BuildCard::cardSize = 0.65f;

namespace {

tp::Random& Rng() { return tp::Random::Global(); }

// Kinds that BuildCard_Show turns back into None on a card that misses the bonus draw.
bool IsPlaceholder(CardSkillType k) {
  const int v = static_cast<int>(k);
  return v == 4 || v == 8 || (v >= 14 && v <= 18);
}

bool Contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

// Waste entries of these kinds are passed over while AddOneStockFromWaste looks for a fresh rank.
bool IsSpecial(const BuildCard::WasteEntry& e) {
  const int k = static_cast<int>(e.kind);
  return k >= 9 && k <= 13;
}

}  // namespace

void BuildCard::Awake() { instance = this; }

void BuildCard::OnDestroy() {
  // A newer board may already have put itself here; its pointer must survive the end of the old
  // one.
  if (instance == this) instance = nullptr;
}

Card* BuildCard::GetC(int index) const {
  auto it = coversCardsDic.find(index);
  return it == coversCardsDic.end() ? nullptr : it->second;
}

// --- Board building ------------------------------------------------------------------------

std::pair<float, float> BuildCard::SpacingAndScale(float span) {
  // The taller the layout, the closer and smaller its cards: a span of 1.4 gives spacing 1.68 and
  // scale 0.68.
  if (span < 1.3f) return {1.72f, 0.72f};
  if (span < 1.5f) return {1.68f, 0.68f};
  if (span < 1.7f) return {1.65f, 0.66f};
  return {1.6f, 0.63f};
}

float BuildCard::LayoutSpan(const MyGameData& level) {
  float smallest = 100000, largest = 0;
  for (const auto& slot : level.myCardPost) {
    smallest = std::min(smallest, slot.pos.y);
    largest = std::max(largest, slot.pos.y);
  }
  // An empty layout is answered apart, because the start values would give 0 - 100000.
  return level.myCardPost.empty() ? 0 : largest - smallest;
}

// Counts the Normal slots that have upCards but no downCards. The result is at least 1 because
// BuildCard_Show divides by it.
int BuildCard::BonusDivisor(const MyGameData& level) {
  int count = 0;
  for (const auto& slot : level.myCardPost)
    if (slot.myCardType == CardType::Normal && slot.downCards.empty() && !slot.upCards.empty()) ++count;
  return std::max(count, 1);
}

// At least one card is added, so index bottom2CardCount exists when BuildCard_Bottom2 starts the
// waste list with it.
int BuildCard::StockExtra(int level, LevelType type) { return level <= 60 && type == LevelType::Gamel ? 6 : 1; }

std::vector<Card*> BuildCard::BuildCard_Show(std::shared_ptr<const MyGameData> level, float ff, tp::Node* tableauAnchor,
                                             int chooseLevel) {
  levelData = std::move(level);
  ChooseLevel = chooseLevel;
  const MyGameData& data = *levelData;
  const int a = BonusDivisor(data);
  const auto [spacing, scale] = SpacingAndScale(LayoutSpan(data));
  cardSize = scale;
  const bool replay = UserData::DB_OnePlayLevel(chooseLevel);
  std::vector<Card*> result;
  result.reserve(data.myCardPost.size());
  for (size_t key = 0; key < data.myCardPost.size(); ++key) {
    const MyCardData& slot = data.myCardPost[key];
    // Drawn for every slot, whatever its kind. The winnable-deal check plays the coming deal ahead
    // from the random source, so adding, dropping or moving a draw here would make the table deal
    // something other than what was checked.
    const float r = Rng().Value();
    const float k = spacing * ff;
    // The offset is negated here and subtracted from the anchor below, so the signs cancel: with k
    // = 100 and pos.x = 0.5 the card lands 50 right of the anchor, less the fixed 20.
    const tp::Vec3 offset{-k * slot.pos.x, -k * slot.pos.y, -10 * slot.pos.z + 15};
    Card* card = Card::Create(tableauAnchor);
    card->rotationTr->SetLocalScale({cardSize, cardSize, 1});
    if (auto* tap = card->TapAreaOf()) {
      // Position and extent of the tap area are scaled alike, by the new size over lastSize.x;
      // going from 0.65 to 0.72 makes them about 1.11 times as large.
      const float grow = cardSize / card->lastSize.x;
      tap->area = {tap->area.x * grow, tap->area.y * grow, tap->area.w * grow, tap->area.h * grow};
    }
    const tp::Vec3 p = tableauAnchor->Position() - offset;
    card->GetNode()->SetPosition({p.x - 20, p.y + 15, std::round(p.z * 100) / 100});
    card->GetNode()->SetLocalRotation(slot.rot);
    card->rotationZ = slot.rot.EulerAngles().z;
    card->cardSkillType = static_cast<CardSkillType>(slot.myCardType);
    card->coveredByCards = slot.upCards;
    // The slot index is both the card's number and its key in coversCardsDic, where GetC finds it.
    card->cardNumber = static_cast<int>(key);
    coversCardsDic[static_cast<int>(key)] = card;
    // The level's bonus chance is shared out over the slots BonusDivisor counted: 20 percent and 4
    // slots give 0.25 * 0.2 = 0.05 for each card. On a hit only a card of kind None becomes
    // AddCoin; other kinds stay as they are.
    if (r < (1.0f / a) * (data.myBonusCardChance * 0.01f)) {
      if (card->cardSkillType == CardSkillType::None) card->cardSkillType = CardSkillType::AddCoin;
    } else if (IsPlaceholder(card->cardSkillType)) {
      card->cardSkillType = CardSkillType::None;
    }
    int rank = 0, suitIndex = 0;
    // On a replay the written face is ignored and rank and suit come from one deck card, as
    // DealtRules assumes for the solver.
    if (replay) {
      const int d = GetCardNum(true);
      rank = GetCorrentNumber(d);
      suitIndex = GetCorrentABDC(d);
    } else {
      rank = static_cast<int>(slot.myCardFaceValue);
      suitIndex = static_cast<int>(slot.cardColor);
      SetNumberAndABCD(rank, suitIndex);
    }
    card->Init(CardStatus::Show, rank, suitIndex, offset);
    result.push_back(card);
  }
  UsePayoutTable(levelData);
  return result;
}

std::vector<Card*> BuildCard::BuildCard_Bottom2(tp::Node* stockAnchor) {
  // Planned before the branch, so a level with a written stock also spends these random draws,
  // although it takes its kinds from the entries.
  const auto plan = GetSkill();
  const MyGameData& data = *levelData;
  const int total = data.bottom2CardCount + StockExtra(ChooseLevel, GameManage::levelType());
  const bool replay = UserData::DB_OnePlayLevel(ChooseLevel);
  if (!data.bottom2Data.empty() && !replay) {
    std::vector<Card*> result;
    for (int i = 0; i < total; ++i) {
      Card* card = Card::Create(stockAnchor);
      card->GetNode()->SetPosition(stockAnchor->Position() + tp::Vec3{-20, 0, 0});
      card->GetNode()->SetRotation(stockAnchor->Rotation());
      int rank, suitIndex;
      CardSkillType kind = CardSkillType::None;
      if (i < static_cast<int>(data.bottom2Data.size())) {
        const MyCardData& entry = data.bottom2Data[i];
        rank = static_cast<int>(entry.myCardFaceValue);
        suitIndex = static_cast<int>(entry.cardColor);
        // Keeps the suit as written, counted from 1 with 0 for none; SetNumberAndABCD then turns
        // suitIndex into the form counted from 0 that Init receives.
        card->suit = suitIndex;
        kind = static_cast<CardSkillType>(entry.myCardType);
        SetNumberAndABCD(rank, suitIndex);
      } else {
        rank = Rng().Range(1, 13);
        suitIndex = Rng().Range(0, 4);
        card->suit = 0;
      }
      card->cardSkillType = kind;
      card->Init(CardStatus::BottomPos2, rank, suitIndex, stockAnchor->Position());
      card->cardStatus = CardStatus::BottomPos2;
      card->InitBottom2SkillType();
      card->RotationCard(false, true);
      // With bottom2CardCount 20 this is the 21st card, the first entry of the waste list.
      if (i == data.bottom2CardCount) myWastePileCards.push_back(WasteEntry::Of(card));
      result.push_back(card);
    }
    return result;
  }
  std::vector<Card*> result = Licensing(stockAnchor, total, true);
  // Starts at 1, so the card at position 0 stays ordinary even if the plan names it. Planned
  // positions differ, so a card gets one kind at most.
  for (size_t p = 1; p < result.size(); ++p)
    for (const auto& [pos, kind] : plan)
      if (pos == static_cast<int>(p)) result[p]->InitSkillCard(CardStatus::BottomPos2, kind);
  return result;
}

// Plans which stock positions get special cards. Each kind is placed min times for certain, then
// goes on towards max while a roll stays below its chance: min 1, max 3 and chance 50 give one
// sure card and a roll before each further one.
std::vector<std::pair<int, CardSkillType>> BuildCard::GetSkill() {
  std::vector<std::pair<int, CardSkillType>> plan;
  if (!levelData) return plan;
  const MyGameData& d = *levelData;
  const int n = d.bottom2CardCount;
  struct Kind {
    int min, max, chance;
    CardSkillType kind;
  };
  const Kind kinds[] = {{d.bottom2RedMin, d.bottom2RedMax, d.bottom2RedChance, CardSkillType::Red},
                        {d.bottom2BlackMin, d.bottom2BlackMax, d.bottom2BlackChance, CardSkillType::Black},
                        {d.bottom2GoldenMin, d.bottom2GoldenMax, d.bottom2GoldenChance, CardSkillType::Golden},
                        {d.bottom2BlossomMin, d.bottom2BlossomMax, d.bottom2BlossomChance, CardSkillType::AddCard_3},
                        {d.bottom2VolcanoMin, d.bottom2VolcanoMax, d.bottom2VolcanoChance, CardSkillType::Volcanic}};
  for (const Kind& k : kinds) {
    if (k.min == 0 && k.max == 0) continue;
    // AddCard_3 is kept off the last four positions: with n = 20 it can land on 0 to 16, the other
    // kinds on 0 to 20.
    const int positions = k.kind == CardSkillType::AddCard_3 ? n - 3 : n + 1;
    // A level asking for more cards than free positions gets as many as fit.
    auto freePositions = [&] {
      int free = 0;
      for (int p = 0; p < positions; ++p)
        if (std::none_of(plan.begin(), plan.end(), [p](const auto& e) { return e.first == p; })) ++free;
      return free;
    };
    int placed = 0;
    for (;;) {
      if (placed >= k.min) {
        if (placed >= k.max || k.min >= k.max) break;
        if (Rng().Range(0, 100) >= k.chance) break;
      }
      // Without this exit the retry below would loop for ever once every position is taken.
      if (positions <= 0 || freePositions() == 0) break;
      const int pos = Rng().Range(0, positions);
      // A retry returns to the top of the loop, so past the minimum the chance is rolled again
      // before the next position is tried.
      if (std::any_of(plan.begin(), plan.end(), [pos](const auto& e) { return e.first == pos; })) continue;
      plan.emplace_back(pos, k.kind);
      ++placed;
    }
  }
  return plan;
}

// Makes stock cards for the opening and for a purchase. Opening cards and bought specials draw
// from the deck; other bought cards take their rank from AddOneStockFromWaste and a random suit.
std::vector<Card*> BuildCard::Licensing(tp::Node* stockAnchor, int count, bool isEntry) {
  std::map<int, CardSkillType> specials;
  if (!isEntry) specials = DoBuyMoreStockCards(count);
  std::vector<Card*> result;
  for (int key = 0; key < count; ++key) {
    Card* card = Card::Create(stockAnchor);
    card->GetNode()->SetPosition(stockAnchor->Position() + tp::Vec3{-20, 0, 0});
    card->GetNode()->SetRotation(stockAnchor->Rotation());
    auto special = specials.find(key);
    int rank, suitIndex;
    if (isEntry || special != specials.end()) {
      const int d = GetCardNum(isEntry);
      suitIndex = GetCorrentABDC(d);
      rank = GetCorrentNumber(d);
    } else {
      rank = AddOneStockFromWaste(false);
      suitIndex = Rng().Range(0, 4);
    }
    card->Init(CardStatus::BottomPos2, rank, suitIndex, stockAnchor->Position());
    if (special != specials.end()) card->InitSkillCard(CardStatus::BottomPos2, special->second);
    result.push_back(card);
  }
  return result;
}

// Chooses the specials among bought cards, keyed by position in the purchase. The counters are
// members, so min and max hold across purchases and not for each one.
std::map<int, CardSkillType> BuildCard::DoBuyMoreStockCards(int count) {
  std::map<int, CardSkillType> result;
  if (!levelData) return result;
  const MyGameData& d = *levelData;
  struct Kind {
    int* counter;
    int min, max, chance;
    CardSkillType kind;
  };
  const Kind kinds[] = {
      {&blackCount, d.bottom2BlackMin, d.bottom2BlackMax, d.bottom2BlackChance, CardSkillType::Black},
      {&redCount, d.bottom2RedMin, d.bottom2RedMax, d.bottom2RedChance, CardSkillType::Red},
      {&goldenCount, d.bottom2GoldenMin, d.bottom2GoldenMax, d.bottom2GoldenChance, CardSkillType::Golden},
      {&blossomCount, d.bottom2BlossomMin, d.bottom2BlossomMax, d.bottom2BlossomChance, CardSkillType::AddCard_3},
      {&volcanoCount, d.bottom2VolcanoMin, d.bottom2VolcanoMax, d.bottom2VolcanoChance, CardSkillType::Volcanic}};
  for (int key = 0; key < count; ++key) {
    std::vector<const Kind*> candidates;
    for (const Kind& k : kinds) {
      // The roll is made only while the kind is below its maximum. A kind still short of its
      // minimum becomes a candidate even when the roll misses.
      const bool byChance = *k.counter < k.max && k.chance >= Rng().Range(0, 100);
      if (byChance || *k.counter < k.min) candidates.push_back(&k);
    }
    // Without an entry in the map, Licensing deals an ordinary card here.
    if (candidates.empty()) continue;
    const Kind* pick = candidates[Rng().Range(0, static_cast<int>(candidates.size()))];
    // Once tikiIndex passes 4 the counters stand still, though specials are still handed out.
    if (tikiIndex <= 4) {
      ++*pick->counter;
      ++tikiIndex;
    }
    result[key] = pick->kind;
  }
  ++buyCount;
  return result;
}

// --- The deck and the draw ------------------------------------------------------------------

int BuildCard::GetCardNum(bool init) {
  // An unset deck and an empty one differ: the first is filled with 1 to 52, the second has been
  // dealt out and sends the draw to the waste list.
  if (!cardNumber) {
    cardNumber.emplace();
    for (int i = 1; i <= 52; ++i) cardNumber->push_back(i);
  } else if (cardNumber->empty()) {
    return AddOneStockFromWaste(init);
  }
  // The front number is taken after a fresh shuffle and erased, so no number is dealt from the
  // deck twice.
  Shuffle(*cardNumber, -1);
  const int d = cardNumber->front();
  cardNumber->erase(cardNumber->begin());
  return d;
}

// Fills in what the level leaves open, where 0 means not written. A written suit is shifted to
// count from 0, so 3 becomes 2. A missing rank draws a deck card, whose suit is used only if the
// suit is missing too; a written rank takes nothing from the deck.
void BuildCard::SetNumberAndABCD(int& rank, int& suitIndex) {
  std::optional<int> drawn;
  if (rank == 0) {
    drawn = GetCardNum(true);
    rank = GetCorrentNumber(*drawn);
  }
  if (suitIndex != 0) suitIndex -= 1;
  else if (drawn) suitIndex = GetCorrentABDC(*drawn);
  else suitIndex = Rng().Range(0, 4);
}

// --- Stock ranks -----------------------------------------------------------------------------

BuildCard::WasteEntry BuildCard::WasteEntry::Of(const Card* c) {
  // Copies the values as they are now, so set the card up before making its entry.
  return {c->number, c->abcd, c->suit, c->cardSkillType, c};
}

// Finds a rank for a new stock card, preferring one not handed out in the current round. Entry 0
// of the waste list is never taken, and with two entries or fewer the rank comes from the deck, or
// is 1 if that offers none.
int BuildCard::AddOneStockFromWaste(bool init) {
  const int count = static_cast<int>(myWastePileCards.size());
  if (count <= 2) {
    int rank = 1;
    if (!AddOneStockFromUnusedDeckCard(rank, init)) rank = 1;
    return rank;
  }
  auto take = [this](int pos) {
    // Noting the rank and erasing the entry belong together: the first holds the rank back for
    // this round, the second keeps the entry from being used again.
    const int rank = myWastePileCards[pos].number;
    myfiveMoreDealt.push_back(rank);
    myWastePileCards.erase(myWastePileCards.begin() + pos);
    return rank;
  };
  // Walks once round the entries from a random start: with count 5 and s = 3 it looks at 3, 4, 1
  // and 2.
  const int s = Rng().Range(1, count);
  int pos = s;
  do {
    const WasteEntry& e = myWastePileCards[pos];
    if (!IsSpecial(e) && !Contains(myfiveMoreDealt, e.number)) return take(pos);
    pos = pos + 1 >= count ? 1 : pos + 1;
  } while (pos != s);
  // With 13 ranks noted the round is over: the list is emptied and the starting entry opens the
  // next one.
  if (myfiveMoreDealt.size() >= 13 && !IsSpecial(myWastePileCards[s])) {
    myfiveMoreDealt.clear();
    return take(s);
  }
  int rank = 0;
  if (AddOneStockFromUnusedDeckCard(rank, false)) return rank;
  // Last resort: the starting entry is taken even if its rank repeats or its kind is special.
  return take(s);
}

bool BuildCard::AddOneStockFromUnusedDeckCard(int& rank, bool init) {
  if (!cardNumber) cardNumber.emplace();
  if (init && cardNumber->empty()) {
    rank = Rng().Range(1, 52);
    return true;
  }
  // Only the rank is borrowed: the number stays in the deck, and myfiveMoreDealt keeps the rank
  // from being offered again this round. When false is returned, rank is unchanged.
  for (int d : *cardNumber) {
    const int r = GetCorrentNumber(d);
    if (!Contains(myfiveMoreDealt, r)) {
      myfiveMoreDealt.push_back(r);
      rank = r;
      return true;
    }
  }
  return false;
}

// --- Payouts ---------------------------------------------------------------------------------

void BuildCard::UsePayoutTable(std::shared_ptr<const MyGameData> level) {
  levelData = std::move(level);
  // Without a level the previous entry cost and curve values stay in force.
  if (!levelData) return;
  entryCost = levelData->entryGameCoin;
  // The level's payout table carries the base and the scale of the streak and stock curves, so
  // the content sets how much a card is worth; files without them keep the defaults 1 and 1.
  bonusStart = levelData->mySTable.myBonusStart;
  marginMod = levelData->mySTable.myMarginMod;
}

// Turns a percentage of the entry cost into whole coins. With a cost of 500, p = 0.5 is worth 2.5:
// the first call pays 2 and keeps 0.5, the second pays 3 and keeps nothing.
int64_t BuildCard::Convert(float p, bool roundUp) {
  entryCostForCoinCalc = entryCost;
  const float t = leftoverFractionalTokens + p * static_cast<float>(entryCost) * 0.01f;
  int64_t n = static_cast<int64_t>(t);
  // A zero amount pays nothing even in the round-up form (a win without time left has no time bonus).
  if (roundUp && p > 0 && t > 0 && t < 1) n = 1;
  // After a round-up the remainder is negative, such as 0.4 - 1 = -0.6, so later payouts make up
  // for the coin given early.
  leftoverFractionalTokens = t - static_cast<float>(n);
  return n;
}

float BuildCard::GetBonus(int index, float curveMod, float max) const {
  float start = bonusStart;
  // Grows with the square of the index but never starts below bonusStart: index 4, curveMod 8,
  // bonusStart 1 and marginMod 1 give 16 / 8 + 1 = 3. The cap max has the last word.
  if (index >= 1) start = std::max(start, (static_cast<float>(index * index) / curveMod + bonusStart) * marginMod);
  return std::min(start, max);
}

int64_t BuildCard::GetStreakBonus(int index, CardSkillType kind) {
  float p = GetBonus(index, streakBonusCurveMod, maxStreakBonus);
  if (kind == CardSkillType::AddCoin && levelData) p += levelData->mySTable.myBonusCardBonus;
  int64_t n = Convert(p, false);
  streakBonus += n;
  // These kinds pay the same percentage a second time, rounded up; both amounts go into the total
  // and the returned sum.
  if (kind == CardSkillType::Cobweb || kind == CardSkillType::Bomb || kind == CardSkillType::Fish_Big ||
      kind == CardSkillType::Fish_Little) {
    const int64_t again = Convert(p, true);
    streakBonus += again;
    n += again;
  }
  return n;
}

int64_t BuildCard::StreakMilestoneBonus(int i) {
  if (!levelData || i < 0 || i >= static_cast<int>(levelData->mySTable.flowers.size())) return 0;
  const int64_t n = Convert(levelData->mySTable.flowers[i].myBonusAmount, false);
  streakBonus += n;
  return n;
}

int64_t BuildCard::GetStockBonus(int index) {
  const int64_t n = Convert(GetBonus(index, stockBonusCurveMod, maxStockBonus), false);
  stockBonus += n;
  return n;
}

// Fill of the streak meter from 0 to 1. Each flower's showCount is tied to a fixed position, and a
// streak between two counts is interpolated; past the last count the meter stays at the last
// position reached.
float BuildCard::GetStreakMeterAmount(int s) const {
  const std::vector<Flower> empty;
  const auto& flowers = levelData ? levelData->mySTable.flowers : empty;
  if (flowers.empty()) return std::clamp(static_cast<float>(s) / 20.0f, 0.0f, 1.0f);
  int from = 0;
  float prev = 0;
  for (size_t i = 0; i < flowers.size(); ++i) {
    const float pos = i == 0 ? 0.29f : i == 1 ? 0.646f : 1.0f;
    const int to = flowers[i].showCount;
    if (from == to) {
      // Same count as the previous flower: it takes the previous position.
      continue;
    }
    if (from <= s && s <= to) {
      if (s == from) return prev;
      if (s == to) return pos;
      const float f = static_cast<float>(s - from) / static_cast<float>(to - from);
      // The partial fill stops short of both positions, so the meter jumps when a count is
      // reached. With counts 5 and 10 a streak of 7 runs from 0.361 to 0.602 and gives about
      // 0.457, while 10 itself gives 0.646.
      float lo, hi;
      if (i == 0) {
        lo = prev;
        hi = 0.2f * (prev + 4 * pos);
      } else {
        lo = 0.2f * (4 * prev + pos);
        hi = 0.125f * (prev + 7 * pos);
      }
      return lo + (hi - lo) * f;
    }
    from = to;
    prev = pos;
  }
  return prev;
}

int64_t BuildCard::MinWinPayoutBonus(float winBonus, float q) {
  // Trial conversions: the coins are not booked, but the fraction they leave stays in
  // leftoverFractionalTokens and shifts the next payout.
  const int64_t c = Convert(winBonus, false);
  const int64_t t = Convert(q, false);
  const int64_t total = c + t + stockBonus + streakBonus;
  const int64_t entry = levelData ? levelData->entryGameCoin : entryCost;
  if (entry <= 0 || total >= entry) return 0;
  // The shortfall as a whole percentage of the entry cost, rounded down: 380 won against 500 gives
  // 120 * 100 / 500 = 24.
  return (entry - total) * 100 / entry;
}

float BuildCard::TimePercent(float secondsLeft) const {
  if (!levelData) return 0;
  // Time overrun counts as zero seconds, and the cap limits the rest: factor 0.1 with 45 seconds
  // gives 4.5, cut to 3 by a cap of 3.
  return std::min(levelData->mySTable.myTimeBonusFactor * std::max(secondsLeft, 0.0f),
                  levelData->mySTable.myTimeBonusCap);
}

int64_t BuildCard::GetWinBonus(Figures& out, int winStreak, float secondsLeft) {
  // The fraction from play is set aside, so the win is reckoned from zero, and added back at the
  // end. Call this once per game: streakBonus and completionBonus are added to, not set.
  const float aside = leftoverFractionalTokens;
  leftoverFractionalTokens = 0;
  const MySTable empty;
  const MySTable& table = levelData ? levelData->mySTable : empty;
  if (table.flowers.size() >= 3) {
    const float m = GetStreakMeterAmount(winStreak);
    // With three rising counts each mark lies between the highest partial fill before a flower and
    // its own position, as 0.232 < 0.274 < 0.29, so a flower pays only once its count is reached.
    const float marks[] = {0.274375f, 0.630375f, 0.984375f};
    for (int i = 0; i < 3; ++i)
      if (m >= marks[i]) streakBonus += Convert(table.flowers[i].myBonusAmount, false);
  }
  const float q = TimePercent(secondsLeft);
  // Must follow the flower payouts, since the shortfall is measured against streakBonus as well.
  const int64_t b = MinWinPayoutBonus(table.myWinBonus, q);
  completionBonus += Convert(table.myWinBonus + static_cast<float>(b), true);
  timeBonus = Convert(q, true);
  out.completionBonus = static_cast<int>(completionBonus);
  out.timeBonus = static_cast<int>(timeBonus);
  // The completion bonus is already inside coal and the time bonus is speed, so the returned sum
  // leaves those two fields out.
  out.coal = static_cast<int>(stockBonus + completionBonus);
  out.streak = static_cast<int>(streakBonus);
  out.speed = static_cast<int>(timeBonus);
  leftoverFractionalTokens += aside;
  return static_cast<int64_t>(out.coal) + out.streak + out.speed;
}

int64_t BuildCard::GetF(Figures& out, float secondsLeft) {
  // The result is not needed; the call only moves the carried fraction. What is paid out is the
  // stock and streak bonuses alone.
  MinWinPayoutBonus(0, TimePercent(secondsLeft));
  completionBonus = 0;
  timeBonus = 0;
  out.completionBonus = 0;
  out.timeBonus = 0;
  out.coal = static_cast<int>(stockBonus);
  out.streak = static_cast<int>(streakBonus);
  out.speed = 0;
  return static_cast<int64_t>(out.coal) + out.streak;
}

// A share of the entry cost plus a further share for each undo counted: 0.5 and 0.25 at a cost of
// 1000 with 2 undos give 1000. Without a level it is 0.
int BuildCard::GetBackCoin() const {
  const float e = static_cast<float>(entryCost);
  const float v =
      levelData ? levelData->myUBMLevelCost * e + levelData->myUAMOLevelCost * e * currentGameUndoUsedCount : 0.0f;
  return static_cast<int>(v);
}

// Rises in the same way with currentActionCount: shares 0.5 and 0.25 at a cost of 1000 and a count
// of 3 give 1250.
int BuildCard::GetBuyMoreCard() const {
  const float e = static_cast<float>(entryCost);
  const float v = levelData ? levelData->moreBottom2BaseMultiOfLevelCost * e +
                                  levelData->moreBottom2AddMultiOfLevelCost * e * currentActionCount
                            : 0.0f;
  return static_cast<int>(v);
}

}  // namespace game
