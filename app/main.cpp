// tripeaks: the game. Reads the options, sets up the data folder, the save store, chance, the
// window (or the off-screen surface), sound and the frame loop, then runs either the real-time
// loop or the automation driver on standard input.
#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/GameSetup.h"
#include "app/Replays.h"
#include "engine/app/Driver.h"
#include "engine/app/Engine.h"
#include "engine/app/LaunchOptions.h"
#include "engine/app/TouchCommand.h"
#include "engine/audio/AudioDevice.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/gfx/Canvas.h"
#include "engine/gfx/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "game/features/settings/SystemUserUI.h"
#include "game/table/ExitGameTipUI.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/SaveDamagedUI.h"

namespace {

constexpr const char* kUsage =
    "usage: tripeaks [--data DIR] [--save DIR] [--size WxH] [--seed N] [--headless] [--drive] [--host NAME]\n"
    "                [--developer] [--verbose] [--winnable-deals on|off] [--record FILE | --replay FILE]\n"
    "                [--renderer auto|software|gpu]\n"
    "       tripeaks --editor [--level N] [--levels DIR] [--data DIR] [--save DIR] [--size WxH]\n"
    "  --data DIR   read-only data folder (default: the one built with the game)\n"
    "  --save DIR   preference folder (default: the player's data folder); a new folder starts afresh\n"
    "  --size WxH   window size in screen points (headless: the picture in pixels); default 1280x720\n"
    "  --seed N     seed of every random draw, so a game can be replayed\n"
    "  --headless   no window: draw into an off-screen surface, fixed 1/30 s frames\n"
    "  --drive      read automation commands from standard input, one JSON answer per line\n"
    "  --host NAME  native host to use (\"sim\": a simulated one that answers adverts and purchases)\n"
    "  --developer  fast deals and the card table's developer panel\n"
    "  --editor     the level editor\n"
    "  --level N    the level the editor opens (a level without a file opens empty)\n"
    "  --levels DIR the folder of the editor's files N.txt, read on Load and written only on Save\n"
    "               (default: resources/Level in the data folder)\n"
    "  --verbose    print the log's information lines (analytics, scene loads) on standard error too\n"
    "  --winnable-deals on|off\n"
    "               the stored setting \"Every deal can be won\" (random deals are redrawn until the\n"
    "               solver wins them); kept for later starts\n"
    "  --record FILE  write every input of this run (driver commands included) to FILE, with the\n"
    "               seed, the content version and the save it started from\n"
    "  --replay FILE  play FILE back on a throw-away copy of its save and end in the same state;\n"
    "               headless without --drive it then prints the driver's state, with --drive the\n"
    "               driver goes on from there; the player's own save is not touched\n"
    "  --renderer auto|software|gpu\n"
    "               how the window draws: gpu through OpenGL or the like, software on the processor;\n"
    "               auto (the default) takes the gpu unless its OpenGL itself draws in software\n"
    "keys: Space or Enter turns the stock, Z or Backspace undoes, H shows the hint, Escape closes\n"
    "      the top window, F11 toggles full screen\n";

std::atomic<bool> gStop{false};
// The frame loops look at gStop between frames; the driver waits on standard input and never
// does, and a second signal means the first was not heard: both end the process at once.
std::atomic<bool> gSignalEnds{false};
extern "C" void OnSignal(int sig) {
  if (gStop.exchange(true) || gSignalEnds) {
    std::signal(sig, SIG_DFL);
    std::raise(sig);
  }
}

// Parses argv into the launch options; returns false (after printing why) on a bad command line.
bool ParseOptions(int argc, char** argv, tp::LaunchOptions& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "tripeaks: %s needs a value\n%s", name, kUsage);
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--data") {
      const char* v = value("--data");
      if (!v) return false;
      o.dataDir = v;
    } else if (a == "--save") {
      const char* v = value("--save");
      if (!v) return false;
      o.saveDir = v;
    } else if (a == "--seed") {
      const char* v = value("--seed");
      if (!v) return false;
      char* end = nullptr;
      unsigned long long n = std::strtoull(v, &end, 10);
      if (!*v || *end) {
        std::fprintf(stderr, "tripeaks: --seed needs a whole number, not \"%s\"\n", v);
        return false;
      }
      o.seed = n;
    } else if (a == "--size") {
      const char* v = value("--size");
      if (!v) return false;
      int w = 0, h = 0;
      char tail = 0;
      if (std::sscanf(v, "%dx%d%c", &w, &h, &tail) != 2 || w < 320 || h < 240 || w > 8192 || h > 8192) {
        std::fprintf(stderr, "tripeaks: --size needs WIDTHxHEIGHT between 320x240 and 8192x8192, not \"%s\"\n", v);
        return false;
      }
      o.width = w;
      o.height = h;
    } else if (a == "--host") {
      const char* v = value("--host");
      if (!v) return false;
      o.host = v;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--drive") {
      o.drive = true;
    } else if (a == "--winnable-deals") {
      const char* v = value("--winnable-deals");
      if (!v) return false;
      if (std::strcmp(v, "on") != 0 && std::strcmp(v, "off") != 0) {
        std::fprintf(stderr, "tripeaks: --winnable-deals needs on or off, not \"%s\"\n", v);
        return false;
      }
      o.winnableDeals = std::strcmp(v, "on") == 0;
    } else if (a == "--developer") {
      o.developer = true;
    } else if (a == "--editor") {
      o.editor = true;
    } else if (a == "--level") {
      const char* v = value("--level");
      if (!v) return false;
      char* end = nullptr;
      long n = std::strtol(v, &end, 10);
      if (!*v || *end || n < 1 || n > 100000) {
        std::fprintf(stderr, "tripeaks: --level needs a level number, not \"%s\"\n", v);
        return false;
      }
      o.editorLevel = static_cast<int>(n);
    } else if (a == "--levels") {
      const char* v = value("--levels");
      if (!v) return false;
      o.editorLevels = v;
    } else if (a == "--record" || a == "--replay") {
      const char* v = value(a.c_str());
      if (!v) return false;
      (a == "--record" ? o.record : o.replay) = v;
    } else if (a == "--renderer") {
      const char* v = value("--renderer");
      if (!v) return false;
      if (std::strcmp(v, "auto") != 0 && std::strcmp(v, "software") != 0 && std::strcmp(v, "gpu") != 0) {
        std::fprintf(stderr, "tripeaks: --renderer needs auto, software or gpu, not \"%s\"\n", v);
        return false;
      }
      o.renderer = v;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else {
      std::fprintf(stderr, "tripeaks: unknown option %s\n%s", a.c_str(), kUsage);
      return false;
    }
  }
  if (!o.record.empty() && !o.replay.empty()) {
    std::fprintf(stderr, "tripeaks: --record and --replay do not go together\n%s", kUsage);
    return false;
  }
  if (o.editor && (!o.record.empty() || !o.replay.empty())) {
    std::fprintf(stderr, "tripeaks: the editor makes no replays\n%s", kUsage);
    return false;
  }
  if ((o.editorLevel || !o.editorLevels.empty()) && !o.editor) {
    std::fprintf(stderr, "tripeaks: --level and --levels go with --editor\n%s", kUsage);
    return false;
  }
  return true;
}

