// The table's banner ("Red!!!", "Bonus Coins!!!" and the like): it pops in over the table, holds
// for three seconds and goes. It never catches a finger: the table stays playable under it.
// Arguments: 0 = std::string localisation key of the banner text.
#pragma once
#include "engine/anim/Sequence.h"
#include "game/ui/MyUIBase.h"

namespace game {

class GreenPointUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "GreenPointUI";
  void Show(const UIArgs& objs) override;
  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;
  void ShowAnim() override;
  void HideAnim() override;

 private:
  tp::Coroutine CloseNextFrame();
  tp::Coroutine HoldThenGo();
};

}  // namespace game
