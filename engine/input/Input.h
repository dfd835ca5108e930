// Pointer input for the frame loop. The backend (or a test, or the driver) feeds events with the
// Inject calls; Process, run at the start of each frame, hands them to targets: the topmost
// interactable canvas element under the pointer first, else the topmost world tap area. The two
// hit tests are plugged in by the drawing side (SetUIRaycaster, SetWorldRaycaster), which knows
// the canvases and the camera.
//
// A press goes to the target hit at the press position; the release goes to that same target,
// telling it whether the pointer is still over it. Moving further than the drag threshold while
// pressed hands the pointer to the hit's drag target (a scroll view), and the press target gets
// its release with over = false.
#pragma once
#include <functional>
#include <map>
#include <vector>

#include "engine/input/IPointerTarget.h"
#include "engine/input/PointerEvent.h"

namespace tp {

// What a hit test found. The resolvers return the target while it still exists (checked at every
// delivery, so a target destroyed between press and release is simply skipped).
struct PointerHit {
  std::function<IPointerTarget*()> target;
  std::function<IPointerTarget*()> dragTarget;  // may be empty
  bool blocks = false;  // something was hit that swallows the pointer even without a target
  explicit operator bool() const { return target || blocks; }
};

class Input {
 public:
  using Raycaster = std::function<PointerHit(Vec2 screenPos)>;

  static void InjectPress(Vec2 screenPos, int pointerId = 0);
  static void InjectRelease(Vec2 screenPos, int pointerId = 0);
  static void InjectMove(Vec2 screenPos, int pointerId = 0);
  // A press and its release, both handled by the next Process (same frame): a tap lands whole.
  static void InjectTap(Vec2 screenPos);
  // Mouse wheel steps (y > 0: away from the user) at a point: scrolls the scroll view under it.
  static void InjectScroll(Vec2 screenPos, Vec2 steps);

  // Handles the queued events in order. Called once per frame, before updates.
  static void Process();

  static void SetUIRaycaster(Raycaster fn);
  static void SetWorldRaycaster(Raycaster fn);
  // True when an interactable canvas element is under the point (UserData.IsPointerOverUIObject).
  static bool HitTestUI(Vec2 screenPos);
  // The same at the pointer's last position.
  static bool IsPointerOverUI() { return HitTestUI(PointerPosition()); }
  // The hit test as it would route a press at that point.
  static PointerHit Raycast(Vec2 screenPos);

  // State after the last Process.
  static Vec2 PointerPosition() { return State().position; }
  // Where the primary pointer last went down.
  static Vec2 PressPosition() { return State().pressPosition; }
  static bool IsPressed(int pointerId = 0);
  static bool PressedThisFrame() { return State().pressedThisFrame; }
  static bool ReleasedThisFrame() { return State().releasedThisFrame; }
  // Sum of movements of the primary pointer while pressed during the last Process (a map camera's pan).
  static Vec2 DragDelta() { return State().dragDelta; }
  static float DragThreshold() { return 10.0f; }

  // Drops queued events, presses and hit testers (tests start clean).
  static void Reset();

 private:
  struct Press {
    PointerHit hit;
    Vec2 pressPosition;
    Vec2 lastPosition;
    bool dragging = false;
  };
  struct InputState {
    std::vector<PointerEvent> queue;
    std::map<int, Press> presses;
    Raycaster ui, world;
    Vec2 position, pressPosition;
    Vec2 dragDelta;
    bool pressedThisFrame = false, releasedThisFrame = false;
  };
  static InputState& State();
  static void Handle(PointerEvent ev);
};

}  // namespace tp
