// The controller of one game on the card table: start-up and screen fitting, the opening deal,
// taps on cards, the match rule, moves between tableau, waste pile and stock, the streak, the
// tableau refresh, the win and the end sequence with its payouts.
// Sections: the family switch, state, rules (pure queries), actions, start-up and sequences.
#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Sequence.h"
#include "engine/scene/Component.h"
#include "game/core/FinishedGame.h"
#include "game/core/Types.h"
#include "game/data/MyGameData.h"
#include "game/data/RecordKeys.h"
#include "game/data/UserData.h"
#include "game/data/WinRecord.h"

namespace tp {
class Node;
struct Sprite;
}  // namespace tp

namespace game {

class Card;
class BuildCard;
class GameBt;

class GameManage : public tp::Component {
 public:
  // --- The family switch ----------------------------------------------------------------
  // The current level family (UserData::DB_LevelType).
  static LevelType levelType() { return UserData::DB_LevelType(); }
  static void levelType(LevelType value) { UserData::DB_LevelType(value); }

  // --- State ------------------------------------------------------------------------------
  static inline GameManage* instance = nullptr;
  std::vector<tp::Node*> b2Sizes, hightSizes;
  tp::Node* backGround = nullptr;
  tp::Node* bottom_Pos1 = nullptr;  // waste-pile anchor
  tp::Node* bottom_Pos2 = nullptr;  // stock anchor
  tp::Node* show_Pos = nullptr;     // tableau anchor
  tp::Node* wild_Pos = nullptr;     // where the wild button's card appears
  tp::Node* volcanic_Pos = nullptr;
  GameBt* backBt = nullptr;
  GameBt* wildBt = nullptr;
  GameBt* volcanicBt = nullptr;
  Card* wildObj = nullptr;
  Card* volcanicObj = nullptr;
  std::string backText;  // the undo price label: "Free" or a coin amount
  static inline bool gameStar = false;
  bool canClick = false;
  bool langAnimEndClick = true;
  bool outGame = false;
  int lastCount = 0;
  bool wild = false;
  bool wildGolden = false;
  std::vector<Card*> cards_BottomPos1;  // bottom first
  std::vector<Card*> cards_BottomPos2;  // top first
  std::vector<Card*> cards_ShowPos;
  Card* currentCard = nullptr;
  std::shared_ptr<const MyGameData> levelData;
  BuildCard* buildCard = nullptr;
  static inline int entryCost = 0;
  int startCoin = 0;
  static inline int bootom2OutCount = 0;
  static inline bool isSpeedCard = false;
  static constexpr float kMaxStockFan = 5.0f;  // how far left of its anchor the stock may reach
  bool isBuyCard = false;
  int OutShowCardCount = 1;
  std::vector<Card*> bigFish, littleFish, bigFish_Open, littleFish_Open;
  int backBtCount = 0;
  // The figures of this game as it ends, handed to the result screen it opens.
  FinishedGame finished;
  int level = 0;  // within its line: the route's (Route::Level)
  // The win as the table wrote it the moment the last tableau card left (coins, progress,
  // stars and streak in one batch); the banner, the floating labels and the win screen that
  // follow only show it.
  struct WinPayout {
    bool recorded = false;
    std::vector<int> stock;  // per stock card, in the order they are cashed (the last card first)
    int flowers = 0;         // the win-streak stages the win reached
    int completion = 0, time = 0;
    int doubled = 0;  // the double-coins power-up: the game's coins once more
    WinRecord record;
  };
  WinPayout win;

  // Every sound the controller plays also goes here when set (tests listen to the table).
  static inline std::function<void(std::string_view)> soundHook;
  // What happens after the notice when the level cannot be loaded; by default the engine quits.
  static inline std::function<void(const std::string& error)> onLevelLoadFailed;

  // --- Rules ------------------------------------------------------------------------------
  // Ranks one apart, king and ace wrapping; suits never matter.
  static bool IsAdjacentRank(int a, int b);
  bool JudgeAdjacent(const Card* card) const;
  // Covered: a slot lying on the card still holds a card on the tableau.
  bool IsIntersect(const Card* card) const;
  // Whether an uncovered tableau card can take the waiting golden card.
  bool GoldenUsable() const;
  bool IsInTableau(const Card* card) const;
  std::vector<Card*> GetAllNoIsIntersect();
  std::vector<Card*> GetWarnAllAdjacentCard() const;
  bool IsJudgeAdjacent() const;
  std::vector<Card*> GetAllNorAdjacentCard() const;
  std::vector<Card*> GetAllTypeCard(CardSkillType kind) const;
  Card* GetPos1Card() const { return cards_BottomPos1.empty() ? nullptr : cards_BottomPos1.back(); }
  void SetNewPos1Card();
  bool AcceptsInput() const { return canClick && langAnimEndClick && !outGame; }
  // How long taps have been refused without a break while the game runs (any cause, and a skill
  // sequence alone), and the longest such stretches of this game; the driver's state shows them.
  struct InputBlock {
    double now = 0, longest = 0;
    void Step(bool blocked, double dt) {
      now = blocked ? now + dt : 0;
      longest = std::max(longest, now);
    }
  };
  InputBlock inputBlock, skillBlock;
  // A skill sequence's hold on input (`langAnimEndClick` false while any hold lives). Sequences
  // may overlap, so input comes back only when the last hold goes, and a sequence that is
  // stopped half-way lets go as its frame is destroyed.
  class SkillHold {
   public:
    explicit SkillHold(GameManage& gm);
    ~SkillHold() { Release(); }
    SkillHold(const SkillHold&) = delete;
    SkillHold& operator=(const SkillHold&) = delete;
    void Release();

