// The game in a browser page (the Emscripten build): the folders the page gives the game, a
// save store that writes itself through to the browser's storage, the frame loop on the
// browser's animation frames, and the driver reachable from the page's scripts. Elsewhere
// these do nothing and the desktop paths run.
#pragma once
#include <filesystem>
#include <memory>

namespace tp {
class Engine;
class SdlBackend;
class PreferenceStore;
}  // namespace tp

namespace app {

// True in the browser build.
bool InBrowser();
// Where the page puts the data folder and the save folder (kept in the browser's storage).
std::filesystem::path BrowserDataFolder();
std::filesystem::path BrowserSaveFolder();
// The store that asks the page to copy the save to the browser's storage after every write.
std::unique_ptr<tp::PreferenceStore> FlushedToBrowser(std::unique_ptr<tp::PreferenceStore> store);
// Hands the frames over to the browser: one frame per animation frame, paced to the engine's
// target rate. The page lives on after main returns; so do the engine and the backend.
void RunInBrowser(std::unique_ptr<tp::Engine> engine, std::unique_ptr<tp::SdlBackend> backend);

}  // namespace app
