// The frame loop: owns the frame counter, the time scale and the order of one frame, and
// steps the scene manager, the sequences and the tweens. Input and drawing are plugged in as
// hooks, so the loop runs the same with a window, off-screen, or in a test.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>

namespace tp {

class SceneManager;
class TweenManager;
class SequenceScheduler;

struct FrameHooks {
  std::function<void()> pollInput;  // turn pending platform events into pointer events
  std::function<void()> render;     // draw the roots of the scene manager
};

class Engine {
 public:
  static constexpr double kFixedStep = 1.0 / 30.0;  // headless frames
  static constexpr double kMaxFrameTime = 0.1;      // real-time frames are clamped to this

  // Resets the scene manager, the tweens and the sequences; one engine at a time.
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  static Engine* Current();

  void SetHooks(FrameHooks hooks) { hooks_ = std::move(hooks); }
  FrameHooks& Hooks() { return hooks_; }

  // One frame of dt unscaled seconds (see Engine.cpp for the order and why).
  void Frame(double dt);
  // n fixed frames of kFixedStep.
  void StepFrames(int n);
  // As many fixed frames as cover `seconds` (at least one for a positive time); returns the
  // number of frames run.
  int Advance(double seconds);
  // Real-time loop for the window: measures frame time (clamped), paces to the target frame
  // rate, and runs until keepGoing() is false or Quit is requested.
  void RunRealtime(const std::function<bool()>& keepGoing);

  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : 30; }

  uint64_t FrameCount() const { return frameCount_; }
  double Time() const { return time_; }  // scaled seconds since start
  double UnscaledTime() const { return unscaledTime_; }
  float DeltaTime() const { return static_cast<float>(deltaTime_); }  // scaled time of the current/last frame
  bool InFrame() const { return inFrame_; }

  void RequestQuit() { quit_ = true; }
  bool QuitRequested() const { return quit_; }

  SceneManager& Scenes();
  TweenManager& Tweens();
  SequenceScheduler& Sequences();

 private:
  void UpdateComponents(float dt);
  FrameHooks hooks_;
  float timeScale_ = 1.0f;
  int targetFrameRate_ = 30;
  uint64_t frameCount_ = 0;
  double time_ = 0, unscaledTime_ = 0;
  double timeCarry_ = 0, unscaledCarry_ = 0;
  double deltaTime_ = 0;
  bool inFrame_ = false;
  int dropArtAfterFrames_ = 0;
  bool quit_ = false;
};

}  // namespace tp
