// Puts the game on the engine: the player record's statics, the language hook of the templates,
// the figure loader of skeleton nodes, the button sound, and every scene, window and driver
// command of the game.
#pragma once

namespace app {

void InstallGame();

}  // namespace app
