/*
 * Wires the close button of a frame-only window, if its template has one.
 */
#include "game/ui/ShopUI.h"

#include "engine/gfx/Button.h"
#include "engine/scene/Node.h"
#include "game/audio/AudioManage.h"

namespace game {

void FrameOnlyUI::Awake() {
  MyUIBase::Awake();
  if (tp::Node* n = FindPath("rect/Close"))
    if (auto* b = n->GetComponent<tp::Button>()) {
      // The listener holds a reference it can test, not a bare pointer.
      tp::ComponentRef<FrameOnlyUI> self(this);
      b->AddListener([self] {
        if (!self.Alive()) return;
        AudioManage::PlayME("按钮");
        self->Close();
      });
    }
}

}  // namespace game
