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

  std::vector<tp::ComponentRef<MapBt>> mapBts;
  int startBtNumber = 0;
  int page = 1;
  tp::NodeRef qiqiu;
  tp::NodeRef pageRoot;
  tp::NodeRef reward_TC;

  void LoadMap();
  void InitMapBt();
  // A release over node `bt`: refused (sound only) or flies there and opens the dialog.
  void ClickBt(MapBt& bt);
  MapBt* FindBt(int level) const;
  // A tap on the chest: the lottery once its level is the current one.
  void ClickChest();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  std::unique_ptr<tp::Component> Clone() const override { return std::make_unique<Map>(*this); }
  std::string TypeName() const override { return "Map"; }

 private:
  void InitPage(tp::Node& root);
  void PlaceChest();
  tp::Coroutine FlyBalloon(tp::Vec3 from, tp::Vec3 to);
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

}  // namespace game
