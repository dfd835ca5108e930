/*
 * Extends the floating coin label with a translated caption and optional particles, while
 * ShowCoins in the base handles the sound, credit and float.
 */
#include "game/ui/AddCoinTextUI.h"

#include <string>

#include "engine/scene/Node.h"
#include "game/ui/MyUiManager.h"

namespace game {

void AddCoinTextUI::Awake() {
  AddCoinUI::Awake();
  if (tp::Node* n = FindPath("posParent/pos/textData")) textData = n->GetComponent<tp::Text>();
}

void AddCoinTextUI::Show(const UIArgs& objs) {
  const std::string* key = UIArg<std::string>(objs, 2);
  if (tp::Text* t = textData.Get()) t->SetText(key ? MyUiManager::Translate(*key) : std::string());
  ShowCoins(objs);
  // Particles need a bool that is present and true. The burst keeps its configured count here; the
  // base Show would scale it.
  if (const bool* particles = UIArg<bool>(objs, 3); particles && *particles)
    if (tp::ParticleBurst* burst = par.Get()) burst->Play();
}

}  // namespace game
