// Escape (or a phone's back button) goes to the top open window first: it closes it, or is kept
// by a window that waits for an answer. Lives on the window manager's node, for every scene.
#pragma once
#include "engine/input/KeyListener.h"

namespace game {

class WindowKeys : public tp::KeyListener {
 public:
  // Asked before the scenes' own keys.
  static constexpr int kPriority = 10;
  WindowKeys() : KeyListener(kPriority) {}

  std::string TypeName() const override { return "WindowKeys"; }

 protected:
  bool OnKey(tp::Key key) override;
};

}  // namespace game
