// The editor's scene and its driver commands.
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
}

}  // namespace game
