// The automation driver's command line: the input is one command a line, as `--drive` reads
// standard input, on the whole game (the built data folder that TP_FUZZ_DATA names; without one,
// the engine's own commands). Every line must get one JSON answer, whatever bytes it holds.
#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "engine/app/Driver.h"
#include "engine/app/Engine.h"
#include "engine/core/Clock.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Random.h"
#include "engine/gfx/SceneRenderer.h"
#include "engine/gfx/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/MemoryStore.h"
#include "game/audio/AudioManage.h"
#include "game/ui/MyUiManager.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

bool gGame = false;
// Raw pointers, left at exit: the engine's teardown must not run after the statics it uses.
tp::Engine* gEngine = nullptr;
tp::Driver* gDriver = nullptr;

// Long waits only slow the search down (an hour is 108000 frames of the whole game): a line
// that asks for more than this is cut to it here, not in the driver.
constexpr double kMaxSeconds = 5;
std::string Bounded(std::string line) {
  for (const char* command : {"advance ", "frames "}) {
    if (line.rfind(command, 0) != 0) continue;
    const double limit = line[0] == 'a' ? kMaxSeconds : kMaxSeconds * 30;
    const double n = std::atof(line.c_str() + std::string(command).size());
    if (n > limit) line = command + std::to_string(static_cast<int>(limit));
  }
  return line;
}

// A fresh run for each input: an empty save, a fixed clock and seed, the first scene pending.
void Restart() {
  delete gDriver;
  delete gEngine;
  tp::PreferenceStore::Current().DeleteAll();
  tp::Clock::SetManual(1773144000000, 3600);
  tp::Random::Global().Seed(1);
  game::MyUiManager::ResetForTests();
  game::AudioManage::Reset();
  gEngine = new tp::Engine();
  gEngine->SetHooks({.pollInput = [] { tp::Input::Process(); }, .render = nullptr});
  tp::SceneRenderer::InstallRaycasters();
  gDriver = new tp::Driver(*gEngine);
  if (gGame && tp::SceneManager::Global().HasScene("LoadingScene"))
    tp::SceneManager::Global().LoadScene("LoadingScene");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  tp::PreferenceStore::Install(std::make_unique<tp::MemoryStore>());
  tp::Clock::SetManual(1773144000000, 3600);
  tp::Screen::SetOverride({1280, 720});
  gEngine = new tp::Engine();
  tp::SceneRenderer::InstallRaycasters();
  if (const char* data = std::getenv("TP_FUZZ_DATA")) {
    tp::DataFolder::SetRoot(data);
    try {
      app::InstallGame();
      gGame = true;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "DriverFuzz: no game on %s (%s): the engine's commands only\n", data, e.what());
    }
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  Restart();
  const std::string_view text = fuzz::Text(data, size);
  size_t pos = 0;
  while (pos <= text.size() && !gDriver->QuitRequested() && !gEngine->QuitRequested()) {
    const size_t nl = std::min(text.find('\n', pos), text.size());
    std::string line(text.substr(pos, nl - pos));
    pos = nl + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string answer = gDriver->Execute(Bounded(std::move(line)));
    const nlohmann::json j = nlohmann::json::parse(answer, nullptr, false);
    fuzz::Check(j.is_object() && answer.find('\n') == std::string::npos, "an answer that is not one JSON line");
  }
  return 0;
}
