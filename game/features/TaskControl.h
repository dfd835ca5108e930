// The table's task counter. It hears of every cleared card, the win, undos, bought cards and
// boosters; the timed tasks that read these counts come later, so for now it only counts.
#pragma once

namespace game {

class Card;

class TaskControl {
 public:
  int clearedCards = 0, wins = 0, winCoins = 0, goBacks = 0, boughtCards = 0, boosters = 0, sameLevelBuys = 0;
  int winStars = 0, sameLevelFails = 0, winScreensDone = 0;

  void Init() { *this = TaskControl(); }
  void Task__ClearCard(const Card* card) { clearedCards += card ? 1 : 0; }
  void Task_Win() { ++wins; }
  void Task_WinCoin(int coins) { winCoins += coins; }
  void Task_UseGoBack(int n) { goBacks += n; }
  void Task_UseBuyMoreCard(int n) { boughtCards += n; }
  void Task_UseBoosters(int n) { boosters += n; }
  void SameLevelContinuousBuyMoreCard() { ++sameLevelBuys; }
  // From the result screens: new stars of a win, a loss of the same level again, and the end
  // of the win screen's count-up.
  void Task_WinStar(int count) { winStars += count; }
  void SameLevelContinuousFail() { ++sameLevelFails; }
  void WinCurrentCoinUnderNextCoin() { ++winScreensDone; }
};

}  // namespace game
