// "LotteryScene": ten face-down cards reveal, in the order they are turned, the entries of one
// prize sequence drawn at the start, until a card shows the end mark. The rest are then turned
// to show what was missed, the lost cards fly off, and the kept prizes are shown one by one
// before the way back to the map.
//
// A kept prize is credited the moment its card turns (doubled while event 3 runs), so quitting
// or a kill during the reveal or the payout never pays a prize twice or loses one; the payout
// only shows what the record already holds.
#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/gfx/Text.h"
#include "engine/scene/Component.h"
#include "game/features/lottery/LotteryRecord.h"
#include "game/features/lottery/LotteryRewards.h"

namespace game {

struct LotteryCard {
  tp::NodeRef node;
  bool faceUp = false;
  std::optional<LotteryReward> reward;  // the revealed entry
  PropsType propsType = PropsType::Coins;
  int count = 1;
  bool is_2REWARD = false;
};

class LotteryManage : public tp::Component {
 public:
  static constexpr int kCards = 10;
  static inline tp::ComponentRef<LotteryManage> instance;

  std::vector<LotteryCard> lotteryCards;
  std::vector<tp::Vec3> lotteryCards_Pos;
  bool isx2Reward = false;
  LotterySequence selectedRewardSequence;
  int currentRewardIdx = 0;
  bool isGameOver = false;
  std::vector<int> endLotteryCards;  // kept, in the order turned
  std::vector<int> outLotteryCards;  // lost

  bool IsGameOver() const { return isGameOver; }
  // The lottery of the map's button and of the lottery's "again" is free once a local day; the
  // treasure chest's stays free whenever its level is reached. The day of the last free one is
  // kept, so a clock set back to an earlier day finds it taken.
  static constexpr std::string_view kFreeDayKey = lottery_keys::kFreeDayKey;
  static bool FreeToday();
  // Seconds until the next free one: 0 while today's is open, else to the next local midnight.
  static int64_t NextFreeIn();
  // What the map's button shows: its name while today's is open, else when the next one comes.
  static std::string ButtonLabel();
  // Today's free lottery: marks it taken and goes into the lottery through the transition;
  // false, and nothing opens, when today's was taken.
  static bool Open();
  void CardClick(int index);

  std::string TypeName() const override { return "LotteryManage"; }

 protected:
  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  void RevealTreasureCardReward(int index);
  void SetSprite(LotteryCard& card);
  bool Reward(LotteryCard& card);  // false when the record cannot take it
  tp::Coroutine Deal();
  tp::Coroutine EndSequence();
  bool paying_ = false;
};

// The scene's small HUD: the coin counter, the way back to the map, another round, settings.
class LotteryUI : public tp::Component {
 public:
  static inline tp::ComponentRef<LotteryUI> instance;
  tp::ComponentRef<tp::Text> coinText;

  void Back();
  void noBack();
  void ClickSystemUserUI();
  // Shows the record's coins at once.
  void ResetCoin();
  // Counts the coin text up by `amount` over 0.25 s.
  void AddCoin(int amount);

  std::string TypeName() const override { return "LotteryUI"; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  int shownCoins_ = 0;
  tp::Tween coinCount_;
};

void RegisterLotteryScene();

}  // namespace game
