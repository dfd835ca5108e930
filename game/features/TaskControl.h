// The table's task counter. It hears of every cleared card and of the win; the timed tasks that
// read these counts come later, so for now it only listens.
#pragma once

namespace game {

class Card;

class TaskControl {
 public:
  void Init() {}
  void Task__ClearCard(const Card* card) { (void)card; }
  void Task_Win() {}
  void Task_WinCoin(int coins) { (void)coins; }
};

}  // namespace game
