// The floating coin label of the card table and the win screen: credits its coins at once and
// floats "<coins> !!" upwards, then destroys itself.
// Arguments: 0 (optional) = int coins, or AddCoinUI::Paid for coins the caller has credited
// already (the label only shows them), 1 (optional) = tp::Vec3 world position (x and y used).
#pragma once
#include <functional>

#include "engine/gfx/CanvasGroup.h"
#include "engine/gfx/ParticleBurst.h"
#include "engine/gfx/Text.h"
#include "game/ui/MyUIBase.h"

namespace game {

class AddCoinUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "AddCoinUI";

  // Coins that are in the record already: the card table writes what a game pays before it
  // shows it, so that a kill during the show loses nothing and nothing is paid twice.
  struct Paid {
    int coins = 0;
  };

  // The current level's entry cost, set by the card table while it runs (0: unknown).
  static inline std::function<int()> entryCost;

  tp::ComponentRef<tp::Text> text;
  tp::NodeRef pos;
  tp::ComponentRef<tp::CanvasGroup> group;
  tp::ComponentRef<tp::ParticleBurst> par;

  void Show(const UIArgs& objs) override;
  void ShowAnim() override;
  void HideAnim() override;

  // How far below the canvas top (reference units) a label's centre may rise: the table's HUD
  // shows the level title and the streak meter in the top 210, the label reaches 60 above its
  // centre. A label over a card of the top row rises only up to there.
  static constexpr float kTopBand = 290;

  // Particles of the burst for `coins` in a level costing `cost`.
  static int BurstCount(int coins, int cost);

  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;
  // Steps 1 to 4 shared with the captioned label: sound, label, credit, base show.
  int ShowCoins(const UIArgs& objs);
  virtual float FloatHeight() const { return 300; }
  virtual float FloatDuration() const { return 1.5f; }

 private:
  float rise_ = 0;  // this showing's rise: FloatHeight, less near the top band
  tp::Coroutine OpeningSequence();
  tp::Coroutine ClosingSequence();
};

}  // namespace game
