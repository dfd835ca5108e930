// The bridge's common part: the hooks the windows set, the helpers the other parts share, the
// set-up, and the notice. The jobs are in SDKVarnelAds.cpp, SDKVarnelPurchases.cpp,
// SDKVarnelAccount.cpp, SDKVarnelAnalytics.cpp and SDKVarnelCallbacks.cpp.
#include "game/platform/SDKVarnel.h"

#include <any>
#include <exception>

#include "engine/anim/Sequence.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/RecordBatch.h"
#include "game/platform/ImageDownloader.h"
#include "game/platform/PlatformSettings.h"
#include "game/platform/SDKVarnelShared.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/RewardUI.h"
#include "game/ui/WarnUI.h"

namespace game {

// ---- Shared helpers ---------------------------------------------------------------------------

namespace {

void OpenWarnWindow(const std::string& key) { MyUiManager::OpenUI<WarnUI>(UIArgs{key}); }
// The purchase flow credits before it shows: the window only shows.
void OpenRewardWindow(const RewardMap& reward) { MyUiManager::OpenUI<RewardUI>(UIArgs{reward, std::any(), true}); }

}  // namespace

namespace bridge {

tp::PreferenceStore& Prefs() { return tp::PreferenceStore::Current(); }

// Keyed by placement name. The map is built on first use and outlives any one bridge, so a reward
// set before the bridge exists is still there when VideoAdCallBack looks up lastid.
std::map<std::string, SDKVarnel::VideoReward>& VideoRewards() {
  static std::map<std::string, SDKVarnel::VideoReward> rewards;
  return rewards;
}
// Empty until SetMapLineBought fills it, and ResetForTests empties it again. Test it before
// calling: an empty std::function throws when called.
std::function<void(int)>& MapLineBought() {
  static std::function<void(int)> fn;
  return fn;
}

// Starts with the window manager's opener, and SetWindowOpeners puts that back when given an empty
// function, so Notice can call it without a test.
std::function<void(const std::string&)>& WarnOpener() {
  static std::function<void(const std::string&)> fn = OpenWarnWindow;
  return fn;
}
std::function<void(const RewardMap&)>& RewardOpener() {
  static std::function<void(const RewardMap&)> fn = OpenRewardWindow;
  return fn;
}

// Empty parts are kept, so there is one more part than there are separators: "a--b" split at '-'
// gives "a", "" and "b", and an empty text gives one empty part. SDKFBinfo relies on this when it
// counts fields.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    // After a separator at the very end, start equals the text's length. substr accepts that and
    // adds a last empty part.
    start = at + 1;
  }
}

}  // namespace bridge

// ---- Hooks ------------------------------------------------------------------------------------

void SDKVarnel::SetVideoReward(const std::string& placement, VideoReward reward) {
  // An empty function removes the placement instead of being stored, so VideoAdCallBack can call
  // what it finds without testing it.
  if (reward) bridge::VideoRewards()[placement] = std::move(reward);
  else bridge::VideoRewards().erase(placement);
}

void SDKVarnel::SetMapLineBought(std::function<void(int line)> fn) { bridge::MapLineBought() = std::move(fn); }

void SDKVarnel::SetWindowOpeners(std::function<void(const std::string& key)> warn,
                                 std::function<void(const RewardMap&)> reward) {
  // Both arms must have the same type, hence the explicit std::function around the default.
  // ResetForTests passes nullptr twice to get both defaults back.
  bridge::WarnOpener() = warn ? std::move(warn) : std::function<void(const std::string&)>(OpenWarnWindow);
  bridge::RewardOpener() = reward ? std::move(reward) : std::function<void(const RewardMap&)>(OpenRewardWindow);
}

// ---- Set-up -----------------------------------------------------------------------------------

SDKVarnel& SDKVarnel::Create() {
  if (!Instance.Alive()) {
    tp::Node* n = tp::SceneManager::Global().PersistentRoot().AddChild(kNodeName);
    n->AddComponent<SDKVarnel>();
  }
  // Relies on Awake having set Instance by the time AddComponent returns.
  return *Instance.Get();
}

void SDKVarnel::ResetForTests() {
  if (Instance.Alive()) Instance->GetNode()->Destroy();
  // Cleared here and not left to OnDestroy. If the node is destroyed later, OnDestroy finds that
  // Instance is not itself and leaves the statics alone, so it cannot cut off a bridge made in the
  // meantime.
  Instance.Reset();
  androidjava = nullptr;
  isios = true;
  UIDDEVID.clear();
  bridge::VideoRewards().clear();
  bridge::MapLineBought() = nullptr;
  SetWindowOpeners(nullptr, nullptr);
  NativeHost::Current().SetReceiver(nullptr);
}

void SDKVarnel::Awake() {
  if (tp::Engine* engine = tp::Engine::Current()) engine->SetTargetFrameRate(30);
  // A second bridge removes its own node and touches neither Instance nor the receiver, so the
  // first one keeps working.
  if (Instance.Alive() && Instance.Get() != this) {
    GetNode()->Destroy();
    return;
  }
  Instance = this;
  NativeHost& host = NativeHost::Current();
  // Stays null off Android even when a host is available, and every host call in the bridge
  // depends on it.
  androidjava = PlatformSettings::IsAndroid() && host.Available() ? &host : nullptr;
  // The receiver captures nothing and goes through Instance, so a late callback meets a dead
  // reference and is logged, where a captured pointer would dangle.
  host.SetReceiver([](const std::string& method, const std::string& payload) {
    if (Instance.Alive()) Instance->Receive(method, payload);
    else tp::Log::Warning("SDKVarnel: callback " + method + " arrived after the bridge was gone");
  });
  auto& scenes = tp::SceneManager::Global();
  // A bridge placed in an ordinary scene is kept across scene changes; one made by Create is
  // already under the persistent root.
  if (GetNode()->Root() != &scenes.PersistentRoot()) scenes.DontDestroyOnLoad(GetNode());
}

void SDKVarnel::Start() {
  isios = false;
  // A grant a killed run left half-written lands before any callback can look at the record.
  RecordBatch::Recover();
  // Needs androidjava, which Awake has set. The line also takes a log id and, on a first run,
  // stores the registration time and day.
  SendLoginLine();
  StartSequence(PictureLoop());
  FillCatalogue();
}

void SDKVarnel::Update(float dt) {
  // A duplicate waiting for its destruction must not pump the host a second time in the same
  // frame.
  if (Instance.Get() != this) return;
  NativeHost::Current().Pump(dt);
  if (ImageDownloader* d = ImageDownloader::Current()) d->Pump();
}

void SDKVarnel::OnDestroy() {
  // The duplicate that Awake destroys also comes through here, and must not take the receiver away
  // from the live bridge.
  if (Instance.Get() != this) return;
  Instance.Reset();
  androidjava = nullptr;
  NativeHost::Current().SetReceiver(nullptr);
}

// The platform is read on each call, but androidjava is fixed in Awake: leaving Android stops the
// calls at once, while switching to it afterwards does not start them.
bool SDKVarnel::CanCallHost() const { return PlatformSettings::IsAndroid() && androidjava; }

void SDKVarnel::Notice(const std::string& key) {
  // A window that fails to open costs only the notice: the error is logged and the caller carries
  // on.
  try {
    bridge::WarnOpener()(key);
  } catch (const std::exception& e) {
    tp::Log::Error(std::string("SDKVarnel: cannot open the notice: ") + e.what());
  }
}

}  // namespace game
