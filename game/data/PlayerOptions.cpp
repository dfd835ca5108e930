/*
 * Reads and writes the three table options through the current preference store, and translates
 * card face sprite names between the two suit-colour sets. Nothing is cached here, so a getter
 * reflects whatever the store holds at that moment. Each setter writes first and emits changed
 * afterwards, so a listener that reads the option back gets the new value.
 */
#include "game/data/PlayerOptions.h"

#include <algorithm>

#include "engine/store/PreferenceStore.h"
#include "game/data/RecordKeys.h"

namespace game {

namespace {

using keys::kOptionAnimationSpeed;
using keys::kOptionFourColourSuits;
using keys::kOptionLeftHanded;

tp::PreferenceStore& Store() { return tp::PreferenceStore::Current(); }

// Replaces only a prefix of the opposite set; a name already in the wanted set, or of another
// kind, comes back unchanged. With fourColours true, "cards/face_3" becomes "cards4/face4_3".
std::string Swap(std::string_view name, std::string_view two, std::string_view four, bool fourColours) {
  const std::string_view from = fourColours ? two : four;
  if (name.substr(0, from.size()) != from) return std::string(name);
  return std::string(fourColours ? four : two) + std::string(name.substr(from.size()));
}

}  // namespace

std::string_view Name(AnimationSpeed s) {
  switch (s) {
    case AnimationSpeed::Normal: return "normal";
    case AnimationSpeed::Fast: return "fast";
    case AnimationSpeed::Instant: return "instant";
  }
  return "normal";
}

bool PlayerOptions::DB_FourColourSuits() { return Store().GetInt(kOptionFourColourSuits, 0) == 1; }
void PlayerOptions::DB_FourColourSuits(bool on) {
  Store().SetInt(kOptionFourColourSuits, on ? 1 : 0);
  changed.Emit(PlayerOption::FourColourSuits);
}
bool PlayerOptions::DB_LeftHanded() { return Store().GetInt(kOptionLeftHanded, 0) == 1; }
void PlayerOptions::DB_LeftHanded(bool on) {
  Store().SetInt(kOptionLeftHanded, on ? 1 : 0);
  changed.Emit(PlayerOption::LeftHanded);
}
AnimationSpeed PlayerOptions::DB_AnimationSpeed() {
  // The clamp keeps the cast within the enumerators: a stored 7 reads as Instant and -1 as Normal.
  return static_cast<AnimationSpeed>(std::clamp(Store().GetInt(kOptionAnimationSpeed, 0), 0, 2));
}
void PlayerOptions::DB_AnimationSpeed(AnimationSpeed speed) {
  Store().SetInt(kOptionAnimationSpeed, static_cast<int>(speed));
  changed.Emit(PlayerOption::AnimationSpeed);
}

float PlayerOptions::AnimationSpeedFactor() {
  switch (DB_AnimationSpeed()) {
    case AnimationSpeed::Normal: return 1;
    case AnimationSpeed::Fast: return 2;
    case AnimationSpeed::Instant: return 1000;
  }
  return 1;
}

std::string PlayerOptions::FaceSpriteName(std::string_view name, bool fourColours) {
  // The four-colour faces have an atlas of their own.
  std::string s = Swap(name, "cards/face_", "cards4/face4_", fourColours);
  // The second pass cannot disturb the first one's result, since neither face prefix begins with a
  // coinface prefix.
  return Swap(s, "cards/coinface_", "cards4/coinface4_", fourColours);
}

}  // namespace game
