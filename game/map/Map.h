// "MainScene": one page of the level map with its level nodes, dotted paths, balloon marker,
// decorations and the map camera; the driver's "map" field, `tap node L` and `drag`.
//
// Sections: node states, the nodes, the controller, tappable decorations, registration.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/NodeRef.h"

namespace tp {
class Node;
}

namespace game {

// --- Node states ---------------------------------------------------------------------------
enum class MapBtState : int { Passed = 0, Current = 1, Locked = 2 };
// The state of level n when the line's progress (`GetLastPassLevel`) is p.
MapBtState NodeState(int n, int p);
std::string_view Name(MapBtState s);
// The seven points of the dotted path from a to b, bulging to side d (1 or -1).
std::vector<tp::Vec2> PathPoints(tp::Vec2 a, tp::Vec2 b, int d);

// The level dialog is up (a closed one is kept hidden for the next time).
bool PlayUIShown();

// --- The nodes -----------------------------------------------------------------------------
class MapBt : public tp::Component {
 public:
  tp::NodeRef skeletonObj;
  int number = 0;
  int stateNum = 2;
  int passLevel = 1;

  void Init(int i, int num, int passLevel);
  bool Locked() const { return passLevel < number; }
  std::unique_ptr<tp::Component> Clone() const override { return std::make_unique<MapBt>(*this); }
  std::string TypeName() const override { return "MapBt"; }
};

// --- The controller ------------------------------------------------------------------------
class Map : public tp::Component {
 public:
  static inline tp::ComponentRef<Map> instance;
  static inline int mapLineDir = -1;
  // The chest is placed anew: at every application start and once the player has passed it.
  static inline bool isInitTCPos = true;
  // Alternates the offers of OpenShopsUI: the second offer window first.
  static inline bool secondOfferNext = true;

  std::vector<tp::ComponentRef<MapBt>> mapBts;
  int startBtNumber = 0;
  int page = 1;
  tp::NodeRef qiqiu;
  tp::NodeRef pageRoot;
  tp::NodeRef reward_TC;
  tp::NodeRef reward_TC_x2;  // the double-reward chest, shown while event 3 runs
  tp::NodeRef baoStarPar;    // the stars the balloon leaves as it sets off

  void LoadMap();
  void InitMapBt();
  // A release over node `bt`: refused (sound only) or flies there and opens the dialog.
  void ClickBt(MapBt& bt);
  MapBt* FindBt(int level) const;
  // A tap on the chest: the lottery once its level is the current one.
  void ClickChest();
  // Shows the double-reward chest exactly while event 3 runs.
  void Reward_TC_x2Active();

  // What follows a return from a level: the next level's dialog, the chest's lottery, the
  // one-time gifts, the shop's offers, the rating prompt (MapFlow.cpp).
  tp::Coroutine WinLose();
  // Alternates the second offer window with the first offer (or the shop while none runs).
  static void OpenShopsUI();
  // A shop window opened by OpenShopsUI closed: the level dialog comes back (once).
  static void ReopenPlayAfterShop();
  // Forgets how the map was reached (its route): a win with next, a refused replay, the lottery.
  static void CloseState();
  // A shop window opened from this map brings the level dialog back when it closes.
  bool ReopensPlayAfterShop() const { return reopenPlayAfterShop_; }
  // The finished line points at the map pages instead of going on; true when it did.
  static bool LineFinished();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  std::unique_ptr<tp::Component> Clone() const override { return std::make_unique<Map>(*this); }
  std::string TypeName() const override { return "Map"; }

 private:
  void InitPage(tp::Node& root);
  // The steps after the page is loaded, each of which may end the sequence (MapFlow.cpp).
  tp::Coroutine StartSequenceSteps();
  // Lines c and d reopen the map-pages window after a level; true when it took over.
  bool ReturnToMapSelect();
  // iOS: the shop when level `level` cannot be afforded, else the offers.
  void ShopStep(int level);
  // Centres the camera on the node of `level`; false when it is not on this page.
  bool CentreOn(int level, bool openPlay);
  void PlaceChest();
  tp::Coroutine FlyBalloon(tp::Vec3 from, tp::Vec3 to);
  tp::Coroutine WatchX2();
  bool reopenPlayAfterShop_ = false;
};

// --- Tappable decorations ------------------------------------------------------------------
enum class TouchType : int32_t { Tree1, Tree2, Flower1, Surf, Balloon };
std::optional<TouchType> ParseTouchType(std::string_view text);

class SkeletonTouch : public tp::Component {
 public:
  TouchType touchType = TouchType::Tree1;

  // The decoration was tapped: its figure reacts by kind; the game state is not touched.
  void OnTouch();
  std::unique_ptr<tp::Component> Clone() const override { return std::make_unique<SkeletonTouch>(*this); }
  std::string TypeName() const override { return "SkeletonTouch"; }
};

// --- Registration --------------------------------------------------------------------------
nlohmann::json MapState();
void RegisterMapScene();
// The windows of the return from a level: MapRewardBoxUI, Haoping1UI, Haoping2UI.
void RegisterMapFlowWindows();

}  // namespace game
