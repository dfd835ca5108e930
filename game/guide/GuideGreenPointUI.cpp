/*
 * Runs the level-1 walkthrough from two inputs: a timed sequence for the first two panels, and
 * calls from the table for the later ones. Each table step sets a flag that lets it happen once,
 * stops the timed sequence, sets `index` and lets ShowItem move the panels. Arrows run beside
 * this: CardWarn stores the playable cards, PlaceArrows copies them to `shownCards_` after a
 * delay, and Update checks them against the table every frame. HandClick5 ends it all by setting
 * the earlier flags too and starting the close.
 */
#include "game/guide/GuideGreenPointUI.h"

#include <algorithm>
#include <optional>

#include "engine/anim/Tween.h"
#include "engine/gfx/Graphic.h"
#include "engine/gfx/Text.h"
#include "engine/scene/Node.h"
#include "game/guide/GuideControl.h"
#include "game/guide/GuidePointerUI.h"
#include "game/table/Card.h"
#include "game/table/GameManage.h"
#include "game/ui/MyUiManager.h"

namespace game {

namespace {

constexpr float kOut = 2000;  // a panel's horizontal place off the screen

// Where an arrow over this card stands, or none once the card left the tableau or the stock.
std::optional<tp::Vec3> Above(Card* c) {
  if (!c || !c->GetNode()->ActiveInHierarchy()) return std::nullopt;
  tp::Vec3 at = c->GetNode()->Position();
  at.y += GuideGreenPointUI::kArrowAbove;
  return at;
}

}  // namespace

const char* GuideGreenPointUI::PanelKey(int index) {
  static const char* const keys[kPanels] = {
      "Tap a card one higher or one lower than the open card.",
      "Play many cards in a row for a streak!",
      "King and ace connect: play an ace on a king.",
      "No card fits? Tap the stock for a new card.",
      "Clear all the cards to win the level!",
  };
  // Out-of-range numbers take the nearest text: -1 gives the first, 7 the fifth.
  return keys[std::clamp(index, 0, kPanels - 1)];
}

void GuideGreenPointUI::Awake() {
  MyUIBase::Awake();
  // A window opened over the table (settings, the shop) hides the guide until it closes.
  stepsAside = true;
  for (tp::Graphic* g : GetNode()->GetComponentsInChildren<tp::Graphic>(true)) g->raycastTarget = false;
  for (int i = 0; i < kPanels; ++i) {
    tp::Node* p = FindPath("objs/p" + std::to_string(i));
    // A missing panel still takes its place as an empty reference, so that a position in `objs`
    // stays equal to the panel number.
    objs.emplace_back(p);
    if (!p) continue;
    p->SetLocalPosition({kOut, 0, 0});
    if (tp::Node* t = p->Find("Text"))
      if (auto* text = t->GetComponent<tp::Text>()) text->SetText(MyUiManager::Translate(PanelKey(i)));
  }
  // The first missing number ends the search: with a0, a1 and a3 in the layout, two arrows are
  // used.
  for (int i = 0;; ++i) {
    tp::Node* a = FindPath("arrows/a" + std::to_string(i));
    if (!a) break;
    arrrows.emplace_back(a);
  }
  bottomArrrow = FindPath("bottomArrrow");
  HideArrows();
}

void GuideGreenPointUI::OnDestroy() {
  // A later window may have taken over `instance` in Show, and must keep it.
  if (instance == this) instance = nullptr;
  MyUIBase::OnDestroy();
}

void GuideGreenPointUI::Show(const UIArgs& objs_) {
  instance = this;
  MyUIBase::Show(objs_);
  cor = StartSequence(PanelSequence());
  if (GameManage* gm = GameManage::instance) CardWarn(gm->GetWarnAllAdjacentCard());
}

void GuideGreenPointUI::ShowItem() {
  // One panel at a time: every other one leaves, whatever it was doing (a panel still sliding
  // in when the next is asked for, or one left standing when the walkthrough is shown again).
  for (int i = 0; i < static_cast<int>(objs.size()); ++i) {
    tp::Node* p = objs[i].Get();
    if (!p) continue;
    // Stops a slide still running, which would otherwise pull the panel against the new one.
    p->KillTweens();
    if (i == index) p->DOLocalMoveX(0, 0.5f).SetEase(tp::Ease::OutQuad);
    else if (p->LocalPosition().x != kOut) p->DOLocalMoveX(kOut, 0.3f);
  }
}

tp::Coroutine GuideGreenPointUI::PanelSequence() {
  index = 0;
  ShowItem();
  co_await tp::Wait(kPanelRead);
  index = 1;
  ShowItem();
}

// Needed before a later panel is shown: a sequence still waiting would set `index` back to 1 and
// bring the second panel in again.
void GuideGreenPointUI::StopPanels() { cor.Stop(); }

void GuideGreenPointUI::HideArrows() {
  for (auto& a : arrrows)
    if (tp::Node* n = a.Get()) n->SetActive(false);
  // Update switches arrows on from this list every frame, so hiding the nodes alone would last
  // only until the next one. The stock arrow stays while a stock card is still hinted.
  shownCards_.clear();
  if (!lastWarnBottomCards && bottomArrrow.Alive()) bottomArrrow->SetActive(false);
}

void GuideGreenPointUI::PlaceArrows() {
  shownCards_ = lastWarnCards;
  for (const auto& c : lastWarnCards)
    if (c) c->Warn(false);
  // Places the arrows now instead of at the next frame.
  Update(0);
}

tp::Coroutine GuideGreenPointUI::PlaceArrowsLater() {
  co_await tp::Wait(kArrowDelay);
  PlaceArrows();
}

void GuideGreenPointUI::CardWarn(const std::vector<Card*>& cards) {
  if (cards.empty() || isHandClick5) return;
  HideArrows();
  // A newer list replaces one still waiting, so two quick calls show only the second, 1.5 s after
  // it. The old arrows go at once.
  warnCor.Stop();
  lastWarnCards.assign(cards.begin(), cards.end());
  warnCor = StartSequence(PlaceArrowsLater());
}

bool GuideGreenPointUI::Click3(Card*) {
  if (isClick3) return false;
  StopPanels();
  isClick3 = true;
  index = 2;
  ShowItem();
  return true;
}

// A null card takes the hint away: Update then finds nothing to stand over and hides the stock
// arrow.
void GuideGreenPointUI::CardBottom2Warn(Card* card) {
  lastWarnBottomCards = card;
  if (card) card->Warn(false);
  Update(0);
}

bool GuideGreenPointUI::NoClick4(Card* stockTop) {
  if (isNoClick4) return false;
  // The wait has to stop as well as the list being emptied, or a hint asked for earlier would
  // still run its placing step while the stock is pointed at.
  warnCor.Stop();
  lastWarnCards.clear();
  HideArrows();
  CardBottom2Warn(stockTop);
  StopPanels();
  isNoClick4 = true;
  index = 3;
  ShowItem();
  return true;
}

void GuideGreenPointUI::NoClick4AfterReading() {
  // A repeated call starts the reading time again, so at most one stock step is pending.
  stockCor.Stop();
  stockCor = StartSequence(StockAfterReading());
}

tp::Coroutine GuideGreenPointUI::StockAfterReading() {
  co_await tp::Wait(kPanelRead);
  // The table is looked up after the wait because it may have gone meanwhile. The empty check also
  // guards the front() call below.
  GameManage* gm = GameManage::instance;
  // A play or a stock turn in the meantime has moved the walkthrough on by itself.
  if (!gm || isNoClick4 || isHandClick5 || gm->cards_BottomPos2.empty() || !gm->GetWarnAllAdjacentCard().empty())
    co_return;
  NoClick4(gm->cards_BottomPos2.front());
}

bool GuideGreenPointUI::HandClick5() {
  // Set even on a repeated call, so that neither Click3 nor NoClick4 can bring an earlier panel
  // back once a stock card has turned.
  isClick3 = isNoClick4 = true;
  if (isHandClick5) return false;
  warnCor.Stop();
  lastWarnCards.clear();
  // Must come before HideArrows, which leaves the stock arrow standing as long as this is set.
  lastWarnBottomCards = nullptr;
  HideArrows();
  StopPanels();
  isHandClick5 = true;
  index = 4;
  ShowItem();
  Close();
  return true;
}

void GuideGreenPointUI::HideAnim() { StartClose(Closing()); }

// The last panel stands 2 s before it slides out, and the window goes 2.3 s later. `isLevelGuide`
// therefore stays set for about 4.3 s after the close begins.
tp::Coroutine GuideGreenPointUI::Closing() {
  co_await tp::Wait(2.0);
  if (objs.size() > 4)
    if (tp::Node* p = objs[4].Get()) p->DOLocalMoveX(kOut, 0.3f);
  co_await tp::Wait(2.3);
  GuideControl::isLevelGuide = false;
  Des();
}

void GuideGreenPointUI::Update(float) {
  GameManage* gm = GameManage::instance;
  for (size_t i = 0; i < arrrows.size(); ++i) {
    tp::Node* a = arrrows[i].Get();
    if (!a) continue;
    // Arrows and cards pair up by position: with three arrows and two cards the third arrow is
    // hidden, and cards beyond the last arrow get none.
    Card* c = i < shownCards_.size() ? shownCards_[i].Get() : nullptr;
    // An arrow stands only over a card the waste pile takes now.
    const bool onTable = c && gm && gm->IsInTableau(c) && !gm->IsIntersect(c) && gm->JudgeAdjacent(c);
    const std::optional<tp::Vec3> at = onTable ? Above(c) : std::nullopt;
    a->SetActive(at && PlaceOver(*a, *at));
  }
  if (tp::Node* b = bottomArrrow.Get()) {
    Card* c = lastWarnBottomCards.Get();
    const std::optional<tp::Vec3> at = c && c->cardStatus == CardStatus::BottomPos2 ? Above(c) : std::nullopt;
    b->SetActive(at && PlaceOver(*b, *at));
  }
}

nlohmann::json GuideGreenPointUI::Target() const {
  // Reads what Update last switched on, so a card whose arrow is hidden is passed over, and
  // tableau cards come before the stock.
  for (size_t i = 0; i < arrrows.size() && i < shownCards_.size(); ++i)
    if (arrrows[i].Alive() && arrrows[i]->ActiveSelf() && shownCards_[i]) return SlotTarget(shownCards_[i].Get());
  if (bottomArrrow.Alive() && bottomArrrow->ActiveSelf()) return {{"stock", true}};
  return nullptr;
}

}  // namespace game
