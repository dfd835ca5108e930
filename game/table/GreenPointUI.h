// The table's banner ("Bonus Coins!!!" and the like). Its animation comes with the HUD; for now
// it shows its text and closes itself.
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

 private:
  tp::Coroutine CloseLater();
};

}  // namespace game
