#include "game/features/FeatureInstall.h"

#include "game/data/RecordBatch.h"
#include "game/features/FeatureDriver.h"
#include "game/features/events/Events.h"
#include "game/features/leaderboard/PHBWeek.h"
#include "game/features/leaderboard/PaiHangUI.h"
#include "game/features/mail/MessageRewardUI.h"
#include "game/features/settings/DuoYuYanUI.h"
#include "game/features/settings/SystemUserUI.h"
#include "game/features/tasks/TaskControl.h"
#include "game/features/tasks/TaskRewardUI.h"
#include "game/screens/LoadIng.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/WarnUI.h"

namespace game {

void InstallMetaFeatures() {
  TaskControl::ListenToTheTable();
  Events::ListenToTheTable();
  MyUiManager::RegisterWindow<TaskRewardUI>(TaskRewardUI::kWindowName);
  MyUiManager::RegisterWindow<PaiHangUI>(PaiHangUI::kWindowName);
  MyUiManager::RegisterWindow<MessageRewardUI>(MessageRewardUI::kWindowName);
  MyUiManager::RegisterWindow<SystemUserUI>(SystemUserUI::kWindowName);
  MyUiManager::RegisterWindow<DuoYuYanUI>(DuoYuYanUI::kWindowName);
  RegisterFeatureDriver();
  // The day rollover of the loading scene (and the map HUD) turns the leaderboard's day; the
  // week's gap is in DB_MessageGapDay by then.
  LoadIng::leaderboardDayTurn = [](int) { PHBWeek::DailyUpdate(); };
  // A claim the record could not take is shown as not done; the notice says why.
  RecordBatch::SetSaveFailedNotice(
      [] { MyUiManager::OpenUI<WarnUI>(UIArgs{std::string(RecordBatch::kSaveFailedKey)}); });
}

}  // namespace game
