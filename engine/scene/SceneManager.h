// Scenes by name. A scene is a root node filled by its builder; LoadScene replaces the current
// scene's root at the end of the frame. Services that outlive scenes hang under the persistent
// root (DontDestroyOnLoad).
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace tp {

class SceneManager {
 public:
  using Builder = std::function<void(Node& sceneRoot)>;

  static SceneManager& Global();

  void RegisterScene(std::string name, Builder builder);
  void UnregisterScene(const std::string& name);
  bool HasScene(const std::string& name) const;
  std::vector<std::string> SceneNames() const;

  // Asks for `name` to replace the current scene at the end of this frame (the last request
  // of a frame wins). Asserts on an unregistered name.
  void LoadScene(const std::string& name);
  // Applies a pending load now: destroys the old scene's nodes (OnDestroy runs) and builds
  // the new one. The frame loop calls this after the deferred destroys. Returns true if a
  // scene was loaded.
  bool ApplyPendingLoad();
  bool HasPendingLoad() const { return pending_.has_value(); }
  const std::string& CurrentSceneName() const { return currentName_; }
  // Counts loads, so code can tell whether the scene changed under it.
  int LoadCount() const { return loadCount_; }
  // False from a load until the frame loop has run the new scene's first Start and Update.
  bool SceneStarted() const { return started_; }
  void MarkSceneStarted() { started_ = true; }

  // Moves `node` (a scene-root child or any node) under the persistent root, keeping its
  // world transform.
  void DontDestroyOnLoad(Node* node);

  Node& SceneRoot() { return *sceneRoot_; }
  Node& PersistentRoot() { return *persistentRoot_; }
  // The roots to update and draw: the persistent root first, then the scene root.
  std::vector<Node*> Roots() { return {persistentRoot_.get(), sceneRoot_.get()}; }

  // Destroys both roots' contents and forgets the scene (engine start and shutdown). The
  // registered builders stay.
  void Reset();

 private:
  SceneManager();
  std::map<std::string, Builder> builders_;
  std::unique_ptr<Node> persistentRoot_;
  std::unique_ptr<Node> sceneRoot_;
  std::optional<std::string> pending_;
  std::string currentName_;
  int loadCount_ = 0;
  bool started_ = true;
};

}  // namespace tp
