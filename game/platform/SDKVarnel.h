// The one gateway to the native side of the app: advertisements, purchases, the rating page,
// the social account, analytics and the log upload. Calls go to the NativeHost only on Android
// with a host present; elsewhere the fallbacks apply: a development build answers that
// advertisements are ready and grants a purchase at once, any other build without a host has
// neither advertisements nor a store; log lines go to the diagnostic log. Callbacks arrive by
// name through Receive, on the main thread; a malformed payload is dropped with a diagnostic
// line.
//
// Sections: statics and fields; set-up; advertisements; purchases and prices; rating and the
// social account; analytics and log lines; callbacks; hooks for the windows that pay rewards.
// The definitions are split by job the same way: SDKVarnel.cpp (set-up, hooks, what is shared),
// SDKVarnelAds.cpp, SDKVarnelPurchases.cpp, SDKVarnelAccount.cpp, SDKVarnelAnalytics.cpp and
// SDKVarnelCallbacks.cpp (the table of the host's callbacks).
#pragma once
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/gfx/Sprite.h"
#include "engine/scene/Component.h"
#include "game/core/Types.h"
#include "game/data/RecordKeys.h"
#include "game/platform/NativeHost.h"

namespace tp {
class Coroutine;
}

namespace game {

class SDKVarnel : public tp::Component {
 public:
  static constexpr const char* kNodeName = "SDKVarnel";
  // Product id -> list price, in catalogue order.
  static const std::array<std::pair<const char*, const char*>, 34> kCatalogue;

  // ---- Statics and fields ------------------------------------------------------------------
  static inline tp::ComponentRef<SDKVarnel> Instance;
  static inline NativeHost* androidjava = nullptr;  // the host, when on Android and one is present
  static inline bool isios = true;
  static inline std::string UIDDEVID;

  tp::Sprite fbimage2dSprite;  // empty until downloaded
  std::map<std::string, std::string> payPrice;
  std::string lastid;
  int iosdebugint = 0;
  std::string nowregtime;
  int nowregtimeint = 0;
  int loadlogid = 0;

  // ---- Set-up -------------------------------------------------------------------------------
  // The live bridge, made under the persistent root when none exists yet.
  static SDKVarnel& Create();
  // Forgets the bridge's statics and hooks (tests).
  static void ResetForTests();

  // ---- Advertisements -----------------------------------------------------------------------
  // Whether an interstitial was shown.
  bool showinsads(const std::string& name);
  bool ShowInterstitialAd(const std::string& insname);
  void ShowVideoAd(const std::string& zoneId);
  bool checkVideoad();
  bool SDK_isloaded_Ins_My_Trelvex_Android();
  bool SDK_isloadedVideo_My_Trelvex_Android();
  void sdkadmob();
  // Whether this build can ever show a rewarded video: a host, or a development build that
  // counts one as watched. False on a player's desktop, where the video buttons say so.
  bool HasVideos() const;
  // A desktop build for development has no video to show: one asked for counts as watched at
  // once, and its reward comes without a host.
  static bool VideoWatchedAtOnce();

  // ---- Purchases and prices -----------------------------------------------------------------
  void Pay(const std::string& skuID);
  // Whether a purchase can be asked for: a host's store, or a development build that grants it
  // at once. False on a player's desktop, where the shop says so.
  bool HasStore() const;
  std::string GetPayPrice(const std::string& paykeys);
  static bool IsCatalogueProduct(std::string_view productId);
  // Purchases asked of the store and not yet granted, oldest first (one entry per request).
  static std::vector<std::string> PendingPurchases();
  static constexpr std::string_view kPendingKey = keys::kPendingPurchases;
  // Order ids of the store's deliveries granted so far, each once for good.
  static std::vector<std::string> GrantedOrders();
  static constexpr std::string_view kGrantedOrdersKey = keys::kGrantedPurchaseOrders;
  static constexpr const char* kPurchasesNotAvailable = "Purchases are not available";
  static constexpr const char* kAdsNotAvailable = "Ads are not available in this build";
  static constexpr const char* kNoStoreInThisBuild = "Purchases are not available in this build";

  // ---- Rating and the social account --------------------------------------------------------
  void haoping1();
  void haoping2();
  bool fbloginstates();
  void ClickLogin();
  void ClickOut();
  void clickfbshare();
  void clickfbask();
  int GETDEBUG();

  // ---- Analytics and log lines --------------------------------------------------------------
  void AaddResourceEventWithFlowType(int index, const std::string& currencys, int amount, const std::string& itemType,
                                     const std::string& itemid);
  void UpdataALY(const std::string& str);
  void Upmylog(const std::string& name, const std::string& value);
  void Upmylog(const std::string& name, int value) { Upmylog(name, std::to_string(value)); }
  void GAengterlevel(int level, int ingamegold, LevelType type);
  void GACompletelevel(int level, int chengji, int usegold, int shengyucard, int ingamegold, LevelType type);
  void GAFaillevel(int level, int chengji, int usegold, int shengyucard, int ingamegold, LevelType type);
  void wingoogleevent(int indexlevel);
  std::string getBasedatas();
  // The level number shown to the player and sent to analytics: the lines follow one another.
  static int DisplayLevel(int level, LevelType type);
  // The analytics name of an item: "金币" for coins, else the member name.
  static std::string CurrencyName(PropsType type);

  static int GetNowTime();
  static std::string GetTimeStamp();
  static std::string GetNowTime_Day();

  // ---- Callbacks ----------------------------------------------------------------------------
  // Runs the callback `method` with its payload; unknown names and failures are logged.
  void Receive(const std::string& method, const std::string& payload);
  // The payload is the product id, or the product id, "#" and the store's order id.
  void VarnelPaySuccessCallBack(const std::string& payload);
  void VarnelPayFailureCallBack(const std::string& skuID);
  void VideoAdCallBack(const std::string& payload);
  void VideoAdCallBackTest(const std::string& placement);
  void SDK_SetPrices(const std::string& key);
  void setUIDDEVID(const std::string& id);
  void SDKFBinfo(const std::string& str);
  void iosdebug(const std::string& payload);
  void setcity(const std::string& code);
  void showtexttips(const std::string& message);

  // ---- Hooks for the windows that pay ------------------------------------------------------
  // The reward of a rewarded-video placement; answers false when its window does not exist.
  using VideoReward = std::function<bool()>;
  static void SetVideoReward(const std::string& placement, VideoReward reward);
  // Told when a purchase opens map line 1 to 3 (the buy-map window listens while it is open).
  static void SetMapLineBought(std::function<void(int line)> fn);
  // How a notice and the reward window are opened; the window manager by default.
  static void SetWindowOpeners(std::function<void(const std::string& key)> warn,
                               std::function<void(const RewardMap&)> reward);

  std::string TypeName() const override { return "SDKVarnel"; }

 protected:
  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  bool CanCallHost() const;
  void Notice(const std::string& key);
  // False (and the player told) when the record cannot take it.
  static bool AddPendingPurchase(const std::string& skuID);
  void SendLoginLine();
  void FillCatalogue();
  std::string NextLogId();
  int RegTime();
  const std::string& RegDay();
  void LevelLine(const char* family, const char* androidState, const char* otherState, int level, int score,
                 int usegold, int shengyucard, int ingamegold);
  tp::Coroutine PictureLoop();
  void StartPictureDownload(const std::string& address);

  bool downloading_ = false;
  bool noDownloaderLogged_ = false;
};

}  // namespace game
