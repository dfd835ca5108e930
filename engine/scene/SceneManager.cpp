/*
 * Keeps the registered scene builders and two live node trees, one replaced by each load and one
 * that outlasts loads. LoadScene only records a name; ApplyPendingLoad later swaps in a fresh
 * scene root, destroys the old tree and runs the builder. Until that second call the old scene
 * stays fully alive.
 */
#include "engine/scene/SceneManager.h"

#include <cassert>

#include "engine/core/Log.h"

namespace tp {

SceneManager& SceneManager::Global() {
  // Never destroyed: nodes may still be torn down by other statics at exit.
  static auto* instance = new SceneManager();
  return *instance;
}

SceneManager::SceneManager()
    : persistentRoot_(std::make_unique<Node>("PersistentRoot")), sceneRoot_(std::make_unique<Node>("SceneRoot")) {}

void SceneManager::RegisterScene(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

void SceneManager::UnregisterScene(const std::string& name) { builders_.erase(name); }

bool SceneManager::HasScene(const std::string& name) const { return builders_.count(name) != 0; }

std::vector<std::string> SceneManager::SceneNames() const {
  std::vector<std::string> out;
  for (const auto& [name, fn] : builders_) out.push_back(name);
  return out;
}

void SceneManager::LoadScene(const std::string& name) {
  assert(HasScene(name) && "SceneManager::LoadScene: no scene registered under this name");
  pending_ = name;
}

bool SceneManager::ApplyPendingLoad() {
  if (!pending_) return false;
  // The request is taken and cleared before any node code runs, so a LoadScene made from an
  // OnDestroy or from the builder stays pending for the next call.
  std::string name = std::move(*pending_);
  pending_.reset();
  // The new root exists before the old scene's OnDestroy runs, so nodes created there land in
  // the new scene.
  std::unique_ptr<Node> old = std::move(sceneRoot_);
  sceneRoot_ = std::make_unique<Node>("SceneRoot");
  old.reset();
  currentName_ = name;
  ++loadCount_;
  started_ = false;
  Log::Info("scene loaded: " + name);
  auto it = builders_.find(name);
  // A scene unregistered since the request still loads, as a bare root.
  if (it != builders_.end() && it->second) it->second(*sceneRoot_);
  return true;
}

void SceneManager::DontDestroyOnLoad(Node* node) {
  assert(node && "SceneManager::DontDestroyOnLoad: no node");
  if (node->IsChildOf(persistentRoot_.get())) return;
  node->SetParent(persistentRoot_.get(), true);
}

void SceneManager::Reset() {
  pending_.reset();
  std::unique_ptr<Node> oldScene = std::move(sceneRoot_);
  std::unique_ptr<Node> oldPersistent = std::move(persistentRoot_);
  sceneRoot_ = std::make_unique<Node>("SceneRoot");
  persistentRoot_ = std::make_unique<Node>("PersistentRoot");
  // Both new roots are in place by now, so teardown code asking for either gets a live node.
  oldScene.reset();
  oldPersistent.reset();
  currentName_.clear();
  loadCount_ = 0;
  started_ = true;
}

}  // namespace tp
