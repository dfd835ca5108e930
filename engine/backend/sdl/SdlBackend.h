// The platform layer on SDL2: the window (or, headless, an off-screen surface) with its renderer,
// and the event pump that turns mouse and touch events into pointer events for Input (in
// viewport pixels, see Screen) and key presses into Keys. A window draws a frame only when it
// would differ from the one on screen (or the window was uncovered or resized).
#pragma once
#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/app/Engine.h"
#include "engine/gfx/Renderer.h"

namespace tp {

struct BackendOptions {
  bool headless = false;
  int width = 1280, height = 720;  // window size in screen points; headless: output pixels
  std::string title = "TriPeaks";
  bool vsync = true;
  RendererChoice renderer = RendererChoice::Auto;
};

class SdlBackend {
 public:
  // Starts SDL video and makes the window or the off-screen target. Throws std::runtime_error
  // when neither can be made.
  explicit SdlBackend(const BackendOptions& options);
  ~SdlBackend();
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  static SdlBackend* Instance();

  // Reads pending SDL events into Input. Returns false once the window was asked to close.
  bool PumpEvents();
  bool QuitRequested() const { return quit_; }
  // Asked when the window's close button is pressed: true when the app answers it itself (it
  // asks the player first), so the window stays open.
  std::function<bool()> onCloseRequest;
  // Sleeps so that frames start at most fps times a second (pacing that keeps an idle window
  // cheap even without vsync); returns the seconds since the previous call.
  double PaceFrame(double fps);

  // The frame hooks of this backend: pump SDL events and route them (Input::Process), and draw
  // the scene manager's roots and present. Also points Input's hit tests at the scene.
  FrameHooks MakeHooks();
  // Writes the current picture (drawing a fresh frame first) as PNG.
  bool Screenshot(const std::filesystem::path& path);

  Renderer& GetRenderer() { return *renderer_; }
  SDL_Window* Window() const { return window_; }
  bool IsHeadless() const { return options_.headless; }
  // Output pixels per window point (2 on a typical high-DPI screen).
  Vec2 PixelScale() const;

  // Turns one SDL event into pointer events; public so tests can feed synthetic SDL events.
  void HandleEvent(const SDL_Event& e);

  // F11: the window fills the screen, or goes back. Headless only the flag changes.
  void ToggleFullscreen();
  bool IsFullscreen() const { return fullscreen_; }
  // Frames drawn and frames left as they were (nothing changed), since the start.
  uint64_t FramesDrawn() const { return framesDrawn_; }
  uint64_t FramesKept() const { return framesKept_; }

  // The driver's "key NAME" command (a key press through the same path as a real one) and its
  // "window" state field (full screen, output and viewport).
  void RegisterDriverCommands();

 private:
  int FingerSlot(SDL_FingerID finger);
  Vec2 ToViewport(Vec2 windowPoint) const;
  void RenderIfChanged();
  BackendOptions options_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  std::map<SDL_FingerID, int> fingers_;
  bool quit_ = false;
  bool fullscreen_ = false;
  bool mustRedraw_ = true;  // the picture on screen is stale whatever the scene says
  uint64_t framesDrawn_ = 0, framesKept_ = 0;
  int keyHandler_ = 0;
  uint64_t lastFrameTicks_ = 0;
};

}  // namespace tp
