// The native side of the app as the bridge sees it: named calls with integer and string
// arguments that return nothing, a bool or an int, and named callbacks with one string. The
// host hands its callbacks to the receiver the bridge installs, always on the main thread
// (a host that works on other threads queues them and delivers them from Pump).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace game {

using HostArg = std::variant<int, std::string>;
using HostArgs = std::vector<HostArg>;

class NativeHost {
 public:
  using Receiver = std::function<void(const std::string& method, const std::string& payload)>;

  virtual ~NativeHost() = default;

  // False for the stand-in of a build without a native side: the bridge then never calls it.
  virtual bool Available() const { return true; }
  virtual void Call(const std::string& method, const HostArgs& args) = 0;
  virtual bool CallBool(const std::string& method, const HostArgs& args) = 0;
  virtual int CallInt(const std::string& method, const HostArgs& args) = 0;
  // Once a frame on the main thread, with the frame's unscaled seconds.
  virtual void Pump(double dt) { (void)dt; }
  // A short name for logs and the driver ("none", "fake", "sim").
  virtual std::string Kind() const = 0;

  void SetReceiver(Receiver receiver) { receiver_ = std::move(receiver); }
  bool HasReceiver() const { return static_cast<bool>(receiver_); }

  // The host of this run; a NoNativeHost until one is installed.
  static NativeHost& Current();
  static void Install(std::unique_ptr<NativeHost> host);

 protected:
  // Hands one callback to the bridge; dropped (with a log line) when no bridge listens.
  void Deliver(const std::string& method, const std::string& payload);

 private:
  Receiver receiver_;
};

// A build without a native side: nothing answers.
class NoNativeHost : public NativeHost {
 public:
  bool Available() const override { return false; }
  void Call(const std::string&, const HostArgs&) override {}
  bool CallBool(const std::string&, const HostArgs&) override { return false; }
  int CallInt(const std::string&, const HostArgs&) override { return 0; }
  std::string Kind() const override { return "none"; }
};

}  // namespace game
