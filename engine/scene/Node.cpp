/*
 * Implements the node tree: ownership, active state, transforms, deferred destruction and copying.
 * A parent owns its children through unique_ptr, and parent_ is the plain pointer back, so both
 * sides change together whenever a node moves. World transforms are computed on demand by walking
 * up to the root, and nothing is cached. Changes of activity compare the state before and after,
 * then notify the affected components. Destroy only marks and queues a subtree; FlushDestroyed
 * stops its sequences, runs callbacks and frees it, in that order.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>

#include "engine/anim/SequenceScheduler.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

namespace tp {

namespace {
std::vector<NodeRef>& PendingNodes() {
  static auto* list = new std::vector<NodeRef>();
  return *list;
}

// A divisor near zero gives 0 instead of infinity or NaN, so a parent flattened to zero scale
// cannot spread invalid numbers into local transforms.
float SafeDiv(float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; }

struct World {
  Vec3 pos;
  Quat rot;
  Vec3 scale{1, 1, 1};
};

// Recurses to the root, then composes downward: the local position is scaled, rotated and offset
// by the parent. With an unrotated parent at x = 10 and scale 2, local x = 3 gives 10 + 2 * 3 =
// 16. The cost grows with the depth of the node.
World WorldOf(const Node* n) {
  if (!n) return {};
  World p = WorldOf(n->Parent());
  return {p.pos + p.rot.Rotate(p.scale.Scaled(n->LocalPosition())), p.rot * n->LocalRotation(),
          p.scale.Scaled(n->LocalScale())};
}
}  // namespace

NodeRef::NodeRef(const Node* node) : anchor_(node ? node->Anchor() : nullptr) {}

Node::Node(std::string name) : name_(std::move(name)), anchor_(std::make_shared<detail::LifeAnchor>()) {
  anchor_->object = this;
}

Node::~Node() {
  // A node freed without going through FlushDestroyed still gets its closing callbacks here. After
  // a flush the flag is already set across the subtree, so they do not run twice.
  if (!destroyCallbacksDone_) {
    MarkDying();
    StopSequencesDeep();
    DestroyCallbacksDeep();
  }
  anchor_->object = nullptr;
}

Node* Node::Create(std::string name, Node* parent) {
  if (!parent) parent = &SceneManager::Global().SceneRoot();
  return parent->AddChild(std::move(name));
}

// --- Hierarchy ------------------------------------------------------------------------------

Node* Node::Root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

Node* Node::GetChild(size_t index) const {
  assert(index < children_.size() && "Node::GetChild: index out of range");
  return children_[index].get();
}

Node* Node::AddChild(std::string name) { return AddChild(std::make_unique<Node>(std::move(name)), false); }

Node* Node::AddChild(std::unique_ptr<Node> child, bool worldPositionStays) {
  assert(child && !child->parent_ && "Node::AddChild: needs a detached node");
  assert(!IsChildOf(child.get()) && "Node::AddChild: would make a cycle");
  Node* raw = child.get();
  // Activity and world transform must be read before linking, because both depend on parent_. The
  // setters below convert through the new parent, so they must come after it.
  bool wasActive = raw->ActiveInHierarchy();
  World w = WorldOf(raw);
  raw->parent_ = this;
  children_.push_back(std::move(child));
  if (worldPositionStays) {
    raw->SetPosition(w.pos);
    raw->SetRotation(w.rot);
    raw->SetLossyScale(w.scale);
  }
  raw->PropagateActive(wasActive);
  return raw;
}

std::unique_ptr<Node> Node::Detach() {
  assert(parent_ && "Node::Detach: the node has no parent");
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
  assert(it != siblings.end());
  // Ownership is moved out before the erase; erasing the slot while it still owned the node would
  // delete this object in the middle of the call.
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  bool wasActive = ActiveInHierarchy();
  parent_ = nullptr;
  PropagateActive(wasActive);
  return self;
}

void Node::SetParent(Node* newParent, bool worldPositionStays) {
  if (!newParent) newParent = &SceneManager::Global().SceneRoot();
  assert(parent_ && "Node::SetParent: a root node is owned elsewhere (use AddChild with a detached tree)");
  assert(!newParent->IsChildOf(this) && "Node::SetParent: would make a cycle");
  // Setting the same parent again changes nothing, not even the order among siblings.
  if (newParent == parent_) return;
  World w = WorldOf(this);
  bool wasActive = ActiveInHierarchy();
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  parent_ = newParent;
  newParent->children_.push_back(std::move(self));
  if (worldPositionStays) {
    SetPosition(w.pos);
    SetRotation(w.rot);
    SetLossyScale(w.scale);
  }
  PropagateActive(wasActive);
}

int Node::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  int from = SiblingIndex();
  // The target is the final index, counted after the node has been taken out. Moving A to 2 in A,
  // B, C, D erases it to B, C, D and inserts it to give B, C, A, D. Out-of-range values are
  // clamped to the first or last place.
  int to = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
  if (from == to) return;
  std::unique_ptr<Node> self = std::move(s[from]);
  s.erase(s.begin() + from);
  s.insert(s.begin() + to, std::move(self));
}

void Node::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = this; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

Node* Node::Find(std::string_view path) const {
  const Node* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts are skipped, so "Pos//Text" equals "Pos/Text", and an empty path returns this
    // node.
    if (part.empty()) continue;
    const Node* next = nullptr;
    // The first match at a level is final. If two children are named "Pos" and only the second
    // holds "Text", "Pos/Text" finds nothing.
    for (const auto& c : cur->children_)
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Node*>(cur);
}

Node* Node::FindDeep(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->name_ == name) return c.get();
    if (Node* n = c->FindDeep(name)) return n;
  }
  return nullptr;
}

std::string Node::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

// --- Active state -----------------------------------------------------------------------------

bool Node::ActiveInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->activeSelf_) return false;
  return true;
}

void Node::SetActive(bool active) {
  if (active == activeSelf_) return;
  // The flag can change without any effect in the hierarchy: under an inactive parent both
  // readings are false, and no component is notified until that parent becomes active.
  bool wasActive = ActiveInHierarchy();
  activeSelf_ = active;
  PropagateActive(wasActive);
}

void Node::PropagateActive(bool wasActive) {
  bool now = ActiveInHierarchy();
  if (now == wasActive) return;
  // Children that are inactive themselves saw no change.
  struct Walk {
    static void Run(Node* n, bool active) {
      // Callbacks may add components or children. Indexing rereads the size and survives a
      // reallocation, which iterators would not.
      for (size_t i = 0; i < n->components_.size(); ++i) n->components_[i]->NotifyActive(active);
      for (size_t i = 0; i < n->children_.size(); ++i)
        if (n->children_[i]->activeSelf_) Run(n->children_[i].get(), active);
    }
  };
  Walk::Run(this, now);
}

// --- Transform --------------------------------------------------------------------------------

Vec3 Node::Position() const { return WorldOf(this).pos; }
Quat Node::Rotation() const { return WorldOf(this).rot; }
Vec3 Node::LossyScale() const { return WorldOf(this).scale; }

void Node::SetPosition(Vec3 world) { localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world; }

void Node::SetRotation(Quat world) {
  // Removes the parent's world rotation from the left, matching the parent-times-local order in
  // WorldOf.
  localRotation_ = parent_ ? (Conjugate(parent_->Rotation()) * world).Normalized() : world;
}

void Node::SetLossyScale(Vec3 world) {
  if (!parent_) {
    localScale_ = world;
    return;
  }
  Vec3 ps = parent_->LossyScale();
  // A wanted world scale of 3 under a parent scale of 2 stores 1.5; under a parent scale of 0 it
  // stores 0.
  localScale_ = {SafeDiv(world.x, ps.x), SafeDiv(world.y, ps.y), SafeDiv(world.z, ps.z)};
}

Vec3 Node::TransformPoint(Vec3 local) const {
  World w = WorldOf(this);
  return w.pos + w.rot.Rotate(w.scale.Scaled(local));
}

Vec3 Node::InverseTransformPoint(Vec3 world) const {
  World w = WorldOf(this);
  // Undoes TransformPoint in reverse order: offset, rotation, then scale. With the node at x = 10,
  // unrotated and scaled by 2, world x = 16 becomes (16 - 10) / 2 = 3.
  Vec3 v = Conjugate(w.rot).Rotate(world - w.pos);
  return {SafeDiv(v.x, w.scale.x), SafeDiv(v.y, w.scale.y), SafeDiv(v.z, w.scale.z)};
}

// --- Components -------------------------------------------------------------------------------

void Node::AttachComponent(std::unique_ptr<Component> component) {
  assert(component && !component->node_ && "Node::AttachComponent: needs a fresh component");
  Component* c = component.get();
  // The component is linked and stored before Awake, so Awake can already reach its node and the
  // components beside it. NotifyActive comes last, and ignores a component whose awoken_ is not
  // set.
  c->node_ = this;
  components_.push_back(std::move(component));
  c->awoken_ = true;
  c->Awake();
  c->NotifyActive(ActiveInHierarchy());
}

void Node::RemoveComponentNow(Component* component) {
  auto it =
      std::find_if(components_.begin(), components_.end(), [component](const auto& c) { return c.get() == component; });
  if (it != components_.end()) components_.erase(it);
}

// --- Lifetime ---------------------------------------------------------------------------------

void Node::Destroy() {
  // Marking covers the whole subtree, so a later Destroy on a descendant returns here and the
  // single queued entry serves for all of them.
  if (anchor_->dying) return;
  MarkDying();
  PendingNodes().emplace_back(this);
}

void Node::MarkDying() {
  anchor_->dying = true;
  for (auto& c : components_) c->anchor_->dying = true;
  for (auto& ch : children_) ch->MarkDying();
}

void Node::StopSequencesDeep() {
  // The list is moved out first, so code run by Stop can change sequences_ without disturbing this
  // loop.
  auto seqs = std::move(sequences_);
  sequences_.clear();
  for (auto& s : seqs) SequenceScheduler::Global().Stop(s);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->StopSequencesDeep();
}

void Node::DestroyCallbacksDeep() {
  destroyCallbacksDone_ = true;
  // Set again because a child added after MarkDying has not been marked yet.
  anchor_->dying = true;
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->RunOnDestroy();
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->DestroyCallbacksDeep();
}

size_t Node::FlushDestroyed() {
  size_t freed = 0;
  auto& pending = PendingNodes();
  // Callbacks may ask for more destructions; run until none are left.
  for (int round = 0; round < 1000; ++round) {
    bool comps = Component::FlushDestroyedComponents();
    if (pending.empty()) {
      // Component callbacks may have queued further work, so the loop ends only after a round that
      // found both lists empty.
      if (!comps) break;
      continue;
    }
    auto batch = std::move(pending);
    pending.clear();
    for (auto& ref : batch) {
      Node* n = ref.Get();
      // The reference is empty when the node was already freed, for example along with an
      // ancestor; the flag catches one whose callbacks have run but which still exists.
      if (!n || n->destroyCallbacksDone_) continue;
      // Sequences first (their scope guards may still look at the nodes), then OnDestroy,
      // then the memory, so no callback meets a half-freed subtree.
      n->StopSequencesDeep();
      n->DestroyCallbacksDeep();
      if (n->parent_) {
        auto& siblings = n->parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [n](const auto& c) { return c.get() == n; });
        if (it != siblings.end()) {
          // The node leaves the sibling list before it is freed, so destructors run while that
          // list is in a consistent state.
          std::unique_ptr<Node> doomed = std::move(*it);
          siblings.erase(it);
          doomed.reset();
        }
      } else {
        // A root is owned elsewhere (a scene root, a detached template): free its subtree.
        n->children_.clear();
        n->components_.clear();
      }
      // Counts handled requests, not the descendants that go with them.
      ++freed;
    }
  }
  return freed;
}

void Node::AwakeDeep() {
  bool active = ActiveInHierarchy();
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    // A component added by another's Awake has already been through AttachComponent and must not
    // awake twice.
    if (c->awoken_) continue;
    c->awoken_ = true;
    c->Awake();
    c->NotifyActive(active);
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->AwakeDeep();
}

std::unique_ptr<Node> Node::CloneInto(CloneMap& map) const {
  auto copy = std::make_unique<Node>(name_);
  map.AddNode(this, copy.get());
  copy->localPosition_ = localPosition_;
  copy->localRotation_ = localRotation_;
  copy->localScale_ = localScale_;
  copy->activeSelf_ = activeSelf_;
  for (const auto& c : components_) {
    // Components and children already marked for destruction are left out of the copy.
    if (c->IsDestroyed()) continue;
    std::unique_ptr<Component> cc = c->Clone();
    // Reached when asserts are compiled out and the default Clone returns null.
    if (!cc) {
      Log::Error("Node::Clone: a " + c->TypeName() + " on " + Path() + " cannot be copied; the copy goes without it");
      continue;
    }
    cc->node_ = copy.get();
    // The base copy constructor resets enabled_, so it is carried over by hand. Storing directly
    // instead of using AttachComponent holds back Awake until AwakeDeep.
    cc->enabled_ = c->enabled_;
    map.AddComponent(c.get(), cc.get());
    copy->components_.push_back(std::move(cc));
  }
  for (const auto& ch : children_) {
    if (ch->IsDestroyed()) continue;
    auto cch = ch->CloneInto(map);
    cch->parent_ = copy.get();
    copy->children_.push_back(std::move(cch));
  }
  return copy;
}

void Node::RemapDeep(const CloneMap& map) {
  for (auto& c : components_) c->RemapReferences(map);
  for (auto& ch : children_) ch->RemapDeep(map);
}

std::unique_ptr<Node> Node::Clone() const {
  CloneMap map;
  // The three passes must stay in this order. The map has to be complete before remapping, since a
  // component may refer to a node copied later, and Awake must see references that already point
  // into the copy.
  auto copy = CloneInto(map);
  copy->RemapDeep(map);
  copy->AwakeDeep();
  return copy;
}

Node* Node::Instantiate(Node* parent) const {
  if (!parent) parent = &SceneManager::Global().SceneRoot();
  CloneMap map;
  // The copy is complete before it joins the parent, so even instantiating a node under itself
  // does not copy the new child again.
  auto copy = CloneInto(map);
  copy->name_ += "(Clone)";
  Node* raw = copy.get();
  // In place before Awake, so Awake sees its parent like in the original.
  raw->parent_ = parent;
  parent->children_.push_back(std::move(copy));
  raw->RemapDeep(map);
  raw->AwakeDeep();
  return raw;
}

// --- Sequences and tweens ---------------------------------------------------------------------

void Node::PruneSequences() {
  std::erase_if(sequences_, [](const auto& s) { return s->finished; });
}

SequenceHandle Node::StartSequence(Coroutine coroutine) {
  // Finished entries are swept only once the list holds 8 or more, so a shorter list may still
  // contain some.
  if (sequences_.size() >= 8) PruneSequences();
  return SequenceScheduler::Global().Start(this, std::move(coroutine));
}

void Node::StopAllSequences() {
  // Stops this node's own sequences; those of children go on, unlike in StopSequencesDeep.
  auto seqs = std::move(sequences_);
  sequences_.clear();
  for (auto& s : seqs) SequenceScheduler::Global().Stop(s);
}

// Tweens are matched by the life anchor, not by the node's address.
int Node::KillTweens(bool complete) { return TweenManager::Global().KillTarget(anchor_.get(), complete); }

}  // namespace tp
