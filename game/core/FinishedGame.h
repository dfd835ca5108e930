// The figures of a finished game, filled by the card table as the game ends and handed by value
// to the result screen it opens, so that the win and lose screens never read the table.
#pragma once
#include <map>
#include <string>

#include "game/core/Types.h"

namespace game {

struct FinishedGame {
  LevelType line = LevelType::Gamel;
  int level = 0;              // within its line
  std::map<int, bool> stars;  // reached, by index: 0 the table cleared, 1 in time, 2 the streak
  // The four bonus lines of the result screens.
  int coal = 0, streak = 0, speed = 0, totalBonus = 0;
  int completionBonus = 0, timeBonus = 0;  // parts of a win's coal and speed lines
  int stockCashed = 0;                     // stock cards left at a win, each paid for
  int entryCost = 0;
  int startCoin = 0;  // the coins held when the level started
  // The win as the table wrote it the moment the last card left; a win screen handed none
  // writes it itself.
  bool recorded = false;
  bool doubled = false;     // the double-coins power-up paid the game's coins once more
  int newStars = 0;         // stars of this win not stored before
  std::string storedStars;  // the level's stored flags after the win, "1,0,1"
};

}  // namespace game
