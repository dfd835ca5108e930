// A tappable rectangle on a world object (a card, a map button, a decoration). It gets a press
// when the pointer goes down inside it and nothing on a canvas is in the way, then the release
// of that press, wherever it happens (over tells whether it is still inside: a click).
// With several areas under the pointer the topmost by drawing order wins: the highest sorting
// order among the renderers of its subtree, then the nearest (smallest z), then the later in
// the tree.
#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "engine/input/IPointerTarget.h"
#include "engine/scene/Component.h"

namespace tp {

class TapArea : public Component, public IPointerTarget {
 public:
  // In the node's local plane (world units). Empty: the bounds of the first sprite in the subtree.
  Rect area{0, 0, 0, 0};
  std::function<void()> onPress;
  std::function<void(bool over)> onRelease;
  std::function<void()> onClick;

  TapArea() = default;
  explicit TapArea(Rect localArea) : area(localArea) {}
  // Callbacks belong to the code that set them, so a copy starts without them.
  TapArea(const TapArea& other) : Component(other), IPointerTarget(other), area(other.area) {}
  bool IsHeld() const { return held_; }

  void OnPointerDown(const PointerEvent& ev) override;
  void OnPointerUp(const PointerEvent& ev, bool over) override;

  std::unique_ptr<Component> Clone() const override { return std::make_unique<TapArea>(*this); }
  std::string TypeName() const override { return "TapArea"; }

 private:
  bool held_ = false;
};

}  // namespace tp
