// Steps every running tween once per frame (the frame loop calls Step after the due sequences).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/NodeRef.h"

namespace tp {

namespace detail {
class TweenCore;
}

class TweenManager {
 public:
  friend class TweenSpeedScope;
  static TweenManager& Global();

  // Marks the start of a frame: tweens created from now on wait for the next frame.
  void BeginFrame();
  void Step(double dt, double unscaledDt);
  void Add(std::shared_ptr<detail::TweenCore> tween);
  // Ends tweens whose target or link is the object of `anchor`; returns how many.
  int KillTarget(const detail::LifeAnchor* anchor, bool complete);
  void KillAll(bool complete = false);
  // Drops every tween without callbacks (engine start and shutdown).
  void Clear();
  size_t ActiveCount() const;
  uint64_t FrameId() const { return frameId_; }

 private:
  std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
  uint64_t frameId_ = 0;
  bool stepping_ = false;
  double creationSpeed_ = 1;
};

// Tweens created while a scope lives run `speed` times as fast as their durations say (a
// player's animation speed on the card table). Scopes nest; the innermost wins.
class TweenSpeedScope {
 public:
  explicit TweenSpeedScope(double speed) : saved_(TweenManager::Global().creationSpeed_) {
    TweenManager::Global().creationSpeed_ = speed > 0 ? speed : 1;
  }
  ~TweenSpeedScope() { TweenManager::Global().creationSpeed_ = saved_; }
  TweenSpeedScope(const TweenSpeedScope&) = delete;
  TweenSpeedScope& operator=(const TweenSpeedScope&) = delete;

 private:
  double saved_;
};

}  // namespace tp
