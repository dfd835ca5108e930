// The player's card-table options beyond sound and language, kept in the player record:
// four-colour suits, a left-handed table and the animation speed.
#pragma once
#include <string>
#include <string_view>

#include "engine/scene/Signal.h"

namespace game {

enum class AnimationSpeed { Normal = 0, Fast = 1, Instant = 2 };
enum class PlayerOption { FourColourSuits, LeftHanded, AnimationSpeed };
std::string_view Name(AnimationSpeed s);

class PlayerOptions {
 public:
  PlayerOptions() = delete;
  // Told after an option is stored: the card table redraws its faces or mirrors itself.
  static inline tp::Signal<PlayerOption> changed;

  static bool DB_FourColourSuits();
  static void DB_FourColourSuits(bool on);
  static bool DB_LeftHanded();
  static void DB_LeftHanded(bool on);
  static AnimationSpeed DB_AnimationSpeed();
  static void DB_AnimationSpeed(AnimationSpeed speed);
  // How much faster table animations run at the stored speed.
  static float AnimationSpeedFactor();

  // The card face sprite name for the current suit colours ("cards/face_3" <-> "cards4/face4_3").
  static std::string FaceSpriteName(std::string_view name, bool fourColours);
};

}  // namespace game
