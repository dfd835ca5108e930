/*
 * Goes straight to GameScene through Transition, with no window of its own.
 */
#include "game/ui/PlayUI.h"

#include "game/ui/Transition.h"

namespace game {

void PlayUI::Open() { Transition::LoadLevel("GameScene", 0.5f); }

}  // namespace game
