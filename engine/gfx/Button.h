// A canvas button: it fires when a press that began on it is released over it, shrinks a little
// while held, and does nothing while not interactable (itself, or a canvas group above it).
#pragma once
#include <functional>
#include <vector>

#include "engine/input/IPointerTarget.h"
#include "engine/scene/Component.h"

namespace tp {

class Button : public Component, public IPointerTarget {
 public:
  bool interactable = true;
  float pressScale = 0.92f;

  // Listeners added by code; a copied button starts without them (the copy's owner adds its own).
  void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  // Fires as if clicked (the driver's "tap ui PATH" and tests). No-op when not interactable.
  void Click();
  // Interactable itself, active, and no canvas group above says otherwise.
  bool IsInteractable() const;
  bool IsHeld() const { return held_; }

  // Runs on every click of every button before its listeners (the game plays its button sound).
  static void SetClickHook(std::function<void(Button&)> hook);

  void OnPointerDown(const PointerEvent& ev) override;
  void OnPointerUp(const PointerEvent& ev, bool over) override;

  Button() = default;
  Button(const Button& other);
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Button>(*this); }
  std::string TypeName() const override { return "Button"; }

 protected:
  void OnDisable() override;

 private:
  void Release();
  std::vector<std::function<void()>> listeners_;
  bool held_ = false;
  Vec3 heldFromScale_{1, 1, 1};
};

}  // namespace tp
