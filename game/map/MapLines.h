// The four level lines and their pages as the map-pages window and the map see them: which
// lines are open, which page and screen hold a line's current level, which grid buttons a
// screen shows, and the switch of the current line.
#pragma once
#include <map>
#include <string>

#include "game/core/Types.h"

namespace game {

struct MapLines {
  static constexpr int kPagesPerScreen = 5;    // page items per screen of a big-map line
  static constexpr int kLevelsPerScreen = 24;  // grid buttons per screen of lines c and d

  // Map pages of a big-map line (15 on a, 14 on b); 0 on the grid lines.
  static int Pages(LevelType line);
  // Screens of the window on a line: 3 on a and b, 7 on c, 25 on d.
  static int Screens(LevelType line);
  // The line's limit (MaxLevel_A ... MaxLevel_D).
  static int MaxLevel(LevelType line);
  // The passed-level value of a line, whatever line is current.
  static int PassLevel(LevelType line);
  // Lines 1 to 3 stay shut until bought or opened by finishing the line before; line 0 is open.
  static bool Locked(int line);

  // The last page whose earlier pages hold fewer levels than passLevel (page 1 if none).
  static int PassPage(const std::map<int, int>& starts, int passLevel);
  static int ScreenOfPage(int page) { return (page - 1) / kPagesPerScreen + 1; }
  static int GridScreen(int passLevel) { return (passLevel - 1) / kLevelsPerScreen + 1; }

  // One grid button: button k (1 ... 24) of screen `screen`.
  struct GridButton {
    int level;          // within the line
    bool hidden;        // beyond the line's limit
    bool locked;        // not reached yet
    std::string label;  // the number the player reads
  };
  static GridButton Grid(int k, int screen, int passLevel, int maxLevel, LevelType line);

  // The line that finishing the current line opens for free, when it is still shut; else 0.
  static int FinishedLineToOpen();
  // Makes `line` the current one (the main lines are remembered as the last big-map line).
  static void SwitchTo(LevelType line);
};

}  // namespace game
