/*
 * Tests coroutine sequences that nodes own and that advance with the engine's frames. A test
 * starts a body with StartSequence, steps time with Frames (1/30 s unless a length is given), and
 * compares the shared log or a few local flags. Guards inside the bodies record when a coroutine
 * frame is destroyed, which makes the timing of Stop, Destroy and normal endings visible. The
 * bodies run inside StartSequence up to their first suspension, so log entries can appear before
 * any frame has passed.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/anim/Sequence.h"
#include "engine/anim/SequenceScheduler.h"
#include "engine/core/Log.h"
#include "tests/engine/scene/EngineFixture.h"

namespace tp::testing {
namespace {

using SequenceTest = EngineTest;

// Runs `fn` when it goes out of scope: the shape of cancel-time cleanup in game sequences.
struct Guard {
  // May be empty, in which case the destructor does nothing. A guard should be built in place and
  // not copied, as a copy would run the function once more.
  std::function<void()> fn;
  ~Guard() {
    if (fn) fn();
  }
};

// Counts completed waits, not started ones. The counter is written through a pointer, so it has to
// outlive the sequence.
Coroutine Steps(int* done, int count, double wait) {
  for (int i = 0; i < count; ++i) {
    co_await Wait(wait);
    ++*done;
  }
}

TEST_F(SequenceTest, RunsAtOnceUpToTheFirstWait) {
  Node* n = Make("n");
  // The log comes in as a parameter because parameters are copied into the coroutine frame.
  // Captures stay in the lambda object, which would have to outlive the sequence.
  auto body = [](std::vector<std::string>* out) -> Coroutine {
    out->push_back("before");
    co_await Wait(0.5);
    out->push_back("after");
  };
  SequenceHandle h = n->StartSequence(body(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"before"}));
  EXPECT_TRUE(h.IsRunning());
  Frames(14);
  EXPECT_EQ(log.size(), 1u);
  Frames(1);  // 15 frames of 1/30 s
  EXPECT_EQ(log, (std::vector<std::string>{"before", "after"}));
  EXPECT_FALSE(h.IsRunning());
}

// Time left over from one wait starts the next, so step chains keep their total time whatever
// the frame length; several short steps due within one frame all run in it.
TEST_F(SequenceTest, WaitChainsDoNotDriftWithTheFrameLength) {
  struct Case {
    double dt;
    int frames;
    int expectedSteps;
  };
  // The expected steps are the total time divided by 0.1 s, rounded down. With frames of 0.07 s,
  // ten frames make 0.7 s and so 7 steps; if the leftover were dropped, a wait would take two
  // frames and only 5 would run.
  const Case cases[] = {{0.25, 4, 10}, {1.0 / 30, 30, 10}, {0.07, 10, 7}, {0.5, 1, 5}};
  for (const Case& c : cases) {
    int done = 0;
    Node* n = Make("n");
    n->StartSequence(Steps(&done, 10, 0.1));
    Frames(c.frames, c.dt);
    EXPECT_EQ(done, c.expectedSteps) << "dt " << c.dt;
    // Some cases end with steps still to go, and those would write to this pass's counter after it
    // is gone. Destroying and flushing the node ends the sequence first.
    n->Destroy();
    Node::FlushDestroyed();
  }
}

TEST_F(SequenceTest, StopDestroysTheFrameAndRunsItsGuards) {
  Node* n = Make("n");
  auto body = [](std::vector<std::string>* out) -> Coroutine {
    Guard g{[out] { out->push_back("guard"); }};
    co_await Wait(1.0);
    out->push_back("never");
  };
  SequenceHandle h = n->StartSequence(body(&log));
  Frames(3);
  // The guard is expected in the log straight after this call, with no frame in between.
  h.Stop();
  EXPECT_EQ(log, (std::vector<std::string>{"guard"}));
  EXPECT_FALSE(h.IsRunning());
  // Two seconds, well past the one-second wait, to show that nothing resumes.
  Frames(60);
  EXPECT_EQ(log, (std::vector<std::string>{"guard"}));
}

TEST_F(SequenceTest, DestroyingTheOwnerEndsItsSequencesAtTheEndOfTheFrame) {
  Node* n = Make("n");
  auto body = [](std::vector<std::string>* out, Node* self) -> Coroutine {
    // Reading the name here means the coroutine frame has to be destroyed before its node.
    Guard g{[out, self] { out->push_back(self->Name() + " guard"); }};  // the node is still intact here
    for (;;) {
      co_await NextFrame();
      out->push_back("tick");
    }
  };
  SequenceHandle h = n->StartSequence(body(&log, n));
  Frames(2);
  n->Destroy();
  // The handle reports the end at once, although the guard only runs during the following frames.
  // No third tick is logged in between.
  EXPECT_FALSE(h.IsRunning());
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"tick", "tick", "n guard"}));
}

TEST_F(SequenceTest, SequenceMayDestroyItsOwnOwnerAndStopItself) {
  Node* n = Make("n");
  auto selfDestroy = [](Node* self, std::vector<std::string>* out) -> Coroutine {
    Guard g{[out] { out->push_back("guard"); }};
    co_await Wait(0.1);
    // A coroutine cannot be destroyed while it is executing, so the current step finishes and the
    // guard runs once it has suspended.
    self->Destroy();
    out->push_back("still running this step");
    co_await Wait(0.1);
    out->push_back("never");
  };
  n->StartSequence(selfDestroy(n, &log));
  Frames(10);
  EXPECT_EQ(log, (std::vector<std::string>{"still running this step", "guard"}));

  log.clear();
  Node* m = Make("m");
  auto selfStop = [](SequenceHandle* me, std::vector<std::string>* out) -> Coroutine {
    Guard g{[out] { out->push_back("guard"); }};
    // This wait must come before the handle is used: the body starts running inside StartSequence,
    // before the result has been assigned to the caller's variable.
    co_await NextFrame();
    me->Stop();
    out->push_back("rest of the step");
    co_await NextFrame();
    out->push_back("never");
  };
  // Declared ahead of the start so that its address can be handed to the sequence it will refer
  // to.
  SequenceHandle handle;
  handle = m->StartSequence(selfStop(&handle, &log));
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"rest of the step", "guard"}));
}

TEST_F(SequenceTest, AwaitsTweensToTheirEnd) {
  Node* mover = Make("mover");
  Node* watcher = Make("watcher");
  struct Case {
    const char* name;
    std::function<void(Tween&)> interrupt;  // after 0.2 s
    // The tween lasts 15 frames and 6 pass before the interruption, so 9 remain if left alone.
    // Zero means that the watcher must have resumed by the time Kill or Complete returns.
    int framesUntilResume;
  };
  const Case cases[] = {
      {"completes", [](Tween&) {}, 9},
      {"killed", [](Tween& t) { t.Kill(); }, 0},
      {"completed early", [](Tween& t) { t.Complete(); }, 0},
  };
  for (const Case& c : cases) {
    bool resumed = false;
    Tween t = mover->DOLocalMoveX(10, 0.5f);
    auto body = [](Tween tw, bool* flag) -> Coroutine {
      co_await tw;
      *flag = true;
    };
    watcher->StartSequence(body(t, &resumed));
    Frames(6);
    c.interrupt(t);
    if (c.framesUntilResume > 0) {
      EXPECT_FALSE(resumed) << c.name;
      Frames(c.framesUntilResume);
    }
    EXPECT_TRUE(resumed) << c.name;
  }
  // A tween whose target goes away still lets its watcher go on.
  bool resumed = false;
  Tween t = mover->DOLocalMoveX(0, 1.0f);
  auto body = [](Tween tw, bool* flag) -> Coroutine {
    co_await tw;
    *flag = true;
  };
  watcher->StartSequence(body(t, &resumed));
  // Two frames are far less than the tween's second, so the watcher can only have resumed because
  // the target went away.
  mover->Destroy();
  Frames(2);
  EXPECT_TRUE(resumed);
}

TEST_F(SequenceTest, DestroyedDuringATweenWaitNeverResumes) {
  Node* n = Make("n");
  auto body = [](Node* self, std::vector<std::string>* out) -> Coroutine {
    Guard g{[out] { out->push_back("guard"); }};
    // Here the awaited tween moves the sequence's own node, so destroying it ends both. Neither
    // the tween's callback nor the rest of the body runs, in contrast to a watcher on another
    // node.
    co_await self->DOLocalMoveX(5, 1.0f).OnComplete([out] { out->push_back("complete"); });
    out->push_back("after tween");
  };
  n->StartSequence(body(n, &log));
  Frames(10);
  n->Destroy();
  // Together with the first 10 frames this passes the tween's full second.
  Frames(40);
  EXPECT_EQ(log, (std::vector<std::string>{"guard"}));
}

TEST_F(SequenceTest, WaitUntilPollsAtItsInterval) {
  Node* n = Make("n");
  bool flag = false;
  int checks = 0;
  bool resumed = false;
  auto body = [](bool* f, int* c, bool* r) -> Coroutine {
    co_await WaitUntil(
        [f, c] {
          ++*c;
          return *f;
        },
        0.2);
    *r = true;
  };
  n->StartSequence(body(&flag, &checks, &resumed));
  EXPECT_EQ(checks, 1);  // checked at once
  Frames(30);
  EXPECT_EQ(checks, 6);  // then every 0.2 s
  // A check has just been made at 1.0 s, so the change goes unnoticed until the next one, 6 frames
  // later.
  flag = true;
  Frames(5);
  EXPECT_FALSE(resumed);
  Frames(1);
  EXPECT_TRUE(resumed);

  // Already true: no suspension at all.
  bool immediate = false;
  auto quick = [](bool* r) -> Coroutine {
    co_await WaitUntil([] { return true; });
    *r = true;
  };
  n->StartSequence(quick(&immediate));
  EXPECT_TRUE(immediate);
}

TEST_F(SequenceTest, SubSequencesAndJoins) {
  Node* n = Make("n");
  auto inner = [](std::vector<std::string>* out) -> Coroutine {
    Guard g{[out] { out->push_back("inner guard"); }};
    out->push_back("inner start");
    co_await Wait(0.1);
    out->push_back("inner end");
  };
  // The inner lambda is captured, which works because this lambda object lives until the end of
  // the test.
  auto outer = [inner](std::vector<std::string>* out) -> Coroutine {
    // The inner body runs as part of this sequence. Its guard is logged before the outer line, so
    // its frame is gone by the time the outer one resumes.
    co_await inner(out);
    out->push_back("outer after inner");
  };
  n->StartSequence(outer(&log));
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"inner start", "inner end", "inner guard", "outer after inner"}));

  // Awaiting another started sequence; stopping the outer one mid-inner runs both guards.
  log.clear();
  // Started on its own, so it has already logged its first line when the joiner begins to wait.
  SequenceHandle other = n->StartSequence(inner(&log));
  auto joiner = [](SequenceHandle h, std::vector<std::string>* out) -> Coroutine {
    co_await h;
    out->push_back("joined");
  };
  n->StartSequence(joiner(other, &log));
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"inner start", "inner end", "inner guard", "joined"}));

  log.clear();
  SequenceHandle stopped = n->StartSequence(outer(&log));
  // Stopping the outer sequence also destroys the inner one it is waiting for, so neither body
  // gets any further.
  stopped.Stop();
  EXPECT_EQ(log, (std::vector<std::string>{"inner start", "inner guard"}));
}

TEST_F(SequenceTest, ExceptionEndsOnlyThatSequence) {
  Node* n = Make("n");
  // Emptied so that the search at the end can only find a message from this test.
  Log::Clear();
  auto bad = []() -> Coroutine {
    // Waiting first makes the exception come out during a frame rather than inside StartSequence.
    co_await NextFrame();
    throw std::runtime_error("broken level file");
  };
  int done = 0;
  SequenceHandle h = n->StartSequence(bad());
  // A neighbour on the same node: its three waits need 9 of the 10 frames, so it must keep running
  // after the other has thrown.
  n->StartSequence(Steps(&done, 3, 0.1));
  Frames(10);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(done, 3);
  EXPECT_TRUE(Log::Contains("broken level file"));
}

}  // namespace
}  // namespace tp::testing
