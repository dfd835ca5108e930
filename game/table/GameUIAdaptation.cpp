#include "game/table/GameUIAdaptation.h"

#include <algorithm>

#include "engine/gfx/Camera.h"
#include "engine/gfx/Screen.h"
#include "engine/scene/Node.h"

namespace game {

void GameUIAdaptation::Pin() {
  if (!bottomObj || !bottomPos) return;
  const tp::Vec3 p = bottomObj->Position();
  bottomObj->SetPosition({p.x, bottomPos->Position().y, p.z});
}

void GameUIAdaptation::Start() { StartSequence(Follow()); }

tp::Coroutine GameUIAdaptation::Follow() {
  if (!cam) co_return;
  const float size = cam->orthographicSize;
  Pin();
  for (int i = 0; i < 50; ++i) {
    co_await tp::Wait(0.05);
    Pin();
    if (cam->orthographicSize != size) {
      Pin();
      co_return;
    }
  }
}

float TableCameraFit::SizeFor(float aspect) {
  constexpr float kWide = 16.0f / 9.0f;
  if (aspect <= 0 || aspect >= kWide) return kHalfHeight;
  // The HUD shrinks less than the world on narrow screens, so they see a little more than the
  // 16:9 width to keep the table's edge clear of the prop strip.
  const float halfWidth = kHalfHeight * kWide + (kWide - aspect);
  return halfWidth / aspect;
}

void TableCameraFit::Fit() {
  auto* cam = GetNode()->GetComponent<tp::Camera>();
  if (!cam) return;
  const tp::Vec2 screen = tp::Screen::Size();
  fitted_ = screen;
  cam->orthographicSize = SizeFor(screen.y > 0 ? screen.x / screen.y : 0);
  if (bottomPos) bottomPos->SetLocalPosition({0, -cam->orthographicSize + kBottomMargin, 0});
}

void TableCameraFit::Update(float dt) {
  (void)dt;
  // Only a screen that changed shape needs a new fit.
  const tp::Vec2 screen = tp::Screen::Size();
  if (screen.x != fitted_.x || screen.y != fitted_.y) Fit();
}

}  // namespace game
