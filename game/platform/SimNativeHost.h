// A stand-in for a phone's host, for people trying the game on a desktop (`--host sim`):
// advertisements become ready a few seconds after start and after each showing, a shown video
// reports back as watched, a purchase asks for confirmation in a small dialog and then reports
// success or failure, and the store's prices arrive shortly after start. Every call is recorded
// as the fake host records it. Callbacks go out from Pump, on the main thread.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/NodeRef.h"
#include "game/platform/RecordingNativeHost.h"

namespace game {

class SimNativeHost : public RecordingNativeHost {
 public:
  static constexpr double kReadyDelay = 3.0;   // seconds until an advertisement is ready again
  static constexpr double kVideoLength = 2.0;  // seconds a "watched" video takes
  static constexpr double kPricesDelay = 0.5;  // seconds after start until the prices arrive
  static constexpr double kLateDelay = 5.0;    // seconds a late success takes to arrive
  static constexpr const char* kDialogName = "SimHostConfirm";

  // How the store answers a purchase: a success, a failure, the player's cancel, a success
  // reported twice, a success that arrives only after kLateDelay seconds, or a failure whose
  // payment goes through after all and is delivered kLateDelay seconds later. Every success
  // names its order, as a store does.
  enum class Outcome { Success, Failure, Cancel, Duplicate, Late, FailureThenSuccess };
  static bool ParseOutcome(const std::string& name, Outcome& out);

  void Call(const std::string& method, const HostArgs& args) override;
  bool CallBool(const std::string& method, const HostArgs& args) override;
  void Pump(double dt) override;
  std::string Kind() const override { return "sim"; }

  void SetVideoReady(bool ready);
  // Whether shown videos are skipped (closed before the end, so nothing reports back).
  void SetVideoSkipped(bool skipped) { videoSkipped_ = skipped; }
  bool VideoSkipped() const { return videoSkipped_; }
  void SetInterstitialReady(bool ready);
  bool VideoReady() const { return videoReadyIn_ <= 0; }
  bool InterstitialReady() const { return insReadyIn_ <= 0; }
  bool LoggedIn() const { return loggedIn_; }
  // The product waiting for the player's answer, if any.
  const std::optional<std::string>& PendingPurchase() const { return pending_; }
  // Answers the purchase dialog: the outcome is reported from the next Pump (a late success
  // later). False when no purchase is waiting.
  bool Answer(Outcome outcome);
  bool Confirm(bool buy) { return Answer(buy ? Outcome::Success : Outcome::Failure); }
  // A payment the store delivers with nothing asked: one made before a restart, or pending at
  // the store until now. Reported from the next Pump.
  void Restore(const std::string& productId, const std::string& orderId);
  // The price labels the simulated store reports ("SDK_SetPrices" payload).
  static std::string PriceList();

 private:
  struct Scheduled {
    double at;
    std::string method;
    std::string payload;
  };
  void Schedule(double delay, std::string method, std::string payload);
  void ShowDialog(const std::string& productId);
  void CloseDialog();
  std::string NextOrder();

  double time_ = 0;
  bool started_ = false;
  double videoReadyIn_ = kReadyDelay;
  double insReadyIn_ = kReadyDelay;
  bool loggedIn_ = false;
  bool videoSkipped_ = false;
  std::optional<std::string> pending_;
  std::string runId_;  // makes order ids unique across runs
  int orders_ = 0;
  std::vector<Scheduled> scheduled_;
  tp::NodeRef dialog_;
};

}  // namespace game
