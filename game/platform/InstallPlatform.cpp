#include "game/platform/InstallPlatform.h"

#include <memory>

#include "engine/core/Log.h"
#include "game/platform/NativeHost.h"
#include "game/platform/PlatformSettings.h"
#include "game/platform/RecordingNativeHost.h"
#include "game/platform/SDKVarnel.h"
#include "game/platform/SimNativeHost.h"

namespace game {

void InstallPlatform(const tp::LaunchOptions& options) {
  PlatformSettings& settings = PlatformSettings::Current();
  if (options.host == "sim" || options.host == "fake") {
    // Both stand in for a phone's host, so the bridge takes its Android paths.
    settings.platform = PlatformKind::Android;
    settings.developmentBuild = false;
    if (options.host == "sim") NativeHost::Install(std::make_unique<SimNativeHost>());
    else NativeHost::Install(std::make_unique<RecordingNativeHost>());
  } else {
    if (!options.host.empty()) tp::Log::Warning("unknown native host \"" + options.host + "\"; running without one");
    settings.platform = PlatformKind::Other;
    // Only a developer's run stands in for the missing store and videos; a player's desktop has
    // neither, so nothing there may pay as if one had answered.
    settings.developmentBuild = options.developer;
    NativeHost::Install(nullptr);
  }
  RegisterHostCommands();
  SDKVarnel::Create();
}

}  // namespace game
