// Small helpers the windows share: finding a part of a row or window, setting a label or showing
// a node that may be missing, and wiring a button (to a member that must not outlive its object).
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/scene/Node.h"

namespace game {

template <class T>
tp::ComponentRef<T> FindPart(tp::Node* root, std::string_view path) {
  tp::Node* n = root ? root->Find(path) : nullptr;
  return n ? tp::ComponentRef<T>(n->GetComponent<T>()) : tp::ComponentRef<T>();
}

inline void SetLabel(const tp::ComponentRef<tp::Text>& t, const std::string& s) {
  if (tp::Text* text = t.Get()) text->SetText(s);
}

// A node being destroyed is left as it is.
inline void SetActive(const tp::NodeRef& n, bool on) {
  if (n.Alive()) n->SetActive(on);
}

inline tp::ComponentRef<tp::Text> TextAt(tp::Node* n) { return n ? n->GetComponent<tp::Text>() : nullptr; }
inline tp::ComponentRef<tp::Image> ImageAt(tp::Node* n) { return n ? n->GetComponent<tp::Image>() : nullptr; }

inline void OnButton(tp::Node* n, std::function<void()> fn) {
  if (n)
    if (auto* b = n->GetComponent<tp::Button>()) b->AddListener(std::move(fn));
}

// Calls (self->*fn)() on a press of the button at path under root, while self lives.
template <class C, class Base>
void BindPress(tp::Node* root, std::string_view path, C* self, void (Base::*fn)()) {
  tp::Node* n = root ? (path.empty() ? root : root->Find(path)) : nullptr;
  auto* b = n ? n->GetComponent<tp::Button>() : nullptr;
  if (!b) return;
  tp::ComponentRef<C> ref(self);
  b->AddListener([ref, fn] {
    if (ref.Alive()) (ref.Get()->*fn)();
  });
}

}  // namespace game
