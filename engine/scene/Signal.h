// A typed event one part emits and any number of others listen to, without the emitter knowing
// them: coins changed, options changed, a card cleared, a game ended. A listener connected with
// an owner component is dropped once that component (or its node) is being destroyed, so no
// handler runs on a dead object; one connected without an owner stays until disconnected.
// Handlers may connect and disconnect during an emit: the emit walks the list as it stood.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/NodeRef.h"

namespace tp {

// Ends one listener's connection; empty when default-made. Copies refer to the same listener.
class Connection {
 public:
  Connection() = default;
  void Disconnect() {
    if (auto off = disconnect_.lock()) (*off)(id_);
    disconnect_.reset();
  }
  bool Connected() const { return !disconnect_.expired(); }

 private:
  template <class...>
  friend class Signal;
  Connection(std::weak_ptr<std::function<void(uint64_t)>> off, uint64_t id) : disconnect_(std::move(off)), id_(id) {}
  std::weak_ptr<std::function<void(uint64_t)>> disconnect_;
  uint64_t id_ = 0;
};

template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  Signal() : state_(std::make_shared<State>()) {
    std::weak_ptr<State> weak = state_;
    off_ = std::make_shared<std::function<void(uint64_t)>>([weak](uint64_t id) {
      if (auto s = weak.lock()) std::erase_if(s->slots, [id](const Slot& slot) { return slot.id == id; });
    });
  }
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  // Listens until disconnected.
  Connection Connect(Handler fn) { return Add(std::move(fn), {}, false); }
  // Listens while `owner` lives; destroying it (or its node) ends the connection.
  Connection Connect(Component* owner, Handler fn) { return Add(std::move(fn), ComponentRef<Component>(owner), true); }

  void Emit(Args... args) const {
    const std::vector<Slot> now = state_->slots;
    for (const Slot& slot : now) {
      if (slot.owned && !slot.owner.Alive()) {
        (*off_)(slot.id);
        continue;
      }
      // A handler earlier in this emit may have disconnected this one.
      if (!Listening(slot.id)) continue;
      slot.fn(args...);
    }
  }
  size_t Listeners() const { return state_->slots.size(); }

 private:
  struct Slot {
    uint64_t id;
    Handler fn;
    ComponentRef<Component> owner;
    bool owned;
  };
  struct State {
    std::vector<Slot> slots;
    uint64_t next = 1;
  };

  Connection Add(Handler fn, ComponentRef<Component> owner, bool owned) {
    // Listeners whose owner went are dropped here too, not only at an emit: a signal that is
    // seldom emitted (an option changed) would otherwise keep one per scene ever loaded.
    std::erase_if(state_->slots, [](const Slot& slot) { return slot.owned && !slot.owner.Alive(); });
    const uint64_t id = state_->next++;
    state_->slots.push_back({id, std::move(fn), std::move(owner), owned});
    return Connection(off_, id);
  }
  bool Listening(uint64_t id) const {
    for (const Slot& s : state_->slots)
      if (s.id == id) return true;
    return false;
  }

  std::shared_ptr<State> state_;
  std::shared_ptr<std::function<void(uint64_t)>> off_;
};

}  // namespace tp
