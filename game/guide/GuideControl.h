// The tutorial controller. The card table calls it at fixed points; until the tutorial is built
// every step declines and nothing is shown.
#pragma once
#include "engine/core/Math.h"

namespace game {

class Card;

class GuideControl {
 public:
  static inline bool isGuide = false;      // the level tutorial is running
  static inline bool isGuideAnim = false;  // a skill introduction is animating
  static inline bool isCoinGuide = false;  // the bonus-coin tutorial is running

  // Each returns whether it started something the table must wait for.
  static bool InitSkillAnim() { return false; }
  static bool Init() { return false; }
  static void Level_1Guide() {}
  static void ClickItem() {}
  static void InitOneOpenAddCoinCard(tp::Vec3 pos) { (void)pos; }
  static void CloseAddCoinCardItem() {}
  static void InitCardSkillGuide() {}
  static void InitCardSkillGuide_Back() {}
  static void InitCardSkillGuide_Volcano() {}
};

}  // namespace game
