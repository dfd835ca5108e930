// The driver's `host` commands: what the host is and what it was asked, firing a callback,
// setting readiness answers, and answering the simulated store's dialog.
#include <string>

#include "engine/app/Driver.h"
#include "engine/app/Engine.h"
#include "game/platform/InstallPlatform.h"
#include "game/platform/NativeHost.h"
#include "game/platform/PlatformSettings.h"
#include "game/platform/RecordingNativeHost.h"
#include "game/platform/SDKVarnel.h"
#include "game/platform/SimNativeHost.h"

namespace game {

namespace {

using Json = tp::Driver::Json;

RecordingNativeHost& RecordingHost() {
  auto* host = dynamic_cast<RecordingNativeHost*>(&NativeHost::Current());
  if (!host) throw tp::DriverError("no fake or simulated host in this run (start with --host fake or --host sim)");
  return *host;
}

Json ArgsJson(const HostArgs& args) {
  Json list = Json::array();
  for (const HostArg& a : args) {
    if (const int* i = std::get_if<int>(&a)) list.push_back(*i);
    else list.push_back(std::get<std::string>(a));
  }
  return list;
}

bool ParseBool(const std::string& text) {
  if (text == "true" || text == "1" || text == "yes") return true;
  if (text == "false" || text == "0" || text == "no") return false;
  throw tp::DriverError("expected true or false, not " + text);
}

Json HostState() {
  NativeHost& host = NativeHost::Current();
  const char* platform = PlatformSettings::IsAndroid() ? "android" : PlatformSettings::IsIOS() ? "ios" : "other";
  Json state{{"kind", host.Kind()},
             {"platform", platform},
             {"developmentBuild", PlatformSettings::IsDevelopmentBuild()}};
  if (auto* sim = dynamic_cast<SimNativeHost*>(&host)) {
    state["videoReady"] = sim->VideoReady();
    state["interstitialReady"] = sim->InterstitialReady();
    state["videoSkipped"] = sim->VideoSkipped();
    state["pendingPurchase"] = sim->PendingPurchase() ? Json(*sim->PendingPurchase()) : Json(nullptr);
  }
  // What the game still waits to be granted (kept in the record across restarts).
  state["awaitingGrant"] = SDKVarnel::PendingPurchases();
  state["grantedOrders"] = SDKVarnel::GrantedOrders();
  if (SDKVarnel::Instance.Alive()) state["lastid"] = SDKVarnel::Instance->lastid;
  return state;
}

}  // namespace

void RegisterHostCommands() {
  using tp::Driver;
  Driver::AddStateField("host", HostState);
  Driver::AddCommand("host", [](Driver&, const Driver::Request& r) {
    if (!r.args.empty())
      throw tp::DriverError(
          "usage: host | host calls | host fire METHOD [PAYLOAD] | host ready METHOD true|false | host video "
          "watch|skip | host confirm yes|no | host pay success|failure|cancel|duplicate|late|failure-then-success | "
          "host restore "
          "SKU ORDER");
    return HostState();
  });
  // Every call since the last `host calls`, oldest first.
  Driver::AddCommand("host calls", [](Driver&, const Driver::Request& r) {
    if (!r.args.empty()) throw tp::DriverError("usage: host calls");
    RecordingNativeHost& host = RecordingHost();
    Json list = Json::array();
    for (const auto& c : host.calls) list.push_back(Json{{"method", c.method}, {"args", ArgsJson(c.args)}});
    host.calls.clear();
    return Json{{"calls", list}};
  });
  // The payload is the rest of the line after the method, spaces included.
  Driver::AddCommand("host fire", [](Driver& d, const Driver::Request& r) {
    if (r.args.empty()) throw tp::DriverError("usage: host fire METHOD [PAYLOAD]");
    RecordingNativeHost& host = RecordingHost();
    const std::string& method = r.args[0];
    std::string payload = r.rest.size() > method.size() ? r.rest.substr(method.size()) : "";
    if (!payload.empty() && payload.front() == ' ') payload.erase(0, 1);
    host.Fire(method, payload);
    d.GetEngine().StepFrames(1);  // let what the callback opened take its first frame
    return Json{{"ok", true}, {"method", method}};
  });
  // Readiness answers: the sim host's own two, or any bool question of the fake host.
  Driver::AddCommand("host ready", [](Driver&, const Driver::Request& r) {
    if (r.args.size() != 2) throw tp::DriverError("usage: host ready METHOD true|false");
    RecordingNativeHost& host = RecordingHost();
    const bool ready = ParseBool(r.args[1]);
    if (auto* sim = dynamic_cast<SimNativeHost*>(&host)) {
      if (r.args[0] == "isloadedVideo_Varnel") sim->SetVideoReady(ready);
      else if (r.args[0] == "isloaded_Ins_My__Varnel") sim->SetInterstitialReady(ready);
      else throw tp::DriverError("the simulated host answers only isloadedVideo_Varnel and isloaded_Ins_My__Varnel");
    } else {
      host.SetBool(r.args[0], ready);
    }
    return Json{{"ok", true}};
  });
  // How the simulated host's next videos end: watched to the end (reported back) or skipped.
  Driver::AddCommand("host video", [](Driver&, const Driver::Request& r) {
    if (r.args.size() != 1 || (r.args[0] != "watch" && r.args[0] != "skip"))
      throw tp::DriverError("usage: host video watch|skip");
    auto* sim = dynamic_cast<SimNativeHost*>(&NativeHost::Current());
    if (!sim) throw tp::DriverError("only the simulated host plays videos");
    sim->SetVideoSkipped(r.args[0] == "skip");
    return Json{{"ok", true}};
  });
  Driver::AddCommand("host confirm", [](Driver& d, const Driver::Request& r) {
    if (r.args.size() != 1) throw tp::DriverError("usage: host confirm yes|no");
    auto* sim = dynamic_cast<SimNativeHost*>(&NativeHost::Current());
    if (!sim) throw tp::DriverError("only the simulated host asks for confirmation");
    if (!sim->Confirm(ParseBool(r.args[0]))) throw tp::DriverError("no purchase is waiting for an answer");
    d.GetEngine().StepFrames(2);  // the answer goes out from the next frame's pump
    return Json{{"ok", true}};
  });
  // The simulated store's answer to the waiting purchase, each outcome a store can give.
  Driver::AddCommand("host pay", [](Driver& d, const Driver::Request& r) {
    SimNativeHost::Outcome outcome{};
    if (r.args.size() != 1 || !SimNativeHost::ParseOutcome(r.args[0], outcome))
      throw tp::DriverError("usage: host pay success|failure|cancel|duplicate|late|failure-then-success");
    auto* sim = dynamic_cast<SimNativeHost*>(&NativeHost::Current());
    if (!sim) throw tp::DriverError("only the simulated host has a store");
    if (!sim->Answer(outcome)) throw tp::DriverError("no purchase is waiting for an answer");
    d.GetEngine().StepFrames(2);
    return Json{{"ok", true}};
  });
  // The simulated store delivers a payment the game did not ask for in this run.
  Driver::AddCommand("host restore", [](Driver& d, const Driver::Request& r) {
    if (r.args.size() != 2) throw tp::DriverError("usage: host restore SKU ORDER");
    auto* sim = dynamic_cast<SimNativeHost*>(&NativeHost::Current());
    if (!sim) throw tp::DriverError("only the simulated host has a store");
    sim->Restore(r.args[0], r.args[1]);
    d.GetEngine().StepFrames(2);
    return Json{{"ok", true}};
  });
}

}  // namespace game
