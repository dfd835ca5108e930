// The callbacks from the host: the table of their names, and the small ones no job holds (the
// device id, the debug flag, the city, a tip). The jobs' own callbacks are in their files.
#include <exception>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "game/platform/SDKVarnel.h"

namespace game {

// ---- Callbacks --------------------------------------------------------------------------------

void SDKVarnel::Receive(const std::string& method, const std::string& payload) {
  using Handler = void (SDKVarnel::*)(const std::string&);
  static const std::map<std::string, Handler> kHandlers{
      {"VarnelPaySuccessCallBack", &SDKVarnel::VarnelPaySuccessCallBack},
      {"VarnelPayFailureCallBack", &SDKVarnel::VarnelPayFailureCallBack},
      {"VideoAdCallBack", &SDKVarnel::VideoAdCallBack},
      {"VideoAdCallBackTest", &SDKVarnel::VideoAdCallBackTest},
      {"SDK_SetPrices", &SDKVarnel::SDK_SetPrices},
      {"setUIDDEVID", &SDKVarnel::setUIDDEVID},
      {"SDKFBinfo", &SDKVarnel::SDKFBinfo},
      {"iosdebug", &SDKVarnel::iosdebug},
      {"setcity", &SDKVarnel::setcity},
      {"showtexttips", &SDKVarnel::showtexttips},
  };
  auto it = kHandlers.find(method);
  if (it == kHandlers.end()) {
    tp::Log::Warning("SDKVarnel: unknown callback " + method + " ignored");
    return;
  }
  // A callback must never take the game down: a failed table read ends only this callback.
  try {
    (this->*(it->second))(payload);
  } catch (const std::exception& e) {
    tp::Log::Error("SDKVarnel: callback " + method + " failed: " + e.what());
  }
}

void SDKVarnel::setUIDDEVID(const std::string& id) { UIDDEVID = id; }

void SDKVarnel::iosdebug(const std::string& payload) {
  (void)payload;
  iosdebugint = 1;
}

void SDKVarnel::setcity(const std::string& code) { tp::Log::Info("SDKVarnel: city " + code); }

void SDKVarnel::showtexttips(const std::string& message) { tp::Log::Info("SDKVarnel: tip " + message); }

}  // namespace game
