// The biggest images a scene draws from its first frame, decoded on worker threads ahead of it
// (while the loading bar runs or a transition's cover closes) instead of in the frame that
// builds the scene.
#pragma once
#include <string>
#include <vector>

namespace game {

// Atlas names, for Atlas::Prefetch; none for a scene without big art of its own.
std::vector<std::string> SceneArt(const std::string& scene);
void PrefetchSceneArt(const std::string& scene);

}  // namespace game
