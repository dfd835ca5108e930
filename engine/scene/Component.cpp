/*
 * Turns activity changes, frame updates and destruction requests into component callbacks, using
 * stored flags so that repeated notifications do not deliver the same state twice. Destroy marks
 * the life anchor and queues a reference. FlushDestroyedComponents later runs the closing
 * callbacks and has the owning node free the object.
 */
#include "engine/scene/Component.h"

#include <cassert>
#include <typeinfo>

#include "engine/anim/Sequence.h"
#include "engine/scene/Node.h"

namespace tp {

namespace {
std::vector<ComponentRef<Component>>& PendingComponents() {
  static auto* list = new std::vector<ComponentRef<Component>>();
  return *list;
}
}  // namespace

Node* CloneMap::Map(Node* original) const {
  auto it = nodes_.find(original);
  return it == nodes_.end() ? original : it->second;
}

Component* CloneMap::MapComponent(Component* original) const {
  auto it = components_.find(original);
  return it == components_.end() ? original : it->second;
}

Component::Component() : anchor_(std::make_shared<detail::LifeAnchor>()) { anchor_->object = this; }

// Takes nothing from the source: the copy gets its own anchor, so the original's anchor keeps
// pointing at the original.
Component::Component(const Component&) : Component() {}

Component::~Component() { anchor_->object = nullptr; }

void Component::SetEnabled(bool enabled) {
  enabled_ = enabled;
  NotifyActive(node_ && node_->ActiveInHierarchy());
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && node_ && !anchor_->dying && node_->ActiveInHierarchy();
}

void Component::Destroy() {
  if (anchor_->dying) return;
  anchor_->dying = true;
  PendingComponents().emplace_back(this);
}

std::unique_ptr<Component> Component::Clone() const {
  assert(false && "Component::Clone: this component type cannot be copied (override Clone)");
  return nullptr;
}

std::string Component::TypeName() const { return typeid(*this).name(); }

SequenceHandle Component::StartSequence(Coroutine coroutine) {
  assert(node_ && "Component::StartSequence: the component is not attached");
  return node_->StartSequence(std::move(coroutine));
}

void Component::RunStartAndUpdate(float dt) {
  if (!started_) {
    started_ = true;
    Start();
    // Start may disable or destroy the component. Update is then skipped, and started_ stays set
    // so Start does not run again.
    if (!IsActiveAndEnabled()) return;
  }
  Update(dt);
}

void Component::NotifyActive(bool nowActive) {
  // A dying component gets no more activity changes here; RunOnDestroy delivers the closing
  // OnDisable.
  if (!awoken_ || destroyDone_ || anchor_->dying) return;
  bool want = nowActive && enabled_;
  if (want && !enabledNotified_) {
    enabledNotified_ = true;
    OnEnable();
  } else if (!want && enabledNotified_) {
    enabledNotified_ = false;
    OnDisable();
  }
}

void Component::RunOnDestroy() {
  if (destroyDone_) return;
  destroyDone_ = true;
  anchor_->dying = true;
  if (!awoken_) return;
  if (enabledNotified_) {
    enabledNotified_ = false;
    OnDisable();
  }
  OnDestroy();
}

// Runs the component destructions requested so far; returns whether there were any.
bool Component::FlushDestroyedComponents() {
  auto& pending = PendingComponents();
  if (pending.empty()) return false;
  // Callbacks may queue more components, so the batch is moved out before iterating; new requests
  // wait for the next call.
  auto batch = std::move(pending);
  pending.clear();
  for (auto& ref : batch) {
    Component* c = ref.Get();
    if (!c) continue;
    c->RunOnDestroy();
    // Frees c, so it must not be touched after this.
    if (Node* n = c->GetNode()) n->RemoveComponentNow(c);
  }
  return true;
}

}  // namespace tp
