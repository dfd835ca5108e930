// Keeps the bottom strip of the card table (stock and waste pile) on its marker while the camera
// settles on the screen's shape: narrow screens show more of the world, and the marker sits a
// fixed distance above the screen's bottom edge.
#pragma once
#include "engine/anim/Sequence.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace tp {
class Camera;
class Node;
}  // namespace tp

namespace game {

class GameUIAdaptation : public tp::Component {
 public:
  tp::Camera* cam = nullptr;
  tp::Node* bottomPos = nullptr;  // the marker
  tp::Node* bottomObj = nullptr;  // the node pinned to it

  // Pins the strip once: its y becomes the marker's.
  void Pin();

  std::string TypeName() const override { return "GameUIAdaptation"; }

 protected:
  void Start() override;

 private:
  tp::Coroutine Follow();
};

// The camera of the card table: at least the whole 16:9 width of the table always shows, so
// screens narrower than that see a taller world. Also keeps the bottom marker above the screen's edge.
class TableCameraFit : public tp::Component {
 public:
  static constexpr float kHalfHeight = 5;        // orthographic size on 16:9 and wider screens
  static constexpr float kBottomMargin = 1.55f;  // the strip's distance above the bottom edge
  tp::Node* bottomPos = nullptr;

  static float SizeFor(float aspect);
  void Fit();

  std::string TypeName() const override { return "TableCameraFit"; }

 protected:
  void Awake() override { Fit(); }
  void Start() override { Fit(); }  // the marker is set after Awake
  void Update(float dt) override;

 private:
  tp::Vec2 fitted_{};  // the screen size of the last fit
};

}  // namespace game
