// What every scene is built on: the window manager, the "Main Camera" looking down the z axis
// with the picture its letterbox bars show, and a "Canvas" for its screen-space parts. A scene
// adds its own nodes between and around them.
#pragma once
#include <optional>
#include <string_view>

#include "engine/gfx/Camera.h"
#include "engine/scene/Node.h"

namespace game {

struct SceneLook {
  float halfHeight = 5.4f;  // world units from the middle to the top of the design area
  std::optional<tp::Color> background;
  std::string_view backdrop;  // the picture of the letterbox bars; empty for the plain colour
};

// Puts the window manager into the scene and adds its camera.
tp::Camera* AddSceneCamera(tp::Node& root, const SceneLook& look);

tp::Node* AddSceneCanvas(tp::Node& root, int sortingOrder);

// A scene that is one template on the canvas (the lottery, the wheel): returns the template's
// node for the scene's controller.
tp::Node* BuildTemplateScene(tp::Node& root, const SceneLook& look, std::string_view templateName);

}  // namespace game
