// The driver's view of the windows: every open window with its texts and its tappable buttons
// (node paths that `tap ui PATH` takes), and `open NAME` / `close NAME` by class name.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace tp {
class Node;
}

namespace game {

class MyUIBase;

// The path `tap ui` takes: from below the scene root or the persistent root.
std::string DriverPath(const tp::Node& node);
// {"name", "texts", "buttons": [{"path", "label"}]} of one window.
nlohmann::json WindowState(const MyUIBase& ui);
// Adds the "windows" state field and the open and close commands.
void RegisterWindowDriver();

}  // namespace game
