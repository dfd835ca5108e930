/*
 * Fills and runs the mailbox window. Awake attaches a msgItem to the fixed rows it finds; Show
 * sets those up and rebuilds the leaderboard rows as copies of one hidden template row. A press
 * goes to MailBox, which decides and pays; a paid row then hides itself and asks the window to lay
 * out the remaining rows again.
 */
#include "game/features/mail/MessageRewardUI.h"

#include <string>

#include "engine/gfx/Button.h"
#include "engine/gfx/RectTransform.h"
#include "engine/scene/Node.h"
#include "game/data/UserData.h"
#include "game/ui/CoinText.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/WindowParts.h"

namespace game {

void msgItem::Awake() {
  tp::Node* n = GetNode();
  text = FindPart<tp::Text>(n, "Title");
  context = FindPart<tp::Text>(n, "Context");
  coinText = FindPart<tp::Text>(n, "Coin");
  btText = FindPart<tp::Text>(n, "Button/Text");
  BindPress(n, "Button", this, &msgItem::ClickGetReward);
}

void msgItem::Init(int i, int gapDay, MsgType type) {
  index = i;
  msgType = type;
  SetLabel(text, MyUiManager::Translate("Reward"));
  SetLabel(btText, MyUiManager::Translate("Reward"));
  const bool chest = i != 0;
  SetLabel(context,
           MyUiManager::Translate(chest ? "you got  a reward - wood chest" : "come back everyday for more coins"));
  // For display only: MailBox::ClaimDaily works out its own amount, so both places must agree on
  // 3750 and 3000. A chest's amounts are drawn at the claim, so its row shows no number.
  coinCount = gapDay > 1 ? 3750 : 3000;
  SetLabel(coinText, chest ? std::string() : CoinText(coinCount));
  if (tp::Node* icon = GetNode()->Find("CoinIcon")) icon->SetActive(!chest);
  GetNode()->SetActive(MailBox::IsWaiting(i));
}

void msgItem::PhbInit(int count, MsgType type) {
  msgType = type;
  // ClaimLeaderboard looks this amount up in the queue, so it must be the queued value unchanged.
  // The row's index plays no part for this type.
  coinCount = count;
  SetLabel(coinText, std::to_string(count));
  GetNode()->SetActive(true);
}

void msgItem::ClickGetReward() {
  bool paid = false;
  if (msgType == MsgType::PhbReward) {
    paid = MailBox::ClaimLeaderboard(coinCount);
  } else {
    paid = index == 0 ? MailBox::ClaimDaily(0).has_value() : MailBox::ClaimChest(index).has_value();
    if (paid && MessageRewardUI::onDailyClaimed) MessageRewardUI::onDailyClaimed();
  }
  // A claim the record could not take stays on show, to be claimed again.
  if (!paid) return;
  // Hidden before Relayout, which gives a slot to each active row.
  GetNode()->SetActive(false);
  if (auto* ui = GetNode()->GetComponentInParent<MessageRewardUI>()) ui->Relayout();
}

void MessageRewardUI::Awake() {
  MyUIBase::Awake();
  conRect = FindPath("rect/Scroll/Content");
  msgPHBObj = FindPath("rect/Scroll/Content/MsgPHB");
  for (int i = 0; i < MailBox::kDailyMessages; ++i)
    if (tp::Node* n = FindPath("rect/Scroll/Content/Msg" + std::to_string(i)))
      msgItems.emplace_back(n->AddComponent<msgItem>());
  BindPress(GetNode(), "rect/Close", this, &MessageRewardUI::Close);
}

void MessageRewardUI::Show(const UIArgs& objs) {
  MyUIBase::Show(objs);
  for (int i = 0; i < static_cast<int>(msgItems.size()); ++i)
    if (msgItem* m = msgItems[i].Get()) m->Init(i, UserData::DB_MessageGapDay(), MsgType::DayReward);
  for (auto& copy : phbCopies_)
    if (copy.Alive()) copy->Destroy();
  phbCopies_.clear();
  if (msgPHBObj.Alive() && conRect.Alive()) {
    // The template stays inactive so that Relayout gives it no slot; PhbInit activates the copies.
    msgPHBObj->SetActive(false);
    int k = 0;
    for (int amount : MailBox::PendingLeaderboard()) {
      tp::Node* copy = msgPHBObj->Instantiate(conRect.Get());
      copy->SetName("MsgPHB" + std::to_string(k++));
      copy->AddComponent<msgItem>()->PhbInit(amount, MsgType::PhbReward);
      phbCopies_.emplace_back(copy);
    }
  }
  Relayout();
}

void MessageRewardUI::Relayout() {
  if (!conRect.Alive()) return;
  int shown = 0;
  // A row's centre lies half a row below its top: with a height of 153 the first is at -76.5, the
  // second at -229.5, and two rows make the content 306 tall. Hidden rows and destroyed copies
  // take no slot.
  for (const auto& child : conRect->Children())
    if (child->ActiveSelf() && !child->IsDestroyed())
      child->SetLocalPosition({0, -kRowHeight * (static_cast<float>(shown++) + 0.5f), 0});
  if (auto* rt = conRect->GetComponent<tp::RectTransform>()) rt->sizeDelta.y = kRowHeight * static_cast<float>(shown);
  // An empty mailbox says so, and when mail comes, instead of a bare panel.
  if (tp::Node* empty = FindPath("rect/Empty")) empty->SetActive(shown == 0);
}

void MessageRewardUI::Close() { Des(); }

}  // namespace game
