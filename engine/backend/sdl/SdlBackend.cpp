#include "engine/backend/sdl/SdlBackend.h"

#include <SDL_image.h>

#include <cassert>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/gfx/SceneRenderer.h"
#include "engine/input/Input.h"

namespace tp {
namespace {
SdlBackend* gInstance = nullptr;
}

SdlBackend::SdlBackend(const BackendOptions& options) : options_(options) {
  assert(!gInstance && "only one SdlBackend at a time");
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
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
    renderer_ = Renderer::ForWindow(window_, options_.vsync);
  }
  if (!renderer_) throw std::runtime_error(std::string("cannot create the renderer: ") + SDL_GetError());
  lastFrameTicks_ = SDL_GetPerformanceCounter();
  gInstance = this;
}

SdlBackend::~SdlBackend() {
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

void SdlBackend::HandleEvent(const SDL_Event& e) {
  Vec2 scale = PixelScale();
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (e.type == SDL_MOUSEBUTTONDOWN)
        Input::InjectPress({e.button.x * scale.x, e.button.y * scale.y});
      else
        Input::InjectRelease({e.button.x * scale.x, e.button.y * scale.y});
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      Input::InjectMove({e.motion.x * scale.x, e.motion.y * scale.y});
      break;
    case SDL_MOUSEWHEEL: {
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      Input::InjectScroll({mx * scale.x, my * scale.y}, {e.wheel.preciseX * flip, e.wheel.preciseY * flip});
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      Vec2 out = renderer_->OutputSize();
      Vec2 p{e.tfinger.x * out.x, e.tfinger.y * out.y};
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
    default:
      break;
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
  };
  hooks.render = [this] {
    SceneRenderer::Render(*renderer_);
    renderer_->Present();
  };
  return hooks;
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
