/*
 * Turns each co_await in a sequence into a record of what the sequence is waiting for. The
 * await_transform overloads write the wake kind and its time, frame or predicate into the shared
 * SequenceState, and the awaiter then stores the suspended frame as resumePoint. SequenceScheduler
 * reads that record and resumes the frame, while tweens and other sequences wake it through
 * listeners. Child coroutines share the state of their parent, so a whole chain of frames waits
 * and stops as one.
 */
#include "engine/anim/Sequence.h"

#include <cassert>
#include <exception>

#include "engine/anim/SequenceScheduler.h"
#include "engine/anim/TweenCore.h"
#include "engine/core/Log.h"

namespace tp {

namespace detail {
// Finish empties root when it destroys the frame, so this acts only on a state that was dropped
// without being finished.
SequenceState::~SequenceState() {
  if (root) {
    auto r = root;
    root = {};
    r.destroy();
  }
}
}  // namespace detail

void SequenceHandle::Stop() {
  if (auto s = state_.lock()) SequenceScheduler::Global().Stop(s);
}

bool SequenceHandle::IsRunning() const {
  auto s = state_.lock();
  return s && !s->finished && !s->stopRequested && s->owner.Alive();
}

// When a child ends, control passes straight to its parent within the same step. After a stop
// request the parent must not run on, so control returns to the scheduler, which then finishes the
// sequence.
std::coroutine_handle<> Coroutine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  if (p.parent && !(p.state && p.state->stopRequested)) {
    p.state->resumePoint = p.parent;
    return p.parent;
  }
  return std::noop_coroutine();
}

std::coroutine_handle<> Coroutine::ChildAwaiter::await_suspend(std::coroutine_handle<> parent) noexcept {
  auto& p = child.promise();
  p.state = state;
  p.parent = parent;
  state->resumePoint = child;
  return child;
}

void Coroutine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("sequence ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("sequence ended by an unknown exception");
  }
  // The flag also keeps FinalAwaiter from resuming the parent, so an exception in a child ends the
  // whole sequence.
  if (state) state->stopRequested = true;
}

namespace {
detail::SequenceState& Need(detail::SequenceState* s) {
  assert(s && "co_await on a tp::Coroutine that was not started with StartSequence");
  return *s;
}
}  // namespace

Coroutine::StateAwaiter Coroutine::promise_type::await_transform(WaitSeconds w) {
  auto& s = Need(state);
  auto& sched = SequenceScheduler::Global();
  if (w.seconds <= 0) {
    s.wake = detail::WakeKind::NextFrame;
    s.frame = sched.Frame() + 1;
  } else {
    // Counting from the due time of the last wait prevents drift: a wait due at 1.00 but resumed
    // at 1.016 makes a following Wait(0.2) due at 1.20, not 1.216.
    double base = s.carry ? s.carryBase : sched.Now();
    s.wake = detail::WakeKind::Time;
    s.due = base + w.seconds;
  }
  return {state, false};
}

Coroutine::StateAwaiter Coroutine::promise_type::await_transform(WaitNextFrame) {
  auto& s = Need(state);
  s.wake = detail::WakeKind::NextFrame;
  s.frame = SequenceScheduler::Global().Frame() + 1;
  return {state, false};
}

Coroutine::StateAwaiter Coroutine::promise_type::await_transform(WaitEndOfFrame) {
  auto& s = Need(state);
  auto& sched = SequenceScheduler::Global();
  s.wake = detail::WakeKind::EndOfFrame;
  // Once the end-of-frame phase has begun, or between frames, the wait moves to the next frame.
  s.frame = sched.InFrame() && !sched.InEndOfFrame() ? sched.Frame() : sched.Frame() + 1;
  return {state, false};
}

Coroutine::StateAwaiter Coroutine::promise_type::await_transform(WaitPredicate w) {
  auto& s = Need(state);
  // An empty predicate counts as met, and a met one continues without suspending.
  if (!w.predicate || w.predicate()) return {state, true};
  auto& sched = SequenceScheduler::Global();
  s.wake = detail::WakeKind::Poll;
  s.predicate = std::move(w.predicate);
  s.poll = w.poll > 0 ? w.poll : 0;
  s.due = sched.Now() + s.poll;
  s.frame = sched.Frame() + 1;
  return {state, false};
}

Coroutine::StateAwaiter Coroutine::promise_type::await_transform(Tween tween) {
  auto& s = Need(state);
  if (!tween.IsActive()) return {state, true};
  s.wake = detail::WakeKind::External;
  // The listener holds the sequence weakly, so a long tween does not keep a stopped sequence
  // alive. Listeners run on a kill as well as on completion.
  std::weak_ptr<detail::SequenceState> weak = s.self;
  tween.Core()->endListeners.push_back([weak] {
    if (auto st = weak.lock()) SequenceScheduler::Global().Wake(st);
  });
  return {state, false};
}

Coroutine::StateAwaiter Coroutine::promise_type::await_transform(SequenceHandle other) {
  auto& s = Need(state);
  auto o = other.State().lock();
  // A sequence awaiting itself would never wake, so that case continues at once.
  if (!o || o->finished || o.get() == state) return {state, true};
  s.wake = detail::WakeKind::External;
  o->joiners.push_back(s.self);
  return {state, false};
}

Coroutine::ChildAwaiter Coroutine::promise_type::await_transform(Coroutine&& child) {
  Need(state);
  // The awaited Coroutine object keeps ownership of the child frame; the awaiter only borrows the
  // handle.
  return {child.handle_, state};
}

}  // namespace tp
