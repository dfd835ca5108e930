// The lose screen. Its offers come later; for now it only shows its title.
// Arguments: none.
#pragma once
#include "game/ui/MyUIBase.h"

namespace game {

class LoseUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "LoseUI";
  std::string TypeName() const override { return kWindowName; }
};

}  // namespace game
