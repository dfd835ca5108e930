/*
 * Shows the sign-in cycle and lets the player claim from it. Show() restarts a finished cycle,
 * fills the cells from SignIn::Day() and sets the button to claim or close. GetClick() leaves the
 * rules and the payment to SignIn::Claim() and then redraws the marks from the record. The cells
 * and the window keep no claim state of their own, so the record must be up to date before a
 * redraw.
 */
#include "game/features/signin/Qiandao_KaPaiUI.h"
#include "game/ui/WindowParts.h"

#include "engine/app/Driver.h"
#include "engine/gfx/Atlas.h"
#include "engine/gfx/Button.h"
#include "engine/scene/Node.h"
#include "game/data/UserData.h"
#include "game/features/FeatureRewards.h"
#include "game/features/signin/SignInRecord.h"
#include "game/ui/CoinText.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/RewardUI.h"

namespace game {

// ---- A day cell -------------------------------------------------------------------------------

void QianDaoItem::Awake() {
  tp::Node* n = GetNode();
  if (tp::Node* c = n->Find("Img")) image = c->GetComponent<tp::Image>();
  if (tp::Node* c = n->Find("Count")) countText = c->GetComponent<tp::Text>();
  if (tp::Node* c = n->Find("Day")) dayText = c->GetComponent<tp::Text>();
  OKobj = n->Find("OK");
  stImg = n->Find("St");
  targetImg = n->Find("Target");
}

void QianDaoItem::Show(int i) {
  index = i;
  const SignInDay day = SignIn::Day(i);
  rewardIndex = day.rewardIndex;
  bxReward = day.bxReward;
  // A box draws its reward at the claim, so the cell shows no amount and leaves `count` as it was.
  if (day.IsBox()) {
    if (tp::Image* img = image.Get()) img->sprite = tp::Atlas::GetSprite("icons/box");
    SetLabel(countText, "");
  } else {
    count = day.count;
    if (tp::Image* img = image.Get()) img->sprite = RewardUI::GetPropsSprite(static_cast<PropsType>(rewardIndex));
    SetLabel(countText, "+" + CoinText(count));
  }
  SetLabel(dayText, MyUiManager::Translate("Day " + std::to_string(i + 1)));
  ResetIsGetData();
}

// The stored number is how many days are claimed, cells count from 0. With 3 claimed, cells 0 to 2
// show the OK mark and cell 3 the highlight; with 7 claimed, no cell is highlighted.
void QianDaoItem::ResetIsGetData() {
  const int number = SignInRecord::DB_QianDaoNumber();
  if (OKobj.Alive()) OKobj->SetActive(number >= index + 1);
  for (const tp::NodeRef& part : {stImg, targetImg})
    if (part.Alive()) part->SetActive(number == index);
}

// ---- The window -------------------------------------------------------------------------------

void Qiandao_KaPaiUI::Awake() {
  MyUIBase::Awake();
  for (int i = 0; i < SignIn::kDays; ++i)
    if (tp::Node* cell = FindPath("rect/Days/Day" + std::to_string(i + 1))) {
      auto* item = cell->GetComponent<QianDaoItem>();
      // Uses the cell's own component if it has one. Show() takes the list position as the day
      // index, so cells must be added in day order.
      qianDaoItems.emplace_back(item ? item : cell->AddComponent<QianDaoItem>());
    }
  bt = FindPath("rect/Bt");
  if (tp::Node* n = FindPath("rect/Bt/Text")) text = n->GetComponent<tp::Text>();
  if (tp::Node* n = FindPath("rect/TText")) ttext = n->GetComponent<tp::Text>();
  if (bt.Alive())
    if (auto* b = bt->GetComponent<tp::Button>()) b->AddListener([this] { GetClick(); });
  if (tp::Node* n = FindPath("rect/Close"))
    if (auto* b = n->GetComponent<tp::Button>()) b->AddListener([this] { Close(); });
}

void Qiandao_KaPaiUI::Show(const UIArgs& objs) {
  MyUIBase::Show(objs);
  // Must come before the cells are filled, or a finished cycle would still show seven claimed
  // days.
  SignIn::StartNewCycleIfDone();
  for (size_t i = 0; i < qianDaoItems.size(); ++i)
    if (QianDaoItem* cell = qianDaoItems[i].Get()) cell->Show(static_cast<int>(i));
  if (!SignIn::CanClaim()) {
    StartCountdown();
    SetLabel(text, MyUiManager::Translate("Close"));
  } else {
    // A countdown from an earlier Show() would otherwise write over the label cleared below.
    countdown_.Stop();
    SetLabel(text, MyUiManager::Translate("Receive"));
    SetLabel(ttext, "");
  }
}

// The same button claims and closes: when Claim() pays nothing, only Close() is left to do.
void Qiandao_KaPaiUI::GetClick() {
  // The claim itself refuses a second payment; the window only follows what it did.
  if (const auto reward = SignIn::Claim()) {
    // Claim() has already raised the stored number, so the highlight moves on to the next cell.
    for (auto& item : qianDaoItems)
      if (QianDaoItem* cell = item.Get()) cell->ResetIsGetData();
    StartCountdown();
    SetLabel(text, MyUiManager::Translate("Close"));
    // The amount was credited in Claim()'s batch; crediting it here again would pay twice.
    ShowCreditedReward(reward->type, reward->amount);
  }
  Close();
}

void Qiandao_KaPaiUI::Close() {
  countdown_.Stop();
  Des();
}

void Qiandao_KaPaiUI::StartCountdown() {
  countdown_.Stop();
  countdown_ = StartSequence(CountdownLoop());
}

// Has no end of its own and runs until countdown_ is stopped, which Close() does. Writing every
// 0.2 seconds keeps the shown second close to the clock.
tp::Coroutine Qiandao_KaPaiUI::CountdownLoop() {
  for (;;) {
    SetLabel(ttext, SignIn::Countdown());
    co_await tp::Wait(0.2);
  }
}

bool OfferSignInOnArrival() {
  if (!SignIn::CanClaim()) return false;
  // False also when the claim is open but the window could not be opened.
  return MyUiManager::OpenUI<Qiandao_KaPaiUI>() != nullptr;
}

void RegisterSignIn() {
  MyUiManager::RegisterWindow<Qiandao_KaPaiUI>(Qiandao_KaPaiUI::kWindowName);
  tp::Driver::AddStateField("signin", [] {
    nlohmann::json days = nlohmann::json::array();
    for (int i = 0; i < SignIn::kDays; ++i) {
      const SignInDay d = SignIn::Day(i);
      // A box reports its list of entries, any other day its type and count.
      days.push_back(d.IsBox()
                         ? nlohmann::json{{"box", d.bxReward}}
                         : nlohmann::json{{"type", Name(static_cast<PropsType>(d.rewardIndex))}, {"count", d.count}});
    }
    return nlohmann::json{{"number", SignInRecord::DB_QianDaoNumber()},
                          {"claimedToday", SignIn::ClaimedToday()},
                          {"canClaim", SignIn::CanClaim()},
                          {"countdown", SignIn::Countdown()},
                          {"days", days}};
  });
}

}  // namespace game
