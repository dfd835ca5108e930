/*
 * Maps between world units and output pixels, and picks the main camera from a static list kept up
 * by the constructors and destructor. The conversions share PixelsPerUnit and read the screen size
 * on each call, so a resize needs no notification.
 */
#include "engine/gfx/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/gfx/Screen.h"
#include "engine/scene/Node.h"

namespace tp {
namespace {
std::vector<Camera*>& Cameras() {
  static auto* cams = new std::vector<Camera*>();  // outlives static scenes
  return *cams;
}
void Remove(Camera* c) {
  auto& cams = Cameras();
  cams.erase(std::remove(cams.begin(), cams.end(), c), cams.end());
}
}  // namespace

// Every camera is listed from construction to destruction; Main() looks only at live ones.
Camera::Camera() { Cameras().push_back(this); }
// The copy must list itself, and a new field must be added here or clones will lose its value.
Camera::Camera(const Camera& other)
    : Component(other),
      orthographicSize(other.orthographicSize),
      backgroundColor(other.backgroundColor),
      depth(other.depth),
      backdrop(other.backdrop),
      backdropTint(other.backdropTint) {
  Cameras().push_back(this);
}
Camera::~Camera() { Remove(this); }

Camera* Camera::Main() {
  Camera* best = nullptr;
  for (Camera* c : Cameras())
    if (c->GetNode() && c->IsActiveAndEnabled() && (!best || c->depth < best->depth)) best = c;
  return best;
}

float Camera::PixelsPerUnit() const {
  Vec2 size = Screen::Size();
  // Size 5 on a screen 1080 pixels high gives 1080 / 10 = 108; a size of zero or less falls back
  // to 1, which spares ViewRect a division by zero.
  return orthographicSize > 0 ? size.y / (2 * orthographicSize) : 1.0f;
}

Affine2 Camera::WorldToScreenMap() const {
  Vec2 size = Screen::Size();
  Vec3 c = GetNode() ? GetNode()->Position() : Vec3{};
  float ppu = PixelsPerUnit();
  // With 108 pixels per unit, a 1920x1080 screen and the camera at (2, 1), tx is 744 and ty 648,
  // so world (2, 1) lands on (960, 540).
  return {ppu, 0, 0, -ppu, size.x / 2 - c.x * ppu, size.y / 2 + c.y * ppu};
}

Vec2 Camera::WorldToScreen(Vec3 world) const { return WorldToScreenMap().Apply(world.xy()); }

Vec3 Camera::ScreenToWorld(Vec2 screen) const {
  Vec2 p = WorldToScreenMap().Inverse().Apply(screen);
  return {p.x, p.y, GetNode() ? GetNode()->Position().z : 0};
}

Rect Camera::ViewRect() const {
  Vec2 size = Screen::Size();
  float ppu = PixelsPerUnit();
  Vec3 c = GetNode() ? GetNode()->Position() : Vec3{};
  float w = size.x / ppu, h = size.y / ppu;
  return {c.x - w / 2, c.y - h / 2, w, h};
}

}  // namespace tp