   private:
    tp::ComponentRef<GameManage> gm_;
  };
  int SkillHolds() const { return skillHolds_; }
  // The refusal while a card flies (`canClick` false), carried by the flight's completion: when
  // the completion runs it decides, and when the flight is dropped unrun (its card destroyed on
  // the way) taps come back, so a card that vanished cannot close the table for good.
  class FlightHold {
   public:
    explicit FlightHold(GameManage& gm);
    void Landed() const { *landed_ = true; }

   private:
    std::shared_ptr<bool> landed_;
  };

  // --- Actions ----------------------------------------------------------------------------
  void OnCardTap(Card* card);
  bool OutShowCard(Card* card);
  void FlyIng(Card* card);
  void ReShowCard(Card* card);
  void Combo(bool o);
  void ResetShowAllCard_();
  void ResetShowAllCard(float f);
  void Level3Tip();
  void OpenBottomPos2Card(Card* card, bool o_, bool isWarn);
  void Licensing(int count, float time);
  void OutGame(bool o);
  void SpeedLose();
  void ResetBottomPos2Cards(bool open, float time);
  // The left-handed table: the stock fans out to the right of a strip mirrored about the centre.
  // Puts the faces of the chosen suit colours on every card of the table.
  void ApplyFaceColours();
  void ApplyHandedness(bool leftHanded);
  float stockDirection = 1;  // -1: the stock fans to the right
  void StripShallowBonusCoins();
  void PlayRefusal();
  static void Play(std::string_view sound);
  // Credits coins the table pays and refreshes the HUD's counter; windows show them afterwards.
  static void PayCoins(int coins);

  // --- Special stock cards, skills and undo --------------------------------------------------
  void FlyEnd(Card* card);
  void UseWild();
  void UseVolcanic();
  void SetBackShowHide();
  // The wild and volcanic buttons after the deal, by family, level and what the player owns.
  void ShowSkillButtons();
  void HideButtons();
  void BackBottomPos2Card();
  bool WarnAllAdjacentCard(bool strong);
  // The hint timer (1 s with the hint prop, 5 s on the first ten levels, else none) and the
  // repeating early-level hint (every 4 s on the first five levels); each call restarts it.
  void PropsUseWarn();
  void _10LevelWarn();
  int hintsShown = 0;   // hints the timers have fired
  bool hintUp = false;  // the last hint still stands: no play, stock turn or undo since it fired
  // Points at the next move of a line that still wins (the card, or the stock), says so when no
  // line wins without buying cards, and falls back to shaking every matching card when the
  // solver cannot tell. `asked`: the player asked (H); the timers tell a dead position only once.
  void ShowHint(bool asked);

  // --- Hazards and props ----------------------------------------------------------------------
  void Cobweb(Card* card);
  void Bomb(Card* card);
  // The top waste card taken for a throw at a cobweb or bomb (none when the pile is empty), and
  // what follows when it lands.
  Card* TakeThrowCard();
  void ThrowLanded();
  bool TapFish(Card* card);
  void FishEatFish(Card* targetCard, bool big);
  // The removers switched on for this game, applied to the uncovered cards.
  void ApplySwitchedOnProps();
  bool UseProps_Cobweb();
  bool UseProps_Bomb();
  void UseProps_Fish();
  // Gives every bomb card on the tableau its countdown.
  void ArmBombs();
  // The end after a bomb ran out: input is already stopped, the game is lost.
  void LoseByExplosion();
  // The developer actions: one special card of the kind appended to the stock.
  void AddCard_Bottom2Skill(CardSkillType kind);

  std::string TypeName() const override { return "GameManage"; }

 protected:
  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  tp::Coroutine OpeningSequence();
  tp::Coroutine CentreTableau();
  tp::Coroutine EndSequence(bool isWin, int cardsLeft);
  tp::Coroutine LoadFailed(std::string error);
  tp::Coroutine WaitStockCardGuide();
  void PlaceAtButton(tp::Node*& anchor, const GameBt* bt, const char* name);
  tp::Coroutine RedBlack(Card* colourCard, std::vector<int> vs, bool isRed);
  tp::Coroutine Volcanic(Card* volcanicCard);
  tp::Coroutine AddCard_3(Card* addCard);
  Card* MakeButtonCard(tp::Node* at, const tp::Sprite& face);
  void FitScreen(float& ff);
  void RemoveFromTableau(Card* card);
  void RecordWin();
  void AfterTurnArrived(Card* card);
  bool endRunning_ = false;
  int skillHolds_ = 0;
  tp::SequenceHandle hintTimer_, earlyHintTimer_, opening_;
  static constexpr float kPlayFlight = 0.45f;  // a played card's flight to the waste pile
};

}  // namespace game
