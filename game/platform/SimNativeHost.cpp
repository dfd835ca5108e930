/*
 * Answers the game's store, advertisement and login requests on a desktop. Call and CallBool take
 * the requests; replies are queued by Schedule as a callback name with a text payload, and leave
 * only when Pump finds them due. Due times follow time_, which only Pump's dt moves. A purchase
 * sits in pending_ from varnel_Pay until Answer clears it, closes the dialog and queues the
 * store's reply.
 */
#include "game/platform/SimNativeHost.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "engine/core/Log.h"
#include "engine/gfx/Button.h"
#include "engine/gfx/Canvas.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/RectTransform.h"
#include "engine/gfx/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/platform/SDKVarnel.h"

namespace game {

namespace {

std::string FirstString(const HostArgs& args) {
  if (!args.empty())
    if (const auto* s = std::get_if<std::string>(&args[0])) return *s;
  return {};
}

tp::Node* Element(tp::Node* parent, const char* name, tp::Vec2 size, tp::Vec2 position) {
  tp::Node* n = parent->AddChild(name);
  auto* rt = n->AddComponent<tp::RectTransform>();
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(position);
  return n;
}

}  // namespace

std::string SimNativeHost::PriceList() {
  // Prices as a store in another currency would report them, so the shop visibly changes.
  std::string list;
  // The first entry becomes "varnel.tripeaks.1#US$3.99|". SDK_SetPrices splits on the bar, then on
  // the hash, and skips entries of four characters or fewer, so the closing bar does no harm.
  for (const auto& [id, price] : SDKVarnel::kCatalogue) list += std::string(id) + "#US" + price + "|";
  return list;
}

// The delay counts from the host's clock, not from real time. Even a delay of 0 waits for a Pump,
// so no reply runs inside the request that caused it.
void SimNativeHost::Schedule(double delay, std::string method, std::string payload) {
  scheduled_.push_back({time_ + delay, std::move(method), std::move(payload)});
}

// Not ready is just a countdown too long to run out in play; Pump keeps lowering it like any
// other.
void SimNativeHost::SetVideoReady(bool ready) { videoReadyIn_ = ready ? 0 : 1e9; }
void SimNativeHost::SetInterstitialReady(bool ready) { insReadyIn_ = ready ? 0 : 1e9; }

void SimNativeHost::Call(const std::string& method, const HostArgs& args) {
  RecordingNativeHost::Call(method, args);
  if (method == "upaliyun_sdk") {
    tp::Log::Info("sim host upload: " + FirstString(args));
  } else if (method == "ShowVideoVarnel") {
    if (!VideoReady()) return;
    // The next video is ready 2 + 3 = 5 seconds after this call. A skipped video uses up the
    // advertisement just the same; only its callback is left out.
    videoReadyIn_ = kVideoLength + kReadyDelay;
    if (!videoSkipped_) Schedule(kVideoLength, "VideoAdCallBack", "sim");
  } else if (method == "ShowInsADVarnel") {
    insReadyIn_ = kReadyDelay;
  } else if (method == "varnel_Pay") {
    const std::string id = FirstString(args);
    // The refused request still gets a failure, so the bridge takes one entry for this id off its
    // waiting list. The first purchase and its dialog stay open.
    if (pending_) {  // one purchase at a time, as a store sheet would
      Schedule(0, "VarnelPayFailureCallBack", id);
      return;
    }
    pending_ = id;
    ShowDialog(id);
  } else if (method == "fblogin") {
    // The state changes at once, so fbcheckloginstate is already true during the half second
    // before SDKFBinfo arrives.
    loggedIn_ = true;
    Schedule(0.5, "SDKFBinfo", "100001-SimVarnelPlayer-0-none-none");
  } else if (method == "fbloginout") {
    loggedIn_ = false;
  }
}

bool SimNativeHost::CallBool(const std::string& method, const HostArgs& args) {
  RecordingNativeHost::CallBool(method, args);
  if (method == "isloadedVideo_Varnel") return VideoReady();
  if (method == "isloaded_Ins_My__Varnel") return InterstitialReady();
  if (method == "fbcheckloginstate") return loggedIn_;
  return true;
}

void SimNativeHost::Pump(double dt) {
  if (!started_) {
    started_ = true;
    Schedule(0, "setUIDDEVID", "sim-device-");
    // Queued before the clock moves, so a first Pump of 0.6 seconds delivers the device id and the
    // prices together.
    Schedule(kPricesDelay, "SDK_SetPrices", PriceList());
  }
  time_ += dt;
  videoReadyIn_ = std::max(0.0, videoReadyIn_ - dt);
  insReadyIn_ = std::max(0.0, insReadyIn_ - dt);
  // Due callbacks in order; a callback may schedule more, so take the due ones out first.
  std::vector<Scheduled> due;
  // Due entries move to the back and go out in the order they were queued, not by due time. An
  // entry due exactly now counts as due.
  auto split =
      std::stable_partition(scheduled_.begin(), scheduled_.end(), [&](const Scheduled& s) { return s.at > time_; });
  due.assign(split, scheduled_.end());
  scheduled_.erase(split, scheduled_.end());
  for (const Scheduled& s : due) Deliver(s.method, s.payload);
}

bool SimNativeHost::ParseOutcome(const std::string& name, Outcome& out) {
  static const std::pair<const char*, Outcome> names[] = {{"success", Outcome::Success},
                                                          {"failure", Outcome::Failure},
                                                          {"cancel", Outcome::Cancel},
                                                          {"duplicate", Outcome::Duplicate},
                                                          {"late", Outcome::Late},
                                                          {"failure-then-success", Outcome::FailureThenSuccess}};
  for (const auto& [n, o] : names)
    if (name == n) return out = o, true;
  return false;
}

bool SimNativeHost::Answer(Outcome outcome) {
  if (!pending_) return false;
  std::string id = *pending_;
  // Cleared before any reply is queued: a second answer returns false, and a new purchase can
  // start while a late success is still on its way.
  pending_.reset();
  CloseDialog();
  const std::string delivery = id + "#" + NextOrder();
  switch (outcome) {
    case Outcome::Success: Schedule(0, "VarnelPaySuccessCallBack", delivery); break;
    case Outcome::Failure:
    case Outcome::Cancel: Schedule(0, "VarnelPayFailureCallBack", id); break;
    // Both deliveries carry the same order id, so once the bridge has saved the first grant it
    // ignores the second.
    case Outcome::Duplicate:
      Schedule(0, "VarnelPaySuccessCallBack", delivery);
      Schedule(0, "VarnelPaySuccessCallBack", delivery);
      break;
    case Outcome::Late: Schedule(kLateDelay, "VarnelPaySuccessCallBack", delivery); break;
    // The failure takes the product off the bridge's waiting list; the later success can still pay
    // because it names an order not yet granted.
    case Outcome::FailureThenSuccess:
      Schedule(0, "VarnelPayFailureCallBack", id);
      Schedule(kLateDelay, "VarnelPaySuccessCallBack", delivery);
      break;
  }
  return true;
}

// Leaves pending_ and the dialog alone. The bridge ignores an order id that is empty, contains a
// bar or was granted before.
void SimNativeHost::Restore(const std::string& productId, const std::string& orderId) {
  Schedule(0, "VarnelPaySuccessCallBack", productId + "#" + orderId);
}

std::string SimNativeHost::NextOrder() {
  // Drawn once per host and then kept, giving for example SIM.0000002a.1 and SIM.0000002a.2. The
  // bridge stores granted orders in its preferences, so a bare counter starting again at 1 would
  // make new purchases look already paid.
  if (runId_.empty()) {
    // Not the game's random stream: an order id changes nothing the game draws.
    std::random_device device;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(device()));
    runId_ = buf;
  }
  return "SIM." + runId_ + "." + std::to_string(++orders_);
}

