// The backend's driver command and state field.
#include <string>

#include "engine/app/Driver.h"
#include "engine/app/Engine.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/gfx/Screen.h"
#include "engine/input/Keys.h"

namespace tp {
namespace {
SDL_Keycode CodeOf(Key key) {
  switch (key) {
    case Key::Space: return SDLK_SPACE;
    case Key::Enter: return SDLK_RETURN;
    case Key::Z: return SDLK_z;
    case Key::Backspace: return SDLK_BACKSPACE;
    case Key::Escape: return SDLK_ESCAPE;
    case Key::F11: return SDLK_F11;
    case Key::H: return SDLK_h;
  }
  return SDLK_UNKNOWN;
}
}  // namespace

void SdlBackend::RegisterDriverCommands() {
  using Json = Driver::Json;
  Driver::AddCommand("key", [this](Driver& d, const Driver::Request& r) {
    if (r.args.size() != 1) throw DriverError("usage: key space|enter|z|backspace|escape|f11|h");
    const auto key = Keys::FromName(r.args[0]);
    if (!key) throw DriverError("unknown key " + r.args[0] + " (space, enter, z, backspace, escape, f11, h)");
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = CodeOf(*key);
    HandleEvent(e);
    // The key goes out in the next frame's input step; a key that stands for a tap lands in the
    // frame after.
    d.GetEngine().StepFrames(2);
    return Json{{"ok", true}, {"key", std::string(Keys::Name(*key))}, {"frame", d.GetEngine().FrameCount()}};
  });
  // The window's close button: the game may ask first; otherwise the run ends.
  Driver::AddCommand("close window", [this](Driver& d, const Driver::Request& r) {
    if (!r.args.empty()) throw DriverError("usage: close window");
    SDL_Event e{};
    e.type = SDL_QUIT;
    HandleEvent(e);
    if (QuitRequested()) d.GetEngine().RequestQuit();
    d.GetEngine().StepFrames(1);
    return Json{{"ok", true}, {"closing", QuitRequested()}, {"frame", d.GetEngine().FrameCount()}};
  });
  Driver::AddStateField("window", [this] {
    const Vec2 out = Screen::OutputSize();
    const Rect v = Screen::Viewport();
    return Json{{"fullscreen", IsFullscreen()},
                {"output", {out.x, out.y}},
                {"viewport", {v.x, v.y, v.w, v.h}},
                {"framesDrawn", FramesDrawn()},
                {"framesKept", FramesKept()}};
  });
}

}  // namespace tp
