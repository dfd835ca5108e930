// Turns one level definition into cards: the tableau from the level's slots, the initial stock
// with its special cards, and the deals of more stock cards during play. It also keeps the deck
// bookkeeping that decides the ranks of new stock cards, and every coin amount of a game (all
// percentages of the level's entry cost, with the fractional remainder carried between them).
// Sections: board building, the deck and the draw, stock ranks, payouts.
#pragma once
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/Types.h"
#include "game/data/MyGameData.h"

namespace tp {
class Node;
}

namespace game {

class Card;

class BuildCard : public tp::Component {
 public:
  std::shared_ptr<const MyGameData> levelData;
  int ChooseLevel = 0;
  std::map<int, Card*> coversCardsDic;
  std::optional<std::vector<int>> cardNumber;  // the remaining deck; absent until the first draw
  int buyCount = 0;
  int redCount = 0, blackCount = 0, goldenCount = 0, blossomCount = 0, volcanoCount = 0;
  int tikiIndex = 0;
  // A turned stock card as the rank pool keeps it: its values outlive the card, which a throw at
  // a cobweb or bomb destroys while its rank stays in the pool.
  struct WasteEntry {
    int number = 0, abcd = 0, suit = 0;
    CardSkillType kind = CardSkillType::None;
    const Card* card = nullptr;  // none once the card has left the table
    static WasteEntry Of(const Card* c);
    bool operator==(const Card* c) const { return card != nullptr && card == c; }
  };
  std::vector<WasteEntry> myWastePileCards;  // plain turned stock cards, newest first
  std::vector<int> myfiveMoreDealt;          // ranks handed out by deals during play

  int32_t currentGameUndoUsedCount = 0;
  int32_t currentActionCount = 0;
  float stockBonusCurveMod = 30, maxStockBonus = 20, bonusStart = 1, marginMod = 1;
  float streakBonusCurveMod = 30, maxStreakBonus = 20;
  int64_t timeBonus = 0;
  int64_t completionBonus = 0;
  int64_t completionBonusBenefit = 0, streakBonusBenefit = 0;
  int64_t streakBonus = 0;
  int64_t stockBonus = 0;
  int64_t entryCostForCoinCalc = 0;
  float leftoverFractionalTokens = 0;
  int64_t entryCost = 0;

  static BuildCard* instance;
  static float cardSize;

  BuildCard() {
    myWastePileCards.reserve(64);
    myfiveMoreDealt.reserve(64);
  }

  // --- Board building --------------------------------------------------------------------
  std::vector<Card*> BuildCard_Show(std::shared_ptr<const MyGameData> level, float ff, tp::Node* tableauAnchor,
                                    int chooseLevel);
  std::vector<Card*> BuildCard_Bottom2(tp::Node* stockAnchor);
  std::vector<Card*> Licensing(tp::Node* stockAnchor, int count, bool isEntry);
  std::map<int, CardSkillType> DoBuyMoreStockCards(int count);
  std::vector<std::pair<int, CardSkillType>> GetSkill();
  Card* GetC(int index) const;

  // Spacing between slots and the card scale for a layout of the given height span.
  static std::pair<float, float> SpacingAndScale(float span);
  // Height span of the layout's slots (the largest y counted from 0 upwards).
  static float LayoutSpan(const MyGameData& level);
  // The bonus-card divisor: plain bottom-layer slots with something on them, at least 1.
  static int BonusDivisor(const MyGameData& level);
  // Cards added to the level's stock count: one turned at once, plus help on early main levels.
  static int StockExtra(int level, LevelType type);

  // --- The deck and the draw ---------------------------------------------------------------
  int GetCardNum(bool init);
  // Completes a level-file rank (FaceValue) and suit (Suit) into a rank 1..13 and suit index 0..3.
  void SetNumberAndABCD(int& rank, int& suitIndex);
  static int GetCorrentNumber(int n) { return n % 13 == 0 ? 13 : n % 13; }
  static int GetCorrentABDC(int n) { return (n - 1) / 13; }
  template <class T>
  static void Shuffle(std::vector<T>& list, int length);

  // --- Stock ranks -------------------------------------------------------------------------
  int AddOneStockFromWaste(bool init);
  bool AddOneStockFromUnusedDeckCard(int& rank, bool init);

  // --- Payouts -----------------------------------------------------------------------------
  // The level whose payouts follow: its entry cost and its curve base and scale (called by
  // BuildCard_Show, and by the economy simulation, which pays games without a table).
  void UsePayoutTable(std::shared_ptr<const MyGameData> level);
  // Percentage p of the entry cost as coins; the fraction carries to the next call. The
  // round-up form pays at least one coin for a positive amount below one.
  int64_t Convert(float p, bool roundUp);
  float GetBonus(int index, float curveMod, float max) const;
  int64_t GetStreakBonus(int index, CardSkillType kind);
  int64_t StreakMilestoneBonus(int i);
  int64_t GetStockBonus(int index);
  float GetStreakMeterAmount(int winStreak) const;
  int64_t MinWinPayoutBonus(float winBonus, float q);
  struct Figures {
    int coal = 0, streak = 0, speed = 0, completionBonus = 0, timeBonus = 0;
  };
  // After the stock has been cashed; winStreak counts this win, secondsLeft is the level timer.
  int64_t GetWinBonus(Figures& out, int winStreak, float secondsLeft);
  int64_t GetF(Figures& out, float secondsLeft);
  int GetBackCoin() const;
  int GetBuyMoreCard() const;
  void AddBack() { ++currentGameUndoUsedCount; }
  void AddBuyCard() { ++currentActionCount; }

  std::string TypeName() const override { return "BuildCard"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  float TimePercent(float secondsLeft) const;
};

}  // namespace game

#include "engine/core/Random.h"

template <class T>
void game::BuildCard::Shuffle(std::vector<T>& list, int length) {
  int n = length < 0 ? static_cast<int>(list.size()) : std::min(length, static_cast<int>(list.size()));
  while (n > 1) {
    const int i = tp::Random::Global().Range(0, n);
    --n;
    std::swap(list[i], list[n]);
  }
}
