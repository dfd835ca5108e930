/*
 * Turns each driver touch request into one SDL finger event and steps a frame so the game reacts
 * to it. Arguments are parsed and checked against the output size and the fingers already down
 * before the finger map changes, so a refused request leaves that map as it was. The event then
 * goes through the backend's HandleEvent, and the answer carries the frame count reached.
 */
#include "engine/app/TouchCommand.h"

#include <SDL.h>

#include <map>

#include "engine/app/Driver.h"
#include "engine/app/Engine.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/gfx/Screen.h"
#include "engine/input/Input.h"

namespace tp {
namespace {
constexpr SDL_TouchID kDriverTouch = 1;  // one synthetic touch screen
}  // namespace

// The command holds `backend` by reference, so the backend must outlive it.
void RegisterTouchCommand(SdlBackend& backend) {
  // Where each driven finger is, normalised as SDL reports it.
  auto fingers = std::make_shared<std::map<SDL_FingerID, Vec2>>();
  Driver::AddCommand("touch", [&backend, fingers](Driver& d, const Driver::Request& r) {
    static const char* kUsage = "usage: touch down|move|up ID X Y";
    if (r.args.size() != 4) throw DriverError(kUsage);
    const std::string& phase = r.args[0];
    Uint32 type = phase == "down"   ? SDL_FINGERDOWN
                  : phase == "move" ? SDL_FINGERMOTION
                  : phase == "up"   ? SDL_FINGERUP
                                    : 0;
    if (!type) throw DriverError(kUsage);
    const SDL_FingerID id = Driver::ParseInteger(r.args[1], "ID");
    const Vec2 p{static_cast<float>(Driver::ParseNumber(r.args[2], "X")),
                 static_cast<float>(Driver::ParseNumber(r.args[3], "Y"))};
    const Vec2 out = backend.GetRenderer().OutputSize();
    // Both edges count as on the screen: on a 1280 wide output x = 1280 passes and normalises to
    // 1.0.
    if (p.x < 0 || p.y < 0 || p.x > out.x || p.y > out.y)
      throw DriverError("the point is off the screen (" + std::to_string(int(out.x)) + "x" +
                        std::to_string(int(out.y)) + ")");
    auto it = fingers->find(id);
    if (type == SDL_FINGERDOWN && it != fingers->end()) throw DriverError("finger " + r.args[1] + " is already down");
    if (type != SDL_FINGERDOWN && it == fingers->end()) throw DriverError("finger " + r.args[1] + " is not down");

    SDL_Event e{};
    e.type = type;
    e.tfinger.timestamp = SDL_GetTicks();
    e.tfinger.touchId = kDriverTouch;
    e.tfinger.fingerId = id;
    e.tfinger.x = p.x / out.x;
    e.tfinger.y = p.y / out.y;
    e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    // A finger going down has no entry yet, so its dx and dy stay 0 from the zeroed event.
    if (it != fingers->end()) {
      e.tfinger.dx = e.tfinger.x - it->second.x;
      e.tfinger.dy = e.tfinger.y - it->second.y;
    }
    if (type == SDL_FINGERUP) fingers->erase(id);
    else (*fingers)[id] = {e.tfinger.x, e.tfinger.y};
    // Asked before the event is handled and the frame stepped, so it describes the scene the
    // finger met, not one the touch has already changed.
    const bool hit = type == SDL_FINGERDOWN && static_cast<bool>(Input::Raycast(Screen::ToViewport(p)));
    backend.HandleEvent(e);
    d.GetEngine().StepFrames(1);  // handled at the start of the next frame, as a real finger is
    Driver::Json answer{{"ok", true}, {"frame", d.GetEngine().FrameCount()}};
    if (type == SDL_FINGERDOWN) answer["hit"] = hit;
    return answer;
  });
}

}  // namespace tp
