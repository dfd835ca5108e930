/*
 * Closes the windows open at a scene change, passing over three kinds that are recognised by their
 * node's name.
 */
#include "game/ui/SceneWindows.h"

#include <string_view>

#include "game/ui/MyUiManager.h"
#include "game/ui/RewardUI.h"
#include "game/ui/SaveDamagedUI.h"
#include "game/ui/WarnUI.h"

namespace game {

void SceneWindows::CloseSceneWindows() {
  // Without a living manager there is nothing to close through.
  if (!MyUiManager::action.Alive()) return;
  for (MyUIBase* ui : MyUiManager::OpenWindows()) {
    const std::string& name = ui->GetNode()->Name();
    if (name == RewardUI::kWindowName || name == WarnUI::kWindowName || name == SaveDamagedUI::kWindowName) continue;
    MyUiManager::CloseUI(ui);
  }
}

}  // namespace game
