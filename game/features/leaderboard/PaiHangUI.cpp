/*
 * Draws the weekly ranking into a pool of row nodes that Awake builds once and Fill reuses. Show
 * makes sure a week is running, then Fill takes the sorted ids and counts from PHBWeek::LoadData,
 * passes each used slot to PHBItem::Init and notes the player's slot in playerRow. ScrollToPlayer
 * reads that slot, so Fill has to run before it. A coroutine renews the time label each second and
 * refills the rows when the week turns over.
 */
#include "game/features/leaderboard/PaiHangUI.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/gfx/Atlas.h"
#include "engine/gfx/Button.h"
#include "engine/gfx/RectTransform.h"
#include "engine/gfx/ScrollRect.h"
#include "engine/scene/Node.h"
#include "game/data/DataPHB.h"
#include "game/data/UserData.h"
#include "game/features/leaderboard/LeaderboardRecord.h"
#include "game/ui/CoinText.h"
#include "game/ui/WindowParts.h"

namespace game {

void PHBItem::Awake() {
  tp::Node* n = GetNode();
  image = FindPart<tp::Image>(n, "Image");
  iconimage = FindPart<tp::Image>(n, "Icon");
  numberText = FindPart<tp::Text>(n, "Number");
  nameText = FindPart<tp::Text>(n, "Name");
  redStarText = FindPart<tp::Text>(n, "RedStar");
  coinText = FindPart<tp::Text>(n, "Coin");
}

void PHBItem::Init(int i, int id, int count, const tp::Sprite* sprite) {
  SetLabel(numberText, std::to_string(i));
  const bool player = id == UserData::playId;
  SetLabel(nameText, player ? UserData::DB_PlayName() : DataPHB::Instance().GetKeyAndType(id, DataPHBType::Name));
  if (tp::Image* img = image.Get()) img->color = player ? tp::Color{0.6f, 1, 0.7f, 1} : tp::Color::White();
  if (tp::Image* icon = iconimage.Get()) {
    if (sprite) icon->sprite = *sprite;
    // The player has no picture until the social account gives one.
    icon->GetNode()->SetActive(sprite != nullptr);
  }
  SetLabel(redStarText, std::to_string(count));
  // The reward belongs to the place, not to the entrant: rank 1 reads table row 0 whoever holds
  // it.
  const std::string reward = DataPHB::Instance().GetKeyAndType(i - 1, DataPHBType::Reward);
  SetLabel(coinText, AmountText(reward));
}

void PaiHangUI::Awake() {
  MyUIBase::Awake();
  if (tp::Node* n = FindPath("rect/Time/Text")) timeText = n->GetComponent<tp::Text>();
  scrollRect = FindPath("rect/Scroll");
  conRect = FindPath("rect/Scroll/Content");
  for (int k = 0; k < kIcons; ++k) iconSprites.push_back(tp::Atlas::GetSprite("icons/avatar_" + std::to_string(k)));
  if (tp::Node* item = FindPath("rect/Scroll/Content/Item")) {
    // Copies first: a copy of a row carries no row component.
    std::vector<tp::Node*> slots{item};
    for (int k = 1; k < kSlots; ++k) slots.push_back(item->Instantiate(conRect.Get()));
    for (int k = 0; k < kSlots; ++k) {
      slots[k]->SetName("Item" + std::to_string(k));
      // Rows are placed by their centres, half a row down from the top: slot 0 at -40.95, slot 1
      // at -122.85.
      slots[k]->SetLocalPosition({0, -kRowHeight * (static_cast<float>(k) + 0.5f), 0});
      pHBItems.emplace_back(slots[k]->AddComponent<PHBItem>());
    }
  }
  BindPress(GetNode(), "rect/Close", this, &PaiHangUI::Close);
}

void PaiHangUI::Open(const UIArgs& objs) {
  InitLanguageUI();
  Show(objs);
}

void PaiHangUI::Show(const UIArgs& objs) {
  MyUIBase::Show(objs);
  // The window counts a week down, so one is running from the first look on.
  if (PHBWeek::IsOpen() && LeaderboardRecord::DB_PHBWeekDay0() == 0) PHBWeek::SaveNextWeekDay0();
  Fill();
  if (one) {
    one = false;
    StartSequence(ScrollLater());
  } else {
    ScrollToPlayer();
  }
  // Show can run again on the same window, so the earlier loop is stopped first; otherwise two
  // countdowns would run side by side.
  countdown_.Stop();
  countdown_ = StartSequence(Countdown());
}

void PaiHangUI::Fill() {
  std::vector<int> ids, counts;
  PHBWeek::LoadData(ids, counts);
  bool playerShown = false;
  playerRow = -1;
  for (int i = 0; i < static_cast<int>(pHBItems.size()); ++i) {
    PHBItem* item = pHBItems[i].Get();
    if (!item) continue;
    const bool used = i < static_cast<int>(ids.size());
    item->GetNode()->SetActive(used);
    if (!used) continue;
    int id = ids[i], count = counts[i];
    // The last slot goes to the player if no earlier one did. With 101 entries and 99 slots, a
    // player in place 100 takes over slot 98 and is drawn there as rank 99.
    const bool lastPlace = i == static_cast<int>(ids.size()) - 1 || i == static_cast<int>(pHBItems.size()) - 1;
    if (id == UserData::playId) playerShown = true;
    if (lastPlace && !playerShown) {
      id = UserData::playId;
      count = UserData::DB_PHBRedStarCountPlay();
      playerShown = true;
    }
    if (id == UserData::playId) playerRow = i;
    const tp::Sprite* icon = nullptr;
    if (id != UserData::playId) {
      const std::string& cell = DataPHB::Instance().GetKeyAndType(id, DataPHBType::Icon);
      int k = 0;
      std::from_chars(cell.data(), cell.data() + cell.size(), k);
      // A cell without a number leaves k at 0 and gives the first picture; an index out of range
      // leaves icon null, and Init hides the picture.
      if (k >= 0 && k < static_cast<int>(iconSprites.size())) icon = &iconSprites[k];
    }
    item->Init(i + 1, id, count, icon);
  }
  // The content is as tall as the filled rows, for example 99 * 81.9 = 8108.1, so unused slots add
  // no empty stretch to scroll through.
  if (conRect.Alive())
    if (auto* rt = conRect->GetComponent<tp::RectTransform>())
      rt->sizeDelta.y = static_cast<float>(std::min(ids.size(), pHBItems.size())) * kRowHeight;
}

tp::Coroutine PaiHangUI::ScrollLater() {
  co_await tp::Wait(0.1);
  ScrollToPlayer();
}

void PaiHangUI::ScrollToPlayer() {
  // playerRow is -1 when Fill placed no player row. Otherwise slot 10 lifts the content by 819.
  if (!conRect.Alive() || playerRow < 0) return;
  // The player's row goes to the top of the view (as far as the list reaches).
  conRect->SetLocalPosition({0, kRowHeight * static_cast<float>(playerRow), 0});
  if (scrollRect.Alive())
    if (auto* s = scrollRect->GetComponent<tp::ScrollRect>()) s->ScrollBy({0, 0});
}

// Has no exit of its own: it runs until stopped through countdown_.
tp::Coroutine PaiHangUI::Countdown() {
  while (true) {
    // A week that ends while the window is open is settled like any other: paid and restarted.
    if (PHBWeek::IsOpen() && PHBWeek::FinishWeekIfOver()) {
      SetLabel(timeText, "");
      Fill();
      ScrollToPlayer();
    }
    SetLabel(timeText, PHBWeek::FormatCountdown(PHBWeek::SecondsLeft()));
    co_await tp::Wait(1.0);
  }
}

}  // namespace game
