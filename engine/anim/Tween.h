// Tweens: animated property changes on nodes and components, chainable like
//   node->DOMove({0, 1, 0}, 0.5f).SetEase(Ease::InQuad).OnComplete([] { ... });
// A Tween is a cheap handle (copyable); calls on a finished or empty handle do nothing.
// Tweens start advancing in the frame after the one that created them, capture their start
// values when their delay has run out, and reach their targets through weak handles: a tween
// whose target is gone ends silently (no callbacks). TweenSequence chains tweens in time.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeRef.h"
#include "engine/scene/Targets.h"

namespace tp {

enum class LoopType { Restart, Yoyo, Incremental };
enum class RotateMode { Fast, FastBeyond360, WorldAxisAdd, LocalAxisAdd };
enum class PathType { Linear, CatmullRom };
// TopDown2D: the path lies in the plane of the start point (z stays as it was).
enum class PathMode { Full3D, TopDown2D };

namespace detail {
class TweenCore;
class SequenceCore;
}  // namespace detail

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

  Tween& SetEase(Ease ease);
  // overshoot: Back curves' overshoot, Elastic curves' amplitude; period: Elastic curves.
  Tween& SetEase(Ease ease, float overshoot, float period = kDefaultElasticPeriod);
  // A custom curve over [0, 1] (such as a designer's animation curve).
  Tween& SetEase(std::function<float(float)> curve);
  Tween& SetDelay(float seconds);
  // loops: total plays, -1 forever. Yoyo plays every second pass backwards; Incremental
  // continues each pass from where the last ended.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // The end value is an offset from the start value.
  Tween& SetRelative(bool relative = true);
  // Advance by unscaled time (ignoring the engine's time scale).
  Tween& SetUpdate(bool ignoreTimeScale);
  // The tween also ends silently when `node` goes (for callback-only and virtual tweens).
  Tween& SetLink(const Node* node);

  Tween& OnStart(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);
  Tween& OnStepComplete(std::function<void()> fn);  // end of every loop pass
  Tween& OnComplete(std::function<void()> fn);
  Tween& OnKill(std::function<void()> fn);  // on every ending with a live target, completion included

  Tween& Pause();
  Tween& Play();
  // complete = true: jump to the end first (OnComplete fires), then OnKill.
  void Kill(bool complete = false);
  // Jumps to the end value (the end of the current pass for infinite loops), fires
  // OnComplete and OnKill and ends the tween.
  void Complete();

  bool IsActive() const;    // not yet ended
  bool IsPlaying() const;   // active and not paused
  bool IsComplete() const;  // ended by reaching its end
  float Duration() const;   // one pass, without the delay
  float Elapsed() const;    // within the current pass
  int CompletedLoops() const;

  const std::shared_ptr<detail::TweenCore>& Core() const { return core_; }
  bool operator==(const Tween& o) const { return core_ == o.core_; }

 protected:
  std::shared_ptr<detail::TweenCore> core_;
};

// Tweens on one timeline: Append puts a tween after everything so far, Join runs it with the
// last appended one, Insert at a given time. The children belong to the sequence from then on
// (they are no longer stepped on their own). A child whose target goes away is skipped and the
// sequence goes on; SetLink(node) ends the whole sequence silently with that node.
class TweenSequence : public Tween {
 public:
  TweenSequence() = default;
  static TweenSequence Create();

  TweenSequence& Append(Tween tween);
  TweenSequence& Join(Tween tween);
  TweenSequence& Insert(float atTime, Tween tween);
  TweenSequence& Prepend(Tween tween);
  TweenSequence& AppendInterval(float seconds);
  TweenSequence& PrependInterval(float seconds);
  TweenSequence& AppendCallback(std::function<void()> fn);
  TweenSequence& InsertCallback(float atTime, std::function<void()> fn);

 private:
  detail::SequenceCore* Seq() const;
};

// --- Free tweens and target tweens -----------------------------------------------------------
// Calls setter with values from..to.
Tween DOVirtual(float from, float to, float duration, std::function<void(float)> setter);
// Calls fn once after delay seconds (a tween, so it can be killed, paused and linked).
Tween DelayedCall(float delay, std::function<void()> fn);
// Integer count-up: onValue gets every new integer on the way and the end value last.
Tween DOCount(int from, int to, float duration, std::function<void(int)> onValue);

namespace detail {
using Anchor = std::shared_ptr<LifeAnchor>;
Tween MakeFloatTween(Anchor link, std::function<float()> get, std::function<void(float)> set, float to, float duration);
Tween MakeColorTween(Anchor link, std::function<Color()> get, std::function<void(Color)> set, Color to, float duration);
Tween MakeCountTween(Anchor link, int from, int to, float duration, std::function<void(int)> onValue);
}  // namespace detail

// Target components are Component subclasses that implement the matching interface.
template <class T>
Tween DOFade(T* target, float endAlpha, float duration) {
  static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<IAlphaTarget, T>);
  IAlphaTarget* t = target;
  return detail::MakeFloatTween(
      static_cast<Component*>(target)->Anchor(), [t] { return t->GetAlpha(); }, [t](float v) { t->SetAlpha(v); },
      endAlpha, duration);
}
template <class T>
Tween DOFillAmount(T* target, float endAmount, float duration) {
  static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<IFillTarget, T>);
  IFillTarget* t = target;
  return detail::MakeFloatTween(
      static_cast<Component*>(target)->Anchor(), [t] { return t->GetFillAmount(); },
      [t](float v) { t->SetFillAmount(v); }, endAmount, duration);
}
template <class T>
Tween DOColor(T* target, Color endColor, float duration) {
  static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<IColorTarget, T>);
  IColorTarget* t = target;
  return detail::MakeColorTween(
      static_cast<Component*>(target)->Anchor(), [t] { return t->GetColor(); }, [t](Color c) { t->SetColor(c); },
      endColor, duration);
}
// Writes the count-up into a text ("0", "1", ... "to").
template <class T>
Tween DOCount(T* text, int from, int to, float duration) {
  static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<ITextTarget, T>);
  ITextTarget* t = text;
  return detail::MakeCountTween(static_cast<Component*>(text)->Anchor(), from, to, duration,
                                [t](int v) { t->SetText(std::to_string(v)); });
}

}  // namespace tp
