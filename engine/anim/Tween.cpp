/*
 * Plays tweens: Advance feeds time through the delay, the passes and the callbacks, and ends the
 * tween when the last pass is over. SequenceCore is itself a tween whose Apply moves a timeline
 * and hands each child the time it has not yet had. The Tween and TweenSequence handles edit a
 * shared core, and edits to an ended tween are ignored. User callbacks may kill the tween or
 * destroy its target, so the code checks for both after each one. Every ending passes through End,
 * which wakes whoever is waiting for the tween.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/anim/TweenCore.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/Log.h"

namespace tp {

namespace detail {

namespace {
// An empty anchor counts as alive, so a tween without a target or link is not ended by this test.
bool AnchorAlive(const Anchor& a) { return !a || (a->object && !a->dying); }
}  // namespace

bool TweenCore::TargetsAlive() const { return AnchorAlive(target) && AnchorAlive(link); }

float TweenCore::EaseAt(float t) const {
  if (customEase) return customEase(t);
  return EvaluateEase(ease, t, overshoot, period);
}

// The room a child takes on a sequence's timeline. Delay 0.5, duration 1 and 3 loops give 3.5; an
// endless tween counts as one pass.
double TweenCore::Span() const { return delay + duration * std::max(loops, 1); }

// Returns whether the tween may go on. A false result means that it has ended or lost its target,
// perhaps through fn itself.
bool TweenCore::Fire(const std::function<void()>& fn) {
  if (ended || !TargetsAlive()) return false;
  if (fn) fn();
  return !ended && TargetsAlive();
}

void TweenCore::ApplyPassTime(double passTime, int pass) {
  // A zero-length pass is at its end from the start, which also avoids dividing by zero.
  double t = duration > 0 ? std::clamp(passTime / duration, 0.0, 1.0) : 1.0;
  // Odd yoyo passes run backwards. Time is flipped before easing, so the way back retraces the way
  // out: a quarter into such a pass gives the eased value at 0.75. Sequences are left out because
  // their timeline only moves forward.
  bool backwards = loopType == LoopType::Yoyo && (pass % 2 == 1) && !IsSequence();
  if (backwards) t = 1 - t;
  Apply(EaseAt(static_cast<float>(t)), pass);
}

bool TweenCore::Abort() {
  EndSilently();
  return true;
}

// Returns true once the tween has ended. One call may finish several passes: dt 2.5 with duration
// 1 completes two and leaves 0.5 in the third.
bool TweenCore::Advance(double dt) {
  if (ended) return true;
  if (!TargetsAlive()) {
    EndSilently();
    return true;
  }
  if (paused) return false;
  if (delayElapsed < delay) {
    delayElapsed += dt;
    if (delayElapsed < delay - kTimeEpsilon) return false;
    // Time beyond the delay goes into the first pass. With delay 0.5, 0.49 elapsed and dt 0.016,
    // dt becomes 0.006.
    dt = std::max(0.0, delayElapsed - delay);
    delayElapsed = delay;
  }
  if (!started) {
    // Startup waits until the delay is over, so changes made to the target during the delay come
    // before it.
    started = true;
    Startup();
    if (!Fire(onStart)) return Abort();
  }
  elapsed += dt;
  const int totalLoops = loops < 0 ? -1 : std::max(loops, 1);
  for (int guard = 0; guard < 100000; ++guard) {
    // The tolerance closes a pass that rounding left a hair short, which would otherwise cost one
    // more frame.
    if (duration > kTimeEpsilon && elapsed < duration - kTimeEpsilon) {
      ApplyPassTime(elapsed, completedLoops);
      if (!Fire(onUpdate)) return Abort();
      return false;
    }
    // The pass is over; what is left of dt carries into the next pass.
    ApplyPassTime(duration, completedLoops);
    // Applying the value runs user code, which may have killed the tween.
    if (ended) return true;
    ++completedLoops;
    if (totalLoops >= 0 && completedLoops >= totalLoops) {
      if (!Fire(onUpdate)) return Abort();
      // Set before the callback, so IsComplete is already true inside onComplete.
      completed = true;
      if (!Fire(onComplete)) return Abort();
      if (!ended) {
        // onKill also fires on normal completion, after onComplete.
        Fire(onKill);
        End();
      }
      return true;
    }
    if (!Fire(onStepComplete)) return Abort();
    elapsed = std::max(0.0, elapsed - duration);
    // Children must be rewound before the next pass, or they would count as already played.
    // Incremental loops make them start up again from where they are; other loops return them to
    // their start values.
    if (IsSequence()) static_cast<SequenceCore*>(this)->RewindChildren(loopType == LoopType::Incremental);
    if (duration <= kTimeEpsilon) return false;  // zero-length endless passes: one a frame
  }
  return false;
}

// Jumps to the end of the last pass. Skipped passes are not played, and of the callbacks only
// onComplete and onKill are fired, not onStart or onUpdate.
void TweenCore::CompleteNow() {
  if (ended) return;
  if (!TargetsAlive()) {
    EndSilently();
    return;
  }
  if (!started) {
    started = true;
    delayElapsed = delay;
    Startup();
  }
  // An endless tween has no last pass, so it finishes the current one. With 3 loops the last pass
  // is number 2.
  int last = loops < 0 ? completedLoops : std::max(loops, 1) - 1;
  if (IsSequence()) {
    ApplyPassTime(duration, last);
  } else {
    completedLoops = last;
    ApplyPassTime(duration, last);
  }
  completedLoops = last + 1;
  completed = true;
  if (!Fire(onComplete)) {
    if (!ended) EndSilently();
    return;
  }
  if (!ended) {
    Fire(onKill);
    End();
  }
}

// Leaves the value where it is. onKill runs before the children are ended, and not at all when the
// target is gone.
void TweenCore::KillNow() {
  if (ended) return;
  if (TargetsAlive() && onKill) onKill();
  if (IsSequence()) static_cast<SequenceCore*>(this)->KillChildren();
  End();
}

// Ends the tween without its user callbacks, though End still runs the listeners so that waiting
// sequences go on.
void TweenCore::EndSilently() {
  if (ended) return;
  if (IsSequence()) static_cast<SequenceCore*>(this)->KillChildren();
  End();
}

void TweenCore::End() {
  if (ended) return;
  // Set first, so a listener that kills this tween again finds nothing left to do.
  ended = true;
  // A listener can resume a sequence at once, and its code may touch this tween, so the list is
  // moved out before the loop.
  auto listeners = std::move(endListeners);
  endListeners.clear();
  for (auto& l : listeners)
    if (l) l();
}

// Callbacks may hold handles to this very tween, which would keep its core alive for good.
// Listeners are dropped here without being called.
void TweenCore::ReleaseCallbacks() {
  onStart = onUpdate = onStepComplete = onComplete = onKill = nullptr;
  customEase = nullptr;
  endListeners.clear();
}

// Without recapture, started stays set, so Startup and onStart do not run again on the replay.
void TweenCore::Rewind(bool recapture) {
  if (recapture) started = false;
  delayElapsed = 0;
  elapsed = 0;
  completedLoops = 0;
  completed = false;
  ended = false;
}

// --- SequenceCore -----------------------------------------------------------------------------

void SequenceCore::Add(double at, std::shared_ptr<TweenCore> tween) {
  assert(tween && !tween->inSequence && "TweenSequence: a tween can join one sequence once");
  if (tween->loops < 0) {
    Log::Warning("TweenSequence: an endless child tween plays once inside a sequence");
    tween->loops = 1;
  }
  tween->inSequence = true;
  Entry e;
  e.at = at;
  e.tween = std::move(tween);
  // The span is read now, so a delay or loop count changed on the child later does not lengthen
  // the sequence. A child that ends before the current end leaves the duration as it is.
  duration = std::max(duration, at + e.tween->Span());
  entries.push_back(std::move(e));
  // GoTo depends on this order. The stable sort keeps entries with the same start time in the
  // order they were added.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.at < b.at; });
}

void SequenceCore::AddCallback(double at, std::function<void()> fn) {
  Entry e;
  e.at = at;
  e.callback = std::move(fn);
  duration = std::max(duration, at);
  entries.push_back(std::move(e));
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.at < b.at; });
}

// The start of the last append moves too, so a later Join still lines up with its partner.
void SequenceCore::Shift(double by) {
  for (auto& e : entries) e.at += by;
  lastAppendStart += by;
  duration += by;
}

void SequenceCore::Apply(float eased, int pass) {
  (void)pass;
  GoTo(static_cast<double>(eased) * duration);
}

// Moves the timeline forward to `time`: every child gets the time it has not yet had, in
// the order of their start times, so a step that ends inside a frame hands the rest of the
// frame to the next step.
void SequenceCore::GoTo(double time) {
  // The timeline never runs back, so a curve that dips below an earlier value holds it still until
  // it catches up.
  if (time < timeline) time = timeline;
  timeline = time;
  for (size_t i = 0; i < entries.size(); ++i) {
    // Checked for every entry, because the previous child or callback may have killed the
    // sequence.
    if (ended || !TargetsAlive()) return;
    Entry& e = entries[i];
    // Entries are sorted by start time, so all later ones are not due either.
    if (e.at > time + kTimeEpsilon) break;
    if (!e.tween) {
      // Once per pass; RewindChildren clears the mark for the next.
      if (!e.fired) {
        e.fired = true;
        if (e.callback) e.callback();
      }
      continue;
    }
    if (e.tween->ended && e.fired) continue;
    // The child never gets more than its span. Starting at 1 with span 0.5 and 0.3 consumed, at
    // time 1.6 it has a target of 0.5 and gets 0.2.
    double target = std::min(time - e.at, e.tween->Span());
    double delta = target - e.consumed;
    if (delta < 0) delta = 0;
    // The first visit advances the child even by zero, so a child of no length still plays.
    if (delta > 0 || !e.fired) {
      e.fired = true;
      e.consumed += delta;
      e.tween->Advance(delta);
    }
  }
}

void SequenceCore::Rewind(bool recapture) {
  TweenCore::Rewind(recapture);
  RewindChildren(recapture);
}

void SequenceCore::RewindChildren(bool recapture) {
  timeline = 0;
  // Restore start values in reverse, so the earliest child's start wins, like a replay.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    it->fired = false;
    it->consumed = 0;
    if (it->tween) {
      it->tween->Rewind(recapture);
      // Only children that have started have a start value to restore.
      if (!recapture && it->tween->started && it->tween->TargetsAlive()) it->tween->ApplyStart();
    }
  }
}

void SequenceCore::KillChildren() {
  for (auto& e : entries)
    if (e.tween) e.tween->EndSilently();
}

void SequenceCore::ReleaseCallbacks() {
  TweenCore::ReleaseCallbacks();
  for (auto& e : entries) {
    e.callback = nullptr;
    if (e.tween) e.tween->ReleaseCallbacks();
  }
}

}  // namespace detail

// --- Tween handle -----------------------------------------------------------------------------

namespace {
// Gives null for an empty handle or an ended tween, which turns the setters below into no-ops.
detail::TweenCore* Live(const std::shared_ptr<detail::TweenCore>& c) { return c && !c->ended ? c.get() : nullptr; }
}  // namespace

Tween& Tween::SetEase(Ease ease) {
  if (auto* c = Live(core_)) {
    // The custom curve wins over the ease while it is set, so it has to be cleared for the ease to
    // count.
    c->ease = ease;
    c->customEase = nullptr;
  }
  return *this;
}
Tween& Tween::SetEase(Ease ease, float overshoot, float period) {
  if (auto* c = Live(core_)) {
    c->ease = ease;
    c->overshoot = overshoot;
    c->period = period;
    c->customEase = nullptr;
  }
  return *this;
}
Tween& Tween::SetEase(std::function<float(float)> curve) {
  if (auto* c = Live(core_)) c->customEase = std::move(curve);
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  if (auto* c = Live(core_)) c->delay = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto* c = Live(core_)) {
    // Any negative count means endless, and 0 is raised to 1.
    c->loops = loops < 0 ? -1 : std::max(loops, 1);
    c->loopType = type;
    if (c->loopType == LoopType::Yoyo && dynamic_cast<detail::SequenceCore*>(c)) {
      Log::Warning("TweenSequence: yoyo loops play as restart loops");
      c->loopType = LoopType::Restart;
    }
  }
  return *this;
}
Tween& Tween::SetRelative(bool relative) {
  if (auto* c = Live(core_)) c->relative = relative;
  return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  if (auto* c = Live(core_)) c->ignoreTimeScale = ignoreTimeScale;
  return *this;
}
Tween& Tween::SetLink(const Node* node) {
  // The tween ends silently when this node goes away, in addition to the check on its own target.
  // A null node removes the link.
  if (auto* c = Live(core_)) c->link = node ? node->Anchor() : nullptr;
  return *this;
}
Tween& Tween::OnStart(std::function<void()> fn) {
  if (auto* c = Live(core_)) c->onStart = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (auto* c = Live(core_)) c->onUpdate = std::move(fn);
  return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
  if (auto* c = Live(core_)) c->onStepComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (auto* c = Live(core_)) c->onComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
  if (auto* c = Live(core_)) c->onKill = std::move(fn);
  return *this;
}
Tween& Tween::Pause() {
  if (auto* c = Live(core_)) c->paused = true;
  return *this;
}
Tween& Tween::Play() {
  if (auto* c = Live(core_)) c->paused = false;
  return *this;
}
void Tween::Kill(bool complete) {
  auto keep = core_;  // callbacks may drop the last other handle
  if (auto* c = Live(keep)) complete ? c->CompleteNow() : c->KillNow();
}
void Tween::Complete() {
  auto keep = core_;
  if (auto* c = Live(keep)) c->CompleteNow();
}
bool Tween::IsActive() const { return Live(core_) != nullptr; }
// Also true during the delay, since only the pause flag is looked at.
bool Tween::IsPlaying() const { return Live(core_) && !core_->paused; }
// Stays true after the tween has ended, while one killed early reports false.
bool Tween::IsComplete() const { return core_ && core_->completed; }
// The length of one pass, without delay or loops.
float Tween::Duration() const { return core_ ? static_cast<float>(core_->duration) : 0.0f; }
float Tween::Elapsed() const { return core_ ? static_cast<float>(core_->elapsed) : 0.0f; }
int Tween::CompletedLoops() const { return core_ ? core_->completedLoops : 0; }

// --- TweenSequence ----------------------------------------------------------------------------

TweenSequence TweenSequence::Create() {
  auto core = std::make_shared<detail::SequenceCore>();
  TweenManager::Global().Add(core);
  TweenSequence s;
  s.core_ = std::move(core);
  return s;
}

// Gives null once the sequence has started, so later edits are ignored. This matters because GoTo
// holds a reference into entries while it runs callbacks, and adding an entry could move them.
detail::SequenceCore* TweenSequence::Seq() const {
  assert(core_ && "TweenSequence: use TweenSequence::Create()");
  auto* s = static_cast<detail::SequenceCore*>(core_.get());
  return s->started ? nullptr : s;
}

TweenSequence& TweenSequence::Append(Tween tween) {
  if (auto* s = Seq(); s && tween.Core()) {
    // Must come before Add, which grows the duration. After a 1 second tween, an appended one
    // starts at 1, and a Join then starts at 1 as well.
    s->lastAppendStart = s->duration;
    s->Add(s->duration, tween.Core());
  }
  return *this;
}
TweenSequence& TweenSequence::Join(Tween tween) {
  if (auto* s = Seq(); s && tween.Core()) s->Add(s->lastAppendStart, tween.Core());
  return *this;
}
TweenSequence& TweenSequence::Insert(float atTime, Tween tween) {
  if (auto* s = Seq(); s && tween.Core()) s->Add(std::max(0.0f, atTime), tween.Core());
  return *this;
}
TweenSequence& TweenSequence::Prepend(Tween tween) {
  if (auto* s = Seq(); s && tween.Core()) {
    // Shifting by the full span, with delay and loops, opens exactly the gap that the new child
    // fills at 0.
    s->Shift(tween.Core()->Span());
    s->Add(0, tween.Core());
    // A Join after this runs beside the prepended tween.
    s->lastAppendStart = 0;
  }
  return *this;
}
TweenSequence& TweenSequence::AppendInterval(float seconds) {
  // The last append start stays put, so a Join after an interval still runs beside the tween
  // before the gap.
  if (auto* s = Seq()) s->duration += std::max(0.0f, seconds);
  return *this;
}
TweenSequence& TweenSequence::PrependInterval(float seconds) {
  if (auto* s = Seq()) s->Shift(std::max(0.0f, seconds));
  return *this;
}
TweenSequence& TweenSequence::AppendCallback(std::function<void()> fn) {
  // The callback sits at the current end. A tween appended next starts at the same time but is
  // processed after it, because entries with equal times keep their order.
  if (auto* s = Seq()) s->AddCallback(s->duration, std::move(fn));
  return *this;
}
TweenSequence& TweenSequence::InsertCallback(float atTime, std::function<void()> fn) {
  if (auto* s = Seq()) s->AddCallback(std::max(0.0f, atTime), std::move(fn));
  return *this;
}

// --- Free tweens ------------------------------------------------------------------------------

namespace detail {

template <class V>
Tween Register(std::shared_ptr<ValueTweener<V>> t) {
  TweenManager::Global().Add(t);
  return Tween(std::move(t));
}

// The anchor is what ends the tween once its object is gone, before the setter is called again.
Tween MakeFloatTween(Anchor link, std::function<float()> get, std::function<void(float)> set, float to,
                     float duration) {
  auto t = std::make_shared<ValueTweener<float>>();
  t->target = std::move(link);
  t->get = std::move(get);
  t->set = std::move(set);
  t->endValue = to;
  t->duration = std::max(0.0f, duration);
  return Register(std::move(t));
}

Tween MakeColorTween(Anchor link, std::function<Color()> get, std::function<void(Color)> set, Color to,
                     float duration) {
  auto t = std::make_shared<ValueTweener<Color>>();
  t->target = std::move(link);
  t->get = std::move(get);
  t->set = std::move(set);
  t->endValue = to;
  t->duration = std::max(0.0f, duration);
  return Register(std::move(t));
}

Tween MakeCountTween(Anchor link, int from, int to, float duration, std::function<void(int)> onValue) {
  auto t = std::make_shared<ValueTweener<float>>();
  t->target = std::move(link);
  t->startFixed = true;
  t->startValue = static_cast<float>(from);
  t->endValue = static_cast<float>(to);
  t->duration = std::max(0.0f, duration);
  // Shared through a pointer so that every copy of the setter remembers the same last value.
  auto last = std::make_shared<long>(static_cast<long>(from) - 1);  // so `from` itself is reported
  t->get = [] { return 0.0f; };
  t->set = [last, onValue = std::move(onValue)](float v) {
    // The value is rounded and reported only when it changes: 0.2 and 0.4 both give 0, reported
    // once, and 0.6 gives 1. A long frame can skip numbers.
    long n = std::lround(v);
    if (n != *last) {
      *last = n;
      if (onValue) onValue(static_cast<int>(n));
    }
  };
  return Register(std::move(t));
}

}  // namespace detail

// There is no target, so the tween runs until it completes, is killed, or loses a node set with
// SetLink.
Tween DOVirtual(float from, float to, float duration, std::function<void(float)> setter) {
  auto t = std::make_shared<detail::ValueTweener<float>>();
  t->startFixed = true;
  t->startValue = from;
  t->endValue = to;
  t->duration = std::max(0.0f, duration);
  t->get = [] { return 0.0f; };
  t->set = std::move(setter);
  return detail::Register(std::move(t));
}

// A tween of no length behind a delay: when the delay is over its only pass ends at once and
// onComplete calls fn. Killing it earlier prevents the call, while Complete makes it right away.
Tween DelayedCall(float delay, std::function<void()> fn) {
  auto t = std::make_shared<detail::ValueTweener<float>>();
  t->startFixed = true;
  t->get = [] { return 0.0f; };
  t->set = [](float) {};
  t->delay = std::max(0.0f, delay);
  t->ease = Ease::Linear;
  t->onComplete = std::move(fn);
  return detail::Register(std::move(t));
}

Tween DOCount(int from, int to, float duration, std::function<void(int)> onValue) {
  return detail::MakeCountTween(nullptr, from, to, duration, std::move(onValue));
}

}  // namespace tp
