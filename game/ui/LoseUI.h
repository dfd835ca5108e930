// The lose screen. Its offers come later; for now it only shows its title.
// Arguments: none.
#pragma once
#include "game/ui/MyUIBase.h"

namespace game {

class LoseUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "LoseUI";
  // Set when the player left a lost game for the map to find coins (the map reads it).
  static inline bool isLoseNext = false;
  std::string TypeName() const override { return kWindowName; }
};

}  // namespace game
