#include "game/ui/Transition.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

namespace game {

bool Transition::LoadLevel(const std::string& scene, float seconds) {
  (void)seconds;
  tp::SceneManager& scenes = tp::SceneManager::Global();
  if (!scenes.HasScene(scene)) {
    tp::Log::Warning("Transition: no scene \"" + scene + "\" in this build");
    return false;
  }
  scenes.LoadScene(scene);
  return true;
}

}  // namespace game
