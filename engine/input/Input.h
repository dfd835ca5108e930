// Pointer input for the frame loop. The backend (or a test, or the driver) feeds events with the
// Inject calls; Process, run at the start of each frame, hands them to targets: the topmost
// interactable canvas element under the pointer first, else the topmost world tap area. The two
// hit tests are plugged in by the drawing side (SetUIRaycaster, SetWorldRaycaster), which knows
// the canvases and the camera.
//
// A press goes to the target hit at the press position; the release goes to that same target,
// telling it whether it was a tap: released over it, or within the drag threshold of the press
// (a finger lifts a few pixels from where it landed). Moving further than the threshold while
// pressed makes it a drag: the press target gets its release with over = false at once when the
// hit has a drag target (a scroll view), which then takes the pointer, else at the release.
//
// Several fingers: each is a pointer of its own, but a target held by one finger is not pressed
// again by another (no double taps), and the primary pointer (the one that went down while no
// other was down; the mouse) alone moves PointerPosition, PressPosition and DragDelta, so a drag
// of the map follows one finger.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/input/IPointerTarget.h"
#include "engine/input/PointerEvent.h"

namespace tp {

// What a hit test found. The resolvers return the target while it still exists (checked at every
// delivery, so a target destroyed between press and release is simply skipped).
struct PointerHit {
  std::function<IPointerTarget*()> target;
  std::function<IPointerTarget*()> dragTarget;  // may be empty
  bool blocks = false;                          // something was hit that swallows the pointer even without a target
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

  // Keyboard: a key by name ("0".."9", "`", "Left", "Right", "Up", "Down", "Backspace", "Return",
  // "Escape", "Tab", "Delete") and typed text (UTF-8). Both become this frame's at the next Process.
  static void InjectKey(std::string name);
  static void InjectText(std::string text);
  static const std::vector<std::string>& KeysThisFrame() { return State().keys; }
  static const std::string& TextThisFrame() { return State().text; }

  // Handles the queued events in order. Called once per frame, before updates.
  static void Process();
  // While set, Process drops new presses, scrolls, keys and text: a scene whose components have
  // not started yet has nothing ready to answer them (the frame loop sets it).
  static void SetRefusing(bool refusing) { State().refusing = refusing; }
  static bool Refusing() { return State().refusing; }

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
  // Output pixels a press may move and still be a tap.
  static float DragThreshold() { return State().dragThreshold; }
  static void SetDragThreshold(float px) { State().dragThreshold = px; }
  // The threshold for a screen: about what a fingertip wobbles, in pixels of that screen
  // (2% of its shorter side, at least 10 pixels).
  static float DragThresholdFor(Vec2 outputSize);

  // Drops queued events, presses and hit testers (tests start clean).
  static void Reset();

  // Sees every injected event before it is queued (a recorded run writes them down); returning
  // false drops it (a replay in a window keeps the real mouse out).
  struct Injected {
    enum class Kind { Press, Release, Move, Scroll, Key, Text } kind = Kind::Press;
    Vec2 pos, steps;
    int pointer = 0;
    std::string text;
  };
  static void SetObserver(std::function<bool(const Injected&)> fn);

 private:
  struct Press {
    PointerHit hit;
    Vec2 pressPosition;
    Vec2 lastPosition;
    bool dragging = false;  // taken by the drag target
    bool moved = false;     // went past the threshold: no longer a tap
  };
  struct InputState {
    std::vector<PointerEvent> queue;
    std::vector<std::string> keyQueue, keys;
    std::string textQueue, text;
    std::map<int, Press> presses;
    Raycaster ui, world;
    Vec2 position, pressPosition;
    Vec2 dragDelta;
    int primary = -1;  // pointer id, -1 while none
    float dragThreshold = 10.0f;
    bool pressedThisFrame = false, releasedThisFrame = false;
    bool refusing = false;
  };
  static InputState& State();
  static void Handle(PointerEvent ev);
};

}  // namespace tp
