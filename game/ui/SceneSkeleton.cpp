/*
 * Builds the nodes shared by scenes: the camera step also adds the window manager, the canvas step
 * stands alone, and the template step runs both and hangs one instantiated template under the
 * canvas.
 */
#include "game/ui/SceneSkeleton.h"

#include <string>

#include "engine/gfx/Atlas.h"
#include "engine/gfx/Canvas.h"
#include "engine/res/TemplateLoader.h"
#include "game/ui/MyUiManager.h"

namespace game {

tp::Camera* AddSceneCamera(tp::Node& root, const SceneLook& look) {
  MyUiManager::AddToScene(root);
  tp::Node* camNode = root.AddChild("Main Camera");
  camNode->SetLocalPosition({0, 0, -100});
  auto* cam = camNode->AddComponent<tp::Camera>();
  cam->orthographicSize = look.halfHeight;
  // Without a background in the look the camera keeps the colour it was created with; likewise an
  // empty backdrop leaves its picture unset.
  if (look.background) cam->backgroundColor = *look.background;
  if (!look.backdrop.empty()) cam->backdrop = tp::Atlas::GetSprite(look.backdrop);
  return cam;
}

tp::Node* AddSceneCanvas(tp::Node& root, int sortingOrder) {
  tp::Node* canvasNode = root.AddChild("Canvas");
  canvasNode->AddComponent<tp::Canvas>()->sortingOrder = sortingOrder;
  return canvasNode;
}

tp::Node* BuildTemplateScene(tp::Node& root, const SceneLook& look, std::string_view templateName) {
  AddSceneCamera(root, look);
  return AddSceneCanvas(root, 10)->AddChild(tp::TemplateLoader::Instantiate(std::string(templateName)));
}

}  // namespace game
