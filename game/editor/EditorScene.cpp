// The editor's scene and its driver commands.
#include <algorithm>
#include <cmath>

#include "engine/app/Driver.h"
#include "engine/app/Engine.h"
#include "engine/gfx/Canvas.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "game/editor/EditorLevel.h"

namespace game {
namespace {

void BuildEditorScene(tp::Node& root) {
  tp::Node* canvasNode = root.AddChild("EditorCanvas");
  canvasNode->AddComponent<tp::Canvas>();
  canvasNode->AddComponent<EditorLevel>()->Build(*canvasNode);
}

tp::Engine& EngineOf(tp::Driver& d) { return d.GetEngine(); }

}  // namespace

void RegisterEditorScene() {
  using tp::Driver;
  using Json = Driver::Json;
  tp::SceneManager::Global().RegisterScene("EditorScene", BuildEditorScene);
  Driver::AddStateField("editor", []() -> Json {
    EditorLevel* e = EditorLevel::instance;
    if (!e || !e->GetNode()) return nullptr;
    return e->DriverState();
  });
  // A key by name, as the window's keyboard gives it to text fields and the editor ("5", "`",
  // "Left", "Return", "Backspace").
  Driver::AddCommand("editor key", [](Driver& d, const Driver::Request& r) {
    if (r.args.size() != 1) throw tp::DriverError("usage: editor key NAME");
    tp::Input::InjectKey(r.args[0]);
    EngineOf(d).StepFrames(1);
    return Driver::Ok();
  });
  // Typed text, as the window's text input gives it.
  Driver::AddCommand("editor type", [](Driver& d, const Driver::Request& r) {
    if (r.rest.empty()) throw tp::DriverError("usage: editor type TEXT");
    tp::Input::InjectText(r.rest);
    EngineOf(d).StepFrames(1);
    return Driver::Ok();
  });
  // A press at one point, a steady move to the other over the time, and the release there.
  Driver::AddCommand("drag", [](Driver& d, const Driver::Request& r) {
    if (r.args.size() != 5) throw tp::DriverError("usage: drag X1 Y1 X2 Y2 SECONDS");
    float v[5];
    for (int i = 0; i < 5; ++i) v[i] = static_cast<float>(Driver::ParseNumber(r.args[size_t(i)], "coordinate"));
    tp::Vec2 a{v[0], v[1]}, b{v[2], v[3]};
    int steps = std::max(2, static_cast<int>(std::lround(v[4] * 30)));
    tp::Input::InjectPress(a);
    EngineOf(d).StepFrames(1);
    for (int i = 1; i <= steps; ++i) {
      float t = float(i) / float(steps);
      tp::Input::InjectMove({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
      EngineOf(d).StepFrames(1);
    }
    tp::Input::InjectRelease(b);
    EngineOf(d).StepFrames(1);
    return Json{{"ok", true}, {"frame", EngineOf(d).FrameCount()}};
  });
}

}  // namespace game
