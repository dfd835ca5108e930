// The floating coin label with a caption ("GOOD GAME!", "TIME BONUS!", "Streak BONUS!").
// Arguments: 0 = int coins, 1 (optional) = tp::Vec3 world position, 2 (optional) = std::string
// localisation key of the caption, 3 (optional) = bool, play the particles.
#pragma once
#include "game/ui/AddCoinUI.h"

namespace game {

class AddCoinTextUI : public AddCoinUI {
 public:
  static constexpr const char* kWindowName = "AddCoinTextUI";

  tp::ComponentRef<tp::Text> textData;

  void Show(const UIArgs& objs) override;

  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;
  float FloatHeight() const override { return 270; }
  float FloatDuration() const override { return 2.0f; }
};

}  // namespace game
