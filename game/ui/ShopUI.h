// Windows that are for now only their frame and a close button: the shop (opened wherever the
// player lacks coins) and the settings window (the table's settings button). Their contents
// fill them later.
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

class SystemUserUI : public FrameOnlyUI {
 public:
  static constexpr const char* kWindowName = "SystemUserUI";
  std::string TypeName() const override { return kWindowName; }
};

}  // namespace game
