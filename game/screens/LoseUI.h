// The lose screen, opened by the card table with no arguments one second after a loss: the
// level, the stars reached in the game (shown, never stored), the coins the game earned counted
// up, a one-time video doubling, replay and back to the map.
#pragma once
#include "game/screens/ResultUI.h"

namespace game {

class LoseUI : public ResultUI {
 public:
  static constexpr const char* kWindowName = "LoseUI";
  static constexpr int kAdsMinBonus = 1000;  // the video is offered above this

  void Show(const UIArgs& objs) override;
  void Close() override;
  void Replay();
  void WinAdsClick() override;
  void WinADsReward() override;
  // Whether the doubling is offered for a game that earned `totalBonus`.
  static bool OffersVideo(int passLevel, int totalBonus, bool videoReady);

  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;

 private:
  // Counts the four lines from their shown values to `scale` times the game's figures.
  void CountUp(int scale, bool offerVideo);
  bool doubled_ = false;
};

}  // namespace game
