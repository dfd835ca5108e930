/*
 * Wires the rate and close buttons by node path, skipping a path that leads to no button, and
 * sends both through Close, so one guard covers either route.
 */
#include "game/map/HaopingUI.h"

#include "engine/gfx/Button.h"
#include "engine/scene/Node.h"
#include "game/audio/AudioManage.h"
#include "game/audio/SoundNames.h"
#include "game/platform/SDKVarnel.h"

namespace game {

void HaopingUIBase::Awake() {
  MyUIBase::Awake();
  auto button = [this](const char* path, std::function<void()> fn) {
    if (tp::Node* n = FindPath(path))
      if (auto* b = n->GetComponent<tp::Button>()) b->AddListener(std::move(fn));
  };
  button("rect/Click", [this] { Click(); });
  button("rect/Close", [this] { Close(); });
}

void HaopingUIBase::Click() {
  // Without the platform bridge a tap on the rate button just closes the window.
  if (SDKVarnel* bridge = SDKVarnel::Instance.Get()) bridge->haoping1();
  Close();
}

void HaopingUIBase::Close() {
  // A second tap while the window closes changes nothing.
  if (!GetNode()->ActiveSelf() || IsClosing()) return;
  AudioManage::Play2DME(Sound::kButton);
  MyUIBase::Close();
}

}  // namespace game
