#include "engine/input/Keys.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace tp {
namespace {
struct KeyHandler {
  int id;
  int priority;
  Keys::Handler fn;
};
struct KeyState {
  std::vector<Key> queue;
  std::vector<KeyHandler> handlers;  // in the order they are asked
  int nextId = 1;
};
KeyState& State() {
  static KeyState state;
  return state;
}
constexpr std::pair<Key, std::string_view> kNames[] = {
    {Key::Space, "space"},   {Key::Enter, "enter"}, {Key::Z, "z"}, {Key::Backspace, "backspace"},
    {Key::Escape, "escape"}, {Key::F11, "f11"},     {Key::H, "h"}};
}  // namespace

std::optional<Key> Keys::FromName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (auto [key, n] : kNames)
    if (n == lower) return key;
  return std::nullopt;
}

std::string_view Keys::Name(Key key) {
  for (auto [k, n] : kNames)
    if (k == key) return n;
  return "?";
}

static std::function<bool(Key)>& KeyObserver() {
  static std::function<bool(Key)> fn;
  return fn;
}

void Keys::SetObserver(std::function<bool(Key)> fn) { KeyObserver() = std::move(fn); }

void Keys::Inject(Key key) {
  if (!KeyObserver() || KeyObserver()(key)) State().queue.push_back(key);
}

void Keys::Process() {
  auto& st = State();
  std::vector<Key> keys;
  keys.swap(st.queue);
  // Before the scene has started, keys are refused as taps are.
  if (Input::Refusing()) keys.clear();
  for (Key key : keys) {
    // A snapshot: a handler may add or remove handlers (a window it opens or closes).
    const auto handlers = st.handlers;
    for (const KeyHandler& h : handlers) {
      const bool live =
          std::any_of(st.handlers.begin(), st.handlers.end(), [&](const KeyHandler& e) { return e.id == h.id; });
      if (live && h.fn && h.fn(key)) break;
    }
  }
}

int Keys::AddHandler(Handler handler, int priority) {
  auto& st = State();
  // Before every handler of the same or a lower priority: newest first among equals.
  auto at =
      std::find_if(st.handlers.begin(), st.handlers.end(), [&](const KeyHandler& e) { return e.priority <= priority; });
  st.handlers.insert(at, KeyHandler{st.nextId, priority, std::move(handler)});
  // Ids start at 1, so a KeyListener that never woke, with handler_ still 0, removes nothing.
  return st.nextId++;
}

void Keys::RemoveHandler(int id) {
  std::erase_if(State().handlers, [id](const KeyHandler& e) { return e.id == id; });
}

void Keys::Reset() { State() = KeyState{}; }

}  // namespace tp
