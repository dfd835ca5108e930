// Behaviour attached to a node. The engine calls Awake when the component is added, OnEnable /
// OnDisable when its active state in the hierarchy changes, Start before its first Update,
// Update once per frame while it is active and enabled, and OnDestroy when it (or its node)
// is destroyed at the end of a frame. Awake runs even on a detached tree (a loaded template):
// a component that registers itself as the single instance belongs on the placed copy.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/scene/NodeRef.h"

namespace tp {

class Node;
class Component;
class SequenceHandle;
class Coroutine;

// Maps the objects of a copied subtree to their copies, so a cloned component can re-point its
// references into its own subtree (like "label" pointing at a child of the original).
class CloneMap {
 public:
  // The copy of `original` when it lies inside the copied subtree, otherwise `original`.
  Node* Map(Node* original) const;
  Component* MapComponent(Component* original) const;
  template <class T>
  T* Map(T* original) const {
    return static_cast<T*>(MapComponent(original));
  }
  void AddNode(const Node* original, Node* copy) { nodes_[original] = copy; }
  void AddComponent(const Component* original, Component* copy) { components_[original] = copy; }

 private:
  std::unordered_map<const Node*, Node*> nodes_;
  std::unordered_map<const Component*, Component*> components_;
};

class Component {
 public:
  Component();
  virtual ~Component();
  Component& operator=(const Component&) = delete;

  Node* GetNode() const { return node_; }

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its node active in the hierarchy and not being destroyed.
  bool IsActiveAndEnabled() const;

  // Removes this component at the end of the frame (its OnDestroy runs then).
  void Destroy();
  // Destruction requested (of the component or of its node).
  bool IsDestroyed() const { return anchor_->dying; }

  // Copy for Node::Clone. Cloneable components override this, usually as
  // `return std::make_unique<Derived>(*this);` (the base copy starts with fresh engine state).
  // The default asserts: copying a node with a non-cloneable component is a programmer error.
  virtual std::unique_ptr<Component> Clone() const;
  // Called on each copy after the whole subtree is copied, before its Awake.
  virtual void RemapReferences(const CloneMap& map) { (void)map; }

  // Name of the dynamic type, for logs.
  virtual std::string TypeName() const;

  // Starts a sequence owned by this component's node.
  SequenceHandle StartSequence(Coroutine coroutine);

  const std::shared_ptr<detail::LifeAnchor>& Anchor() const { return anchor_; }

  // Runs the component removals requested so far (Node::FlushDestroyed calls it); returns
  // whether there were any.
  static bool FlushDestroyedComponents();

 protected:
  // Fresh engine state: not attached, not started, enabled.
  Component(const Component& other);

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update(float dt) { (void)dt; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Node;
  friend class Engine;
  // Engine-side entry points (lifecycle bookkeeping around the virtual calls).
  void RunStartAndUpdate(float dt);
  void NotifyActive(bool nowActive);
  void RunOnDestroy();

  Node* node_ = nullptr;
  std::shared_ptr<detail::LifeAnchor> anchor_;
  bool enabled_ = true;
  bool started_ = false;
  bool awoken_ = false;
  bool enabledNotified_ = false;  // OnEnable was the last of OnEnable/OnDisable delivered
  bool destroyDone_ = false;
};

template <class T>
ComponentRef<T>::ComponentRef(T* component)
    : anchor_(component ? static_cast<const Component*>(component)->Anchor() : nullptr), target_(component) {}

}  // namespace tp
