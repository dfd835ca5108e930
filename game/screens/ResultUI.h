// What the win and lose screens share: the level line, the three stars, the four bonus lines,
// the choices shown after the count-up, the video button, and the way back to the map.
// Arguments: 0 = FinishedGame, the figures of the game the table handed (none: a game of the
// level the scene on show plays, with no figures).
#pragma once
#include <array>
#include <functional>
#include <map>
#include <string>

#include "engine/gfx/Text.h"
#include "game/core/FinishedGame.h"
#include "game/core/Types.h"
#include "game/ui/MyUIBase.h"
#include "game/ui/Route.h"

namespace game {

class SDKVarnel;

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

  // The replay of `level` from a result screen: back to the map when the coins are short or a
  // gift of coins waits (the replay refused), else the level dialog over the table again.
  static void ReplayLevel(bool isWin, LevelType line, int level);
  // Pops star `i` (1..3) after `delay` seconds with its sound.
  static void StarAnim(int i, tp::Node* star, float delay);

 protected:
  void Awake() override;
  // Takes the game handed in `objs` (see the arguments above) and its level.
  void TakeGame(const UIArgs& objs);
  LevelType Line() const { return game_.line; }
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
  static SDKVarnel* Bridge();
  static constexpr int kWinEvent = 5;  // the coins goal (the map's event list, entry 1) counts a game's coins
  FinishedGame game_;
};

}  // namespace game
