// The keys of the player's options (PlayerOptions reads and writes them).
#pragma once
#include <string_view>

namespace game::settings_keys {

inline constexpr std::string_view kFourColourKey = "OptionFourColourSuits";
inline constexpr std::string_view kLeftHandedKey = "OptionLeftHanded";
inline constexpr std::string_view kAnimationSpeedKey = "OptionAnimationSpeed";

}  // namespace game::settings_keys