// A window needs a display; the dummy and off-screen SDL drivers do not count as one.
bool DisplayAvailable() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) return false;
#if defined(__linux__)
  if (!driver && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
#endif
  return true;
}

void NoDisplay(const std::string& why) {
  std::fprintf(stderr,
               "tripeaks: no display to open a window on (%s). Run it headless instead: "
               "tripeaks --headless --drive (commands on standard input).\n",
               why.c_str());
}

// Driver commands that need the window, input and sound of this program.
void RegisterPlatformCommands(tp::SdlBackend& backend) {
  using tp::Driver;
  using Json = Driver::Json;
  Driver::AddCommand("screenshot", [&backend](Driver&, const Driver::Request& r) {
    if (r.args.size() != 1) throw tp::DriverError("usage: screenshot FILE.png");
    std::filesystem::path file = r.args[0];
    // Only PNG files: a typo must not overwrite a save file or a data file.
    if (file.extension() != ".png") throw tp::DriverError("the file name must end in .png");
    if (!backend.Screenshot(file)) throw tp::DriverError("cannot write " + file.string());
    return Json{{"ok", true}, {"file", file.string()}};
  });
  // X Y are pixels of the picture (a screenshot's), letterbox bars included.
  Driver::AddCommand("tap screen", [](Driver& d, const Driver::Request& r) {
    if (r.args.size() != 2) throw tp::DriverError("usage: tap screen X Y");
    // Far beyond any screen, yet well inside what a float holds.
    constexpr double kFar = 1e6;
    tp::Vec2 p = tp::Screen::ToViewport({static_cast<float>(Driver::ParseNumber(r.args[0], "X", -kFar, kFar)),
                                         static_cast<float>(Driver::ParseNumber(r.args[1], "Y", -kFar, kFar))});
    bool hit = static_cast<bool>(tp::Input::Raycast(p));
    tp::Input::InjectTap(p);
    d.GetEngine().StepFrames(1);  // the tap is handled at the start of the next frame
    return Json{{"ok", true}, {"hit", hit}, {"frame", d.GetEngine().FrameCount()}};
  });
  // PATH is a node path from the scene root or the persistent root ("WinUI/Pos/NextBtn").
  Driver::AddCommand("tap ui", [](Driver& d, const Driver::Request& r) {
    if (r.rest.empty()) throw tp::DriverError("usage: tap ui PATH");
    auto& scenes = tp::SceneManager::Global();
    tp::Node* node = scenes.SceneRoot().Find(r.rest);
    if (!node) node = scenes.PersistentRoot().Find(r.rest);
    if (!node) throw tp::DriverError("no node at " + Driver::Quote(r.rest));
    if (!node->ActiveInHierarchy()) throw tp::DriverError(r.rest + " is not active");
    tp::Canvas* canvas = nullptr;
    for (tp::Node* n = node; n; n = n->Parent())
      if (auto* c = n->GetComponent<tp::Canvas>()) canvas = c;
    tp::Rect rect;
    if (!canvas || !canvas->ScreenRect(*node, rect)) throw tp::DriverError(r.rest + " is not on a canvas");
    tp::Vec2 p = rect.Center();
    bool hit = static_cast<bool>(tp::Input::Raycast(p));
    tp::Input::InjectTap(p);
    d.GetEngine().StepFrames(1);
    return Json{{"ok", true}, {"x", p.x}, {"y", p.y}, {"hit", hit}, {"frame", d.GetEngine().FrameCount()}};
  });
  tp::RegisterTouchCommand(backend);
  Driver::AddCommand("sounds", [](Driver&, const Driver::Request& r) {
    if (!r.args.empty()) throw tp::DriverError("usage: sounds");
    auto& device = tp::AudioDevice::Current();
    Json list = Json::array();
    for (const auto& p : device.Played())
      list.push_back(Json{{"name", p.name}, {"time", p.time}, {"kind", std::string(tp::Name(p.kind))}});
    device.ClearPlayed();  // each call lists what was heard since the last one
    return Json{{"sounds", list}};
  });
}