void SimNativeHost::ShowDialog(const std::string& productId) {
  CloseDialog();
  tp::Node* root = tp::SceneManager::Global().PersistentRoot().AddChild(kDialogName);
  auto* canvas = root->AddComponent<tp::Canvas>();
  canvas->sortingOrder = 1000;  // over every window
  auto* rootRect = root->AddComponent<tp::RectTransform>();
  rootRect->anchorMin = {0, 0};
  rootRect->anchorMax = {1, 1};
  rootRect->sizeDelta = {0, 0};
  tp::Node* dim = root->AddChild("bg");
  auto* dimRect = dim->AddComponent<tp::RectTransform>();
  dimRect->anchorMin = {0, 0};
  dimRect->anchorMax = {1, 1};
  dimRect->sizeDelta = {0, 0};
  dim->AddComponent<tp::Image>()->color = tp::Color(0, 0, 0, 0.6f);
  tp::Node* panel = Element(root, "Panel", {900, 420}, {0, 0});
  panel->AddComponent<tp::Image>()->color = tp::Color(0.95f, 0.95f, 0.92f, 1);
  auto* title = Element(panel, "Title", {820, 200}, {0, 80})->AddComponent<tp::Text>();
  title->color = tp::Color::Black();
  title->SetText("Simulated store\nBuy " + productId + "?");
  struct Choice {
    const char* name;
    const char* label;
    float x;
    bool buy;
    tp::Color color;
  };
  for (const Choice& c : {Choice{"Yes", "Buy", -200, true, tp::Color(0.3f, 0.7f, 0.3f, 1)},
                          Choice{"No", "Cancel", 200, false, tp::Color(0.75f, 0.3f, 0.3f, 1)}}) {
    tp::Node* b = Element(panel, c.name, {300, 110}, {c.x, -120});
    b->AddComponent<tp::Image>()->color = c.color;
    // The listener runs after c is gone, so it keeps its own copy. It also holds this, so the host
    // must outlive the dialog. Through Confirm, the No button reports Failure, not Cancel.
    const bool buy = c.buy;
    b->AddComponent<tp::Button>()->AddListener([this, buy] { Confirm(buy); });
    auto* label = Element(b, "Text", {300, 110}, {0, 0})->AddComponent<tp::Text>();
    label->SetText(c.label);
  }
  dialog_ = tp::NodeRef(root);
}

void SimNativeHost::CloseDialog() {
  // The node may already be gone, or no dialog may have been opened; either way the reference ends
  // up empty.
  if (dialog_.Alive()) dialog_->Destroy();
  dialog_.Reset();
}

}  // namespace game
