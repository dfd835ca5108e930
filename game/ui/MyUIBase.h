// The base of every pop-up window. A window is a component on the root node of its template,
// created and reused by MyUiManager; the virtual operations below are in slot order.
//
// Conventions of the templates: the optional full-screen dimmer is the child "bg" (a group or an image),
// the panel that pulses on opening and hides first on closing is the child "rect" (the window
// node itself when absent). Every label of the template that carries a localisation key is
// registered for translation (in `language_DefText`: our labels are all plain texts, so
// `languageText` stays empty).
//
// Arguments (`UIArgs`): a vector of std::any, one element per position. The kinds used:
//   int (coins, counts, indices), bool, an enumeration value as its own type (PropsType ...),
//   tp::Vec3 (world positions), std::string (texts and localisation keys),
//   RewardMap / RewardListMap (dictionaries), std::vector<...> (lists),
//   std::function<...> (callbacks). An empty std::any (or std::nullptr_t) is "none".
// Optional trailing positions are tested by the vector's length (UIArg gives none when absent
// or of another kind).
#pragma once
#include <any>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/anim/Sequence.h"
#include "engine/gfx/Text.h"
#include "engine/scene/Component.h"
#include "engine/scene/NodeRef.h"
#include "game/ui/MyUILayer.h"

namespace game {

using UIArgs = std::vector<std::any>;

// The argument at `index` when it is present and of kind T, else none.
template <class T>
const T* UIArg(const UIArgs& objs, size_t index) {
  return index < objs.size() ? std::any_cast<T>(&objs[index]) : nullptr;
}

class MyUIBase : public tp::Component {
 public:
  tp::NodeRef bg;
  tp::NodeRef rect;
  MyUILayer myUILayer = MyUILayer::_nor;
  std::vector<tp::ComponentRef<tp::Text>> languageText;
  std::vector<tp::ComponentRef<tp::Text>> language_DefText;
  std::vector<std::string> languageStr;
  std::vector<std::string> languageDefStr;
  int langaugeNumber = -1;
  // A tutorial's bubble or pointer: while a window opened after it is on show it steps aside
  // (hidden, the pointer passing through), since its layer would draw it over that window.
  bool stepsAside = false;

  // 1. First opening of a newly created window.
  virtual void Open(const UIArgs& objs);
  // 2. Every opening; derived windows read their arguments, then call this.
  virtual void Show(const UIArgs& objs);
  // 3. Refresh hook.
  virtual void ResetUI() {}
  // 4. Captures the keys of the registered labels.
  virtual void InitLanguageUI();
  // 5. Re-translates the labels when the language changed since the last time.
  virtual void RefreshLanguageUI();
  // 6. The opening pulse of the panel.
  virtual void ShowAnim();
  // 7. Deactivates the window at once.
  virtual void Hide();
  // 8. Destroys the window through the manager.
  virtual void Des();
  // 9. Animated close when active; nothing when already hidden.
  virtual void Close();
  // 10. The closing animation; ends with MyUiManager::CloseUI(this).
  virtual void HideAnim();
  // 11. Fade-in of the background.
  virtual void BgAnim();

  // Escape (a phone's back button) while this is the top window: presses the window's "Close"
  // button when it has one. True when the key was taken: a window with a dimmer waits for an
  // answer and keeps the key even without a close button; a passing label lets it through.
  virtual bool BackKey();

  // A closing animation that has been started and not yet finished or cancelled.
  bool IsClosing() const { return closeSeq_.IsRunning(); }
  // When this window was last shown, in the order of all windows' openings.
  unsigned long long ShownOrder() const { return shownOrder_; }

  std::string TypeName() const override { return "MyUIBase"; }

 protected:
  void Awake() override;
  // Runs a window's own closing sequence; a later Show cancels it, so a window reopened while
  // it is closing ends up shown.
  void StartClose(tp::Coroutine sequence);
  // Runs a window's own opening sequence in place of an earlier one.
  void StartOpenSequence(tp::Coroutine sequence);
  void SetBgAlpha(float alpha);
  void FadeBg(float to, float duration);
  // A child of the window by path, or none.
  tp::Node* FindPath(std::string_view path) const;

 private:
  tp::Coroutine ShowAnimSequence();
  tp::Coroutine HideAnimSequence();

  float bgOpacity_ = 1;
  unsigned long long shownOrder_ = 0;
  tp::SequenceHandle openSeq_;
  tp::SequenceHandle closeSeq_;
};

}  // namespace game
