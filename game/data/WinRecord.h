// What a won level writes to the player record besides its coins: the win count, the level
// passed, the merged stars and the red stars of the weekly board, the first-play marks. The card
// table writes it the moment the last tableau card leaves, in one batch with the win's coins, the
// win streak and what the tasks count of the win, so that a kill during the win's show leaves the
// whole win or none of it.
#pragma once
#include <map>
#include <string>

namespace game {

struct WinRecord {
  int newStars = 0;   // stars of this win not stored before (the red stars and the tasks count them)
  std::string stars;  // the level's stored flags after the merge, "1,0,1"

  // Writes the win of `level` of the current line with the stars `reached` (index -> reached).
  static WinRecord Write(int level, const std::map<int, bool>& reached);
};

}  // namespace game
