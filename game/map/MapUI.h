// The map's HUD: the coin counter, the level and the progress towards the chest, and a button per
// meta feature with the red dots that say something waits there. It also moves the timed events
// on once a day, counts down the first offer's daily hour and can lock itself while a hand points
// at the map-pages button.
//
// The statics are what the card table and the features read; they work with or without a HUD up.
// While a HUD is up it fills the hooks (hand animation, level text, coin count) and clears them
// when it goes, so the callers never reach a HUD that is not there.
//
// Sections: statics, the HUD, the red-dot rules, registration.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/Sequence.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/scene/Component.h"
#include "engine/scene/NodeRef.h"
#include "engine/store/PreferenceStore.h"
#include "game/core/Types.h"
#include "game/data/RecordKeys.h"
#include "game/features/events/Events.h"
#include "game/features/freecoins/FreeCoins.h"
#include "game/features/shop/ShopOffers.h"
#include "game/ui/MyUIBase.h"

namespace tp {
class Node;
}

namespace game {

class MapUI : public tp::Component {
 public:
  // --- Statics ------------------------------------------------------------------------------
  static constexpr int shop01OpenLevel = kShopOffersOpenLevel;
  static inline int tcRewardGame = 0;  // the lottery chest's level, main line
  static inline int tcReward1 = 0;     // the same on line UI1
  static inline int tcRewardLast = 0;  // the lottery progress baseline, set at each start

  static inline tp::ComponentRef<MapUI> instance;

  // Set by the HUD while it is up, so the map and the windows reach it without depending on it;
  // each is a no-op while no HUD is shown.
  static inline std::function<void()> playMapHandAnim;  // lock the HUD, point the hand at the map pages
  static inline std::function<void()> setLevelText;     // level number and chest progress
  static inline std::function<void()> resetCoin;        // count the coin label to the record's coins
  static void PlayMapHandAnim() {
    if (playMapHandAnim) playMapHandAnim();
  }
  static void SetLevelText() {
    if (setLevelText) setLevelText();
  }
  static void ResetCoin() {
    if (resetCoin) resetCoin();
  }
  // The free-coins dot again (a gift was taken), then the coins.
  static void CloseFreeCoinAnim();
  // The message dot again (a message was claimed), then the coins.
  static void CloseMsgRedPoint();
  // The task button shows while some task has progress to show.
  static void IsTaskGet();
  static bool IsShopIng() { return ShopOffer::IsShopIng(); }

  static int TcReward() { return Slot(); }
  static void TcReward(int level) { Slot() = level; }
  static bool IsFreeCoin() { return FreeCoins::IsFreeCoin(); }
  static bool IsFreeADSCoin() { return FreeCoins::IsFreeADSCoin(); }
  // The event rotation: its event numbers per position, and the position on offer (-1: none).
  static constexpr const int (&winActiveNumber)[4] = Events::winActiveNumber;
  static int WinActive() { return Events::WinActive(); }
  // Whether the event in entry `entry` of the map's event list is running.
  static bool IsEventRunning(int entry) {
    return entry >= 0 && entry < 4 && Events::IsRunning(Events::winActiveNumber[entry]);
  }

  // --- The HUD ------------------------------------------------------------------------------
  static constexpr float kDotPeriod = 3;     // seconds between red-dot updates
  static constexpr float kHandDelay = 1.5f;  // the hand appears this long after it is asked for
  static constexpr float kCoinCountTime = 0.25f;

  tp::ComponentRef<tp::Text> coinText, levelText, fill_levelText, shop01ActiveTimeText;
  tp::ComponentRef<tp::Text> lotteryLabel;  // says when the next free lottery comes
  tp::ComponentRef<tp::Image> fillLevelImg;
  tp::NodeRef redPos_msg, redPos_free, phbui, taskui, active534Obj, shop01ActiveObj, hand;
  std::array<tp::NodeRef, 3> _Active534Objs;
  std::string animFreeBt = "FreeCoin1";  // "FreeCoin": the attention loop, "FreeCoin1": calm
  std::string anim;                      // "mapui", "MapHand" or "MapIdle"
  bool MaskClick = false;                // locked: only the map-pages button works
  bool active3_ie = false;               // event 3 ran when the HUD started
  float shownCoins = 0;

  // Buttons; each but the map-pages one does nothing while the HUD is locked.
  void OpenFreeCoinsUI();
  void OpenShopUI();
  void OpenShop01UI();
  void clickopenshengdanlibao();
  void OpenMapSelectUI();
  void OpenSystemUserUI();
  void OpenqiandaoUI();
  void OpenMessageRewardUI();
  void OpenGOChoujiang();
  void OpenPaiHangBang();
  void OpenMapRewardBoxUI();
  void OpenTaskUI();
  void ActiveClick();

  void UpdateRedDots();
  void Active534();
  void ShowLevelText();
  void CountCoins();
  void HandAnim();
  // Seconds left of the first offer while its badge shows, else none.
  std::optional<int64_t> FirstOfferSeconds() const;
  nlohmann::json DriverState() const;

  std::string TypeName() const override { return "MapUI"; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static int& Slot() {
    const auto line = static_cast<LevelType>(tp::PreferenceStore::Current().GetInt(keys::kGameLevelType, 0));
    return line == LevelType::UI1 ? tcReward1 : tcRewardGame;
  }
  bool Locked() const { return MaskClick; }
  // A button's window by name, with or without the button sound; nothing while locked.
  void Open(const char* window, bool sound = true, const UIArgs& args = {});
  void Bind(const char* path, void (MapUI::*fn)());
  tp::Coroutine DotLoop();
  tp::Coroutine Event3Watcher();
  tp::Coroutine FirstOfferCountdown();
  tp::Coroutine LotteryLabelLoop();
  tp::Coroutine CountTo(float from, float to);
  tp::Coroutine ShowHandLater();
  tp::SequenceHandle coinCount_, handLater_;
};

// --- The red-dot rules ------------------------------------------------------------------------
// Free coins: the timed gift is ready or a free wheel spin is owned.
bool FreeCoinDotWanted();
// Messages: a daily message waits to be claimed.
bool MessageDotWanted();
// The event icon to show (0..2), or none: slot s of the rotation shows icon s - 1.
std::optional<int> EventIcon(int slot);

// --- Registration -----------------------------------------------------------------------------
// Builds the HUD on the map scene's canvas node.
tp::Node* BuildMapHud(tp::Node& canvas);
// The driver's "mapHud" field.
void RegisterMapHud();

}  // namespace game
