// The level-start dialog. Until it is built, opening it starts the chosen level at once, which
// is what its play button does.
#pragma once

namespace game {

class PlayUI {
 public:
  static void Open();
};

}  // namespace game
