// The win screen, opened by the card table one second after the win banner with the figures of
// the game (see ResultUI).
// On showing it records the level as passed, merges the stars, pays the double-coins power-up,
// counts the four bonus lines up and then offers next level, replay, continue to the map and a
// rewarded video that multiplies the win by what the player stops on WinAdsUI's meter.
// Everything it pays is credited at the moment it is paid; the count-up only shows it.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <string>

#include "engine/gfx/ParticleBurst.h"
#include "game/screens/ResultUI.h"

namespace game {

class WinUI : public ResultUI {
 public:
  static constexpr const char* kWindowName = "WinUI";
  static constexpr int kAdsLastPassLevel = 220;  // from here on no video is offered

  std::array<tp::NodeRef, 3> starsx2;
  std::array<tp::ComponentRef<tp::ParticleBurst>, 3> coinPSs;
  int _coin2 = 1;
  // Stars of this win that were not stored before (the red stars and the tasks count them).
  int newStars = 0;

  void Show(const UIArgs& objs) override;
  void HideAnim() override;
  void Close() override;

  void Next();
  void Replay();
  void WinAdsClick() override;
  void WinADsReward() override;
  void WinAdsValue(int value);

  // Whether the win of `level` opens a new map page (the map-pages window shows it), and that
  // page's change, recorded: the page the window turns from (0: none).
  static bool MapSelect(LevelType line, int level);
  static int MapSelectGetLast(LevelType line, int level);
  // "1234567" -> "1,234,567".
  static std::string GetStr(const std::string& coinCount);
  static std::string GetStr(long long coinCount) { return GetStr(std::to_string(coinCount)); }
  // The extra coins of a video multiplier of `value` percent (50..100) over `total`.
  static int AdsExtra(int value, int coin2, int total);

  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;

 private:
  // Opens the task window first when a task has progress the player has not seen yet; `then` is
  // where the flow goes on once it closes. False when there is nothing to show.
  static bool ShowTasksFirst(const char* mode, std::function<void()> then);
  // The way on from a win to the map: the map-pages window when a new page opens, else the map.
  static void ContinueToMap(LevelType line, Arrival arrival);
  void CountUp();
  void CountStep(int line, float scale, bool multiplied);
  void CoinEffect(int line);
  void ShowNext();
  std::array<int, 4> Shown() const;
  std::map<int, bool> reached_;
  // The player asked for the next level: the map it goes back to opens that level's dialog.
  bool next_ = false;
  bool extraPaid_ = false;
};

}  // namespace game
