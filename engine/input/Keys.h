// The keys of the desktop build. The backend turns key presses into Key values; they queue like
// pointer events and go out in the input step of the next frame to the handlers, highest
// priority first (newest first among equals), until one takes the key. A scene's component adds its handler when it
// wakes and removes it when it is destroyed.
#pragma once
#include <functional>
#include <optional>
#include <string_view>

namespace tp {

enum class Key { Space, Enter, Z, Backspace, Escape, F11, H };

class Keys {
 public:
  using Handler = std::function<bool(Key)>;  // true: the key was taken

  // The driver's names: "space", "enter", "z", "backspace", "escape", "f11", "h" (any case).
  static std::optional<Key> FromName(std::string_view name);
  static std::string_view Name(Key key);

  static void Inject(Key key);
  // Sees every injected key first (a recorded run writes them down); returning false drops it.
  static void SetObserver(std::function<bool(Key)> fn);
  // Hands the queued keys out; runs in the frame's input step, after the pointer events.
  static void Process();
  static int AddHandler(Handler handler, int priority = 0);
  static void RemoveHandler(int id);
  // Drops queued keys and handlers (tests start clean).
  static void Reset();
};

}  // namespace tp
