// Sets up the native side for this run from the launch options: the host ("--host sim" for the
// simulated phone host, "--host fake" for the recording fake, none otherwise), the platform
// settings that go with it, the driver's `host` commands, and the bridge itself under the
// persistent root, so it exists whichever scene comes first. Call once after the engine exists
// and before the first scene loads.
#pragma once
#include "engine/app/LaunchOptions.h"

namespace game {

void InstallPlatform(const tp::LaunchOptions& options);
// The driver's `host` commands and the `host` field of `state`.
void RegisterHostCommands();

}  // namespace game
