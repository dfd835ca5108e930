// Sections: catalogue and hooks; set-up; advertisements; purchases and prices; rating and the
// social account; analytics and log lines; callbacks; the picture loop.
#include "game/platform/SDKVarnel.h"

#include <algorithm>
#include <any>
#include <charconv>
#include <cstdio>
#include <exception>

#include "engine/anim/Sequence.h"
#include "engine/app/Engine.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/DataShop.h"
#include "game/data/UserData.h"
#include "game/features/RecordBatch.h"
#include "game/platform/ImageDownloader.h"
#include "game/platform/PictureDecoder.h"
#include "game/platform/PlatformSettings.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/RewardUI.h"
#include "game/ui/WarnUI.h"

namespace game {

// ---- Catalogue and hooks ----------------------------------------------------------------------

const std::array<std::pair<const char*, const char*>, 34> SDKVarnel::kCatalogue{{
    {"varnel.tripeaks.1", "$3.99"},
    {"varnel.tripeaks.2", "$18.99"},
    {"varnel.tripeaks.3", "$35.99"},
    {"varnel.tripeaks.coins.1", "$1.99"},
    {"varnel.tripeaks.coins.2", "$3.99"},
    {"varnel.tripeaks.coins.3", "$8.99"},
    {"varnel.tripeaks.coins.4", "$17.99"},
    {"varnel.tripeaks.coins.5", "$29.99"},
    {"varnel.tripeaks.coins.6", "$48.99"},
    {"varnel.tripeaks.coins.7", "$74.99"},
    {"varnel.tripeaks.coins.8", "$94.99"},
    {"varnel.tripeaks.wild.1", "$1.99"},
    {"varnel.tripeaks.wild.2", "$4.99"},
    {"varnel.tripeaks.times.1", "$0.99"},
    {"varnel.tripeaks.times.2", "$2.99"},
    {"varnel.tripeaks.christmas.1", "$9.99"},
    {"varnel.tripeaks.christmas.2", "$19.99"},
    {"varnel.tripeaks.wild.3", "$9.99"},
    {"varnel.tripeaks.wild.4", "$19.99"},
    {"varnel.tripeaks.wild.5", "$29.99"},
    {"varnel.tripeaks.wild.6", "$49.99"},
    {"varnel.tripeaks.wild.7", "$74.99"},
    {"varnel.tripeaks.wild.8", "$94.99"},
    {"varnel.tripeaks.joker.1", "$3.99"},
    {"varnel.tripeaks.joker.2", "$9.99"},
    {"varnel.tripeaks.joker.3", "$19.99"},
    {"varnel.tripeaks.joker.4", "$29.99"},
    {"varnel.tripeaks.joker.5", "$49.99"},
    {"varnel.tripeaks.joker.6", "$59.99"},
    {"varnel.tripeaks.joker.7", "$74.99"},
    {"varnel.tripeaks.joker.8", "$94.99"},
    {"varnel.tripeaks.open.1", "$0.99"},
    {"varnel.tripeaks.open.2", "$1.99"},
    {"varnel.tripeaks.open.3", "$2.99"},
}};

namespace {

constexpr int kInterstitialGapSeconds = 300;
constexpr int kInterstitialFromLevel = 50;

tp::PreferenceStore& Prefs() { return tp::PreferenceStore::Current(); }

std::map<std::string, SDKVarnel::VideoReward>& VideoRewards() {
  static std::map<std::string, SDKVarnel::VideoReward> rewards;
  return rewards;
}
std::function<void(int)>& MapLineBought() {
  static std::function<void(int)> fn;
  return fn;
}

void OpenWarnWindow(const std::string& key) { MyUiManager::OpenUI<WarnUI>(UIArgs{key}); }
// The purchase flow credits before it shows: the window only shows.
void OpenRewardWindow(const RewardMap& reward) { MyUiManager::OpenUI<RewardUI>(UIArgs{reward, std::any(), true}); }

std::function<void(const std::string&)>& WarnOpener() {
  static std::function<void(const std::string&)> fn = OpenWarnWindow;
  return fn;
}
std::function<void(const RewardMap&)>& RewardOpener() {
  static std::function<void(const RewardMap&)> fn = OpenRewardWindow;
  return fn;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

std::string ReplaceAll(std::string text, std::string_view what, std::string_view with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// A table cell as a whole number; anything else counts as nothing granted.
int CellInt(const std::string& cell) {
  int value = 0;
  auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  return ec == std::errc() && end == cell.data() + cell.size() ? value : 0;
}

// Only web addresses are fetched: the stored address comes from outside.
bool IsWebAddress(const std::string& address) {
  return address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
}

}  // namespace

void SDKVarnel::SetVideoReward(const std::string& placement, VideoReward reward) {
  if (reward) VideoRewards()[placement] = std::move(reward);
  else VideoRewards().erase(placement);
}

void SDKVarnel::SetMapLineBought(std::function<void(int line)> fn) { MapLineBought() = std::move(fn); }

void SDKVarnel::SetWindowOpeners(std::function<void(const std::string& key)> warn,
                                 std::function<void(const RewardMap&)> reward) {
  WarnOpener() = warn ? std::move(warn) : std::function<void(const std::string&)>(OpenWarnWindow);
  RewardOpener() = reward ? std::move(reward) : std::function<void(const RewardMap&)>(OpenRewardWindow);
}

// ---- Set-up -----------------------------------------------------------------------------------

SDKVarnel& SDKVarnel::Create() {
  if (!Instance.Alive()) {
    tp::Node* n = tp::SceneManager::Global().PersistentRoot().AddChild(kNodeName);
    n->AddComponent<SDKVarnel>();
  }
  return *Instance.Get();
}

void SDKVarnel::ResetForTests() {
  if (Instance.Alive()) Instance->GetNode()->Destroy();
  Instance.Reset();
  androidjava = nullptr;
  isios = true;
  UIDDEVID.clear();
  VideoRewards().clear();
  MapLineBought() = nullptr;
  SetWindowOpeners(nullptr, nullptr);
  NativeHost::Current().SetReceiver(nullptr);
}

void SDKVarnel::Awake() {
  if (tp::Engine* engine = tp::Engine::Current()) engine->SetTargetFrameRate(30);
  if (Instance.Alive() && Instance.Get() != this) {
    GetNode()->Destroy();
    return;
  }
  Instance = this;
  NativeHost& host = NativeHost::Current();
  androidjava = PlatformSettings::IsAndroid() && host.Available() ? &host : nullptr;
  host.SetReceiver([](const std::string& method, const std::string& payload) {
    if (Instance.Alive()) Instance->Receive(method, payload);
    else tp::Log::Warning("SDKVarnel: callback " + method + " arrived after the bridge was gone");
  });
  auto& scenes = tp::SceneManager::Global();
  if (GetNode()->Root() != &scenes.PersistentRoot()) scenes.DontDestroyOnLoad(GetNode());
}

void SDKVarnel::Start() {
  isios = false;
  // A grant a killed run left half-written lands before any callback can look at the record.
  RecordBatch::Recover();
  SendLoginLine();
  StartSequence(PictureLoop());
  FillCatalogue();
}

void SDKVarnel::Update(float dt) {
  if (Instance.Get() != this) return;
  NativeHost::Current().Pump(dt);
  if (ImageDownloader* d = ImageDownloader::Current()) d->Pump();
}

void SDKVarnel::OnDestroy() {
  if (Instance.Get() != this) return;
  Instance.Reset();
  androidjava = nullptr;
  NativeHost::Current().SetReceiver(nullptr);
}

void SDKVarnel::FillCatalogue() {
  for (const auto& [id, price] : kCatalogue) payPrice[id] = price;
}

bool SDKVarnel::CanCallHost() const { return PlatformSettings::IsAndroid() && androidjava; }

// ---- Advertisements ---------------------------------------------------------------------------

bool SDKVarnel::showinsads(const std::string& name) {
  if (UserData::DB_PassLevel() < kInterstitialFromLevel) return false;
  if (Prefs().GetInt("payremenber", 0) == 1) return false;
  const int now = GetNowTime();
  if (now - Prefs().GetInt("LastAdsInsTime", 0) < kInterstitialGapSeconds) return false;
  Prefs().SetInt("LastAdsInsTime", now);
  if (!PlatformSettings::IsAndroid()) return false;
  return ShowInterstitialAd(name);
}

bool SDKVarnel::ShowInterstitialAd(const std::string& insname) {
  if (PlatformSettings::IsDevelopmentBuild() || PlatformSettings::IsIOS()) return true;
  if (!SDK_isloaded_Ins_My_Trelvex_Android()) {
    Upmylog("chaping2", insname);
    return false;
  }
  Upmylog("chaping", insname);
  if (CanCallHost()) androidjava->Call("ShowInsADVarnel", {});
  return true;
}

void SDKVarnel::ShowVideoAd(const std::string& zoneId) {
  Upmylog("showvideo1", zoneId);
  lastid = zoneId;
  if (!HasVideos()) {
    Notice(kAdsNotAvailable);
    return;
  }
  if (!PlatformSettings::IsAndroid()) return;
  if (SDK_isloadedVideo_My_Trelvex_Android()) {
    Upmylog("showvideo2", zoneId);
    if (CanCallHost()) androidjava->Call("ShowVideoVarnel", {});
  } else {
    Upmylog("showvideo0", zoneId);
    Notice("Ad loading...");
  }
}

bool SDKVarnel::checkVideoad() { return SDK_isloadedVideo_My_Trelvex_Android(); }

// Without a host only a development build has something to show: a player's desktop offers no
// video, so no window offers one or pays for one.
bool SDKVarnel::SDK_isloaded_Ins_My_Trelvex_Android() {
  return CanCallHost() ? androidjava->CallBool("isloaded_Ins_My__Varnel", {}) : PlatformSettings::IsDevelopmentBuild();
}

bool SDKVarnel::SDK_isloadedVideo_My_Trelvex_Android() {
  return CanCallHost() ? androidjava->CallBool("isloadedVideo_Varnel", {}) : PlatformSettings::IsDevelopmentBuild();
}

bool SDKVarnel::HasVideos() const { return CanCallHost() || PlatformSettings::IsDevelopmentBuild(); }

bool SDKVarnel::HasStore() const {
  if (PlatformSettings::IsAndroid()) return CanCallHost();
  return !PlatformSettings::IsIOS() && PlatformSettings::IsDevelopmentBuild();
}

void SDKVarnel::sdkadmob() {
  if (CanCallHost()) androidjava->Call("admobTestVarnel", {});
}

// ---- Purchases and prices ---------------------------------------------------------------------

void SDKVarnel::Pay(const std::string& skuID) {
  if (!IsCatalogueProduct(skuID)) {
    tp::Log::Warning("SDKVarnel: purchase of a product outside the catalogue refused");
    return;
  }
  if (PlatformSettings::IsAndroid()) {
    if (!CanCallHost()) {
      Notice(kPurchasesNotAvailable);
      return;
    }
    Upmylog("clickpay", skuID);
    if (!AddPendingPurchase(skuID)) return;
    androidjava->Call("varnel_Pay", {skuID});
  } else if (PlatformSettings::IsIOS()) {
    // No store of this platform is wired in: nothing to ask.
  } else if (PlatformSettings::IsDevelopmentBuild()) {
    // A desktop build for development has no store: the purchase succeeds at once.
    if (AddPendingPurchase(skuID)) VarnelPaySuccessCallBack(skuID);
  } else {
    Notice(kNoStoreInThisBuild);
  }
}

void SDKVarnel::Notice(const std::string& key) {
  try {
    WarnOpener()(key);
  } catch (const std::exception& e) {
    tp::Log::Error(std::string("SDKVarnel: cannot open the notice: ") + e.what());
  }
}

std::vector<std::string> SDKVarnel::PendingPurchases() {
  std::vector<std::string> ids;
  for (std::string& id : Split(Prefs().GetString(kPendingKey, ""), '|'))
    if (!id.empty()) ids.push_back(std::move(id));
  return ids;
}

namespace {
std::string JoinPending(const std::vector<std::string>& ids) {
  std::string text;
  for (const std::string& id : ids) text += id + "|";
  return text;
}
}  // namespace

bool SDKVarnel::AddPendingPurchase(const std::string& skuID) {
  std::vector<std::string> ids = PendingPurchases();
  ids.push_back(skuID);
  const size_t failed = Prefs().FailedWrites();
  Prefs().SetString(kPendingKey, JoinPending(ids));
  if (Prefs().FailedWrites() == failed) return true;
  // No payment is asked for while the record cannot say that one is coming.
  Instance->Notice(RecordBatch::kSaveFailedKey);
  return false;
}

std::string SDKVarnel::GetPayPrice(const std::string& paykeys) {
  std::string label = Prefs().GetString(paykeys, "");
  return label.empty() ? "$..." : label;
}

bool SDKVarnel::IsCatalogueProduct(std::string_view productId) {
  for (const auto& entry : kCatalogue)
    if (productId == entry.first) return true;
  return false;
}

std::vector<std::string> SDKVarnel::GrantedOrders() {
  std::vector<std::string> ids;
  for (std::string& id : Split(Prefs().GetString(kGrantedOrdersKey, ""), '|'))
    if (!id.empty()) ids.push_back(std::move(id));
  return ids;
}

void SDKVarnel::VarnelPaySuccessCallBack(const std::string& payload) {
  // "productId" or "productId#orderId". Every payment the store delivers is granted once: by its
  // order id when the store names one (so a delivery after a failure, a cancel, a restart or with
  // nothing asked is paid, and a repeat is not), else against a purchase the player asked for.
  const size_t hash = payload.find('#');
  const std::string skuID = payload.substr(0, hash);
  const std::string order = hash == std::string::npos ? std::string() : payload.substr(hash + 1);
  if (!IsCatalogueProduct(skuID)) {
    tp::Log::Warning("SDKVarnel: purchase success for a product outside the catalogue ignored");
    return;
  }
  if (hash != std::string::npos && (order.empty() || order.find('|') != std::string::npos)) {
    tp::Log::Warning("SDKVarnel: purchase success with a malformed order id ignored");
    return;
  }
  RecordBatch::Recover();
  std::vector<std::string> pending = PendingPurchases();
  auto asked = std::find(pending.begin(), pending.end(), skuID);
  std::vector<std::string> granted = GrantedOrders();
  if (!order.empty()) {
    if (std::find(granted.begin(), granted.end(), order) != granted.end()) {
      tp::Log::Warning("SDKVarnel: purchase " + skuID + " of an order granted already ignored");
      return;
    }
    granted.push_back(order);
  } else if (asked == pending.end()) {
    tp::Log::Warning("SDKVarnel: purchase success for " + skuID +
                     " without an order id that is not waiting (not asked for, or paid already) ignored");
    return;
  }
  if (asked != pending.end()) pending.erase(asked);
  const DataShop& shop = DataShop::Instance();
  int row = shop.GetKeyAndType(std::string_view(skuID));
  if (!PlatformSettings::IsIOS()) {
    if (skuID == "varnel.tripeaks.christmas.1") row = 29;
    if (skuID == "varnel.tripeaks.christmas.2") row = 30;
  }
  // The grant, the line it opens and the end of the wait land together, so a kill pays once.
  RecordBatch batch;
  batch.Int("payremenber", 1);
  RewardMap reward;
  for (int n = 0; n <= 10; ++n) {
    auto column = static_cast<DataShopType>(static_cast<int>(DataShopType::RewardIndex0) + n);
    int amount = CellInt(shop.GetKeyAndType(row, column));
    if (amount <= 0) continue;
    auto type = static_cast<PropsType>(n);
    reward[type] = amount;
    batch.Credit(type, amount);
  }
  const int line = row >= 31 && row <= 33 ? row - 30 : 0;
  if (line) batch.Int("IsBuyMapLine" + std::to_string(line), 1);
  // The limited-time offer sells its first product once a day.
  if (skuID == "varnel.tripeaks.times.1") batch.Int(UserData::GetNowTime_Day() + "payok_" + skuID, 1);
  batch.Str(kPendingKey, JoinPending(pending));
  if (!order.empty()) batch.Str(kGrantedOrdersKey, JoinPending(granted));
  // Not saved: nothing is granted or shown, the purchase stays waiting and its order unpaid, so
  // the store's next delivery of it pays.
  if (!batch.Commit()) return;
  Upmylog("payok", skuID);
  for (const auto& [type, amount] : reward) AaddResourceEventWithFlowType(1, CurrencyName(type), amount, "内购", skuID);
  if (line && MapLineBought()) MapLineBought()(line);
  if (reward.empty()) {
    tp::Log::Warning("SDKVarnel: shop row " + std::to_string(row) + " grants nothing");
    return;
  }
  RewardOpener()(reward);
}

void SDKVarnel::VarnelPayFailureCallBack(const std::string& skuID) {
  // The request is over: a success reported for it afterwards pays nothing.
  std::vector<std::string> pending = PendingPurchases();
  auto asked = std::find(pending.begin(), pending.end(), skuID);
  if (asked == pending.end()) return;
  pending.erase(asked);
  Prefs().SetString(kPendingKey, JoinPending(pending));
}

void SDKVarnel::SDK_SetPrices(const std::string& key) {
  for (const std::string& entry : Split(key, '|')) {
    if (entry.size() <= 4) continue;
    std::vector<std::string> pieces = Split(entry, '#');
    if (pieces.size() < 2) {
      tp::Log::Warning("SDKVarnel: SDK_SetPrices entry without \"#\" ignored");
      continue;
    }
    // Only our own products: the entry names a preference key, which must not be any other.
    if (!IsCatalogueProduct(pieces[0])) {
      tp::Log::Warning("SDKVarnel: SDK_SetPrices entry for an unknown product ignored");
      continue;
    }
    Prefs().SetString(pieces[0], pieces[1]);
  }
}

// ---- Rating and the social account ------------------------------------------------------------

void SDKVarnel::haoping1() {
  if (CanCallHost()) androidjava->Call("varnel_haoping", {});
}
void SDKVarnel::haoping2() {
  if (CanCallHost()) androidjava->Call("varnel_haoping2", {});
}
bool SDKVarnel::fbloginstates() { return CanCallHost() ? androidjava->CallBool("fbcheckloginstate", {}) : true; }
void SDKVarnel::ClickLogin() {
  if (CanCallHost()) androidjava->Call("fblogin", {});
}
void SDKVarnel::ClickOut() {
  if (CanCallHost()) androidjava->Call("fbloginout", {});
}
void SDKVarnel::clickfbshare() {
  if (CanCallHost()) androidjava->Call("fbshare", {});
}
void SDKVarnel::clickfbask() {
  if (CanCallHost()) androidjava->Call("fbask", {});
}
int SDKVarnel::GETDEBUG() {
  if (CanCallHost()) return androidjava->CallInt("DebugVarnel", {});
  return PlatformSettings::IsIOS() ? iosdebugint : 1;
}

void SDKVarnel::SDKFBinfo(const std::string& str) {
  std::vector<std::string> f = Split(str, '-');
  if (f.size() < 5) {
    // The fields are account data: say how many came, not what they were.
    tp::Log::Warning("SDKVarnel: SDKFBinfo with " + std::to_string(f.size()) + " fields instead of 5 ignored");
    return;
  }
  Prefs().SetString("SDKFBFID", f[0]);
  Prefs().SetString("SDKFBname", ReplaceAll(f[1], "Varnel", "-"));
  Prefs().SetString("SDKFBFImage", ReplaceAll(f[3], "Varnel", "-"));
  Prefs().SetString("SDKFBFlinnk", ReplaceAll(f[4], "Varnel", "-"));
}

// ---- Analytics and log lines ------------------------------------------------------------------

int SDKVarnel::DisplayLevel(int level, LevelType type) { return level + LineOffset(type); }

std::string SDKVarnel::CurrencyName(PropsType type) {
  return type == PropsType::Coins ? std::string("金币") : std::string(Name(type));
}

int SDKVarnel::GetNowTime() {
  const int64_t ms = tp::Clock::UtcNowMs();
  return static_cast<int>(ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000));
}

std::string SDKVarnel::GetTimeStamp() {
  const int64_t ms = tp::Clock::UtcNowMs();
  int64_t s = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
  const int64_t rest = ms - s * 1000;
  if (rest > 500 || (rest == 500 && s % 2 != 0)) ++s;
  return std::to_string(s);
}

std::string SDKVarnel::GetNowTime_Day() {
  const tp::DateTime t = tp::Clock::LocalNow();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", t.year, t.month, t.day);
  return buf;
}

int SDKVarnel::RegTime() {
  if (nowregtimeint == 0) {
    nowregtimeint = Prefs().GetInt("kapaiRegTimeint", 0);
    if (nowregtimeint == 0) {
      nowregtimeint = GetNowTime();
      Prefs().SetInt("kapaiRegTimeint", nowregtimeint);
    }
  }
  return nowregtimeint;
}

const std::string& SDKVarnel::RegDay() {
  if (nowregtime.empty()) {
    nowregtime = Prefs().GetString("kapaiRegTime", "");
    if (nowregtime.empty()) {
      nowregtime = GetNowTime_Day();
      Prefs().SetString("kapaiRegTime", nowregtime);
    }
  }
  return nowregtime;
}

std::string SDKVarnel::NextLogId() {
  if (loadlogid == 0) loadlogid = Prefs().GetInt("logid", 1);
  std::string id = UIDDEVID + std::to_string(UserData::GetNowTime()) + "-" + std::to_string(loadlogid);
  ++loadlogid;
  Prefs().SetInt("logid", loadlogid);
  return id;
}

std::string SDKVarnel::getBasedatas() {
  std::string tail = "maxid:" + std::to_string(UserData::DB_PassLevel()) + "|";
  tail += "nowgold:" + std::to_string(UserData::DB_Coin()) + "|";
  tail += "regtime:" + std::to_string(RegTime()) + "|";
  tail += "regday:" + RegDay() + "|";
  tail += "LOGID:" + NextLogId() + "|";
  return tail;
}

void SDKVarnel::UpdataALY(const std::string& str) {
  if (!PlatformSettings::IsAndroid()) {
    tp::Log::Info(str);
    return;
  }
  if (androidjava) androidjava->Call("upaliyun_sdk", {str});
}

void SDKVarnel::SendLoginLine() { UpdataALY("ALIType:login|lognames:" + GetNode()->Name() + "|" + getBasedatas()); }

void SDKVarnel::AaddResourceEventWithFlowType(int index, const std::string& currencys, int amount,
                                              const std::string& itemType, const std::string& itemid) {
  if (CanCallHost()) androidjava->Call("AaddResourceEventWithFlowType", {index, currencys, amount, itemType, itemid});
  std::string line = "ALIType:ResourceData|";
  line += std::string("thisState:") + (index == 1 ? "获得" : "消耗") + "|";
  line += "currencys:" + currencys + "|";
  line += "amount:" + std::to_string(amount) + "|";
  line += "currencys:" + currencys + "|";
  line += "itemType:" + itemType + "|";
  line += "itemid:" + itemid + "|";
  UpdataALY(line + getBasedatas());
}

void SDKVarnel::Upmylog(const std::string& name, const std::string& value) {
  if (value == "Yes" || value == "No") return;
  UpdataALY("ALIType:VarnelLog|lognames:" + name + "|" + getBasedatas() + "logvalue:" + value + "|");
}

void SDKVarnel::GAengterlevel(int level, int ingamegold, LevelType type) {
  const int across = DisplayLevel(level, type);
  if (CanCallHost()) androidjava->Call("engterlevel", {across});
  std::string line = "ALIType:LevelDataA|";
  line += PlatformSettings::IsAndroid() ? "thisState:Enter|" : "thisState:进入|";
  line += "level:" + std::to_string(across) + "|";
  line += "score:0 | ";
  line += "thislevelusegold:0|";
  line += "shengyucard:0|";
  line += "ingamegold:" + std::to_string(ingamegold) + "|";
  UpdataALY(line + getBasedatas());
}

void SDKVarnel::LevelLine(const char* family, const char* androidState, const char* otherState, int level, int score,
                          int usegold, int shengyucard, int ingamegold) {
  std::string line = std::string("ALIType:") + family + "|";
  line += std::string("thisState:") + (PlatformSettings::IsAndroid() ? androidState : otherState) + "|";
  line += "level:" + std::to_string(level) + "|";
  line += "score:" + std::to_string(score) + "|";
  line += "thislevelusegold:" + std::to_string(usegold) + "|";
  line += "shengyucard:" + std::to_string(shengyucard) + "|";
  line += "ingamegold:" + std::to_string(ingamegold) + "|";
  UpdataALY(line + getBasedatas());
}

namespace {
const char* FamilyLog(LevelType type) {
  switch (type) {
    case LevelType::UI1: return "LevelDataB";
    case LevelType::UI2: return "LevelDataC";
    case LevelType::UI3: return "LevelDataD";
    case LevelType::Gamel: break;
  }
  return "LevelDataA";
}
}  // namespace

void SDKVarnel::GACompletelevel(int level, int chengji, int usegold, int shengyucard, int ingamegold, LevelType type) {
  if (level == 1 || level == 3 || level == 11) {
    const std::string key = "ggevent" + std::to_string(level);
    if (Prefs().GetInt(key, 0) != 1) {
      Prefs().SetInt(key, 1);
      wingoogleevent(level);
    }
  }
  const int across = DisplayLevel(level, type);
  if (CanCallHost()) androidjava->Call("Completelevel", {across, chengji});
  LevelLine(FamilyLog(type), "Win", "过关", across, chengji, usegold, shengyucard, ingamegold);
}

void SDKVarnel::GAFaillevel(int level, int chengji, int usegold, int shengyucard, int ingamegold, LevelType type) {
  const int across = DisplayLevel(level, type);
  if (CanCallHost()) androidjava->Call("Faillevel", {across, chengji});
  LevelLine(FamilyLog(type), "Fail", "失败", across, chengji, usegold, shengyucard, ingamegold);
}

void SDKVarnel::wingoogleevent(int indexlevel) {
  if (indexlevel != 1 && indexlevel != 3 && indexlevel != 11) return;
  if (CanCallHost()) androidjava->Call("ggevent" + std::to_string(indexlevel), {});
}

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

void SDKVarnel::VideoAdCallBack(const std::string& payload) {
  (void)payload;
  auto it = VideoRewards().find(lastid);
  if (it == VideoRewards().end()) {
    tp::Log::Warning("SDKVarnel: watched video for placement \"" + lastid + "\" pays nothing here");
    return;
  }
  // A copy: the reward may change the hooks while it runs.
  VideoReward reward = it->second;
  if (!reward()) tp::Log::Warning("SDKVarnel: watched video for " + lastid + ", but its window is gone");
}

void SDKVarnel::VideoAdCallBackTest(const std::string& placement) {
  lastid = placement;
  VideoAdCallBack(placement);
}

void SDKVarnel::setUIDDEVID(const std::string& id) { UIDDEVID = id; }

void SDKVarnel::iosdebug(const std::string& payload) {
  (void)payload;
  iosdebugint = 1;
}

void SDKVarnel::setcity(const std::string& code) { tp::Log::Info("SDKVarnel: city " + code); }

void SDKVarnel::showtexttips(const std::string& message) { tp::Log::Info("SDKVarnel: tip " + message); }

// ---- The picture loop -------------------------------------------------------------------------

tp::Coroutine SDKVarnel::PictureLoop() {
  for (;;) {
    co_await tp::Wait(1.0);
    std::string address;
    if (fbloginstates() && fbimage2dSprite.Empty()) address = Prefs().GetString("SDKFBFImage", "");
    if (address.size() > 10) {
      StartPictureDownload(ReplaceAll(address, "@", ":"));
      co_await tp::Wait(1.0);
    } else {
      co_await tp::Wait(60.0);
    }
    co_await tp::Wait(1.0);
  }
}

void SDKVarnel::StartPictureDownload(const std::string& address) {
  if (downloading_) return;  // one at a time: the loop asks again every few seconds
  ImageDownloader* downloader = ImageDownloader::Current();
  if (!downloader) {
    if (!noDownloaderLogged_) tp::Log::Info("SDKVarnel: this build cannot download the social picture");
    noDownloaderLogged_ = true;
    return;
  }
  if (!IsWebAddress(address)) {
    tp::Log::Warning("SDKVarnel: the social picture address is not a web address; not fetched");
    return;
  }
  downloading_ = true;
  tp::ComponentRef<SDKVarnel> self(this);
  downloader->Download(address, [self](std::optional<std::vector<uint8_t>> bytes) {
    if (!self.Alive()) return;
    SDKVarnel& bridge = *self.Get();
    bridge.downloading_ = false;
    if (!bytes) {
      tp::Log::Warning("SDKVarnel: the social picture download failed; trying again later");
      return;
    }
    if (auto texture = PictureDecoder::Decode(*bytes)) bridge.fbimage2dSprite = tp::Sprite::Whole(std::move(texture));
  });
}

}  // namespace game
