// The callbacks of the native host, as an Android host would deliver them to the bridge. The
// input is the callback's name, a line break, then its payload. No payload may take the game down.
#include <cstdlib>
#include <memory>

#include "engine/app/Engine.h"
#include "engine/core/Clock.h"
#include "engine/core/DataFolder.h"
#include "engine/store/MemoryStore.h"
#include "game/platform/NativeHost.h"
#include "game/platform/PlatformSettings.h"
#include "game/platform/RecordingNativeHost.h"
#include "game/platform/SDKVarnel.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
game::SDKVarnel* bridge = nullptr;
tp::Engine* engine = nullptr;
}  // namespace

// TP_FUZZ_DATA names a built data folder, so that purchases find the shop table.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tp::PreferenceStore::Install(std::make_unique<tp::MemoryStore>());
  tp::Clock::SetManual(1773144000000, 3600);
  engine = new tp::Engine();
  if (const char* data = std::getenv("TP_FUZZ_DATA")) tp::DataFolder::SetRoot(data);
  game::PlatformSettings::Current() = game::PlatformSettings{game::PlatformKind::Android, false};
  game::NativeHost::Install(std::make_unique<game::RecordingNativeHost>());
  game::SDKVarnel::SetWindowOpeners([](const std::string&) {}, [](const game::RewardMap&) {});
  fuzz::QuietLog();
  bridge = &game::SDKVarnel::Create();
  engine->StepFrames(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string_view text = fuzz::Text(data, size);
  const size_t nl = text.find('\n');
  const std::string method(text.substr(0, nl));
  const std::string payload(nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1));
  bridge->Receive(method, payload);
  engine->StepFrames(1);
  return 0;
}
