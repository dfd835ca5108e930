// The lucky wheel of "ZhuanPanScene": a spin costs 2500 coins or one free spin, the prize is
// drawn before the disc stops, and the disc is turned so that the drawn segment ends under the
// pointer. Every spin fills one of the bar's five steps; a full bar pays a free spin.
//
// The price, the prize and the bar step are written to the record together when the spin
// starts, so a spin is paid exactly once whatever happens to the process while the disc turns;
// the reward window at the stop only shows the prize.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/scene/Component.h"
#include "game/core/Types.h"

namespace game {

class RecordBatch;

struct WheelPrize {
  PropsType type;
  int amount;
};

class ZhuanPan : public tp::Component {
 public:
  static constexpr int kSpinPrice = 2500;
  static constexpr int kBarSteps = 5;
  static constexpr float totalCount = 36;  // degrees per segment
  static constexpr double kDrawAfter = 0.9;
  static constexpr float kTurnSeconds = 1.4f;

  static inline tp::ComponentRef<ZhuanPan> instance;
  // Where the draw's seed comes from: four bytes of the system's cryptographic source.
  static inline std::function<uint32_t()> seedSource;

  tp::NodeRef pointer;
  tp::NodeRef YuanPan;
  bool bFloat = true;
  bool isRot = false;
  int iRewardID = -1;
  float lastRotateZ = 0;
  tp::NodeRef btCoin;
  tp::NodeRef btFree;
  tp::ComponentRef<tp::Text> freeText;
  tp::ComponentRef<tp::Text> coinText;
  tp::ComponentRef<tp::Image> fillImg;
  tp::NodeRef fillBt;
  std::optional<WheelPrize> lastPrize;  // of the spin in progress or the last one

  void Click();
  void FreeClick();
  void OpenShop();
  void BackScene();
  void ClickGetFillReward();
  void ResetCoinText();
  void ResetFreeUse();

  // The disc's angle, degrees, and the segment under the pointer at that angle.
  float DiscAngle() const { return discAngle_; }
  static int SegmentAt(float angle);
  // The rest angle of segment id (modulo 360).
  static float RestAngle(int id) { return 36 - 36.0f * id; }
  static float StopSeconds(int id) { return id * 1.6f / 360 * 36 + 2.5f; }

  // The drawn row: the highest of weight + uniform [0, M) + 1, the first on a tie, then the
  // guard that keeps rows 3 and 8 from a player with no skill item unlocked.
  static int Draw(const std::vector<int>& weights, uint32_t seed, bool anySkillOpen, uint32_t guardSeed);
  // The prize of a row; a choice pays one of its unlocked skill items, or 2500 coins.
  static WheelPrize PrizeOf(int row, uint64_t pick);
  static bool AnySkillOpen();

  std::string TypeName() const override { return "ZhuanPan"; }

 protected:
  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  void StartSpin(RecordBatch& batch);
  void SetDisc(float angle);
  void SetPointer(float angle);
  void TurnOnce();
  void StopTurn();
  void PointerStop();
  void Payout();
  void FillInit();
  void ShowBar(int number);
  tp::Coroutine DrawLater();
  tp::Coroutine FillLater();

  float discAngle_ = 0;
  float pointerAngle_ = 0;
  float shownCoins_ = 0;
  tp::Tween discTween_;
  tp::Tween wobble_;
  tp::Tween pointerStop_;
  tp::Tween coinCount_;
};

// Registers "ZhuanPanScene" and the driver's "wheel" state field.
void RegisterWheelScene();

}  // namespace game
