// The engine set-up the game benchmarks share: a quiet log, a memory store, fresh windows and
// audio, the built data folder and a 1280x720 screen.
#pragma once
#include <memory>

#include "engine/app/Engine.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/gfx/Screen.h"
#include "engine/store/MemoryStore.h"
#include "game/audio/AudioManage.h"
#include "game/ui/MyUiManager.h"

namespace bench {

inline std::unique_ptr<tp::Engine> StartHeadlessGame() {
  tp::Log::SetEcho(false);
  tp::PreferenceStore::Install(std::make_unique<tp::MemoryStore>());
  game::MyUiManager::ResetForTests();
  auto engine = std::make_unique<tp::Engine>();
  game::AudioManage::Reset();
  tp::DataFolder::SetRoot(TP_DATA_DIR);
  tp::Screen::SetOverride({1280, 720});
  return engine;
}

}  // namespace bench
