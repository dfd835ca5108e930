// Sequences: timed step logic written as straight C++20 coroutines owned by a node.
//   tp::Coroutine Blink(tp::Node* n) {
//     for (int i = 0; i < 3; ++i) { n->SetActive(false); co_await tp::Wait(0.2); n->SetActive(true); co_await
//     tp::Wait(0.2); }
//   }
//   node->StartSequence(Blink(node));
// A sequence runs at once up to its first wait. Waits resume in the frame's "due sequences"
// phase; time left over from a wait carries into the next wait of the same sequence, so a
// chain of waits does not drift with the frame length. Stopping the sequence or destroying its
// owner destroys the coroutine frame, so RAII guards in it run (put cancel-time cleanup there).
// Awaitable: Wait(s), NextFrame(), EndOfFrame(), WaitUntil(pred, poll), a Tween, another
// Coroutine (runs inline as a sub-step) and a SequenceHandle (waits until it ends).
// Lifetimes: a member-function coroutine uses `this`, so start it on the node of that component
// (it then cannot outlive it). Parameters are copied into the frame; a lambda's captures are
// not, so a capturing lambda coroutine must outlive its sequence.
#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/scene/NodeRef.h"

namespace tp {

class Coroutine;

namespace detail {

enum class WakeKind { None, Time, Poll, NextFrame, EndOfFrame, External };

struct SequenceState {
  std::coroutine_handle<> root;         // the outermost frame, owned
  std::coroutine_handle<> resumePoint;  // the innermost suspended frame
  NodeRef owner;
  WakeKind wake = WakeKind::None;
  double due = 0;      // Time, Poll: scheduler time of the next check
  double poll = 0;     // Poll: seconds between checks (0: every frame)
  uint64_t frame = 0;  // NextFrame, EndOfFrame: the frame whose phase resumes it
  std::function<bool()> predicate;
  bool running = false;
  bool stopRequested = false;
  bool finished = false;
  bool carry = false;  // resumed by a timed wait in this run: the next wait starts at carryBase
  double carryBase = 0;
  std::vector<std::weak_ptr<SequenceState>> joiners;  // sequences awaiting this one's end
  std::weak_ptr<SequenceState> self;
  ~SequenceState();
};

}  // namespace detail

// Handle of a started sequence.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(std::weak_ptr<detail::SequenceState> state) : state_(std::move(state)) {}
  // Ends the sequence: its frame is destroyed now, or right after its current step when it
  // stops itself.
  void Stop();
  bool IsRunning() const;
  const std::weak_ptr<detail::SequenceState>& State() const { return state_; }

 private:
  std::weak_ptr<detail::SequenceState> state_;
};

struct WaitSeconds {
  double seconds;
};
struct WaitNextFrame {};
struct WaitEndOfFrame {};
struct WaitPredicate {
  std::function<bool()> predicate;
  double poll;
};

// Resumes after `seconds` of scaled game time (0 or less: the next frame).
inline WaitSeconds Wait(double seconds) { return {seconds}; }
inline WaitNextFrame NextFrame() { return {}; }
// Resumes after this frame's tweens (in the end-of-frame phase).
inline WaitEndOfFrame EndOfFrame() { return {}; }
// Resumes once pred() is true: checked at once, then every pollSeconds (0: every frame).
inline WaitPredicate WaitUntil(std::function<bool()> pred, double pollSeconds = 0) {
  return {std::move(pred), pollSeconds};
}

class Coroutine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  // Suspends the current frame and records it in the sequence state; the scheduler (or a
  // tween's end) resumes it.
  struct StateAwaiter {
    detail::SequenceState* state;
    bool ready;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<> h) noexcept { state->resumePoint = h; }
    void await_resume() const noexcept {}
  };

  struct ChildAwaiter {
    Handle child;
    detail::SequenceState* state;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    detail::SequenceState* state = nullptr;
    std::coroutine_handle<> parent;

    Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    StateAwaiter await_transform(WaitSeconds w);
    StateAwaiter await_transform(WaitNextFrame);
    StateAwaiter await_transform(WaitEndOfFrame);
    StateAwaiter await_transform(WaitPredicate w);
    StateAwaiter await_transform(Tween tween);
    StateAwaiter await_transform(TweenSequence tween) { return await_transform(static_cast<Tween>(tween)); }
    StateAwaiter await_transform(SequenceHandle other);
    ChildAwaiter await_transform(Coroutine&& child);
  };

  Coroutine() = default;
  explicit Coroutine(Handle h) : handle_(h) {}
  Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Coroutine& operator=(Coroutine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;
  ~Coroutine() { Reset(); }

  Handle Release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

}  // namespace tp
