#include "engine/backend/sdl/SdlBackend.h"

#include <SDL_image.h>

#include <cassert>
#include <optional>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/gfx/SceneRenderer.h"
#include "engine/gfx/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/Keys.h"

namespace tp {
namespace {
SdlBackend* gInstance = nullptr;

std::optional<Key> KeyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_z: return Key::Z;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;  // a phone's back button arrives as AC_BACK
    case SDLK_F11: return Key::F11;
    case SDLK_h: return Key::H;
    default: return std::nullopt;
  }
}
}  // namespace

SdlBackend::SdlBackend(const BackendOptions& options) : options_(options) {
  assert(!gInstance && "only one SdlBackend at a time");
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  // A window drawn in software shows its frames through the system's own framebuffer; SDL's
  // default would stand an OpenGL context behind it (on a machine without a graphics processor,
  // a software OpenGL costing some 90 MB and a fifth of a core of its own).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Touch arrives as finger events; the synthetic mouse copies would double every tap.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
  IMG_Init(IMG_INIT_PNG);
  if (options_.headless) {
    renderer_ = Renderer::Headless(options_.width, options_.height);
  } else {
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                               options_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window_, 320, 240);
    renderer_ = Renderer::ForWindow(window_, options_.vsync, options_.renderer);
  }
  if (!renderer_) throw std::runtime_error(std::string("cannot create the renderer: ") + SDL_GetError());
  lastFrameTicks_ = SDL_GetPerformanceCounter();
  keyHandler_ = Keys::AddHandler([this](Key key) {
    if (key != Key::F11) return false;
    ToggleFullscreen();
    return true;
  });
  gInstance = this;
}

SdlBackend::~SdlBackend() {
  Keys::RemoveHandler(keyHandler_);
  renderer_.reset();
  if (window_) SDL_DestroyWindow(window_);
  gInstance = nullptr;
}

SdlBackend* SdlBackend::Instance() { return gInstance; }

Vec2 SdlBackend::PixelScale() const {
  if (!window_) return {1, 1};
  int w = 1, h = 1;
  SDL_GetWindowSize(window_, &w, &h);
  Vec2 out = renderer_->OutputSize();
  return {w > 0 ? out.x / float(w) : 1.0f, h > 0 ? out.y / float(h) : 1.0f};
}

void SdlBackend::ToggleFullscreen() {
  fullscreen_ = !fullscreen_;
  if (window_ && SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("cannot change to full screen: ") + SDL_GetError());
    fullscreen_ = !fullscreen_;
  }
  mustRedraw_ = true;
}

Vec2 SdlBackend::ToViewport(Vec2 windowPoint) const {
  const Vec2 scale = PixelScale();
  return Screen::ToViewport({windowPoint.x * scale.x, windowPoint.y * scale.y});
}

int SdlBackend::FingerSlot(SDL_FingerID finger) {
  auto it = fingers_.find(finger);
  if (it != fingers_.end()) return it->second;
  int slot = 0;
  for (bool taken = true; taken; ++slot) {
    taken = false;
    for (auto& [f, s] : fingers_) taken |= s == slot;
    if (!taken) break;
  }
  fingers_[finger] = slot;
  return slot;
}

namespace {
// The keys the game listens to, by the names Input uses; null for the others.
const char* KeyName(SDL_Keycode k) {
  static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  if (k >= SDLK_0 && k <= SDLK_9) return kDigits[k - SDLK_0];
  switch (k) {
    case SDLK_BACKQUOTE: return "`";
    case SDLK_LEFT: return "Left";
    case SDLK_RIGHT: return "Right";
    case SDLK_UP: return "Up";
    case SDLK_DOWN: return "Down";
    case SDLK_BACKSPACE: return "Backspace";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "Return";
    case SDLK_ESCAPE: return "Escape";
    case SDLK_TAB: return "Tab";
    case SDLK_DELETE: return "Delete";
    default: return nullptr;
  }
}
}  // namespace

void SdlBackend::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      if (!onCloseRequest || !onCloseRequest()) quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      // Uncovered, resized, restored: what is on screen may be gone.
      mustRedraw_ = true;
      break;
    case SDL_KEYDOWN:
      // Raw key names for text fields and editing keys, held keys repeating.
      if (const char* name = KeyName(e.key.keysym.sym)) Input::InjectKey(name);
      if (e.key.repeat) break;
      if (auto key = KeyOf(e.key.keysym.sym)) Keys::Inject(*key);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (e.type == SDL_MOUSEBUTTONDOWN) Input::InjectPress(ToViewport({float(e.button.x), float(e.button.y)}));
      else Input::InjectRelease(ToViewport({float(e.button.x), float(e.button.y)}));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      Input::InjectMove(ToViewport({float(e.motion.x), float(e.motion.y)}));
      break;
    case SDL_MOUSEWHEEL: {
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      Input::InjectScroll(ToViewport({float(mx), float(my)}), {e.wheel.preciseX * flip, e.wheel.preciseY * flip});
      break;
    }
    case SDL_TEXTINPUT: Input::InjectText(e.text.text); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      Vec2 out = renderer_->OutputSize();
      const Vec2 p = Screen::ToViewport({e.tfinger.x * out.x, e.tfinger.y * out.y});
      int slot = FingerSlot(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        Input::InjectPress(p, slot);
      } else if (e.type == SDL_FINGERUP) {
        Input::InjectRelease(p, slot);
        fingers_.erase(e.tfinger.fingerId);
      } else {
        Input::InjectMove(p, slot);
      }
      break;
    }
    default: break;
  }
}

FrameHooks SdlBackend::MakeHooks() {
  SceneRenderer::InstallRaycasters();
  FrameHooks hooks;
  hooks.pollInput = [this] {
    // A finger's tolerance follows the screen's pixel size (a resize, a denser screen).
    Input::SetDragThreshold(Input::DragThresholdFor(renderer_->OutputSize()));
    PumpEvents();
    Input::Process();
    Keys::Process();
  };
  hooks.render = [this] { RenderIfChanged(); };
  return hooks;
}

void SdlBackend::RenderIfChanged() {
  // Drawing the pixels of a frame that is already on screen would cost most of a core on a
  // software renderer, and so would redrawing all of a map whose decorations move in a few
  // places: only what changed is drawn.
  const auto drawn = renderer_->DrawChanges([this] { SceneRenderer::Render(*renderer_); }, mustRedraw_);
  mustRedraw_ = false;
  if (drawn == Renderer::FrameDraw::Kept) ++framesKept_;
  else ++framesDrawn_;
}

bool SdlBackend::Screenshot(const std::filesystem::path& path) {
  SceneRenderer::Render(*renderer_);
  return renderer_->SavePng(path);
}

bool SdlBackend::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  return !quit_;
}

double SdlBackend::PaceFrame(double fps) {
  const double freq = double(SDL_GetPerformanceFrequency());
  const double frame = fps > 0 ? 1.0 / fps : 0;
  double elapsed = double(SDL_GetPerformanceCounter() - lastFrameTicks_) / freq;
  if (elapsed < frame) {
    // Sleeping, never spinning: a spin of a millisecond a frame alone would cost 3% of a core.
    SDL_Delay(Uint32((frame - elapsed) * 1000.0 + 0.5));
    elapsed = double(SDL_GetPerformanceCounter() - lastFrameTicks_) / freq;
  }
  lastFrameTicks_ = SDL_GetPerformanceCounter();
  return elapsed;
}

}  // namespace tp
