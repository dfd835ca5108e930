// The card table's head-up display: coin counter, level title, cards left, the level timer, the
// streak meter with its three milestones and the stars, the three buttons beside the table and
// the end-of-stock panel that sells five more cards. The game controller calls the static
// operations; the live HUD (`instance`) shows the figures. The stars reached are the game's
// (GameManage::finished), handed to the result screen with the rest of its figures.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/data/UserData.h"

#include "engine/anim/Sequence.h"
#include "engine/scene/Component.h"

namespace tp {
class Node;
class Image;
}  // namespace tp

namespace game {

class Card;
class GameManage;
class SkillItem;

// The price label of an undo or a buy-more that costs nothing.
inline constexpr const char* kFreeLabel = "Free";

class GameUI : public tp::Component {
 public:
  static inline GameUI* instance = nullptr;
  static inline bool isPause = false;
  static inline bool readyEndCard = false;  // the end-of-stock panel is up
  static inline int totalCardCount = 0;     // level slots
  static inline int cardCount = 0;          // cards left on the tableau
  static inline float totalTimes = 0;       // level time with additions
  static inline float times = 0;            // seconds left
  static inline int lastCount = 5;          // milestone step
  static inline int targetlastCount = 0;    // the streak meter's count
  static inline std::array<bool, 3> flowersBool{};
  static inline int buyMoreCardCount = 0;
  static inline float startBonusTimes = 0;  // seconds added by boosters before the timer starts
  static inline int chooseLevel = 0;
  static inline std::string levelTitle;

  // Minutes without a leading zero, ":" and seconds in two digits: 65 s read "1:05".
  static std::string TimeText(int seconds);

  // Called by the table.
  static void StartTimes(float times, int totalCardCount);
  static void InitUseProps();
  static void Last(bool o, int count);
  static void ResetCount(int count);
  // The stars of a game's end: 0 the table cleared, 1 ... with time left, 2 the streak meter full.
  static std::map<int, bool> StarsReached(int cardsLeft, float secondsLeft, int meter);
  static void Star();
  static void ReadyEndCard(bool o);
  static void OutObj();
  static void GameOverClearUI();
  static void ResetCoinText();
  static void ResetCoin() { ResetCoinText(); }
  static float GetTime() { return times; }
  static void IsPauseGame(bool o) { isPause = o; }
  static void UseTimeProps();
  // The prop strip: the props to offer for these cards, shown button by button.
  static std::vector<PropsType> SkillOffers(const std::vector<Card*>& cards);
  static void ResetSkillItem(const std::vector<Card*>& cards);
  static void ResetSkillItem();      // refresh and apply the switched-on removers
  static void ResetSkillItem_all();  // refresh only
  static tp::Vec3 GetSkillPos(PropsType propsType);
  // Clears the figures of the last game; the scene calls it when the table is built.
  static void ResetForNewGame();

  // The end-of-stock panel: "Free" or the price of five more cards.
  static std::string BuyMoreLabel();
  // The panel's buy button, the purchase itself, the free cards of a video, and giving up.
  static void Add();
  static void buyMoreCard();
  static void FreeAddMoreCard();
  static void OutGame();
  // The free-cards button: five cards for watching a video.
  static void LoseBuyMoreCard();
  // The other buttons.
  static void ClickSystemUserUI();
  static void ClickCoinAdd();
  static void Mains();

  // The developer panel, shown only with the fast-deal switch on.
  enum class DevAction {
    AddCard3,
    Volcanic,
    Red,
    Black,
    Golden,
    Shake,
    FastDeal,
    PrevLevel,
    NextLevel,
    Pay5000,
    Win,
    Lose,
    ClearStore,
    Coins100,
  };
  static void Developer(DevAction action);
  // Set by the map: opens the lottery when its chest waits after `level` (true), as the map's
  // chest does; the developer's "next level" goes there first.
  static inline std::function<bool(int level)> chestAfter;

  // The HUD's nodes, found by name in the template.
  tp::Node* coinText = nullptr;
  tp::Node* levelText = nullptr;
  tp::Node* cardCountText = nullptr;
  tp::Node* timesText = nullptr;
  tp::Node* buyMoreCardsText = nullptr;
  tp::Node* readyEndObj = nullptr;
  tp::Node* loseFreeMoreCardObj = nullptr;
  tp::Node* targetRect = nullptr;
  tp::Node* coinRect = nullptr;
  tp::Node* testBTs = nullptr;
  tp::Node* jieDianPar = nullptr;  // the spark that flies to a streak milestone (world)
  tp::Image* lastFill = nullptr;
  std::array<tp::Node*, 3> stars{};
  std::array<tp::Node*, 3> jieDianTr{};
  std::vector<SkillItem*> skillItems;
  float shownCoins = 0;

  // Rewrites every label from the figures.
  void Refresh();

  // The left-handed table: the prop strip at the right edge, the undo and skill buttons at the left.
  void ApplyHandedness(bool leftHanded);
  bool leftHanded = false;

  std::string TypeName() const override { return "GameUI"; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  tp::Coroutine Ticking();
  tp::Coroutine Milestone(int i, int coins);
  tp::Vec3 MarkerWorld(int i) const;
  tp::Coroutine ShowStars();
  tp::Coroutine CountCoins(float from, float to);
  tp::Coroutine SlidePanelsIn();
  tp::Coroutine SlideTargetOut();
  tp::Coroutine TargetWarn();
  static void CountPurchase();
  static void DealFiveMore(GameManage& gm);
  void PlaceEndPanel();
  void Bind(const char* path, void (*action)());
  tp::SequenceHandle ticking_;
  tp::SequenceHandle coins_;
};

// Builds the HUD canvas with its buttons under the scene root and hands the buttons to the table.
void BuildGameHud(tp::Node& root, GameManage& gm);
// The HUD's part of the driver's state and its windows; once at start-up.
void RegisterHud();

}  // namespace game
