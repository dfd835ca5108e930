#include "engine/gfx/Button.h"

#include "engine/gfx/CanvasGroup.h"
#include "engine/scene/Node.h"

namespace tp {
namespace {
std::function<void(Button&)>& ClickHook() {
  static std::function<void(Button&)> hook;
  return hook;
}
}  // namespace

Button::Button(const Button& other)
    : Component(other), IPointerTarget(other), interactable(other.interactable), pressScale(other.pressScale) {}

void Button::SetClickHook(std::function<void(Button&)> hook) { ClickHook() = std::move(hook); }

bool Button::IsInteractable() const {
  if (!interactable || !IsActiveAndEnabled()) return false;
  for (const Node* n = GetNode(); n; n = n->Parent())
    if (auto* g = n->GetComponent<CanvasGroup>(); g && g->IsEnabled() && !g->interactable) return false;
  return true;
}

void Button::Click() {
  if (!IsInteractable()) return;
  NodeRef self = GetNode()->Ref();
  if (auto& hook = ClickHook()) hook(*this);
  // A listener may close the window (destroying this button) or add listeners: walk a copy.
  auto snapshot = listeners_;
  for (auto& fn : snapshot) {
    if (!self.Alive()) break;
    fn();
  }
}

void Button::OnPointerDown(const PointerEvent&) {
  if (!IsInteractable() || held_) return;
  held_ = true;
  heldFromScale_ = GetNode()->LocalScale();
  GetNode()->SetLocalScale(heldFromScale_ * pressScale);
}

void Button::Release() {
  if (!held_) return;
  held_ = false;
  // Only undo our own shrink: if something else rescaled the button meanwhile, leave it.
  Vec3 pressed = heldFromScale_ * pressScale;
  if (Vec3::Distance(GetNode()->LocalScale(), pressed) < 1e-4f) GetNode()->SetLocalScale(heldFromScale_);
}

void Button::OnPointerUp(const PointerEvent&, bool over) {
  bool wasHeld = held_;
  Release();
  if (over && wasHeld) Click();
}

void Button::OnDisable() { Release(); }

}  // namespace tp
