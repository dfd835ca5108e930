// What a scene change does to the windows: they live under the persistent root, so without
// this the result window of a finished game would stay over the next scene and catch every tap.
// Each scene's root carries one; when the scene goes, the windows shown over it are hidden,
// except those whose work must finish (a reward still crediting, a notice the player must read).
#pragma once
#include "engine/scene/Component.h"

namespace game {

class SceneWindows : public tp::Component {
 public:
  // Hides every open window that belongs to the scene being left.
  static void CloseSceneWindows();
  std::string TypeName() const override { return "SceneWindows"; }

 protected:
  void OnDestroy() override { CloseSceneWindows(); }
};

}  // namespace game