// The first scene: the game registers its scenes before this runs.
void StartFirstScene() {
  auto& scenes = tp::SceneManager::Global();
  if (tp::LaunchOptions::Current().editor) {
    scenes.LoadScene("EditorScene");
    return;
  }
  // The loading scene; a build without it (a test set-up) starts on the card table.
  for (const char* name : {"LoadingScene", "GameScene"}) {
    if (scenes.HasScene(name)) {
      scenes.LoadScene(name);
      return;
    }
  }
  if (!scenes.SceneNames().empty()) {
    scenes.LoadScene(scenes.SceneNames().front());
    return;
  }
  tp::Log::Warning("no scenes registered: the game starts on an empty scene");
}

// A data folder without the first level file is not a data folder the build generated: a
// mistyped --data, or a build that never ran the content step.
bool DataFolderLooksGenerated() { return tp::DataFolder::Exists(tp::DataFolder::File("a/a001")); }

int Run(int argc, char** argv);

}  // namespace

int main(int argc, char** argv) {
  // Whatever fails past the start-up checks ends with its reason, never with an abort.
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tripeaks: %s\n", e.what());
    return 1;
  }
}

namespace {

int Run(int argc, char** argv) {
  tp::LaunchOptions& options = tp::LaunchOptions::Current();
  if (!ParseOptions(argc, argv, options)) return 2;
  tp::Log::SetVerbose(options.verbose);
  if (!options.headless && !DisplayAvailable()) {
    NoDisplay("no DISPLAY or WAYLAND_DISPLAY");
    return 3;
  }
  // Headless runs need no display server at all.
  if (options.headless) setenv("SDL_VIDEODRIVER", "dummy", 0);

  tp::DataFolder::SetRoot(options.dataDir.empty() ? std::filesystem::path(TP_DATA_DIR_DEFAULT)
                                                  : std::filesystem::path(options.dataDir));
  if (!DataFolderLooksGenerated()) {
    std::fprintf(stderr,
                 "tripeaks: the data folder %s has no level files: run ./play to generate it, or give --data "
                 "the folder that tripeaks-data generate wrote\n",
                 tp::DataFolder::Root().string().c_str());
    return 2;
  }
  std::optional<tp::Replay> replay;
  if (!options.replay.empty()) {
    replay = app::OpenReplay(options);
    if (!replay) return 2;
  }
  // Every start deals differently unless a seed is given; the seed shows in the driver's state.
  tp::Random::Global().Seed(options.seed ? *options.seed : tp::Random::EntropySeed());
  if (replay) {
    tp::Clock::SetManual(replay->header.clockMs, replay->header.offsetSeconds);
  } else if (options.headless || !options.record.empty()) {
    // Frame steps move the clock, so timed features behave the same in every run (and a recorded
    // window game replays with the same times).
    int64_t now = tp::Clock::UtcNowMs();
    tp::Clock::SetManual(now, tp::Clock::LocalOffsetSeconds(now));
  }

  bool saveDamaged = false;
  std::string damagedCopy;
  std::filesystem::path saveDir =
      options.saveDir.empty() ? tp::SqliteStore::DefaultSaveFolder() : std::filesystem::path(options.saveDir);
  if (replay) {
    // A replay plays on a copy of the save it was recorded from; the player's own save stays as it is.
    auto store = std::make_unique<tp::MemoryStore>();
    tp::RestoreSave(replay->header, *store);
    tp::PreferenceStore::Install(std::move(store));
  } else try {
      auto store = std::make_unique<tp::SqliteStore>(saveDir);
      if (!store->DamagedCopy().empty()) {
        saveDamaged = true;
        damagedCopy = store->DamagedCopy().string();
        tp::Log::Warning("the saved progress was damaged and was kept aside as " + store->DamagedCopy().string());
      }
      tp::PreferenceStore::Install(std::move(store));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "tripeaks: cannot open the save folder: %s\n", e.what());
      return 1;
    }
  if (!options.record.empty() && !app::StartRecording(options)) return 1;

