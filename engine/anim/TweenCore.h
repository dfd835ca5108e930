// Internals of tweens, shared by Tween.cpp, TweenManager.cpp and the shortcut builders. Game
// code uses Tween.h.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/Tween.h"

namespace tp::detail {

inline constexpr double kTimeEpsilon = 1e-6;

// Colour arithmetic for colour tweens.
inline Color operator+(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline Color operator-(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline Color operator*(Color a, float k) { return {a.r * k, a.g * k, a.b * k, a.a * k}; }

// One tween's timing: delay, passes (loops), easing and the callbacks. Subclasses apply the
// eased progress to a property (Tweener kinds) or to child tweens (SequenceCore).
class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // Advances by dt seconds; returns true once the tween has ended.
  bool Advance(double dt);
  // Jumps to the end (the end of the current pass when it loops forever); fires OnComplete
  // and OnKill when the targets are alive.
  void CompleteNow();
  // Ends without completing; OnKill fires when the targets are alive.
  void KillNow();
  // Ends without any callback (a target went away); awaiting sequences still resume.
  void EndSilently();
  bool TargetsAlive() const;
  // Drops every callback, breaking cycles through captured handles (done once the tween is
  // out of every list).
  virtual void ReleaseCallbacks();
  // Back to before the first pass, keeping the captured start values (sequence restarts);
  // recapture: take new start values on the next start (incremental sequence loops).
  virtual void Rewind(bool recapture);
  // Full length: delay plus all passes (infinite loops count once).
  double Span() const;
  // Puts the property back at its start value.
  void ApplyStart() { Apply(EaseAt(0.0f), 0); }

  // Settings.
  double duration = 0;
  double delay = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  float overshoot = kDefaultOvershoot;
  float period = kDefaultElasticPeriod;
  std::function<float(float)> customEase;
  bool relative = false;
  bool ignoreTimeScale = false;
  double speed = 1;  // how many times faster than its duration says (from TweenSpeedScope)
  Anchor target;     // the node or component whose property moves; may be empty
  Anchor link;

  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
  std::vector<std::function<void()>> endListeners;  // awaiting sequences

  // State.
  bool started = false;
  bool paused = false;
  bool ended = false;
  bool completed = false;
  bool inSequence = false;
  double delayElapsed = 0;
  double elapsed = 0;  // within the current pass
  int completedLoops = 0;
  uint64_t birthFrame = 0;

 protected:
  // Captures start values (after the delay).
  virtual void Startup() {}
  // Applies eased progress of pass number `pass` (0-based).
  virtual void Apply(float eased, int pass) = 0;
  // Sequences move their children by timeline time instead of eased progress.
  virtual bool IsSequence() const { return false; }

  float EaseAt(float t) const;
  void ApplyPassTime(double passTime, int pass);
  bool Fire(const std::function<void()>& fn);
  // Stops after a callback ended the tween or removed its target; returns true (ended).
  bool Abort();
  void End();
};

// Property tweener over a value type V (float, Vec3, Color): from the value at start to the
// end value (or by it, when relative), with incremental passes continuing.
template <class V>
class ValueTweener : public TweenCore {
 public:
  std::function<V()> get;
  std::function<void(V)> set;
  V endValue{};
  V startValue{};
  V change{};
  bool startFixed = false;  // the start value was given (DOVirtual, DOCount)

  void Startup() override {
    if (!startFixed) startValue = get();
    change = relative ? endValue : endValue - startValue;
  }
  void Apply(float eased, int pass) override {
    float k = eased;
    if (loopType == LoopType::Incremental) k += static_cast<float>(pass);
    set(startValue + change * k);
  }
  void ReleaseCallbacks() override {
    TweenCore::ReleaseCallbacks();
    get = nullptr;
    set = nullptr;
  }
};

class SequenceCore : public TweenCore {
 public:
  struct Entry {
    double at = 0;
    std::shared_ptr<TweenCore> tween;  // or a callback
    std::function<void()> callback;
    double consumed = 0;  // child time already given
    bool fired = false;
  };
  std::vector<Entry> entries;
  double lastAppendStart = 0;  // where a Join goes
  double timeline = 0;         // position reached on the timeline

  SequenceCore() { ease = Ease::Linear; }
  void Add(double at, std::shared_ptr<TweenCore> tween);
  void AddCallback(double at, std::function<void()> fn);
  void Shift(double by);  // Prepend: everything moves later
  void ReleaseCallbacks() override;
  void Rewind(bool recapture) override;
  // Back to the start of the timeline for the next pass.
  void RewindChildren(bool recapture);
  void KillChildren();

 protected:
  void Apply(float eased, int pass) override;
  bool IsSequence() const override { return true; }

 private:
  void GoTo(double time);
};

}  // namespace tp::detail
