// Keys that appear in no GetKeyAndType("...") literal: formed at run time from an enumeration or a
// number, or handed to a window as an argument. The language check requires each of them.
#include "game/core/Types.h"
#include "tools/content/ContentTables.h"

namespace tools {

std::vector<std::string> CodeFormedKeys() {
  std::vector<std::string> keys = {
      // language window, level labels, task window, sign-in, messages, free coins, settings
      "L_Name",
      "Play",
      "Level",
      "Task",
      "DISMISS",
      "Close",
      "Receive",
      "Reward",
      "COLLECT",
      "WATCH AD",
      "come back everyday for more coins",
      "you got  a reward - wood chest",
      "Ad loading...",
      "log in",
      "Sign out",
      "Win @ levels to get the treasure",
      "Free",
      "Card Lottery",
      "Free in @",
      "Save_Damaged",
      // banners and captions of the card table
      "Wild!!!",
      "King!!!",
      "Red!!!",
      "Black!!!",
      "Golden!!!",
      "+3 Cards!!!",
      "Bonus Coins!!!",
      "Streak Doubler!!!",
      "GOOD GAME!",
      "TIME BONUS!",
      "Streak BONUS!",
      "Streak!",
      "Bonus!",
      "There is currently a wild card, please use it!",
      "There is currently a Golden card, please use it!",
      // tutorial bubbles
      "Wild_Guide",
      "king_Guide",
      "Add three cards",
      "Clean up all red",
      "Clean up all black",
      // locked map lines
      "Finish Beaches to unlock 200+ levels!",
      "Finish Skies to unlock 150+ levels!",
      "Finish Seas  to unlock 600+ levels!",
  };
  for (int d = 1; d <= 7; ++d) keys.push_back("Day " + std::to_string(d));
  // An item's name, its buying window's description and its tutorial bubble.
  for (int p = 0; p <= 10; ++p) {
    std::string name(game::Name(static_cast<game::PropsType>(p)));
    keys.push_back(name);
    keys.push_back(name + "_Data");
    keys.push_back(name + "_Guide");
  }
  // Task descriptions: TaskType member + "_Task".
  for (const char* t : {"ClearHeartCard", "Win", "WinCoin", "CollectStar", "ClearQCard", "Play", "ClearACard",
                        "UseBoosters", "ClearKCard", "UseAdd5Card", "UseGoBack", "ClearJCard"})
    keys.push_back(std::string(t) + "_Task");
  return keys;
}

}  // namespace tools
