/*
 * Collects pointer, key and text input between frames and turns it into calls on targets once per
 * frame. The Inject calls pass each event by the observer and queue it; Process swaps the queues
 * out, resets the per-frame values and sends pointer events one by one to Handle. Handle hit-tests
 * a press once, canvas before world, and keeps the result under the pointer's id, so later moves
 * and the release follow that stored hit. All of it shares one static state, without locking.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace tp {

Input::InputState& Input::State() {
  static InputState state;
  return state;
}

namespace {
// Kept apart from InputState, so Reset leaves the observer installed.
std::function<bool(const Input::Injected&)>& Observer() {
  static std::function<bool(const Input::Injected&)> fn;
  return fn;
}
bool Observed(Input::Injected::Kind kind, Vec2 p, Vec2 steps, int id, const std::string& text = {}) {
  auto& fn = Observer();
  return !fn || fn(Input::Injected{kind, p, steps, id, text});
}
}  // namespace

void Input::SetObserver(std::function<bool(const Injected&)> fn) { Observer() = std::move(fn); }

void Input::InjectPress(Vec2 p, int id) {
  if (Observed(Injected::Kind::Press, p, {}, id)) State().queue.push_back({PointerPhase::Down, p, {}, id, p});
}
void Input::InjectRelease(Vec2 p, int id) {
  if (Observed(Injected::Kind::Release, p, {}, id)) State().queue.push_back({PointerPhase::Up, p, {}, id, p});
}
void Input::InjectMove(Vec2 p, int id) {
  if (Observed(Injected::Kind::Move, p, {}, id)) State().queue.push_back({PointerPhase::Move, p, {}, id, p});
}
// The wheel steps travel in the event's delta, under pointer id 0.
void Input::InjectScroll(Vec2 p, Vec2 steps) {
  if (Observed(Injected::Kind::Scroll, p, steps, 0)) State().queue.push_back({PointerPhase::Scroll, p, steps, 0, p});
}

void Input::InjectKey(std::string name) {
  if (Observed(Injected::Kind::Key, {}, {}, 0, name)) State().keyQueue.push_back(std::move(name));
}
void Input::InjectText(std::string text) {
  if (Observed(Injected::Kind::Text, {}, {}, 0, text)) State().textQueue += text;
}

void Input::InjectTap(Vec2 p) {
  InjectPress(p);
  InjectRelease(p);
}

void Input::SetUIRaycaster(Raycaster fn) { State().ui = std::move(fn); }
void Input::SetWorldRaycaster(Raycaster fn) { State().world = std::move(fn); }

bool Input::HitTestUI(Vec2 p) {
  auto& st = State();
  return st.ui && bool(st.ui(p));
}

// A canvas hit counts only if it has a target or blocks; one with just a drag target falls through
// to the world.
PointerHit Input::Raycast(Vec2 p) {
  auto& st = State();
  if (st.ui) {
    PointerHit h = st.ui(p);
    if (h) return h;
  }
  if (st.world) return st.world(p);
  return {};
}

bool Input::IsPressed(int id) { return State().presses.count(id) != 0; }

void Input::Process() {
  auto& st = State();
  st.dragDelta = {};
  st.pressedThisFrame = st.releasedThisFrame = false;
  // Clearing before the swap leaves the queue empty and this frame's list holding only what
  // arrived since the last Process.
  st.keys.clear();
  st.keys.swap(st.keyQueue);
  st.text.clear();
  st.text.swap(st.textQueue);
  // Targets may inject more events while handling (a test helper, the driver); those wait.
  std::vector<PointerEvent> events;
  events.swap(st.queue);
  if (st.refusing) {
    st.keys.clear();
    st.text.clear();
  }
  for (auto& ev : events) {
    // A release or a move still ends a press made before the refusal began.
    if (st.refusing && (ev.phase == PointerPhase::Down || ev.phase == PointerPhase::Scroll)) continue;
    Handle(ev);
  }
}

// A 1080 by 1920 screen gives 21.6 pixels; a shorter side under 500 gives the minimum of 10.
float Input::DragThresholdFor(Vec2 outputSize) { return std::max(10.0f, 0.02f * std::min(outputSize.x, outputSize.y)); }

namespace {
IPointerTarget* Resolve(const std::function<IPointerTarget*()>& f) { return f ? f() : nullptr; }
}  // namespace

void Input::Handle(PointerEvent ev) {
  auto& st = State();
  // With nothing pressed, a plain move still updates the position. If the primary lifts while
  // another finger stays down, no pointer is primary until a press arrives with none held.
  const bool primary = ev.pointerId == st.primary || (st.presses.empty() && ev.phase != PointerPhase::Up);
  if (primary) st.position = ev.position;
  switch (ev.phase) {
    case PointerPhase::Scroll: {
      PointerHit hit = Raycast(ev.position);
      if (auto* d = Resolve(hit.dragTarget)) d->OnScroll(ev);
      break;
    }
    case PointerPhase::Down: {
      if (st.presses.count(ev.pointerId)) return;  // a second down without an up: keep the first press
      Press press{Raycast(ev.position), ev.position, ev.position};
      // What another finger holds is not pressed again: that finger's release decides, and
      // nothing below the held target gets this press either.
      IPointerTarget* target = Resolve(press.hit.target);
      // Both are resolved before the loop, which may empty the resolvers in press.hit. A second
      // finger on another button of a held scroll view keeps its button but loses the drag.
      IPointerTarget* drag = Resolve(press.hit.dragTarget);
      for (auto& [id, other] : st.presses) {
        if (target && Resolve(other.hit.target) == target) press.hit.target = nullptr;
        if (drag && Resolve(other.hit.dragTarget) == drag) press.hit.dragTarget = nullptr;
      }
      // Must come before the insertion below, which makes the map non-empty.
      if (st.presses.empty()) st.primary = ev.pointerId;
      st.presses[ev.pointerId] = press;
      if (primary) {
        st.pressedThisFrame = true;
        st.pressPosition = ev.position;
      }
      if (auto* t = Resolve(press.hit.target)) t->OnPointerDown(ev);
      break;
    }
    case PointerPhase::Move: {
      auto it = st.presses.find(ev.pointerId);
      if (it == st.presses.end()) return;
      Press& press = it->second;
      ev.delta = ev.position - press.lastPosition;
      ev.pressPosition = press.pressPosition;
      press.lastPosition = ev.position;
      if (primary) st.dragDelta += ev.delta;
      // Strictly greater: at a threshold of 10, moving exactly 10 is still a tap. Once set, moved
      // stays set even if the finger returns.
      if (!press.moved && (ev.position - press.pressPosition).Length() > DragThreshold()) {
        press.moved = true;
        if (press.hit.dragTarget) {
          press.dragging = true;
          // The scroll view takes the pointer over: the pressed button must not fire.
          if (auto* t = Resolve(press.hit.target)) t->OnPointerUp(ev, false);
          if (auto* d = Resolve(press.hit.dragTarget)) d->OnDragBegin(ev);
        }
      }
      // The move that starts a drag is also its first drag event. Its delta is only the last step:
      // after moves to 6 and then 12 it is 6.
      if (press.dragging) {
        if (auto* d = Resolve(press.hit.dragTarget)) d->OnPointerDrag(ev);
      } else if (auto* t = Resolve(press.hit.target)) {
        t->OnPointerDrag(ev);
      }
      break;
    }
    case PointerPhase::Up: {
      auto it = st.presses.find(ev.pointerId);
      if (it == st.presses.end()) return;
      Press press = std::move(it->second);
      // Erased before the callbacks, so IsPressed is already false inside them.
      st.presses.erase(it);
      ev.delta = ev.position - press.lastPosition;
      ev.pressPosition = press.pressPosition;
      if (ev.pointerId == st.primary) {
        st.primary = -1;
        st.position = ev.position;
        st.releasedThisFrame = true;
        st.dragDelta += ev.delta;
      }
      if (press.dragging) {
        if (auto* d = Resolve(press.hit.dragTarget)) d->OnDragEnd(ev);
        break;
      }
      // The distance is measured again because a release can land far away with no move before it.
      if (auto* t = Resolve(press.hit.target)) {
        // A lift within the threshold is a tap even if the finger slid off the edge meanwhile.
        const bool moved = press.moved || (ev.position - press.pressPosition).Length() > DragThreshold();
        t->OnPointerUp(ev, !moved);
      }
      break;
    }
  }
}

// Also restores the default threshold of 10 and ends any refusal.
void Input::Reset() {
  auto& st = State();
  st = InputState{};
}

}  // namespace tp
