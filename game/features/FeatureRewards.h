// What the daily features share when they pay: the analytics line of a gain, the reward window
// over a reward the record already holds, and the table cells that list several parts; and the
// letterbox of their full-screen scenes.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/core/Types.h"

namespace tp {
class Node;
}

namespace game {

// The analytics resource event of a gain (flow type 1) from `itemType`; nothing without a bridge.
void ReportGain(PropsType type, int amount, const std::string& itemType, const std::string& itemid);
// The same for a spend (flow type 0).
void ReportSpend(PropsType type, int amount, const std::string& itemType, const std::string& itemid);
// Opens the reward window over a reward that has been credited already: it only shows it.
void ShowCreditedReward(PropsType type, int amount);
// The same for a reward of several tiles of one kind (the list form of the window).
void ShowCreditedReward(const std::map<PropsType, std::vector<int>>& tiles);
// `text` split at `separator`, empty parts dropped.
std::vector<std::string> SplitNonEmpty(const std::string& text, char separator);
// Scales a 1920x1080 scene canvas node so the whole of it fits the screen: letterboxed, never clipped.
void FitToCanvas(tp::Node& node);
// "mm:ss" of a number of seconds (minutes may pass 59); negative counts as 0.
std::string MinutesSeconds(long long seconds);
// The stored start of a wait, unless it lies after `now`: a clock set ahead wrote it, so the
// wait starts again now (`write` stores that) and never ends more than one period from now.
template <class Write>
int64_t WaitStartNotAhead(int64_t stored, int64_t now, Write write) {
  if (stored <= now) return stored;
  write(now);
  return now;
}

}  // namespace game
