// A node of the scene tree: name, active flag, local transform, owned children and components.
// Sections: hierarchy, active state, transform, components, lifetime and copies, sequences and
// tweens (the DO... shortcuts are defined with the tweens, include engine/anim/Tween.h to call
// them).
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/NodeRef.h"

namespace tp {

class Tween;
class SequenceHandle;
namespace detail {
struct SequenceState;
}
class Coroutine;
enum class RotateMode;
enum class PathType;
enum class PathMode;

class Node {
 public:
  explicit Node(std::string name = "Node");
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // A new node under `parent`; with no parent, under the current scene's root.
  static Node* Create(std::string name, Node* parent = nullptr);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // --- Hierarchy -------------------------------------------------------------------------
  Node* Parent() const { return parent_; }
  // The topmost ancestor (the scene root, the persistent root, or a detached tree's top).
  Node* Root();
  size_t ChildCount() const { return children_.size(); }
  Node* GetChild(size_t index) const;
  const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
  // Creates a child at the end of the children.
  Node* AddChild(std::string name);
  // Adopts a detached tree (a loaded template, a Clone()) as the last child.
  Node* AddChild(std::unique_ptr<Node> child, bool worldPositionStays = false);
  // Moves this node under newParent (nullptr: the current scene's root), last among its
  // children. worldPositionStays keeps the world position, rotation and scale.
  void SetParent(Node* newParent, bool worldPositionStays = true);
  // Takes this node out of its parent; the caller owns it (asserts when it has no parent).
  std::unique_ptr<Node> Detach();
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Node* ancestor) const;  // true for the node itself too
  // Child by slash-separated path of names ("Pos/Text"); first match at each level, inactive
  // nodes included; nullptr when absent.
  Node* Find(std::string_view path) const;
  // First node named `name` anywhere below this one (depth first), nullptr when absent.
  Node* FindDeep(std::string_view name) const;
  // "Root/Child/Grandchild", for logs and the driver.
  std::string Path() const;

  // --- Active state ----------------------------------------------------------------------
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  // --- Transform (positions in world units, angles in degrees) -----------------------------
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) { localRotation_ = q; }
  Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 e) { localRotation_ = Quat::Euler(e); }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }

  // World space, composed parent to child.
  Vec3 Position() const;
  void SetPosition(Vec3 world);
  Quat Rotation() const;
  void SetRotation(Quat world);
  Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
  // World scale, ignoring skew from rotated non-uniformly scaled parents.
  Vec3 LossyScale() const;
  void SetLossyScale(Vec3 world);
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 localDir) const { return Rotation().Rotate(localDir); }

  // --- Components ------------------------------------------------------------------------
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AttachComponent(std::move(owned));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
    return nullptr;
  }
  // This node first, then its subtree depth first; inactive nodes only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_)
      if (T* t = n->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  void AttachComponent(std::unique_ptr<Component> component);

  // --- Lifetime and copies ---------------------------------------------------------------
  // Destroys this node and its subtree at the end of the frame: from now on it is not updated,
  // its sequences do not resume and tweens on it finish silently.
  void Destroy();
  // Destruction requested (of this node or of an ancestor).
  bool IsDestroyed() const { return anchor_->dying; }
  NodeRef Ref() const { return NodeRef(this); }
  const std::shared_ptr<detail::LifeAnchor>& Anchor() const { return anchor_; }
  // Deep copy of the subtree with its components (each must be cloneable), detached, same
  // names. Each copied component gets RemapReferences, then Awake (and OnEnable when active).
  std::unique_ptr<Node> Clone() const;
  // Copy placed under `parent` (nullptr: the current scene's root) with the same local
  // transform; the copy's name gets "(Clone)" appended (game code strips it where it matters).
  Node* Instantiate(Node* parent = nullptr) const;

  // Runs every destruction requested so far (the frame loop calls this at the end of a frame;
  // tests may call it directly). Returns the number of nodes freed.
  static size_t FlushDestroyed();

  // --- Sequences and tweens ---------------------------------------------------------------
  // Starts a coroutine owned by this node: it runs at once up to its first wait.
  SequenceHandle StartSequence(Coroutine coroutine);
  void StopAllSequences();
  // Kills every tween whose target or link is this node (not its children).
  // complete: jump to the end and fire the completion callbacks first. Returns the count.
  int KillTweens(bool complete = false);

  Tween DOMove(Vec3 to, float duration);
  Tween DOMoveX(float to, float duration);
  Tween DOMoveY(float to, float duration);
  Tween DOMoveZ(float to, float duration);
  Tween DOLocalMove(Vec3 to, float duration);
  Tween DOLocalMoveX(float to, float duration);
  Tween DOLocalMoveY(float to, float duration);
  Tween DOScale(Vec3 to, float duration);
  Tween DOScale(float to, float duration);
  Tween DOScaleX(float to, float duration);
  Tween DOScaleY(float to, float duration);
  // Fast: the shortest way to the end rotation. FastBeyond360: Euler angles interpolated
  // literally (may turn more than 360). LocalAxisAdd / WorldAxisAdd: `eulers` is an amount to
  // add, about the local or the world axes.
  Tween DORotate(Vec3 eulers, float duration, RotateMode mode);
  Tween DORotate(Vec3 eulers, float duration);
  Tween DOLocalRotate(Vec3 eulers, float duration, RotateMode mode);
  Tween DOLocalRotate(Vec3 eulers, float duration);
  Tween DORotateQuaternion(Quat to, float duration);
  Tween DOLocalRotateQuaternion(Quat to, float duration);
  // Follows waypoints from the current position (a first waypoint equal to it is skipped).
  // resolution: samples per segment for even speed along the curve. TopDown2D keeps z.
  Tween DOPath(std::vector<Vec3> waypoints, float duration, PathType type, PathMode mode, int resolution = 10);
  Tween DOLocalPath(std::vector<Vec3> waypoints, float duration, PathType type, PathMode mode, int resolution = 10);

 private:
  friend class SceneManager;
  friend class Component;
  friend class Engine;
  friend class SequenceScheduler;
  void RemoveComponentNow(Component* component);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    for (const auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }
  void PropagateActive(bool wasActive);
  void MarkDying();
  void StopSequencesDeep();
  void DestroyCallbacksDeep();
  void AwakeDeep();
  void PruneSequences();
  std::unique_ptr<Node> CloneInto(CloneMap& map) const;
  void RemapDeep(const CloneMap& map);

  std::string name_;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<detail::LifeAnchor> anchor_;
  std::vector<std::shared_ptr<detail::SequenceState>> sequences_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  bool activeSelf_ = true;
  bool destroyCallbacksDone_ = false;
};

}  // namespace tp
