// "MainScene", the map scene. For now a plain start screen: the line being played, its current
// level and a play button that starts that level through the transition; the level map itself
// fills this scene later under the same name. Like the map HUD it reruns the loading scene's
// first-start grant and day rollover when it starts.
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/NodeRef.h"

namespace game {

class MainSceneUI : public tp::Component {
 public:
  static constexpr const char* kSceneName = "MainScene";
  static inline MainSceneUI* instance = nullptr;

  // The level the play button starts: the line's frontier.
  static int CurrentLevel();
  void Play();
  std::string TypeName() const override { return "MainSceneUI"; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

// Registers "MainScene".
void RegisterMainScene();

}  // namespace game
