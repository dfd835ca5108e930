// Scene changes behind a cover: a full-screen canvas above everything swallows every touch,
// a skeletal figure closes over the screen, the new scene is loaded while it is covered, and
// the figure opens again over the new scene. One at a time: a change asked for while one runs
// is refused with a log line, so overlays never stack and the first caller's clean-up still runs.
// A change carries its route (Route.h) to the scene it opens; a refused change drops its route and
// gives back what its caller took for it.
#pragma once
#include <functional>
#include <string>

#include "engine/anim/Sequence.h"
#include "engine/scene/Component.h"
#include "engine/scene/NodeRef.h"
#include "game/ui/Route.h"

namespace game {

// Runs once the screen is fully covered, just before the new scene loads.
using InLoad = std::function<void()>;

class Transition : public tp::Component {
 public:
  static constexpr float kCoverSeconds = 1.05f;   // from the call to the scene load
  static constexpr float kUncoverSeconds = 1.0f;  // from the load to the cover's removal
  static constexpr int kSortingOrder = 1000;

  // The overlay canvas of the running transition, none between transitions.
  static inline tp::NodeRef canvasObject;
  tp::NodeRef m_overlay;

  // level: scene name; duration is what callers pass (the timings are fixed); inLoad: the
  // caller's clean-up; isLoad false covers and uncovers without loading. Returns false when the
  // change is refused (a transition runs, or the scene is not in this build); `arrival` is what
  // the new scene finds in Route::Here() (coming from the scene on show unless it says otherwise).
  static bool LoadLevel(const std::string& level, float duration, InLoad inLoad = nullptr, bool isLoad = true,
                        Arrival arrival = {});
  static bool LoadLevel(const std::string& level, float duration, Arrival arrival) {
    return LoadLevel(level, duration, nullptr, true, std::move(arrival));
  }
  static bool IsRunning() { return canvasObject.Alive(); }
  // The figure's player, for tests and screenshots; none when no transition runs.
  static tp::Node* AnimationNode();
  // The driver's "transition" field: whether one runs, and the rectangle the closed cover spans
  // against the window, both in window pixels.
  static void Register();

  std::string TypeName() const override { return "Transition"; }

 protected:
  // The window may change shape while covered: the figure is fitted every frame.
  void Update(float dt) override;

 private:
  void Fit();
  bool placed_ = false;
  tp::Coroutine Run(std::string level, InLoad inLoad, bool isLoad, Arrival arrival);
  tp::NodeRef anim_;
};

}  // namespace game
