#include "game/ui/WindowKeys.h"

#include "game/ui/MyUiManager.h"

namespace game {

bool WindowKeys::OnKey(tp::Key key) {
  if (key != tp::Key::Escape) return false;
  const auto open = MyUiManager::OpenWindows();
  // Top first; the drawing order puts the top window last.
  for (auto it = open.rbegin(); it != open.rend(); ++it)
    if ((*it)->BackKey()) return true;
  return false;
}

}  // namespace game
