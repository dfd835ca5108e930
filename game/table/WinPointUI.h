// The win banner over the cleared table: it grows and rises for 1.5 s, fades, and goes.
// Arguments: none.
#pragma once
#include "engine/anim/Sequence.h"
#include "engine/gfx/CanvasGroup.h"
#include "game/ui/MyUIBase.h"

namespace game {

class WinPointUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "WinPointUI";
  tp::NodeRef pos;
  tp::ComponentRef<tp::CanvasGroup> group;

  void Show(const UIArgs& objs) override;
  void ShowAnim() override;
  void HideAnim() override;
  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;

 private:
  tp::Coroutine Opening();
  tp::Coroutine Closing();
};

}  // namespace game
