// The notice of a damaged save, shown at the start until the player dismisses it: the save could
// not be read, the damaged file was kept aside (its path is shown), and play goes on with a new
// record. It outlasts the loading scene's change to the first scene.
// Arguments: 0 = std::string path of the copy kept aside.
#pragma once
#include "engine/gfx/Text.h"
#include "game/ui/MyUIBase.h"

namespace game {

class SaveDamagedUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "SaveDamagedUI";

  void Show(const UIArgs& objs) override;
  void ClickOk();
  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;

 private:
  tp::ComponentRef<tp::Text> path_, now_;
};

}  // namespace game
