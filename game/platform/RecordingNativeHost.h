// A native host for tests and the driver: records every call, answers readiness and number
// questions as told (true and 0 until told otherwise), and fires any callback on demand.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "game/platform/NativeHost.h"

namespace game {

class RecordingNativeHost : public NativeHost {
 public:
  struct CallRecord {
    std::string method;
    HostArgs args;
  };

  void Call(const std::string& method, const HostArgs& args) override { calls.push_back({method, args}); }
  bool CallBool(const std::string& method, const HostArgs& args) override;
  int CallInt(const std::string& method, const HostArgs& args) override;
  std::string Kind() const override { return "fake"; }

  void SetBool(const std::string& method, bool answer) { bools[method] = answer; }
  void SetInt(const std::string& method, int answer) { ints[method] = answer; }
  // Delivers a callback now, as the host's main-thread message would.
  void Fire(const std::string& method, const std::string& payload) { Deliver(method, payload); }

  // The calls of one method, oldest first.
  std::vector<CallRecord> CallsOf(const std::string& method) const;
  // The string arguments of every "upaliyun_sdk" call: the uploaded log lines.
  std::vector<std::string> UploadedLines() const;

  std::vector<CallRecord> calls;
  std::map<std::string, bool> bools;
  std::map<std::string, int> ints;
};

}  // namespace game
