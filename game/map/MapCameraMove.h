// The map camera: one-finger drag, glide after release, a hard limit (`Bounds`) the view never
// leaves and a soft one (`Bounds2`) it springs back into, and the fly to a level node.
// `CameraSize` fits a camera to a world rectangle when its scene starts.
#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "engine/gfx/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/NodeRef.h"

namespace game {

class MapCameraMove : public tp::Component {
 public:
  static inline tp::ComponentRef<MapCameraMove> instance;

  tp::Rect Bounds;
  tp::Rect Bounds2;
  tp::ComponentRef<tp::Camera> cam;
  bool isDownUI = false;
  bool touched = false;
  tp::Vec2 _prevPosition;
  // Last drag step in screen pixels with y up, so a positive value moves the camera up the map.
  tp::Vec2 deltaV;
  bool moveBt = false;
  tp::Vec2 btPos;
  float targetZoomSize = 0;
  // What "open the level dialog" does; the map sets it.
  std::function<void()> openPlay;

  // The point moved so the view of half-height h (aspect = width / height) stays inside r;
  // when r is narrower than the view the upper limit wins.
  static tp::Vec2 ClampInto(tp::Vec2 p, const tp::Rect& r, float h, float aspect);

  void MoveBtPos(float x, float y, bool isOpenPlay);
  void SetPosition(tp::Vec2 position);
  tp::Vec2 Position() const;
  // A fly, a glide or a spring-back is still moving the view.
  bool IsSliding() const;
  bool OpenPlayPending() const { return openPlayPending_; }

  void Awake() override;
  void OnDestroy() override;
  void Update(float dt) override;
  std::unique_ptr<tp::Component> Clone() const override { return std::make_unique<MapCameraMove>(*this); }
  std::string TypeName() const override { return "MapCameraMove"; }

 private:
  float Aspect() const;
  tp::Vec2 Clamp(tp::Vec2 p, const tp::Rect& r) const;
  bool openPlayPending_ = false;
};

class CameraSize : public tp::Component {
 public:
  tp::Rect bounds{-11, -5.5f, 22, 11};
  tp::ComponentRef<tp::Camera> cam;

  void Adaptation();
  void Start() override { Adaptation(); }
  std::unique_ptr<tp::Component> Clone() const override { return std::make_unique<CameraSize>(*this); }
  std::string TypeName() const override { return "CameraSize"; }
};

}  // namespace game
