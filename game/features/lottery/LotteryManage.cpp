// Sections: the start and the deal; turning a card; the end sequence and the payout; the HUD.
#include "game/features/lottery/LotteryManage.h"

#include <climits>
#include "game/ui/WindowParts.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/scene/Node.h"
#include "engine/store/PreferenceStore.h"
#include "game/audio/AudioManage.h"
#include "game/audio/SoundNames.h"
#include "game/data/RecordBatch.h"
#include "game/data/UserData.h"
#include "game/features/FeatureRewards.h"
#include "game/map/MapUI.h"
#include "game/screens/ShopUI.h"
#include "game/ui/CoinText.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/RewardUI.h"
#include "game/ui/Transition.h"

namespace game {

namespace {

// A null card or a missing part is skipped, so callers can pass a card's node without checking it.
void Show(tp::Node* card, const char* part, bool on) {
  if (tp::Node* n = card ? card->Find(part) : nullptr) n->SetActive(on);
}

// The common point from which Deal sends out the cards.
const tp::Vec3 kDeckPos{0, -760, 0};

}  // namespace

// ---- The start and the deal -------------------------------------------------------------------

void LotteryManage::Awake() {
  instance = this;
  tp::Node* n = GetNode();
  for (int i = 0; i < kCards; ++i) {
    tp::Node* card = n->Find("Cards/Card" + std::to_string(i));
    lotteryCards.push_back({tp::NodeRef(card)});
    // Positions have to be read here, before Deal moves the cards to the deck, since they are the
    // targets of its flight. A missing card still gets an entry, which keeps both lists aligned by
    // index.
    lotteryCards_Pos.push_back(card ? card->LocalPosition() : tp::Vec3{});
    OnButton(card, [this, i] { CardClick(i); });
  }
}

void LotteryManage::Start() {
  RecordBatch::Recover();
  AudioManage::PlayM(Sound::kMusicLottery, true);
  isx2Reward = MapUI::IsEventRunning(2);  // event 3: lottery prizes doubled
  if (tp::Node* mark = GetNode()->Find("Top/X2")) mark->SetActive(isx2Reward);
  tp::Random& random = tp::Random::Global();
  // A failed load is only logged and the scene goes on; the padding below fills whatever is
  // missing with End cards.
  try {
    const std::vector<LotterySequence> db = LoadTreasureRewardDB();
    selectedRewardSequence = db[DrawSequence(db, random.Range(0.0f, 100.0f))];
  } catch (const std::exception& e) {
    tp::Log::Error(std::string("LotteryScene: ") + e.what());
  }
  // A sequence too short for the cards would leave a card without a face: end it there.
  while (selectedRewardSequence.rewardSequence.size() < static_cast<size_t>(kCards))
    selectedRewardSequence.rewardSequence.push_back({static_cast<int>(LotteryRewardType::End), 0});
  // The mark moves only once the passed level is beyond it: at level 20 a mark of 20 stays, while
  // 19 becomes 23 or 24, as the upper end of Range is exclusive.
  const int pass = UserData::DB_PassLevel();
  if (MapUI::TcReward() < pass) MapUI::TcReward(pass + random.Range(3, 5));
  StartSequence(Deal());
}

tp::Coroutine LotteryManage::Deal() {
  AudioManage::Play3DME(Sound::kDeal);
  tp::Random& random = tp::Random::Global();
  // The whole set goes to the deck before the first wait; otherwise later cards would be seen
  // lying in place while the first ones fly out.
  for (int i = 0; i < kCards; ++i) {
    tp::Node* card = lotteryCards[i].node.Get();
    if (!card) continue;
    card->SetLocalPosition(kDeckPos);
    card->SetLocalEulerAngles({0, 0, static_cast<float>(random.Range(-360, 360))});
  }
  for (int i = 0; i < kCards; ++i) {
    if (tp::Node* card = lotteryCards[i].node.Get()) {
      card->DOLocalMove(lotteryCards_Pos[i], 0.8f);
      card->DOLocalRotate({0, 0, 0}, 0.8f, tp::RotateMode::FastBeyond360).SetEase(tp::Ease::OutCubic);
    }
    // Shorter than the 0.8 s flight, so the cards overlap in the air.
    co_await tp::Wait(0.15);
  }
}

void LotteryManage::Update(float dt) {
  (void)dt;
  FitToCanvas(*GetNode());
}

void LotteryManage::OnDestroy() {
  // Another object may have taken over the instance by now; only an own entry is cleared.
  if (instance.Get() == this) instance.Reset();
}

// ---- Turning a card ---------------------------------------------------------------------------

void LotteryManage::CardClick(int index) {
  // Plays even for a press that is ignored below; the clip number is 1 to 4.
  AudioManage::Play2DME("切牌combo (" + std::to_string(tp::Random::Global().Range(1, 5)) + ")");
  if (index < 0 || index >= kCards || lotteryCards[index].faceUp || isGameOver) return;
  // No prizes are drawn before Start: a card turned then would have nothing to show.
  if (currentRewardIdx >= static_cast<int>(selectedRewardSequence.rewardSequence.size())) return;
  RevealTreasureCardReward(index);
}

// Prizes follow the order of turning, not the card chosen: with the sequence 50, 100, End, the
// third card turned ends the game whichever it is.
void LotteryManage::RevealTreasureCardReward(int index) {
  LotteryCard& card = lotteryCards[index];
  card.reward = selectedRewardSequence.rewardSequence[currentRewardIdx];
  const bool end = card.reward->rewardType == static_cast<int>(LotteryRewardType::End);
  // SetSprite also fills in propsType and count, which Reward reads, so it has to come first. If
  // the credit fails, currentRewardIdx has not moved and the next card turned gets the same entry.
  SetSprite(card);
  // A prize the record cannot take leaves its card face down, to be turned again.
  if (!end && !Reward(card)) return;
  // Set before the flip animation starts, so a second press during it cannot credit the card
  // again.
  card.faceUp = true;
  ++currentRewardIdx;
  // endLotteryCards collects the kept prizes in the order they were turned; outLotteryCards
  // collects the cards that EndSequence throws off the table, which are the End card and those the
  // player never turned.
  if (end) {
    outLotteryCards.push_back(index);
    isGameOver = true;
    AudioManage::Play2DME(Sound::kLose);
  } else {
    endLotteryCards.push_back(index);
  }
  if (tp::Node* n = card.node.Get()) {
    tp::NodeRef ref(n);
    // The card narrows to zero width, swaps back for face while nothing of it can be seen, then
    // widens. The callback holds a NodeRef because the card may be destroyed before the tween
    // ends.
    n->DOScaleX(0.0f, 0.1f).SetEase(tp::Ease::InSine).OnComplete([ref] {
      if (!ref.Alive()) return;
      Show(ref.Get(), "Back", false);
      Show(ref.Get(), "Face", true);
      ref->DOScaleX(1.0f, 0.1f).SetEase(tp::Ease::OutSine);
    });
  }
  if (isGameOver && !paying_) {
    paying_ = true;
    StartSequence(EndSequence());
  }
}

void LotteryManage::SetSprite(LotteryCard& card) {
  const bool end = card.reward->rewardType == static_cast<int>(LotteryRewardType::End);
  card.count = card.reward->coinRewardAmount;
  // Coins is only a filler for an End card, which is never passed to Reward.
  card.propsType = end ? PropsType::Coins : GetProps(card.reward->rewardType, tp::Random::Global());
  tp::Node* n = card.node.Get();
  if (!n) return;
  Show(n, "Face/End", end);
  Show(n, "Face/Img", !end);
  if (tp::Node* img = n->Find("Face/Img"))
    if (auto* image = img->GetComponent<tp::Image>()) image->sprite = RewardUI::GetPropsSprite(card.propsType);
  // The label shows the single amount even when prizes are doubled: a card of 50 reads "50" though
  // 100 is credited, and EndSequence adds the X2 mark later.
  if (tp::Node* label = n->Find("Face/Text"))
    if (auto* t = label->GetComponent<tp::Text>())
      t->SetText(!end && card.count > 0 ? (card.propsType == PropsType::Coins ? std::to_string(card.count) : "x1")
                                        : "");
}

bool LotteryManage::Reward(LotteryCard& card) {
  const int m = isx2Reward ? 2 : 1;
  // Kept on the card so that EndSequence can work out the same amount again.
  card.is_2REWARD = isx2Reward;
  // An item card gives m of its item whatever its amount; a coin card its amount m times.
  const int amount = card.propsType == PropsType::Coins ? card.count * m : m;
  // Each card is committed on its own as it is turned. A failed commit returns before the gain is
  // reported.
  if (!RecordBatch().Credit(card.propsType, amount).Commit()) return false;
  ReportGain(card.propsType, amount, "抽奖", "0");
  return true;
}

// ---- The end sequence and the payout ----------------------------------------------------------

tp::Coroutine LotteryManage::EndSequence() {
  // Leaves time for the End card's flip, which takes 0.2 s.
  co_await tp::Wait(1.0);
  // The cards left over show what the next entries would have been, but are not credited. Every
  // card uses up one entry and Start pads the sequence to at least kCards, so the index stays in
  // range.
  for (int i = kCards - 1; i >= 0; --i) {
    LotteryCard& card = lotteryCards[i];
    if (card.faceUp) continue;
    card.faceUp = true;
    card.reward = selectedRewardSequence.rewardSequence[currentRewardIdx++];
    SetSprite(card);
    Show(card.node.Get(), "Back", false);
    Show(card.node.Get(), "Face", true);
    outLotteryCards.push_back(i);
    co_await tp::NextFrame();
  }
  co_await tp::Wait(0.5);
  AudioManage::Play2DME(Sound::kWinNear);
  tp::Random& random = tp::Random::Global();
  for (int i : outLotteryCards) {
    tp::Node* n = lotteryCards[i].node.Get();
    if (!n) continue;
    const tp::Vec3 p = n->LocalPosition();
    const float seconds = random.Range(2.5f, 3.5f);
    // Each card rises by 160 while drifting between 200 left and 160 right, then drops to -1400 at
    // its own x. The random duration keeps the cards from falling in step.
    n->DOLocalPath({p, {p.x + random.Range(-5, 5) * 40.0f, p.y + 160, 0}, {p.x, -1400, 0}}, seconds,
                   tp::PathType::CatmullRom, tp::PathMode::Full3D);
    n->DOLocalRotate({0, 0, 720}, seconds, tp::RotateMode::FastBeyond360).SetEase(tp::Ease::Linear);
  }
  // The falls last 2.5 to 3.5 s, so the kept cards are presented while the others are still
  // dropping.
  co_await tp::Wait(0.5);
  if (isx2Reward) {
    for (int i : endLotteryCards) {
      AudioManage::Play3DME(Sound::kWildSkill);
      Show(lotteryCards[i].node.Get(), "Face/X2", true);
      co_await tp::Wait(0.15);
    }
    co_await tp::Wait(0.5);
  }
  RewardMap shown;
  for (int i : endLotteryCards) {
    LotteryCard& card = lotteryCards[i];
    // Has to match the amount Reward credited, or the window and the HUD would show something
    // other than what the record holds.
    const int amount =
        card.propsType == PropsType::Coins ? card.count * (card.is_2REWARD ? 2 : 1) : (card.is_2REWARD ? 2 : 1);
    // Cards of one type are summed: doubled coin cards of 50 and 30 make a single entry of 160.
    shown[card.propsType] += amount;
    if (tp::Node* n = card.node.Get()) {
      tp::NodeRef ref(n);
      n->DOScale(1.3f, 0.5f).OnComplete([ref] {
        if (ref.Alive()) ref->DOScale(1.0f, 0.3f);
      });
    }
    AudioManage::Play3DME(Sound::kReward);
    if (card.propsType == PropsType::Coins) {
      AudioManage::Play3DME(Sound::kCoinArrive);
      if (LotteryUI* hud = LotteryUI::instance.Get()) hud->AddCoin(amount);
    }
    co_await tp::Wait(1.0);
  }
  // The record holds every kept prize already; the window only shows them together.
  if (!shown.empty()) {
    MyUiManager::OpenUI<RewardUI>(UIArgs{shown, std::any(), true});
    // Checks every 0.1 s until no RewardUI is open, so the scene changes only after the player has
    // closed it. When the first card turned was End, nothing was kept and this step is skipped.
    co_await tp::WaitUntil(
        [] {
          for (MyUIBase* w : MyUiManager::OpenWindows())
            if (w->TypeName() == RewardUI::kWindowName) return false;
          return true;
        },
        0.1);
  }
  Transition::LoadLevel("MainScene", 0.5f);
}

// ---- The HUD ----------------------------------------------------------------------------------

bool LotteryManage::FreeToday() {
  // With no stored day the default makes today free. With day 100 stored, day 101 is free, but 100
  // is not, nor is 99 after the clock is set back.
  return UserData::GetNowDay() > tp::PreferenceStore::Current().GetInt(kFreeDayKey, INT_MIN);
}

int64_t LotteryManage::NextFreeIn() {
  if (FreeToday()) return 0;
  // Time to the next midnight: 82800 s into the day leaves 3600.
  return 86400 - UserData::GetCurrentSecond() % 86400;
}

std::string LotteryManage::ButtonLabel() {
  if (FreeToday()) return MyUiManager::Translate("Card Lottery");
  std::string text = MyUiManager::Translate("Free in @");
  const size_t at = text.find('@');
  // A translation without the @ is returned as it stands, with no time in it.
  if (at != std::string::npos) text.replace(at, 1, UserData::FormatIntToStringDate(NextFreeIn()));
  return text;
}

bool LotteryManage::Open() {
  AudioManage::Play2DME(Sound::kButton);
  if (!FreeToday()) return false;
  // Taken before the scene loads: a run killed on the way never opens a second free one.
  if (!Transition::LoadLevel("LotteryScene", 0.5f)) return false;
  // Reached only when the scene change was accepted, so a refused one leaves today's free game
  // unspent.
  tp::PreferenceStore::Current().SetInt(kFreeDayKey, UserData::GetNowDay());
  return true;
}

void LotteryUI::Awake() {
  instance = this;
  tp::Node* n = GetNode();
  if (tp::Node* c = n->Find("Coins/coinText")) coinText = c->GetComponent<tp::Text>();
  OnButton(n->Find("Back"), [this] { Back(); });
  OnButton(n->Find("Settings"), [this] { ClickSystemUserUI(); });
}

void LotteryUI::Start() { ResetCoin(); }

void LotteryUI::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

void LotteryUI::ResetCoin() {
  // A count still running would overwrite the label with its next step.
  coinCount_.Kill();
  // Prizes already turned are the player's but are counted up only as they are shown.
  shownCoins_ = UserData::DB_Coin();
  // DB_Coin already includes the coin cards turned so far. With 1100 in the record after a doubled
  // card of 50, the label shows 1000 until AddCoin brings in the other 100.
  if (LotteryManage* m = LotteryManage::instance.Get())
    for (int i : m->endLotteryCards)
      if (m->lotteryCards[i].propsType == PropsType::Coins && m->lotteryCards[i].count > 0)
        shownCoins_ -= m->lotteryCards[i].count * (m->isx2Reward ? 2 : 1);
  if (tp::Text* t = coinText.Get()) t->SetText(CoinText(shownCoins_));
}

void LotteryUI::AddCoin(int amount) {
  // shownCoins_ jumps to the target at once while only the label counts up. Adding 50 and then 30
  // to 1000 makes the second count run from 1050 to 1080, even if the first was cut short.
  const int from = shownCoins_;
  shownCoins_ += amount;
  coinCount_.Kill();
  // The callback uses this object, so the count is linked to its node and ends with it.
  coinCount_ = tp::DOCount(from, shownCoins_, 0.25f, [this](int v) {
                 if (tp::Text* t = coinText.Get()) t->SetText(std::to_string(v));
               }).SetLink(GetNode());
}

void LotteryUI::Back() {
  AudioManage::Play2DME(Sound::kButton);
  // Kept prizes are the player's already; leaving early only skips the show.
  Transition::LoadLevel("MainScene", 0.5f);
}

void LotteryUI::noBack() { LotteryManage::Open(); }

void LotteryUI::ClickSystemUserUI() {
  AudioManage::Play2DME(Sound::kButton);
  // The settings feature's window, by its name: the lottery includes no other feature.
  MyUiManager::OpenUIWindow("SystemUserUI", {});
}

}  // namespace game
