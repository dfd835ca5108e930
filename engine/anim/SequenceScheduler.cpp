/*
 * Keeps the list of started sequences and resumes each one when its recorded wait is over. A frame
 * goes BeginFrame, RunDue, RunEndOfFrame, EndFrame, and the first sets the time and frame number
 * that the waits are compared with. Every resumption goes through Resume and every ending through
 * Finish, which destroys the coroutine frame and wakes the sequences joined to it. Finished
 * entries stay listed until Prune, so that the loops can go by index while steps start or stop
 * other sequences.
 */
#include "engine/anim/SequenceScheduler.h"

#include <cassert>
#include <exception>

#include "engine/anim/TweenCore.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace tp {

using detail::SequenceState;
using detail::WakeKind;

SequenceScheduler& SequenceScheduler::Global() {
  static auto* instance = new SequenceScheduler();
  return *instance;
}

void SequenceScheduler::BeginFrame(double now, uint64_t frame) {
  now_ = now;
  frame_ = frame;
  inFrame_ = true;
  inEndOfFrame_ = false;
}

void SequenceScheduler::EndFrame() {
  inFrame_ = false;
  inEndOfFrame_ = false;
  Prune();
}

// Takes over the coroutine frame and runs it up to its first wait before returning. An empty
// coroutine gives an empty handle.
SequenceHandle SequenceScheduler::Start(Node* owner, Coroutine coroutine) {
  assert(owner && "StartSequence: needs an owner node");
  auto h = coroutine.Release();
  if (!h) return {};
  auto s = std::make_shared<SequenceState>();
  s->self = s;
  s->root = h;
  s->resumePoint = h;
  s->owner = owner;
  h.promise().state = s.get();
  if (owner->IsDestroyed()) {
    // Nothing runs on a node that is going away; the frame (and its guards) goes at once.
    Finish(s);
    return SequenceHandle(s);
  }
  owner->sequences_.push_back(s);
  sequences_.push_back(s);
  Resume(s, false, 0);
  return SequenceHandle(s);
}

void SequenceScheduler::Resume(const std::shared_ptr<SequenceState>& s, bool fromTimedWait, double due) {
  // Resuming a frame that is already running or finished is undefined, so such calls do nothing.
  if (s->finished || s->running || !s->root) return;
  if (s->stopRequested || !s->owner.Get()) {
    Finish(s);
    return;
  }
  if (!s->owner.Alive()) return;  // destruction pending: the end-of-frame flush ends it
  auto keep = s;
  // The old wait is cleared first, because the step that runs now records the next one.
  s->wake = WakeKind::None;
  s->predicate = nullptr;
  s->carry = fromTimedWait;
  s->carryBase = due;
  s->running = true;
  s->resumePoint.resume();
  s->running = false;
  s->carry = false;
  // The outermost frame is done only after its children are, so a wait inside a child leaves the
  // sequence alive.
  if (s->root.done() || s->stopRequested) Finish(s);
}

void SequenceScheduler::Finish(const std::shared_ptr<SequenceState>& s) {
  if (s->finished) return;
  // Set before the frame is destroyed, so a guard that stops this same sequence returns at once
  // instead of destroying the frame twice.
  s->finished = true;
  s->wake = WakeKind::None;
  s->predicate = nullptr;
  auto keep = s;
  if (auto r = s->root) {
    s->root = {};
    r.destroy();  // scope guards in the coroutine run here
  }
  // Each joiner is resumed right here, inside this call. The list is moved out first so that
  // nothing they do can change it during the loop.
  auto joiners = std::move(s->joiners);
  s->joiners.clear();
  for (auto& j : joiners)
    if (auto js = j.lock()) Wake(js);
}

void SequenceScheduler::Wake(const std::shared_ptr<SequenceState>& s) {
  // A wake-up that comes while the sequence waits for time or a frame is ignored.
  if (s->wake != WakeKind::External) return;
  Resume(s, false, 0);
}

void SequenceScheduler::Stop(const std::shared_ptr<SequenceState>& s) {
  if (!s || s->finished) return;
  // A frame cannot be destroyed while its own code is running, so Resume ends it when the step
  // returns.
  if (s->running) {
    s->stopRequested = true;  // ended right after its current step
    return;
  }
  Finish(s);
}

void SequenceScheduler::RunDue() {
  // Passes repeat while timed waits resume, so a chain of short waits whose due times all fall
  // within this frame runs through them now.
  for (int pass = 0; pass < 1000; ++pass) {
    bool again = false;
    // Sequences started during this pass lie past n and are first looked at in a later pass. The
    // shared pointer is copied because starting one may reallocate the vector.
    const size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
      auto s = sequences_[i];
      if (s->finished || s->running) continue;
      if (!s->owner.Get()) {
        Finish(s);
        continue;
      }
      if (!s->owner.Alive()) continue;
      switch (s->wake) {
        case WakeKind::Time:
          // With now_ at 1.0, a chain of Wait(0.3) due at 0.5 runs its steps for 0.5 and 0.8 in
          // successive passes, and the one due at 1.1 stays.
          if (s->due <= now_ + detail::kTimeEpsilon) {
            Resume(s, true, s->due);
            again = true;
          }
          break;
        case WakeKind::NextFrame:
          if (s->frame <= frame_) Resume(s, false, 0);
          break;
        case WakeKind::Poll:
          // The frame test limits a failed condition to one check per frame, however many passes
          // run.
          if (s->frame <= frame_ && s->due <= now_ + detail::kTimeEpsilon) {
            bool ok = false;
            // The predicate is called outside the coroutine, so the promise's exception handler
            // would not see what it throws.
            try {
              ok = s->predicate && s->predicate();
            } catch (const std::exception& e) {
              Log::Error(std::string("sequence ended by an exception in its wait condition: ") + e.what());
              Finish(s);
              break;
            }
            if (ok) {
              Resume(s, false, 0);
            } else {
              // Missed checks are skipped, not made up: with poll 0.1, due 1.0 and now_ 1.25, the
              // next check is due at 1.3.
              s->frame = frame_ + 1;
              while (s->poll > 0 && s->due <= now_ + detail::kTimeEpsilon) s->due += s->poll;
            }
          }
          break;
        default: break;
      }
    }
    if (!again) break;
  }
  Prune();
}

void SequenceScheduler::RunEndOfFrame() {
  // Set before any step runs, so an EndOfFrame wait made in this phase goes to the next frame
  // instead of repeating in this one.
  inEndOfFrame_ = true;
  const size_t n = sequences_.size();
  for (size_t i = 0; i < n; ++i) {
    auto s = sequences_[i];
    if (s->finished || s->running || s->wake != WakeKind::EndOfFrame) continue;
    if (s->frame <= frame_) Resume(s, false, 0);
  }
}

void SequenceScheduler::Prune() {
  std::erase_if(sequences_, [](const auto& s) { return s->finished; });
}

void SequenceScheduler::Clear() {
  // Finishing runs scope guards, which may call the scheduler, so the loop works on a list of its
  // own.
  auto all = std::move(sequences_);
  sequences_.clear();
  for (auto& s : all) {
    s->running = false;
    Finish(s);
  }
  now_ = 0;
  frame_ = 0;
  inFrame_ = inEndOfFrame_ = false;
}

size_t SequenceScheduler::RunningCount() const {
  size_t n = 0;
  for (const auto& s : sequences_)
    if (!s->finished) ++n;
  return n;
}

}  // namespace tp
