/*
 * Fills the damaged-save notice with two texts, the path handed over as argument 0 and what the
 * new record starts with, and closes it when its button is pressed.
 */
#include "game/ui/SaveDamagedUI.h"

#include <string>

#include "game/audio/AudioManage.h"
#include "game/audio/SoundNames.h"
#include "game/data/UserData.h"
#include "game/ui/CoinText.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/WindowParts.h"

namespace game {

void SaveDamagedUI::Awake() {
  MyUIBase::Awake();
  path_ = TextAt(FindPath("rect/Path"));
  now_ = TextAt(FindPath("rect/Now"));
  BindPress(GetNode(), "rect/OK", this, &SaveDamagedUI::ClickOk);
}

void SaveDamagedUI::Show(const UIArgs& objs) {
  MyUIBase::Show(objs);
  const std::string* kept = UIArg<std::string>(objs, 0);
  SetLabel(path_, kept ? *kept : std::string());
  // What the new record starts with, read from it rather than assumed.
  std::string now = MyUiManager::Translate("SaveDamaged_Now");
  // Only the first '@' of the translated text becomes the coin count; a text without one is shown
  // unchanged.
  if (const auto at = now.find('@'); at != std::string::npos) now.replace(at, 1, CoinText(UserData::DB_Coin()));
  SetLabel(now_, now);
}

void SaveDamagedUI::ClickOk() {
  AudioManage::PlayME(Sound::kButton);
  Close();
}

}  // namespace game
