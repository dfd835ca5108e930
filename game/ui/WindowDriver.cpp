#include "game/ui/WindowDriver.h"

#include "engine/app/Driver.h"
#include "engine/gfx/Button.h"
#include "engine/gfx/Text.h"
#include "engine/res/TemplateLoader.h"
#include "engine/scene/Node.h"
#include "game/ui/MyUiManager.h"

namespace game {

std::string DriverPath(const tp::Node& node) {
  std::string path = node.Name();
  for (const tp::Node* n = node.Parent(); n && n->Parent(); n = n->Parent()) path = n->Name() + "/" + path;
  return path;
}

nlohmann::json WindowState(const MyUIBase& ui) {
  nlohmann::json texts = nlohmann::json::array();
  // The same texts by their node paths inside the window, for a test that reads one label.
  nlohmann::json labels = nlohmann::json::object();
  for (tp::Text* t : ui.GetNode()->GetComponentsInChildren<tp::Text>()) {
    texts.push_back(t->GetText());
    std::string path = t->GetNode()->Name();
    for (const tp::Node* n = t->GetNode()->Parent(); n && n != ui.GetNode(); n = n->Parent())
      path = n->Name() + "/" + path;
    labels[path] = t->GetText();
  }
  nlohmann::json buttons = nlohmann::json::array();
  for (tp::Button* b : ui.GetNode()->GetComponentsInChildren<tp::Button>()) {
    if (!b->IsInteractable()) continue;
    // A button's label is its first text; a picture-only button goes by its node name.
    const tp::Text* label = b->GetNode()->GetComponentInChildren<tp::Text>();
    buttons.push_back(
        {{"path", DriverPath(*b->GetNode())}, {"label", label ? label->GetText() : b->GetNode()->Name()}});
  }
  return {{"name", ui.GetNode()->Name()}, {"texts", texts}, {"labels", labels}, {"buttons", buttons}};
}

void RegisterWindowDriver() {
  tp::Driver::AddStateField("windows", [] {
    nlohmann::json list = nlohmann::json::array();
    for (MyUIBase* ui : MyUiManager::OpenWindows()) list.push_back(WindowState(*ui));
    return list;
  });
  // As the game's code opens a window without arguments.
  tp::Driver::AddCommand("open", [](tp::Driver&, const tp::Driver::Request& r) {
    if (r.args.size() != 1) throw tp::DriverError("usage: open NAME");
    const std::string& name = r.args[0];
    if (!MyUiManager::IsRegistered(name) || !tp::TemplateLoader::Load("UI/" + name))
      throw tp::DriverError("no window named " + name);
    MyUIBase* ui = MyUiManager::OpenUIWindow(name, {});
    if (!ui) throw tp::DriverError("the window " + name + " did not open");
    return WindowState(*ui);
  });
  // Hides every open window of that name at once, as the manager's CloseUI does.
  tp::Driver::AddCommand("close", [](tp::Driver&, const tp::Driver::Request& r) {
    if (r.args.size() != 1) throw tp::DriverError("usage: close NAME");
    int closed = 0;
    for (MyUIBase* ui : MyUiManager::OpenWindows())
      if (ui->GetNode()->Name() == r.args[0]) {
        MyUiManager::CloseUI(ui);
        ++closed;
      }
    if (!closed) throw tp::DriverError("no open window named " + r.args[0]);
    return nlohmann::json{{"ok", true}, {"closed", closed}};
  });
}

}  // namespace game
