/*
 * Builds the numbered sound names and the full lists of effects and music. The text doubles as the
 * clip's file name, so a changed character means a different file.
 */
#include "game/audio/SoundNames.h"

#include <cassert>

namespace game::Sound {

// Combo(3) gives "切牌combo (3)", with a space before the bracket.
std::string Combo(int n) {
  assert(n >= 1 && n <= kComboCount && "combo sound index out of range");
  return "切牌combo (" + std::to_string(n) + ")";
}

std::string Refusal(int n) {
  assert(n >= 1 && n <= kRefusalCount && "refusal sound index out of range");
  return "翻牌翻不动的时候" + std::to_string(n);
}

std::string WinStar(int n) {
  assert(n >= 1 && n <= kWinStarCount && "win star sound index out of range");
  return "胜利面板星星" + std::to_string(n);
}

std::vector<std::string> AllEffects() {
  std::vector<std::string> v;
  // Listed by hand: a new constant must be added here too, or the list misses it.
  for (std::string_view s :
       {kButton,      kMismatch,  kStockFlip, kUndo,     kWildBoughtUsed, kDeal,       kLevelStart,  kAddCards,
        kSkillRemove, kWildSkill, kWildAny,   kBreakWeb, kCardSpinFly,    kBombBeep,   kBombExplode, kBombExplodeAlt,
        kLose,        kWinNear,   kWin,       kCoinsPop, kCoinFly,        kCoinArrive, kReward,      kCoinCardCollect})
    v.emplace_back(s);
  // The 17 + 2 + 3 = 22 numbered names follow the 24 constants, 46 in all.
  for (int n = 1; n <= kComboCount; ++n) v.push_back(Combo(n));
  for (int n = 1; n <= kRefusalCount; ++n) v.push_back(Refusal(n));
  for (int n = 1; n <= kWinStarCount; ++n) v.push_back(WinStar(n));
  return v;
}

std::vector<std::string> AllMusic() {
  return {std::string(kMusicMap), std::string(kMusicTable), std::string(kMusicLottery)};
}

}  // namespace game::Sound
