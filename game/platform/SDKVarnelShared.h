// What the parts of the bridge (SDKVarnel*.cpp) share: the preference store, the hooks the
// windows set, and the split of the host's payloads. Only those files include it.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/store/PreferenceStore.h"
#include "game/platform/SDKVarnel.h"

namespace game::bridge {

tp::PreferenceStore& Prefs();
std::map<std::string, SDKVarnel::VideoReward>& VideoRewards();
std::function<void(int)>& MapLineBought();
std::function<void(const std::string&)>& WarnOpener();
std::function<void(const RewardMap&)>& RewardOpener();
std::vector<std::string> Split(const std::string& text, char separator);

}  // namespace game::bridge
