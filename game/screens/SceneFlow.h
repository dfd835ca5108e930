// The scene flow of the game: the loading scene, the result windows, the videos
// they pay for, and the driver's "progress" field. Call once at start-up, before the first scene.
#pragma once
#include <nlohmann/json.hpp>

namespace game {

void RegisterSceneFlow();
// The win and lose windows and the videos they pay for (part of RegisterSceneFlow).
void RegisterResultWindows();
// {"line": "a", "passLevel": N, "chooseLevel": N, "stars": {"N": S}} of the current line;
// chooseLevel is the level the scene on show plays or has chosen (Route::Level).
nlohmann::json ProgressState();

}  // namespace game
