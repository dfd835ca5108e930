// Sections: the free-coins window; the pick-a-card window; the explanation; registration.
#include "game/features/freecoins/FreeCoinsUI.h"
#include "game/ui/WindowParts.h"

#include <exception>

#include "engine/anim/Tween.h"
#include "engine/app/Driver.h"
#include "engine/core/Log.h"
#include "engine/gfx/Atlas.h"
#include "engine/gfx/Button.h"
#include "engine/scene/Node.h"
#include "game/audio/AudioManage.h"
#include "game/data/UserData.h"
#include "game/features/FeatureRewards.h"
#include "game/features/freecoins/FreeCoinsRecord.h"
#include "game/platform/SDKVarnel.h"
#include "game/ui/CoinRefresh.h"
#include "game/ui/CoinText.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/RewardUI.h"
#include "game/ui/Transition.h"

namespace game {

// ---- The free-coins window --------------------------------------------------------------------

void FreeCoinsUI::Awake() {
  MyUIBase::Awake();
  // The video callback and the driver's state field find the window through this reference.
  instance = this;
  bt1 = ImageAt(FindPath("rect/Free"));
  freeText = TextAt(FindPath("rect/Free/Text"));
  freeCoinText = TextAt(FindPath("rect/Free/Coin/Text"));
  redPoint1 = FindPath("rect/Free/RedPoint");
  redPoint2 = FindPath("rect/Wheel/RedPoint");
  bt3 = ImageAt(FindPath("rect/Ads"));
  freeAdsText = TextAt(FindPath("rect/Ads/Text"));
  adsCoinItem = FindPath("rect/Ads/CoinItem");
  freeAdsCoinText = TextAt(FindPath("rect/Ads/CoinItem/Text"));
  adsFillItem = FindPath("rect/Ads/FillItem");
  adsFill = ImageAt(FindPath("rect/Ads/FillItem/Fill"));
  redPoint3 = FindPath("rect/Ads/RedPoint");
  OnButton(FindPath("rect/Free"), [this] { Click_Free(); });
  OnButton(FindPath("rect/Ads"), [this] { Click_Ads(); });
  OnButton(FindPath("rect/Wheel"), [this] { Click_Lottery(); });
  OnButton(FindPath("rect/Help"), [this] { AdsWarnClick(); });
  OnButton(FindPath("rect/Close"), [this] { Close(); });
  // The callback captures no window and looks it up when the video reports, as the window may be
  // gone by then. It answers false when the window is destroyed, hidden or closing, and true once
  // FreeReward has been called, even if that pays nothing.
  SDKVarnel::SetVideoReward(FreeCoins::kPlacement, [] {
    FreeCoinsUI* ui = instance.Get();
    if (!ui || !ui->GetNode()->ActiveSelf() || ui->IsClosing()) return false;
    ui->FreeReward();
    return true;
  });
}

void FreeCoinsUI::OnDestroy() {
  // Another window may have taken over the reference since; its callback must then stay in place.
  if (instance.Get() != this) return;
  instance.Reset();
  SDKVarnel::SetVideoReward(FreeCoins::kPlacement, nullptr);
}

void FreeCoinsUI::Show(const UIArgs& objs) {
  MyUIBase::Show(objs);
  // A request left from an earlier showing must not pay in this one.
  adsRequested_ = false;
  try {
    // Fixed for the whole showing: the label and the payment both use this amount, even if the
    // player's coins change meanwhile.
    targetCoin = FreeCoins::GiftForNextLevel();
  } catch (const std::exception& e) {
    // Without the level's cost the gift is the base one.
    tp::Log::Error(std::string("FreeCoinsUI: ") + e.what());
    targetCoin = FreeCoins::bonusCoins;
  }
  SetActive(redPoint2, UserData::DB_Props(PropsType::FreeZhuanPan) >= 1);
  RefreshAdsItem();
  // An earlier showing's loop would otherwise keep refreshing beside the new one.
  refresh_.Stop();
  refresh_ = StartSequence(RefreshLoop());
}

void FreeCoinsUI::Refresh() {
  const FreeTimer gift = FreeCoins::GetL(targetCoin), ads = FreeCoins::GetAdsL();
  const bool videos = FreeCoins::VideosInThisBuild();
  isCanClick = gift.ready;
  // The timer alone is not enough: in a build without videos the button stays grey and its red
  // point off.
  isCanClickAds = ads.ready && videos;
  // A ready timer's label is a key to translate; a waiting one is already the "mm:ss" text.
  SetLabel(freeText, gift.ready ? MyUiManager::Translate(gift.label) : gift.label);
  // While the gift fills, its coins so far read against the whole gift ("3 / 1,000"), not as a
  // bare number beside the coin.
  SetLabel(freeCoinText, gift.ready ? CoinText(gift.amount) : CoinText(gift.amount) + " / " + CoinText(targetCoin));
  if (!videos) SetLabel(freeAdsText, MyUiManager::Translate(kNoAdsLabel));
  else SetLabel(freeAdsText, ads.ready ? MyUiManager::Translate(ads.label) : ads.label);
  SetLabel(freeAdsCoinText, CoinText(ads.amount));
  SetActive(redPoint1, gift.ready);
  SetActive(redPoint3, isCanClickAds);
  if (tp::Image* i = bt1.Get()) i->sprite = tp::Atlas::GetSprite(gift.ready ? "ui/button_green" : "ui/button_grey");
  if (tp::Image* i = bt3.Get()) i->sprite = tp::Atlas::GetSprite(isCanClickAds ? "ui/button_green" : "ui/button_grey");
}

tp::Coroutine FreeCoinsUI::RefreshLoop() {
  for (;;) {
    // Runs before the first wait, so the window has its values at once and not 0.2 s late.
    Refresh();
    co_await tp::Wait(0.2);
  }
}

void FreeCoinsUI::RefreshAdsItem() {
  const int count = FreeCoinsRecord::DB_AdwindowsUICount();
  // Without videos there is no amount to promise.
  const bool videos = FreeCoins::VideosInThisBuild();
  // The coin amount shows until the day's first video prize; after that the progress bar takes its
  // place.
  SetActive(adsCoinItem, videos && count <= 0);
  SetActive(adsFillItem, videos && count > 0);
  // Three prizes today fill the bar to 3/5 = 0.6; from the fifth on it stays full.
  if (count > 0)
    if (tp::Image* fill = adsFill.Get())
      tp::DOFillAmount(fill, static_cast<float>(std::min(count, FreeCoins::kAdsBarSteps)) / FreeCoins::kAdsBarSteps,
                       0.5f);
}

void FreeCoinsUI::Click_Free() {
  // TakeGift checks the timer again and saves before it answers, so a tap during the wait or a
  // failed save shows no reward.
  if (!FreeCoins::TakeGift(targetCoin)) return;
  ShowCreditedReward(PropsType::Coins, targetCoin);
  // The gift's timer has just restarted; this turns the button grey without waiting for the loop.
  Refresh();
  CoinRefresh::Call(CoinRefresh::MapUI_ResetCoin);
}

void FreeCoinsUI::Click_Ads() {
  SDKVarnel* bridge = SDKVarnel::Instance.Get();
  if (!bridge) return;
  // No video in this build: the bridge says so, and nothing can pay.
  if (!bridge->HasVideos()) {
    bridge->ShowVideoAd(FreeCoins::kPlacement);
    return;
  }
  // A tap during the wait does nothing.
  if (!FreeCoins::GetAdsL().ready) return;
  if (SDKVarnel::VideoWatchedAtOnce()) {
    // FreeReward pays only against a request, so the flag is needed on this path too, where no
    // video is shown.
    adsRequested_ = true;
    FreeReward();
    return;
  }
  // Only a video that was there to show can pay; without one the bridge shows its notice.
  adsRequested_ = bridge->checkVideoad();
  bridge->ShowVideoAd(FreeCoins::kPlacement);
  CoinRefresh::Call(CoinRefresh::MapUI_ResetCoin);
}

void FreeCoinsUI::FreeReward() {
  if (!adsRequested_) {
    tp::Log::Warning("FreeCoinsUI: a video reported back that this window did not ask for; nothing paid");
    return;
  }
  // Cleared before paying, so one request pays at most once even if the video reports twice.
  adsRequested_ = false;
  // Read before PayAdsPrize, which raises the stored count. It is the same number the prize is
  // drawn for, and the card window uses it to draw the other cards.
  const int n = FreeCoinsRecord::DB_AdwindowsUICount() + 1;
  const std::optional<AdsPrize> prize = FreeCoins::PayAdsPrize();
  // The prize is already credited; the card window only reveals it. When the save failed there is
  // no prize and no window opens.
  if (prize) MyUiManager::OpenUI<AdwindowsUI>(UIArgs{prize->type, prize->amount, n});
  Refresh();
  // The day's count has changed, so the bar moves on or replaces the coin amount.
  RefreshAdsItem();
}

void FreeCoinsUI::Click_Lottery() {
  // The windows close only when the scene change was accepted; otherwise the player stays where
  // they were.
  if (Transition::LoadLevel("ZhuanPanScene", 1)) {
    Close();
    MyUiManager::CloseUI("PlayUI");
  }
}

void FreeCoinsUI::AdsWarnClick() { MyUiManager::OpenUI<ADSWarnUI>(); }

void FreeCoinsUI::Close() {
  // A video that reports back after the window closed pays nothing.
  adsRequested_ = false;
  refresh_.Stop();
  MyUIBase::Close();
}

// ---- The pick-a-card window -------------------------------------------------------------------

void AdwindowsUI::Awake() {
  MyUIBase::Awake();
  for (int i = 0; i < kCards; ++i) {
    tp::Node* card = FindPath("rect/Cards/Card" + std::to_string(i));
    // An entry is added for each index, found or not, so images[i] always belongs to Card i; Show
    // and Turn skip the dead ones.
    images.emplace_back(card);
    OnButton(card, [this, i] { Click(i); });
  }
}

void AdwindowsUI::Show(const UIArgs& objs) {
  const PropsType* type = UIArg<PropsType>(objs, 0);
  const int* amount = UIArg<int>(objs, 1);
  const int* n = UIArg<int>(objs, 2);
  // Missing arguments fall back to 0 coins and the first prize of the day.
  prize_ = {type ? *type : PropsType::Coins, amount ? *amount : 0};
  number_ = n ? *n : 1;
  // From here to the end of the loop the last reveal is undone: the pick is open again, and the
  // cards are at full width, face down and without glow.
  isClick = false;
  selectIndex = -1;
  itemDic.clear();
  for (const tp::NodeRef& card : images) {
    if (!card.Alive()) continue;
    card->SetLocalScale({1, 1, 1});
    if (tp::Node* glow = card->Find("Glow")) glow->SetActive(false);
    if (tp::Node* back = card->Find("Back")) back->SetActive(true);
    if (tp::Node* face = card->Find("Face")) face->SetActive(false);
  }
  MyUIBase::Show(objs);
}

void AdwindowsUI::Click(int index) {
  AudioManage::Play2DME("切牌combo (1)");
  // Only the first pick counts, until the next Show; a later tap still makes the sound.
  if (isClick || index < 0 || index >= kCards) return;
  isClick = true;
  selectIndex = index;
  // The picked card holds the prize the record was given; the others show what they could have held.
  itemDic.clear();
  // The extra draws are for show and credit nothing. With number_ 2 they come from the same 3000
  // to 5000 range as the prize; from 5 on, every card holds one wild.
  for (int i = 0; i < kCards; ++i)
    itemDic.push_back(i == index ? prize_ : FreeCoins::DrawAdsPrize(number_, tp::Random::Global()));
  Turn(index);
  StartSequence(Reveal());
}

// Click must have filled itemDic and selectIndex first: the face is read from the one, and the
// glow is set by the other.
void AdwindowsUI::Turn(int index) {
  tp::Node* card = images[index].Get();
  if (!card) return;
  const AdsPrize p = itemDic[index];
  if (tp::Node* glow = card->Find("Glow")) glow->SetActive(index == selectIndex);
  if (tp::Node* img = card->Find("Face/Img"))
    if (auto* image = img->GetComponent<tp::Image>()) image->sprite = RewardUI::GetPropsSprite(p.type);
  // Only coins show a number; for other prizes the picture says enough.
  if (tp::Node* label = card->Find("Face/Text"))
    if (auto* t = label->GetComponent<tp::Text>()) t->SetText(p.type == PropsType::Coins ? CoinText(p.amount) : "");
  // "AdwindowsUICardRot": the card narrows to its edge and opens on its face.
  tp::NodeRef ref(card);
  card->DOScaleX(0.0f, 0.2f).SetEase(tp::Ease::InSine).OnComplete([ref] {
    if (!ref.Alive()) return;
    // Back and face are swapped at zero width, where the change cannot be seen.
    if (tp::Node* back = ref->Find("Back")) back->SetActive(false);
    if (tp::Node* face = ref->Find("Face")) face->SetActive(true);
    ref->DOScaleX(1.0f, 0.2f).SetEase(tp::Ease::OutSine);
  });
}

// Click has already started turning the picked card, which takes 0.4 s. The others follow after 1
// s, and the reward shows 1.7 s after that, leaving about 1.3 s to look at the open faces.
tp::Coroutine AdwindowsUI::Reveal() {
  co_await tp::Wait(0.5);
  AudioManage::Play2DME("通配任意牌");
  co_await tp::Wait(0.5);
  AudioManage::Play2DME("翻牌");
  for (int i = 0; i < kCards; ++i)
    if (i != selectIndex) Turn(i);
  co_await tp::Wait(1.7);
  // Display only: PayAdsPrize credited this prize before the window opened.
  ShowCreditedReward(prize_.type, prize_.amount);
  Close();
}

void AdwindowsUI::Close() { Des(); }

// ---- The explanation --------------------------------------------------------------------------

void ADSWarnUI::Awake() {
  MyUIBase::Awake();
  OnButton(FindPath("rect/Close"), [this] { Des(); });
}

// ---- Registration -----------------------------------------------------------------------------

void RegisterFreeCoins() {
  MyUiManager::RegisterWindow<FreeCoinsUI>(FreeCoinsUI::kWindowName);
  MyUiManager::RegisterWindow<AdwindowsUI>(AdwindowsUI::kWindowName);
  MyUiManager::RegisterWindow<ADSWarnUI>(ADSWarnUI::kWindowName);
  tp::Driver::AddStateField("freeCoins", [] {
    const FreeTimer ads = FreeCoins::GetAdsL();
    // An open window's own gift size is used, so the amount agrees with what the player sees. The
    // size affects only the amount, not whether the gift is ready or the time remaining.
    int gift = FreeCoins::bonusCoins;
    if (FreeCoinsUI* ui = FreeCoinsUI::instance.Get()) gift = ui->targetCoin;
    const FreeTimer g = FreeCoins::GetL(gift);
    nlohmann::json j{{"gift", {{"ready", g.ready}, {"remaining", g.remaining}, {"amount", g.amount}}},
                     {"ads", {{"ready", ads.ready}, {"remaining", ads.remaining}, {"amount", ads.amount}}},
                     {"adsToday", FreeCoinsRecord::DB_AdwindowsUICount()},
                     {"adsAvailable", FreeCoins::VideosInThisBuild()}};
    // This entry exists only while there is a window to ask.
    if (FreeCoinsUI* ui = FreeCoinsUI::instance.Get()) j["videoRequested"] = ui->AdsRequested();
    return j;
  });
}

}  // namespace game
