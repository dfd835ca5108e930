// Sections: the draw and the prize; the scene's start and buttons; the spin; the payout and the bar.
#include "game/features/wheel/ZhuanPan.h"
#include "game/ui/WindowParts.h"

#include <cmath>
#include <random>

#include "engine/core/Random.h"
#include "engine/gfx/Button.h"
#include "engine/scene/Node.h"
#include "game/audio/AudioManage.h"
#include "game/audio/SoundNames.h"
#include "game/data/DataZhuanPan.h"
#include "game/data/RecordBatch.h"
#include "game/data/UserData.h"
#include "game/features/FeatureRewards.h"
#include "game/features/wheel/WheelRecord.h"
#include "game/screens/ShopUI.h"
#include "game/ui/CoinRefresh.h"
#include "game/ui/CoinText.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/RewardUI.h"
#include "game/ui/Transition.h"

namespace game {

namespace {

// The rows Draw keeps from a player with no skill item open; kGuardRows lists the other eight, so
// the two must change together.
constexpr int kGuardedRows[] = {3, 8};
constexpr int kGuardRows[] = {0, 1, 2, 4, 5, 6, 7, 9};
constexpr PropsType kSkills[] = {PropsType::Cobweb, PropsType::Fish, PropsType::Bomb};

uint32_t Seed() { return ZhuanPan::seedSource ? ZhuanPan::seedSource() : tp::Random::CryptoU32(); }

}  // namespace

// ---- The draw and the prize ------------------------------------------------------------------

bool ZhuanPan::AnySkillOpen() {
  for (PropsType t : kSkills)
    if (UserData::DB_SkillOpenState(t)) return true;
  return false;
}

// Gives each row the score weight + r + 1, with r drawn from 0 to m - 1, and keeps the highest.
// With weights 10 and 0, m is 12, so the scores run from 11 to 22 and from 1 to 12: the second row
// wins only with 12 against 11. An empty list gives row 0.
int ZhuanPan::Draw(const std::vector<int>& weights, uint32_t seed, bool anySkillOpen, uint32_t guardSeed) {
  long long m = 0;
  for (int w : weights) m += w + 1;
  std::mt19937 generator(seed);
  int best = 0;
  long long bestScore = -1;
  for (size_t i = 0; i < weights.size(); ++i) {
    const long long r = m > 0 ? std::uniform_int_distribution<long long>(0, m - 1)(generator) : 0;
    const long long score = weights[i] + r + 1;
    if (score > bestScore) {
      bestScore = score;
      best = static_cast<int>(i);
    }
  }
  // The guard swaps a drawn row 3 or 8 for one picked by remainder: guardSeed 13 gives 13 % 8 = 5,
  // and the entry at index 5 is row 6.
  if (!anySkillOpen)
    for (int guarded : kGuardedRows)
      if (best == guarded) return kGuardRows[guardSeed % std::size(kGuardRows)];
  return best;
}

// A reward without '_' is one type with one amount. Otherwise both cells are split and paired by
// position, so the table must list types and amounts in the same order; entries past the shorter
// list are dropped.
WheelPrize ZhuanPan::PrizeOf(int row, uint64_t pick) {
  const DataZhuanPan& table = DataZhuanPan::Instance();
  const std::string& reward = table.GetKeyAndType(row, DataZhuanPanType::reward);
  const std::string& amount = table.GetKeyAndType(row, DataZhuanPanType::rewardnum);
  if (reward.find('_') == std::string::npos) return {static_cast<PropsType>(std::stoi(reward)), std::stoi(amount)};
  const std::vector<std::string> types = SplitNonEmpty(reward, '_'), amounts = SplitNonEmpty(amount, '_');
  std::vector<WheelPrize> open;
  for (size_t i = 0; i < types.size() && i < amounts.size(); ++i) {
    const auto type = static_cast<PropsType>(std::stoi(types[i]));
    if (UserData::DB_SkillOpenState(type)) open.push_back({type, std::stoi(amounts[i])});
  }
  // With every choice locked the player gets the price of a coin spin back, and the remainder
  // below never divides by zero.
  if (open.empty()) return {PropsType::Coins, kSpinPrice};
  return open[pick % open.size()];
}

// The inverse of RestAngle. An angle of 72 gives (36 - 72) / 36 = -1, and adding 10 before the
// second remainder turns that into segment 9. Between two segments, rounding takes the nearer one.
int ZhuanPan::SegmentAt(float angle) {
  const long k = std::lround((36.0f - angle) / totalCount);
  return static_cast<int>(((k % 10) + 10) % 10);
}

// ---- The scene's start and buttons ------------------------------------------------------------

void ZhuanPan::Awake() {
  instance = this;
  tp::Node* n = GetNode();
  pointer = n->Find("zhizheng");
  YuanPan = n->Find("YuanPan");
  btCoin = n->Find("Panel/btCoin");
  btFree = n->Find("Panel/btFree");
  fillBt = n->Find("Panel/Fill/fillBt");
  if (tp::Node* c = n->Find("Panel/btFree/freeText")) freeText = c->GetComponent<tp::Text>();
  if (tp::Node* c = n->Find("Panel/Coins/coinText")) coinText = c->GetComponent<tp::Text>();
  if (tp::Node* c = n->Find("Panel/Fill/fillImg")) fillImg = c->GetComponent<tp::Image>();
  struct Bind {
    const char* path;
    void (ZhuanPan::*action)();
  };
  for (const Bind& b : {Bind{"Panel/btCoin", &ZhuanPan::Click}, Bind{"Panel/btFree", &ZhuanPan::FreeClick},
                        Bind{"Panel/Coins/Shop", &ZhuanPan::OpenShop}, Bind{"Back", &ZhuanPan::BackScene},
                        Bind{"Panel/Fill/fillBt", &ZhuanPan::ClickGetFillReward}})
    if (tp::Node* c = n->Find(b.path))
      if (auto* button = c->GetComponent<tp::Button>()) button->AddListener([this, a = b.action] { (this->*a)(); });
  // The segments show their rows' prizes.
  const DataZhuanPan& table = DataZhuanPan::Instance();
  // Segment i shows table row i, the same number that StopTurn brings under the pointer, so node
  // names and rows must agree.
  for (int i = 0; i < 10; ++i) {
    tp::Node* seg = n->Find("YuanPan/Seg" + std::to_string(i));
    if (!seg) continue;
    const std::string& reward = table.GetKeyAndType(i, DataZhuanPanType::reward);
    const bool choice = reward.find('_') != std::string::npos;
    const auto type = choice ? PropsType::Bomb : static_cast<PropsType>(std::stoi(reward));
    if (tp::Node* img = seg->Find("Img"))
      if (auto* image = img->GetComponent<tp::Image>()) image->sprite = RewardUI::GetPropsSprite(type);
    if (tp::Node* label = seg->Find("Text"))
      if (auto* t = label->GetComponent<tp::Text>())
        t->SetText(choice ? "?" : SplitNonEmpty(table.GetKeyAndType(i, DataZhuanPanType::rewardnum), '_').at(0));
  }
  // The callback asks instance for the wheel each time instead of holding this, so a call after
  // the wheel has gone does nothing.
  CoinRefresh::ZhuanPan_ResetCoinText = [] {
    if (ZhuanPan* z = instance.Get()) z->ResetCoinText();
  };
}

void ZhuanPan::Start() {
  RecordBatch::Recover();
  ResetFreeUse();
  shownCoins_ = static_cast<float>(UserData::DB_Coin());
  SetLabel(coinText, CoinText(UserData::DB_Coin()));
  const int number = WheelRecord::DB_ZhuanpanRewardNumber();
  ShowBar(number);
  SetActive(fillBt, number >= kBarSteps);
  AudioManage::PlayM(Sound::kMusicLottery, true);
}

void ZhuanPan::Update(float dt) {
  (void)dt;
  FitToCanvas(*GetNode());
}

void ZhuanPan::OnDestroy() {
  // Another wheel may have taken over instance in its Awake; the old one must not clear the new
  // one's reference and callback.
  if (instance.Get() != this) return;
  instance.Reset();
  CoinRefresh::ZhuanPan_ResetCoinText = nullptr;
}

void ZhuanPan::ResetFreeUse() {
  const int free = UserData::DB_Props(PropsType::FreeZhuanPan);
  // While the disc turns both buttons stay hidden; Payout clears isRot before it calls here, which
  // brings one of them back.
  if (isRot) return;
  SetActive(btCoin, free < 1);
  SetActive(btFree, free >= 1);
  SetLabel(freeText, "x" + std::to_string(free));
}

void ZhuanPan::ResetCoinText() {
  // While the disc turns the prize is the player's already, but not yet shown.
  int target = UserData::DB_Coin();
  // With 10000 coins, a 2500 spin that wins 5000 leaves 12500 in the record, but the label counts
  // to 7500 while the disc turns.
  if (isRot && lastPrize && lastPrize->type == PropsType::Coins) target -= lastPrize->amount;
  coinCount_.Kill();
  const int from = static_cast<int>(std::lround(shownCoins_));
  coinCount_ = tp::DOCount(from, target, 0.5f, [this](int v) {
                 shownCoins_ = static_cast<float>(v);
                 SetLabel(coinText, std::to_string(v));
               }).SetLink(GetNode());
  ResetFreeUse();
}

void ZhuanPan::Click() {
  if (isRot) return;
  if (UserData::DB_Coin() < kSpinPrice) {
    MyUiManager::OpenUI<ShopUI>();
    return;
  }
  // The price is only entered in the batch here; StartSpin adds the prize and the bar step, then
  // commits all three.
  RecordBatch batch;
  batch.Credit(PropsType::Coins, -kSpinPrice);
  ReportSpend(PropsType::Coins, kSpinPrice, "转盘", "0");
  StartSpin(batch);
}

void ZhuanPan::FreeClick() {
  if (isRot) return;
  if (UserData::DB_Props(PropsType::FreeZhuanPan) < 1) {
    ResetFreeUse();
    return;
  }
  RecordBatch batch;
  batch.Credit(PropsType::FreeZhuanPan, -1);
  ReportSpend(PropsType::FreeZhuanPan, 1, "转盘", "0");
  StartSpin(batch);
}

void ZhuanPan::OpenShop() { MyUiManager::OpenUI<ShopUI>(); }

void ZhuanPan::BackScene() {
  if (isRot) return;
  Transition::LoadLevel("MainScene", 1);
}

// ---- The spin ---------------------------------------------------------------------------------

void ZhuanPan::StartSpin(RecordBatch& batch) {
  // Draw returns a position in this list, which then serves as table row and segment number, so
  // dDataObj has to yield its rows in order from 0.
  std::vector<int> weights;
  const DataZhuanPan& table = DataZhuanPan::Instance();
  for (const auto& [row, cells] : table.dDataObj)
    weights.push_back(std::stoi(cells[static_cast<int>(DataZhuanPanType::Szie)]));
  const uint32_t seed = Seed();
  iRewardID = Draw(weights, seed, AnySkillOpen(), seed >> 8);
  const WheelPrize prize = PrizeOf(iRewardID, static_cast<uint64_t>(tp::Random::Global().NextU64()));
  lastPrize = prize;
  // Not saved, nothing was charged and nothing turns.
  if (!batch.Credit(prize.type, prize.amount)
           .Int(WheelRecord::kBarKey, std::min(WheelRecord::DB_ZhuanpanRewardNumber() + 1, kBarSteps))
           .Commit())
    return;
  ReportGain(prize.type, prize.amount, "转盘", "0");

  // Raised before ResetCoinText, which holds back a coin prize only while isRot is set.
  isRot = true;
  bFloat = true;
  SetActive(btCoin, false);
  SetActive(btFree, false);
  ResetCoinText();
  // The two remainders bring the angle into the range from 0 up to 360: -288 becomes 72.
  // lastRotateZ keeps it for StopTurn, since whole turns do not change it modulo 360.
  discAngle_ = std::fmod(std::fmod(discAngle_, 360.0f) + 360.0f, 360.0f);
  lastRotateZ = discAngle_;
  SetDisc(discAngle_);
  TurnOnce();
  wobble_ = tp::DOVirtual(0, 15, 0.2f, [this](float a) { SetPointer(a); })
                .SetEase(tp::Ease::InOutSine)
                .SetLoops(-1, tp::LoopType::Yoyo)
                .SetLink(GetNode());
  StartSequence(DrawLater());
}

// The row is already drawn; this only lowers bFloat after 0.9 seconds. TurnOnce looks at the flag
// when a turn of 1.4 seconds ends, so the disc normally makes one full turn before it slows down.
tp::Coroutine ZhuanPan::DrawLater() {
  co_await tp::Wait(kDrawAfter);
  bFloat = false;
}

void ZhuanPan::SetDisc(float angle) {
  discAngle_ = angle;
  if (YuanPan.Alive()) YuanPan->SetLocalEulerAngles({0, 0, angle});
}

void ZhuanPan::SetPointer(float angle) {
  pointerAngle_ = angle;
  if (pointer.Alive()) pointer->SetLocalEulerAngles({0, 0, angle});
}

void ZhuanPan::TurnOnce() {
  const float from = discAngle_;
  discTween_ = tp::DOVirtual(from, from - 360, kTurnSeconds, [this](float a) { SetDisc(a); })
                   .SetEase(tp::Ease::Linear)
                   .SetLink(GetNode())
                   .OnComplete([this] {
                     if (bFloat) TurnOnce();
                     else StopTurn();
                   });
}

void ZhuanPan::StopTurn() {
  const float from = discAngle_;
  // For segment 4 after a start at 72, by is 36 - 144 - 360 - 72 = -540. From -288 that ends at
  // -828, which is 252 modulo 360, the same as RestAngle(4) = -108. The extra 360 keeps by
  // negative, so the disc never turns back.
  const float by = 36 - totalCount * iRewardID - 360 - lastRotateZ;
  discTween_ = tp::DOVirtual(from, from + by, StopSeconds(iRewardID), [this](float a) { SetDisc(a); })
                   .SetEase(tp::Ease::OutSine)
                   .SetLink(GetNode())
                   .OnComplete([this] { Payout(); });
  // The swings start one second in and last 1.3 seconds together, so the pointer rests before even
  // the shortest stop of 2.5 seconds ends.
  pointerStop_ = tp::DelayedCall(1.0f, [this] { PointerStop(); }).SetLink(GetNode());
}

void ZhuanPan::PointerStop() {
  // The wobble loops without end and would go on writing the pointer's angle against the swings.
  wobble_.Kill();
  struct Swing {
    float to;
    float seconds;
  };
  tp::TweenSequence swings = tp::TweenSequence::Create();
  float at = pointerAngle_;
  for (const Swing& s : {Swing{-10, 0.25f}, Swing{5, 0.25f}, Swing{-7, 0.2f}, Swing{3, 0.2f}, Swing{-3, 0.15f},
                         Swing{1, 0.15f}, Swing{0, 0.1f}}) {
    swings.Append(tp::DOVirtual(at, s.to, s.seconds, [this](float a) { SetPointer(a); }));
    at = s.to;
  }
  swings.SetLink(GetNode());
  pointerStop_ = swings;
}

// ---- The payout and the bar -------------------------------------------------------------------

void ZhuanPan::Payout() {
  bFloat = true;
  isRot = false;
  if (lastPrize) ShowCreditedReward(lastPrize->type, lastPrize->amount);
  ResetFreeUse();
  StartSequence(FillLater());
}

tp::Coroutine ZhuanPan::FillLater() {
  co_await tp::Wait(1.5);
  FillInit();
}

void ZhuanPan::ShowBar(int number) {
  if (tp::Image* img = fillImg.Get()) tp::DOFillAmount(img, static_cast<float>(number) / kBarSteps, 0.5f);
}

void ZhuanPan::FillInit() {
  AudioManage::Play2DME(Sound::kWildSkill);
  const int number = WheelRecord::DB_ZhuanpanRewardNumber();
  ShowBar(number);
  if (number > kBarSteps - 1) AudioManage::Play2DME("切牌combo (1)");
  SetActive(fillBt, number > kBarSteps - 1);
}

// StartSpin holds the bar at 5 until this claims it, so spins made on a full bar add no steps.
void ZhuanPan::ClickGetFillReward() {
  // Only a full bar pays, so a second tap before the button hides pays nothing.
  if (WheelRecord::DB_ZhuanpanRewardNumber() < kBarSteps) return;
  // Emptying the bar and adding the free spin share one commit, so neither is saved alone. If it
  // fails, the button stays for another tap.
  if (!RecordBatch().Int(WheelRecord::kBarKey, 0).Credit(PropsType::FreeZhuanPan, 1).Commit()) return;
  ReportGain(PropsType::FreeZhuanPan, 1, "转盘", "0");
  ShowCreditedReward(PropsType::FreeZhuanPan, 1);
  FillInit();
  ResetFreeUse();
}

}  // namespace game
