// Runs the sequences: the frame loop calls RunDue after the components' Update and
// RunEndOfFrame after the tweens.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/Sequence.h"

namespace tp {

class SequenceScheduler {
 public:
  static SequenceScheduler& Global();

  // Starts a frame: `now` is the scaled game time at the end of this frame's step.
  void BeginFrame(double now, uint64_t frame);
  void RunDue();
  void RunEndOfFrame();
  void EndFrame();

  SequenceHandle Start(Node* owner, Coroutine coroutine);
  // Resumes a sequence woken from outside (a tween's end, another sequence's end).
  void Wake(const std::shared_ptr<detail::SequenceState>& state);
  void Stop(const std::shared_ptr<detail::SequenceState>& state);
  // Destroys every sequence and restarts time at 0 (engine start and shutdown).
  void Clear();

  double Now() const { return now_; }
  uint64_t Frame() const { return frame_; }
  bool InFrame() const { return inFrame_; }
  bool InEndOfFrame() const { return inEndOfFrame_; }
  size_t RunningCount() const;

 private:
  void Resume(const std::shared_ptr<detail::SequenceState>& state, bool fromTimedWait, double due);
  void Finish(const std::shared_ptr<detail::SequenceState>& state);
  void Prune();

  std::vector<std::shared_ptr<detail::SequenceState>> sequences_;
  double now_ = 0;
  uint64_t frame_ = 0;
  bool inFrame_ = false;
  bool inEndOfFrame_ = false;
};

}  // namespace tp
