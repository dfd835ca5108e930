/*
 * Moves the map camera each frame in one of several ways: a fly to a requested point, a wheel
 * step, a finger drag, or a glide with spring-back once the finger is up. MoveBtPos starts a fly,
 * and while it runs Update reads no input. Whatever Update computes goes through SetPosition,
 * which enforces the hard limit Bounds, while Bounds2 acts only after release. The drag leaves its
 * last step in deltaV, and the glide feeds on it. A second component sizes and centres a camera
 * once so that a world rectangle fills the screen width.
 */
#include "game/map/MapCameraMove.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Sequence.h"
#include "engine/gfx/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "game/ui/MyUiManager.h"

namespace game {

namespace {

// The flag is cleared before the callback runs, so a MoveBtPos made from inside it can queue the
// dialog again.
tp::Coroutine OpenPlayAfter(MapCameraMove* self, bool* pending) {
  co_await tp::Wait(0.2);
  *pending = false;
  if (self->openPlay) self->openPlay();
}

}  // namespace

// With r from -11 to 11 in x, h = 5 and aspect 1.6, w is 8 and x is held between -3 and 3.
tp::Vec2 MapCameraMove::ClampInto(tp::Vec2 p, const tp::Rect& r, float h, float aspect) {
  const float w = h * aspect;
  p.x = std::min(std::max(p.x, r.x + w), r.x + r.w - w);
  p.y = std::min(std::max(p.y, r.y + h), r.y + r.h - h);
  return p;
}

float MapCameraMove::Aspect() const {
  const tp::Vec2 s = tp::Screen::Size();
  return s.y > 0 ? s.x / s.y : 16.0f / 9.0f;
}

// Without a camera the half-height is 0, so just the point itself is kept inside r.
tp::Vec2 MapCameraMove::Clamp(tp::Vec2 p, const tp::Rect& r) const {
  const tp::Camera* c = cam.Get();
  return ClampInto(p, r, c ? c->orthographicSize : 0, Aspect());
}

tp::Vec2 MapCameraMove::Position() const {
  const tp::Vec3 p = GetNode()->LocalPosition();
  return {p.x, p.y};
}

void MapCameraMove::SetPosition(tp::Vec2 position) {
  const tp::Vec2 p = Clamp(position, Bounds);
  GetNode()->SetLocalPosition({p.x, p.y, GetNode()->LocalPosition().z});
}

// The glide decays by a fraction per frame and would take very long to reach zero, so half a pixel
// per axis counts as standing still.
bool MapCameraMove::IsSliding() const { return moveBt || std::abs(deltaV.x) > 0.5f || std::abs(deltaV.y) > 0.5f; }

void MapCameraMove::MoveBtPos(float x, float y, bool isOpenPlay) {
  if (tp::Camera* c = cam.Get()) targetZoomSize = c->orthographicSize;
  // The dialog opens 0.2 s after the call, whether or not the fly has ended; one at a time.
  if (isOpenPlay && !openPlayPending_) {
    openPlayPending_ = true;
    StartSequence(OpenPlayAfter(this, &openPlayPending_));
  }
  // Drops a glide still running, which would otherwise resume from the old drag once the fly ends.
  deltaV = {0, 0};
  btPos = {x, y};
  moveBt = true;
}

void MapCameraMove::Awake() { instance = this; }

void MapCameraMove::OnDestroy() {
  // A newer camera may have registered itself meanwhile, and its reference must survive.
  if (instance.Get() == this) instance = {};
}

void MapCameraMove::Update(float dt) {
  tp::Vec2 pos = Position();
  if (moveBt) {
    // The target is clamped first: for a node near the edge the camera could never come within 0.1
    // of the raw point, and the fly would not end.
    const tp::Vec2 target = Clamp(btPos, Bounds);
    // At 60 frames per second this covers about 8% of the remaining way per frame; the cap stops a
    // long frame from overshooting.
    const float t = std::min(1.0f, 5 * dt);
    pos = {tp::Lerp(pos.x, target.x, t), tp::Lerp(pos.y, target.y, t)};
    if (std::hypot(target.x - pos.x, target.y - pos.y) < 0.1f) {
      moveBt = false;
      deltaV = {0, 0};
    }
  } else {
    const tp::Vec2 finger = tp::Input::PointerPosition();
    if (tp::Input::PressedThisFrame()) {
      deltaV = {0, 0};
      isDownUI = tp::Input::HitTestUI(tp::Input::PressPosition());
      if (!isDownUI) {
        touched = true;
        _prevPosition = tp::Input::PressPosition();
      }
    }
    if (const tp::Vec2 wheel = tp::Input::ScrollThisFrame(); wheel.y != 0 && !touched) {
      // The wheel moves the map a tenth of a screen per step, away from the user showing the
      // levels ahead.
      const tp::Camera* c = cam.Get();
      // orthographicSize is half the view height: at 5 the screen is 10 units tall and one wheel
      // step moves 1 unit.
      const float screen = c ? 2 * c->orthographicSize : 10.0f;
      pos = Clamp({pos.x, pos.y + wheel.y * 0.1f * screen}, Bounds);
      deltaV = {0, 0};
    } else if (tp::Input::HitTestUI(finger) && !touched) {
      deltaV = {0, 0};
    } else if (touched && !isDownUI && (tp::Input::IsPressed() || tp::Input::ReleasedThisFrame())) {
      if (finger.x != _prevPosition.x || finger.y != _prevPosition.y) {
        const tp::Camera* c = cam.Get();
        if (c) {
          const tp::Vec3 a = c->ScreenToWorld(_prevPosition), b = c->ScreenToWorld(finger);
          // Moving by the world distance between both finger positions keeps the grabbed map point
          // under the finger.
          pos = Clamp({pos.x + a.x - b.x, pos.y + a.y - b.y}, Bounds);
        }
        deltaV = {_prevPosition.x - finger.x, finger.y - _prevPosition.y};
        _prevPosition = finger;
      }
      if (!tp::Input::IsPressed()) touched = false;
    } else if (!tp::Input::IsPressed()) {
      touched = false;
      const tp::Vec2 soft = Clamp(pos, Bounds2);
      if (soft.x == pos.x && soft.y == pos.y) {
        // A last drag step of 30 pixels at 60 frames per second decays to 27.5 here and moves the
        // camera about 0.92 units.
        deltaV = {deltaV.x - deltaV.x * dt * 5, deltaV.y - deltaV.y * dt * 5};
        pos = {pos.x + deltaV.x / 30, pos.y + deltaV.y / 30};
      } else {
        const float t = std::min(1.0f, 2 * dt);
        pos = {tp::Lerp(pos.x, soft.x, t), tp::Lerp(pos.y, soft.y, t)};
      }
    }
  }
  SetPosition(pos);
}

void CameraSize::Adaptation() {
  tp::Camera* c = cam.Get();
  if (!c) return;
  const tp::Vec2 s = tp::Screen::Size();
  if (s.x <= 0 || s.y <= 0) return;
  // Seen from the rectangle's centre the corner lies below it, so the width is what gets fitted:
  // the map scrolls up and down, never sideways.
  const tp::Vec3 p = c->ScreenToWorld({s.x, s.y});
  const float halfW = bounds.w / 2, halfH = bounds.h / 2;
  const float e = p.y != 0 ? p.x * halfH / (p.y / 2) : halfW;
  // The size is a half-height, so the half-width is scaled by height over width: 11 on a 1920 by
  // 1080 screen gives 6.1875.
  c->orthographicSize = (e < halfW ? halfW : e) / s.x * s.y;
  const tp::Vec2 centre = bounds.Center();
  c->GetNode()->SetLocalPosition({centre.x, centre.y, c->GetNode()->LocalPosition().z});
  if (MyUiManager::action.Get()) MyUiManager::Instance().SetCamSize(c->orthographicSize);
}

}  // namespace game
