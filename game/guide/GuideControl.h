// The tutorial controller. The card table calls it at fixed points; each call decides from the
// level and a persistent "already shown" flag whether to put up a guide window, and some guides
// hand out free items. While a blocking guide is up the static flags make the table wait or hold
// back other guides; the matching close operation clears them. Off the main line nothing happens.
//
// Tests of the table may stand in for it: `standIn`, when set, hears every call by name instead
// and answers those that return whether a step started.
#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/core/Types.h"

namespace tp {
class Node;
}

namespace game {

class Card;
class MyUIBase;

class GuideControl {
 public:
  static inline bool isGuide = false;              // a pointer guide is up: the start waits, others hold back
  static inline bool isGuideAnim = false;          // a hazard introduction is playing
  static inline bool isCoinGuide = false;          // the bonus-coin card guide is up
  static inline bool isLevelGuide = false;         // the level-1 walkthrough is up
  static inline bool isBackGuide = false;          // the undo guide is up
  static inline bool isBottom2SkillGuide = false;  // a special stock card's bubble is up

  // The open guide windows, one slot per kind (the skill-like guides share `skillUI`).
  static inline tp::ComponentRef<MyUIBase> skillUI, level1UI, backUI, buyMoreCardUI, taskGetRewardUI, addCoinUI, anim;

  static inline std::function<bool(std::string_view call)> standIn;

  // Game start, before the entry cost: the hazard introduction of levels 10, 19 and 28.
  static bool InitSkillAnim();
  // Game start, after the deal: the skill-item gift of levels 11, 20 and 29; returns `isGuide`.
  static bool Init();
  static void Level_1Guide();
  static void ClickItem();
  static void InitOneOpenAddCoinCard(tp::Vec3 pos);
  static void CloseAddCoinCardItem();
  static void InitCardSkillGuide();
  static void InitCardSkillGuide_Back();
  static void InitCardSkillGuide_Volcano();
  // First meetings with the special stock cards: each returns whether it put up its bubble at
  // the waste pile (the table then waits while `isBottom2SkillGuide` is set).
  static bool InitOneOpenRedCard();
  static bool InitOneOpenBlackCard();
  static bool InitOneOpenAdd3CoinCard();
  static void CloseARBItem();
  static void InitCardSkillGuide_Golden(const std::vector<Card*>& cards);
  static void CloseBackItem();
  static void InitBuyMoreCardGuide();
  static void CloseBuyMoreCardItem();
  static void CloseLevel1Item();
  // Whether a card table runs, the scene the controller belongs to.
  static bool Exists();
  // The task window's first claim on the card table: a pointer that follows `target`.
  static void InitTaskGetRewardGuide(tp::Node* target);
  static void ClosetaskGetRewardItem();

  // On the first level, until it is won: what the standing hint shakes (a playable tableau card,
  // else the stock), or null while no hint stands.
  static nlohmann::json LevelOneHint();

  // The driver's "guide" field and the guide windows; once at start-up.
  static void Register();
  // Clears the flags and forgets the windows (a new table scene, tests).
  static void ResetForTests();
  // Clears the flags and forgets the windows of an earlier table (every new table scene).
  static void Reset();

 private:
  static bool Ask(std::string_view call, bool& answer);
  static bool OnMainLine();
  static int Level();
  static bool OpenStockCardBubble(int index);
  static void GiftAtButton(std::string_view call, std::string_view markKey, PropsType item, const char* textKey);
  static bool FirstStockCard(std::string_view call, void (*markMet)(bool), int index);
};

}  // namespace game
