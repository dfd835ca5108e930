#include "game/features/FeatureInstall.h"

#include "game/features/FeatureDriver.h"
#include "game/features/leaderboard/PaiHangUI.h"
#include "game/features/mail/MessageRewardUI.h"
#include "game/features/settings/DuoYuYanUI.h"
#include "game/features/settings/SystemUserUI.h"
#include "game/features/tasks/TaskRewardUI.h"
#include "game/ui/MyUiManager.h"

namespace game {

void InstallMetaFeatures() {
  MyUiManager::RegisterWindow<TaskRewardUI>(TaskRewardUI::kWindowName);
  MyUiManager::RegisterWindow<PaiHangUI>(PaiHangUI::kWindowName);
  MyUiManager::RegisterWindow<MessageRewardUI>(MessageRewardUI::kWindowName);
  MyUiManager::RegisterWindow<SystemUserUI>(SystemUserUI::kWindowName);
  MyUiManager::RegisterWindow<DuoYuYanUI>(DuoYuYanUI::kWindowName);
  RegisterFeatureDriver();
}

}  // namespace game
