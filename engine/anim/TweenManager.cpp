#include "engine/anim/TweenManager.h"

#include <algorithm>

#include "engine/anim/TweenCore.h"

namespace tp {

TweenManager& TweenManager::Global() {
  static auto* instance = new TweenManager();
  return *instance;
}

void TweenManager::BeginFrame() { ++frameId_; }

void TweenManager::Add(std::shared_ptr<detail::TweenCore> tween) {
  tween->birthFrame = frameId_;
  tween->speed = creationSpeed_;
  tweens_.push_back(std::move(tween));
}

void TweenManager::Step(double dt, double unscaledDt) {
  stepping_ = true;
  // By index and raw pointer: callbacks may add tweens (the vector may grow and move), but
  // nothing leaves the list until the sweep below.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    detail::TweenCore* t = tweens_[i].get();
    if (t->ended || t->inSequence || t->birthFrame == frameId_) continue;
    t->Advance((t->ignoreTimeScale ? unscaledDt : dt) * t->speed);
  }
  stepping_ = false;
  std::erase_if(tweens_, [](const std::shared_ptr<detail::TweenCore>& t) {
    if (t->inSequence) return true;
    if (!t->ended) return false;
    t->ReleaseCallbacks();
    return true;
  });
}

int TweenManager::KillTarget(const detail::LifeAnchor* anchor, bool complete) {
  int count = 0;
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    auto t = tweens_[i];  // a callback may kill the last handle
    if (t->ended || t->inSequence) continue;
    if (t->target.get() != anchor && t->link.get() != anchor) continue;
    complete ? t->CompleteNow() : t->KillNow();
    ++count;
  }
  return count;
}

void TweenManager::KillAll(bool complete) {
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    auto t = tweens_[i];
    if (t->ended || t->inSequence) continue;
    complete ? t->CompleteNow() : t->KillNow();
  }
}

void TweenManager::Clear() {
  if (stepping_) {
    // Called from a callback: end everything now, the sweep after the step drops them.
    for (auto& t : tweens_) t->EndSilently();
    return;
  }
  auto all = std::move(tweens_);
  tweens_.clear();
  for (auto& t : all) {
    t->EndSilently();
    t->ReleaseCallbacks();
  }
}

size_t TweenManager::ActiveCount() const {
  return static_cast<size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->ended && !t->inSequence; }));
}

}  // namespace tp
