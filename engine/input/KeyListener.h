// A component that hears keys while it exists: its handler is added when it wakes and removed
// when it is destroyed.
#pragma once
#include "engine/input/Keys.h"
#include "engine/scene/Component.h"

namespace tp {

class KeyListener : public Component {
 protected:
  explicit KeyListener(int priority = 0) : priority_(priority) {}
  // True when the key was taken.
  virtual bool OnKey(Key key) = 0;
  void Awake() override {
    handler_ = Keys::AddHandler([this](Key key) { return OnKey(key); }, priority_);
  }
  void OnDestroy() override { Keys::RemoveHandler(handler_); }

 private:
  int priority_;
  int handler_ = 0;
};

}  // namespace tp
