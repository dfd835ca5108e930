// The tutorial controller. The card table calls it at fixed points; until the tutorial is built
// every step declines and nothing is shown. Tests may stand in for it: `standIn` hears every
// call by name and answers those that return whether a step started.
#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace game {

class Card;

class GuideControl {
 public:
  static inline bool isGuide = false;              // the level tutorial is running
  static inline bool isGuideAnim = false;          // a skill introduction is animating
  static inline bool isCoinGuide = false;          // the bonus-coin tutorial is running
  static inline bool isLevelGuide = false;         // the level-1 walkthrough is running
  static inline bool isBackGuide = false;          // the undo tutorial is running
  static inline bool isBottom2SkillGuide = false;  // a special stock card's bubble is up

  static inline std::function<bool(std::string_view call)> standIn;

  // Each returns whether it started something the table must wait for.
  static bool InitSkillAnim() { return Ask("InitSkillAnim"); }
  static bool Init() { return Ask("Init"); }
  static void Level_1Guide() { Ask("Level_1Guide"); }
  static void ClickItem() { Ask("ClickItem"); }
  static void InitOneOpenAddCoinCard(tp::Vec3 pos) { (void)pos, Ask("InitOneOpenAddCoinCard"); }
  static void CloseAddCoinCardItem() { Ask("CloseAddCoinCardItem"); }
  static void InitCardSkillGuide() { Ask("InitCardSkillGuide"); }
  static void InitCardSkillGuide_Back() { Ask("InitCardSkillGuide_Back"); }
  static void InitCardSkillGuide_Volcano() { Ask("InitCardSkillGuide_Volcano"); }
  // First meetings with the special stock cards: each returns whether it put up its bubble at
  // the waste pile (the table then waits while `isBottom2SkillGuide` is set).
  static bool InitOneOpenRedCard() { return Ask("InitOneOpenRedCard"); }
  static bool InitOneOpenBlackCard() { return Ask("InitOneOpenBlackCard"); }
  static bool InitOneOpenAdd3CoinCard() { return Ask("InitOneOpenAdd3CoinCard"); }
  static void CloseARBItem() {
    isBottom2SkillGuide = false;
    Ask("CloseARBItem");
  }
  static void InitCardSkillGuide_Golden(const std::vector<Card*>& cards) {
    (void)cards;
    Ask("InitCardSkillGuide_Golden");
  }
  static void CloseBackItem() {
    isBackGuide = false;
    Ask("CloseBackItem");
  }
  static void InitBuyMoreCardGuide() { Ask("InitBuyMoreCardGuide"); }
  static void CloseBuyMoreCardItem() { Ask("CloseBuyMoreCardItem"); }
  static void CloseLevel1Item() { Ask("CloseLevel1Item"); }

  static void ResetForTests() {
    isGuide = isGuideAnim = isCoinGuide = isLevelGuide = isBackGuide = isBottom2SkillGuide = false;
    standIn = nullptr;
  }

 private:
  static bool Ask(std::string_view call) { return standIn ? standIn(call) : false; }
};

}  // namespace game