  auto enginePtr = std::make_unique<tp::Engine>();
  tp::Engine& engine = *enginePtr;
  std::unique_ptr<tp::SdlBackend> backend;
  try {
    tp::BackendOptions bo;
    bo.headless = options.headless;
    bo.width = options.width;
    bo.height = options.height;
    bo.renderer = options.renderer == "software" ? tp::RendererChoice::Software
                  : options.renderer == "gpu"    ? tp::RendererChoice::Accelerated
                                                 : tp::RendererChoice::Auto;
    backend = std::make_unique<tp::SdlBackend>(bo);
  } catch (const std::exception& e) {
    if (!options.headless) {
      NoDisplay(e.what());
      return 3;
    }
    std::fprintf(stderr, "tripeaks: cannot start the off-screen renderer: %s\n", e.what());
    return 1;
  }
  tp::FrameHooks hooks = backend->MakeHooks();
  // Nobody looks at an off-screen frame: headless runs draw only when a screenshot asks.
  if (options.headless) hooks.render = nullptr;
  engine.SetHooks(app::RecordingHooks(std::move(hooks)));
  tp::AudioDevice::Install(tp::AudioDevice::Open(options.headless));
  RegisterPlatformCommands(*backend);
  backend->RegisterDriverCommands();
  try {
    app::InstallGame();
  } catch (const std::exception& e) {
    // A shipped file the game cannot start without (a map page, a table) is missing or broken.
    std::fprintf(stderr, "tripeaks: the data folder %s is incomplete: %s\n", tp::DataFolder::Root().string().c_str(),
                 e.what());
    enginePtr.reset();
    backend.reset();
    SDL_Quit();
    return 2;
  }
  // Closing the window in the middle of a game asks first, as Escape does.
  backend->onCloseRequest = [] { return game::AskToLeaveRunningGame(true); };
  // The settings window's pages and support mails open in the system's browser and mail program.
  if (!options.headless)
    game::SystemUserUI::openUrl = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
  StartFirstScene();
  // The player hears of a damaged save before playing on with the fresh one.
  if (saveDamaged) game::MyUiManager::OpenUI<game::SaveDamagedUI>({damagedCopy});

