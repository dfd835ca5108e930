// The win banner over the cleared table.
// Arguments: none.
#pragma once
#include "game/ui/MyUIBase.h"

namespace game {

class WinPointUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "WinPointUI";
  std::string TypeName() const override { return kWindowName; }
};

}  // namespace game
