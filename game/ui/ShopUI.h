// Windows that are for now only their frame and a close button: the shop (opened wherever the
// player lacks coins). Its contents fill it later.
// Arguments: none.
#pragma once
#include "game/ui/MyUIBase.h"

namespace game {

class FrameOnlyUI : public MyUIBase {
 protected:
  void Awake() override;
};

class ShopUI : public FrameOnlyUI {
 public:
  static constexpr const char* kWindowName = "ShopUI";
  std::string TypeName() const override { return kWindowName; }
};

}  // namespace game
