// The win screen. Its bonus lines, stars and next-level choice come later; for now it only shows its title.
// Arguments: none.
#pragma once
#include "game/ui/MyUIBase.h"

namespace game {

class WinUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "WinUI";
  std::string TypeName() const override { return kWindowName; }
};

}  // namespace game
