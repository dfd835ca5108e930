// Scene changes. The fade itself comes with the loading screens; for now the scene changes at
// once, and a scene this build does not have is refused with a log line (the table stays).
#pragma once
#include <string>

namespace game {

class Transition {
 public:
  // Whether the scene was there to load.
  static bool LoadLevel(const std::string& scene, float seconds);
};

}  // namespace game
