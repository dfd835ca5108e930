// Orthographic camera of the world: it looks along +z from its node's position; the visible
// height is twice the orthographic size in world units, the width follows the screen's aspect.
// Screen points are output pixels with the origin at the top-left and y downwards; world y is up.
#pragma once
#include "engine/core/Math.h"
#include "engine/gfx/Affine2.h"
#include "engine/gfx/Sprite.h"
#include "engine/scene/Component.h"

namespace tp {

class Camera : public Component {
 public:
  float orthographicSize = 5;
  Color backgroundColor{0.05f, 0.25f, 0.15f, 1};
  int depth = 0;  // with several cameras, the lowest depth is the main one
  // What fills the letterbox bars of a window outside 4:3..21:9: this picture scaled to cover
  // the whole output, tinted (darker, so the bars read as bars); none shows the background colour.
  Sprite backdrop;
  Color backdropTint{0.55f, 0.55f, 0.55f, 1};

  // The enabled camera of the lowest depth (first enabled on a tie); none without one.
  static Camera* Main();

  Vec2 WorldToScreen(Vec3 world) const;
  // The world point under a screen point, at the camera's plane (z of the camera's node).
  Vec3 ScreenToWorld(Vec2 screen) const;
  // World (x, y) to screen pixels as one map.
  Affine2 WorldToScreenMap() const;
  // Pixels per world unit at the current screen size.
  float PixelsPerUnit() const;
  // The visible world rectangle.
  Rect ViewRect() const;

  Camera();
  Camera(const Camera& other);
  ~Camera() override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Camera>(*this); }
  std::string TypeName() const override { return "Camera"; }
};

}  // namespace tp
