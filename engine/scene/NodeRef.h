// Checked weak handles to nodes and components. Code that may outlive a node (tweens,
// sequences, callbacks, other services) keeps one of these instead of a raw pointer.
#pragma once
#include <cassert>
#include <memory>

namespace tp {

class Node;
class Component;

namespace detail {
// Shared between an object and every handle to it. The object clears `object` when its memory
// goes away and sets `dying` as soon as its destruction is requested.
struct LifeAnchor {
  void* object = nullptr;
  bool dying = false;
};
}  // namespace detail

class NodeRef {
 public:
  NodeRef() = default;
  NodeRef(const Node* node);  // NOLINT: implicit on purpose, a node converts to its handle
  // The node while its memory exists (until the end of the frame in which it was destroyed).
  Node* Get() const { return anchor_ ? static_cast<Node*>(anchor_->object) : nullptr; }
  // True while the node exists and no destruction is pending: the test tweens, sequences and
  // callbacks use before they touch it.
  bool Alive() const { return anchor_ && anchor_->object && !anchor_->dying; }
  explicit operator bool() const { return Get() != nullptr; }
  Node* operator->() const {
    Node* n = Get();
    assert(n && "NodeRef: the node is gone");
    return n;
  }
  bool operator==(const NodeRef& o) const { return anchor_ == o.anchor_; }
  void Reset() { anchor_.reset(); }

 private:
  std::shared_ptr<detail::LifeAnchor> anchor_;
};

// The same for a component of type T (a Component subclass).
template <class T>
class ComponentRef {
 public:
  ComponentRef() = default;
  ComponentRef(T* component);  // NOLINT: implicit on purpose
  T* Get() const { return anchor_ && anchor_->object ? target_ : nullptr; }
  bool Alive() const { return anchor_ && anchor_->object && !anchor_->dying; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    T* c = Get();
    assert(c && "ComponentRef: the component is gone");
    return c;
  }
  bool operator==(const ComponentRef& o) const { return anchor_ == o.anchor_; }
  void Reset() {
    anchor_.reset();
    target_ = nullptr;
  }

 private:
  std::shared_ptr<detail::LifeAnchor> anchor_;
  T* target_ = nullptr;
};

}  // namespace tp
