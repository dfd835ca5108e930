#include "app/GameSetup.h"

#include <exception>
#include <string>

#include "engine/app/LaunchOptions.h"
#include "engine/core/Log.h"
#include "engine/gfx/Button.h"
#include "engine/res/TemplateLoader.h"
#include "game/audio/AudioManage.h"
#include "game/audio/SoundNames.h"
#include "game/data/EditorLevelText.h"
#include "game/data/UserData.h"
#include "game/editor/EditorLevel.h"
#include "game/effects/AnimSkeleton.h"
#include "game/features/DailyFeatures.h"
#include "game/features/FeatureInstall.h"
#include "game/lang/DataLangauge.h"
#include "game/map/Map.h"
#include "game/platform/InstallPlatform.h"
#include "game/screens/SceneFlow.h"
#include "game/table/DealCheck.h"
#include "game/table/ExitGameTipUI.h"
#include "game/table/GameManage.h"
#include "game/table/TableScene.h"

namespace app {

void InstallGame() {
  game::UserData::Setup();
  tp::TemplateLoader::SetTranslator([](const std::string& key) {
    try {
      return game::DataLangauge::Instance().GetKeyAndType(key);
    } catch (const std::exception& e) {
      // A broken language file must not take the windows down: they show their keys.
      tp::Log::Error(e.what());
      return key;
    }
  });
  game::AnimSkeleton::InstallTemplateHook();
  // Every button of the game sounds the same.
  tp::Button::SetClickHook([](tp::Button&) { game::AudioManage::PlayME(game::Sound::kButton); });
  // The bridge exists before the first scene, whichever scene that is.
  game::InstallPlatform(tp::LaunchOptions::Current());
  game::RegisterTableScenes();
  game::RegisterExitGameTip();
  game::RegisterSceneFlow();
  game::RegisterDailyFeatures();
  game::RegisterMapScene();
  game::InstallMetaFeatures();
  game::RegisterEditorScene();
  // The editor opens the level it is told to, and remembers it as its own choice.
  if (auto level = tp::LaunchOptions::Current().editorLevel) game::UserData::DB_DefEditorLoadLevel(*level);
  if (!tp::LaunchOptions::Current().editorLevels.empty())
    game::SetEditorLevelFolder(tp::LaunchOptions::Current().editorLevels);
  // Developer runs deal fast, and the card table shows its developer panel.
  game::GameManage::isSpeedCard = tp::LaunchOptions::Current().developer;
  game::InstallDealCheck(tp::LaunchOptions::Current().winnableDeals);
}

}  // namespace app
