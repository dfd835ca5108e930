// The shop window, opened wherever the player lacks coins. For now only its frame and its
// close button; the packs and offers fill it later.
// Arguments: none.
#pragma once
#include "game/ui/MyUIBase.h"

namespace game {

class ShopUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "ShopUI";

  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;
};

}  // namespace game
