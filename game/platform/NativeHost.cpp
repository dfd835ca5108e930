/*
 * Keeps the run's one native host in a static slot that is never null, since Install turns null
 * into a NoNativeHost, and passes a host's callbacks to the receiver set on that same host object.
 */
#include "game/platform/NativeHost.h"

#include "engine/core/Log.h"

namespace game {

namespace {
std::unique_ptr<NativeHost>& Slot() {
  static std::unique_ptr<NativeHost> host = std::make_unique<NoNativeHost>();
  return host;
}
}  // namespace

NativeHost& NativeHost::Current() { return *Slot(); }

void NativeHost::Install(std::unique_ptr<NativeHost> host) {
  Slot() = host ? std::move(host) : std::make_unique<NoNativeHost>();
}

void NativeHost::Deliver(const std::string& method, const std::string& payload) {
  if (!receiver_) {
    tp::Log::Warning("native host: callback " + method + " arrived with no bridge to take it");
    return;
  }
  // A copy: the receiver may replace itself while it runs.
  Receiver receiver = receiver_;
  receiver(method, payload);
}

}  // namespace game
