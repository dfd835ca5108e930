// What the win and lose screens share: the level line, the three stars, the four bonus lines,
// the choices shown after the count-up, the video button, and the way back to the map.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <string>

#include "engine/gfx/Text.h"
#include "game/core/Types.h"
#include "game/ui/MyUIBase.h"
#include "game/ui/Route.h"

namespace game {

class ResultUI : public MyUIBase {
 public:
  tp::ComponentRef<tp::Text> levelText;
  tp::ComponentRef<tp::Text> totalBonusText, coalBonusText, streakBonusText, speedBonusText;
  std::array<tp::NodeRef, 3> stars;
  tp::NodeRef nextObjs;
  tp::NodeRef winAdsObj;
  int chooseLevel = 0;  // the level within its line

  // The video button; WinADsReward is what the bridge calls once that video was watched.
  virtual void WinAdsClick() = 0;
  virtual void WinADsReward() = 0;

  // The level just played within its line (the chosen level when none was played in this run).
  static int ChooseLevel();
  static LevelType Line();
  // The coins the player held when the level started.
  static int StartCoin();
  // The table's task counter while a table runs, else none.
  // Pops star `i` (1..3) after `delay` seconds with its sound.
  static void StarAnim(int i, tp::Node* star, float delay);

 protected:
  void Awake() override;
  void Bind(const std::string& path, std::function<void()> fn);
  // Hides the choices and the video button until the count-up shows them again.
  void HideChoices();
  // The stars reached in the game, popped one after another.
  void AnimateStars(const std::map<int, bool>& reached);
  // The rewarded video of `placement`; a desktop build for development pays at once.
  void PlayVideo(const char* placement);
  // Back to the map through the transition with `arrival`, this window hidden while the screen
  // is covered; then the interstitial `adName`.
  void BackToMap(const char* adName, Arrival arrival);
  void BaseClose() { MyUIBase::Close(); }
};

}  // namespace game
