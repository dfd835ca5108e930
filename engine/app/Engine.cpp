#include "engine/app/Engine.h"

#include <cassert>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/anim/SequenceScheduler.h"
#include "engine/anim/TweenManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Clock.h"
#include "engine/gfx/Atlas.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

namespace tp {

namespace {
Engine* gCurrent = nullptr;

void AddCompensated(double& sum, double& carry, double value) {
  double y = value - carry;
  double t = sum + y;
  carry = (t - sum) - y;
  sum = t;
}

void ResetServices() {
  SequenceScheduler::Global().Clear();
  SceneManager::Global().Reset();
  Node::FlushDestroyed();
  TweenManager::Global().Clear();
  SequenceScheduler::Global().Clear();
}
}  // namespace

Engine::Engine() {
  assert(!gCurrent && "Engine: only one engine at a time");
  gCurrent = this;
  ResetServices();
}

Engine::~Engine() {
  ResetServices();
  gCurrent = nullptr;
}

Engine* Engine::Current() { return gCurrent; }

SceneManager& Engine::Scenes() { return SceneManager::Global(); }
TweenManager& Engine::Tweens() { return TweenManager::Global(); }
SequenceScheduler& Engine::Sequences() { return SequenceScheduler::Global(); }

// The order of one frame. Each step states what it relies on from the steps before it.
void Engine::Frame(double dt) {
  assert(!inFrame_ && "Engine::Frame: called from inside a frame");
  if (dt < 0) dt = 0;
  inFrame_ = true;
  ++frameCount_;
  const double scaled = dt * timeScale_;
  deltaTime_ = scaled;
  // Compensated sums: a minute of 1/30 s steps still reads exactly 60.
  AddCompensated(time_, timeCarry_, scaled);
  AddCompensated(unscaledTime_, unscaledCarry_, dt);
  // The wall clock moves with the frames when it is driven by hand (headless runs, tests),
  // so timers read from it agree with the frame time.
  if (Clock::IsManual()) Clock::Advance(dt);
  auto& tweens = TweenManager::Global();
  auto& sequences = SequenceScheduler::Global();
  // Tweens and waits created from here on belong to this frame and first advance in the next.
  tweens.BeginFrame();
  sequences.BeginFrame(time_, frameCount_);

  // 1. Input first, so this frame's logic sees this frame's taps; a scene loaded at the end of
  //    the last frame has not started yet, so its taps are refused (a card of the lottery would
  //    be turned before its prizes were drawn).
  auto& scenes = SceneManager::Global();
  Input::SetRefusing(!scenes.SceneStarted());
  if (hooks_.pollInput) hooks_.pollInput();
  // 2. Component updates: the game's per-frame logic, which may start sequences and tweens.
  UpdateComponents(static_cast<float>(scaled));
  scenes.MarkSceneStarted();
  // 3. Sequences whose waits are due: after Update, so a step sees this frame's logic; before
  //    tweens, so the tweens it starts are stepped from the next frame like any other.
  sequences.RunDue();
  // 4. Tweens: after the logic, so the positions drawn this frame include this frame's motion;
  //    completion callbacks and awaiting sequences run here.
  tweens.Step(scaled, dt);
  // 5. End-of-frame sequences: they see the frame's final state (tweens applied).
  sequences.RunEndOfFrame();
  // 6. Deferred destroys, then scene loads: last of the logic, so everything that ran earlier
  //    in the frame still found the objects it was handed; the load comes after the destroys so
  //    OnDestroy of the old scene runs before the new scene's Awake.
  Node::FlushDestroyed();
  // Art the old scene asked to let go of goes once the new scene has had its first frame (its
  // components' Start has taken what they draw).
  if (dropArtAfterFrames_ > 0 && --dropArtAfterFrames_ == 0) Atlas::DropUnused();
  const bool releaseArt = SceneManager::Global().HasPendingLoad() && Atlas::TakeSceneRelease();
  if (SceneManager::Global().ApplyPendingLoad()) {
    Node::FlushDestroyed();
    if (releaseArt) dropArtAfterFrames_ = 2;
  }
  sequences.EndFrame();
  // Sound runs on real time: a paused game (time scale 0) still lets a playing clip finish.
  AudioDevice::Current().Update(dt);
  inFrame_ = false;
  // 7. Rendering sees the settled tree.
  if (hooks_.render) hooks_.render();
}

void Engine::UpdateComponents(float dt) {
  // A snapshot: Update may add nodes and components (they start next frame) or destroy them
  // (deferred, so every pointer here stays valid for the whole frame).
  std::vector<Component*> snapshot;
  snapshot.reserve(256);
  struct Walk {
    static void Run(Node* n, std::vector<Component*>& out) {
      if (!n->ActiveSelf() || n->IsDestroyed()) return;
      for (const auto& c : n->Components()) out.push_back(c.get());
      for (const auto& ch : n->Children()) Run(ch.get(), out);
    }
  };
  for (Node* root : SceneManager::Global().Roots()) Walk::Run(root, snapshot);
  for (Component* c : snapshot)
    if (c->IsActiveAndEnabled()) c->RunStartAndUpdate(dt);
}

void Engine::StepFrames(int n) {
  for (int i = 0; i < n && !quit_; ++i) Frame(kFixedStep);
}

int Engine::Advance(double seconds) {
  if (seconds <= 0) return 0;
  int n = static_cast<int>(std::ceil(seconds / kFixedStep - 1e-6));
  if (n < 1) n = 1;
  StepFrames(n);
  return n;
}

void Engine::RunRealtime(const std::function<bool()>& keepGoing) {
  using SteadyClock = std::chrono::steady_clock;
  auto last = SteadyClock::now();
  while (!quit_ && (!keepGoing || keepGoing())) {
    auto now = SteadyClock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    Frame(dt > kMaxFrameTime ? kMaxFrameTime : dt);
    auto frameEnd =
        now + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate_));
    std::this_thread::sleep_until(frameEnd);
  }
}

}  // namespace tp
