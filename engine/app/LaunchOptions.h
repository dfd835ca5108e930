// How the program was started, for code that behaves differently per run (the native host
// choice, headless runs). Filled in by main before the first scene loads.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace tp {

struct LaunchOptions {
  std::string dataDir;
  std::string saveDir;
  std::optional<uint64_t> seed;
  bool headless = false;
  bool drive = false;
  std::string host;                   // "--host NAME": which native host to use ("sim"); empty for none
  bool developer = false;             // the game's developer switches
  std::optional<bool> winnableDeals;  // "--winnable-deals on|off": sets the game's stored setting
  int width = 1280, height = 720;     // "--size WxH": the window (headless: the picture) size
  bool editor = false;                // "--editor": the level editor instead of the game
  std::optional<int> editorLevel;     // "--level N" with --editor
  std::string editorLevels;           // "--levels DIR" with --editor: the editor's level files
  bool verbose = false;               // information lines of the log on standard error too
  std::string record;                 // "--record FILE": every input of this run goes to FILE
  std::string replay;                 // "--replay FILE": the run plays FILE back
  std::string renderer = "auto";      // "--renderer auto|software|gpu": how the window draws

  static LaunchOptions& Current() {
    static LaunchOptions options;
    return options;
  }
};

}  // namespace tp