  gSignalEnds = options.drive;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  if (options.drive) {
    // Standard output carries only the answers: they go to a copy of it, and anything else
    // printed to it from here on (a library, a stray debug line) lands on standard error.
    std::fflush(stdout);
    std::cout.flush();
    FILE* answers = fdopen(dup(STDOUT_FILENO), "w");
    if (!answers) {
      std::perror("tripeaks: standard output");
      return 1;
    }
    dup2(STDERR_FILENO, STDOUT_FILENO);
    tp::Driver driver(engine);
    if (replay) app::PlayReplay(*replay, driver, nullptr);
    app::RunDriver(driver, std::cin, [answers](const std::string& answer) {
      std::fwrite(answer.data(), 1, answer.size(), answers);
      std::fputc('\n', answers);
      std::fflush(answers);
    });
    std::fclose(answers);
  } else if (replay && options.headless) {
    // Played as fast as it goes; the state it ends in is the answer.
    tp::Driver driver(engine);
    app::PlayReplay(*replay, driver, nullptr);
    std::printf("%s\n", driver.Execute("state").c_str());
  } else if (options.headless) {
    // Nothing drives it: fixed frames paced to real time until stopped.
    while (!gStop && !engine.QuitRequested()) {
      app::FixedFrame(engine);
      backend->PaceFrame(engine.TargetFrameRate());
    }
  } else {
    if (replay) {
      tp::Driver driver(engine);
      app::PlayReplay(*replay, driver, [&] { backend->PaceFrame(engine.TargetFrameRate()); });
    }
    app::RunRealtime(engine, [&] { return !gStop && !backend->QuitRequested(); });
  }
  app::FinishRecording();
  // Scene objects may hold renderer resources: they go before the backend.
  enginePtr.reset();
  backend.reset();
  SDL_Quit();
  return 0;
}

}  // namespace
