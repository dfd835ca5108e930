/*
 * Shared helpers for features that pay: gains and spends go through one reporting function, and
 * the reward window opens in a single or a list form. Nothing here changes a balance, so the
 * caller must credit the reward itself.
 */
#include "game/features/FeatureRewards.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/gfx/Canvas.h"
#include "engine/scene/Node.h"

#include "game/platform/SDKVarnel.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/RewardUI.h"

namespace game {

namespace {

void Report(int flow, PropsType type, int amount, const std::string& itemType, const std::string& itemid) {
  if (SDKVarnel* bridge = SDKVarnel::Instance.Get())
    bridge->AaddResourceEventWithFlowType(flow, SDKVarnel::CurrencyName(type), amount, itemType, itemid);
}

}  // namespace

void ReportGain(PropsType type, int amount, const std::string& itemType, const std::string& itemid) {
  Report(1, type, amount, itemType, itemid);
}

void ReportSpend(PropsType type, int amount, const std::string& itemType, const std::string& itemid) {
  Report(0, type, amount, itemType, itemid);
}

// The window arguments go by position: single amounts first, tile lists second, then the flag for
// a reward already credited.
void ShowCreditedReward(PropsType type, int amount) {
  MyUiManager::OpenUI<RewardUI>(UIArgs{RewardMap{{type, amount}}, std::any(), true});
}

void ShowCreditedReward(const std::map<PropsType, std::vector<int>>& tiles) {
  MyUiManager::OpenUI<RewardUI>(UIArgs{std::any(), RewardListMap(tiles), true});
}

std::vector<std::string> SplitNonEmpty(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= text.size()) {
    size_t at = text.find(separator, start);
    if (at == std::string::npos) at = text.size();
    // Splitting "5;;7" at ';' gives 5 and 7: between the two separators at equals start, so
    // nothing is added.
    if (at > start) parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  return parts;
}

std::string MinutesSeconds(long long seconds) {
  if (seconds < 0) seconds = 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld", seconds / 60, seconds % 60);
  return buf;
}

void FitToCanvas(tp::Node& node) {
  const tp::Canvas* canvas = node.GetComponentInParent<tp::Canvas>();
  if (!canvas) return;
  const tp::Vec2 size = canvas->Size();
  // The smaller ratio wins: a 1600 by 1200 canvas over a 1920 by 1080 reference gives 0.833 and
  // 1.111, so k is 0.833.
  const float k = std::min(size.x / canvas->referenceResolution.x, size.y / canvas->referenceResolution.y);
  if (std::abs(node.LocalScale().x - k) > 1e-4f) node.SetLocalScale({k, k, 1});
}

}  // namespace game
