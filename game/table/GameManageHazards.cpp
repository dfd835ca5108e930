// Cobwebs, bombs and fish on the tableau, and the hint that shakes the playable cards.
#include <algorithm>

#include "engine/anim/Tween.h"
#include "engine/input/TapArea.h"
#include "engine/scene/Node.h"
#include "game/audio/SoundNames.h"
#include "game/data/UserData.h"
#include "game/table/Bomb.h"
#include "game/table/BuildCard.h"
#include "game/table/Card.h"
#include "game/table/GameManage.h"
#include "game/table/GameUI.h"
#include "game/table/GreenPoint_UseSkillUI.h"
#include "game/ui/MyUiManager.h"

namespace game {

// Takes cobwebs, bombs and fish off the tableau in two ways. A play spends the top waste card on a
// cobweb or bomb, or sends one fish at another; the removers switched on for the game clear them
// without a throw. Each flight carries a FlightHold, so taps wait for the landing callback, which
// tests its component references before touching a card or controller that may be gone. Cards
// leave the lists before their animation starts, so the rules already see the new table. The two
// hint timers restart on request and count how long the player has been idle.
bool GameManage::WarnAllAdjacentCard(bool strong) {
  bool any = false;
  for (Card* c : GetAllNoIsIntersect())
    if (JudgeAdjacent(c)) {
      c->Warn(strong);
      any = true;
    }
  // With no tableau match, a strong hint shakes the front of the stock, the next card to turn. The
  // result stays false, so a caller can still tell that nothing on the tableau fits.
  if (!any && strong && !cards_BottomPos2.empty()) cards_BottomPos2.front()->Warn(true);
  return any;
}

namespace {

// A prop without an entry counts as off, and looking it up with find adds none.
bool PropOn(PropsType type) {
  const auto it = UserData::dic.find(type);
  return it != UserData::dic.end() && it->second;
}

}  // namespace

void GameManage::ApplySwitchedOnProps() {
  std::vector<PropsType> used;
  if (UseProps_Cobweb()) used.push_back(PropsType::Cobweb);
  if (!outGame && UseProps_Bomb()) used.push_back(PropsType::Bomb);
  if (!outGame) UseProps_Fish();
  GameUI::ResetSkillItem(cards_ShowPos);
  PropsUseWarn();
  if (!used.empty()) MyUiManager::OpenUI<GreenPoint_UseSkillUI>({used});
}

bool GameManage::UseProps_Cobweb() {
  if (!PropOn(PropsType::Cobweb)) return false;
  bool any = false;
  // A cobweb card counts only while its decoration is still there; otherwise a card already
  // cleared would reset undo and report the prop as used.
  for (Card* c : GetAllTypeCard(CardSkillType::Cobweb))
    if (c->cardShowTypeObj) {
      c->RemoveCobwebTypeObj();
      any = true;
    }
  if (any) {
    backBtCount = 0;
    SetBackShowHide();
    ResetShowAllCard(0.8f);
  }
  return any;
}

bool GameManage::UseProps_Bomb() {
  if (!PropOn(PropsType::Bomb)) return false;
  bool any = false;
  for (Card* c : GetAllTypeCard(CardSkillType::Bomb)) {
    // Stop the ring first: the card lingers 0.8 s before it flies off.
    if (c->cardShowTypeObj)
      if (auto* b = c->cardShowTypeObj->GetComponent<game::Bomb>()) b->o = false;
    c->RemoveBombTypeObj();
    any = true;
    RemoveFromTableau(c);
    // A bomb leaves together with its card, so this may finish the game; the undo reset and the
    // refresh are then skipped.
    if (outGame) return true;
  }
  if (any) {
    backBtCount = 0;
    SetBackShowHide();
    ResetShowAllCard(0.8f);
  }
  return any;
}

void GameManage::UseProps_Fish() {
  if (!PropOn(PropsType::Fish)) return;
  // Both kinds are copied into one list first, because the loop edits the fish lists and the
  // tableau.
  std::vector<Card*> fish = GetAllTypeCard(CardSkillType::Fish_Big);
  for (Card* c : GetAllTypeCard(CardSkillType::Fish_Little)) fish.push_back(c);
  for (Card* c : fish) {
    canClick = false;
    // Done before the one-second wait, so that no other step can pick a fish that is only waiting
    // to leave.
    for (auto* list : {&bigFish, &littleFish, &bigFish_Open, &littleFish_Open}) std::erase(*list, c);
    RemoveFromTableau(c);
    StartSequence([](tp::ComponentRef<GameManage> self, tp::ComponentRef<Card> card) -> tp::Coroutine {
      co_await tp::Wait(1.0);
      Play(Sound::kWildSkill);
      // The card may be gone after the wait, but undo, refresh and taps still have to be put
      // right.
      if (card && !card->isOutScene) card->OutScene();
      if (!self) co_return;
      self->backBtCount = 0;
      self->SetBackShowHide();
      self->ResetShowAllCard_();
      self->canClick = true;
    }(tp::ComponentRef<GameManage>(this), tp::ComponentRef<Card>(c)));
    if (outGame) return;
  }
}

void GameManage::PropsUseWarn() {
  if (outGame) return;
  // Stopping the old timer makes every call start the count afresh. With the prop on the delay is
  // 1 s whatever the level; without it, DB_PassLevel at 11 leaves the delay at 0 and no timer
  // runs.
  hintTimer_.Stop();
  double delay = 0;
  // Read directly: the prop list is empty until the level-start dialog has filled it.
  if (PropOn(PropsType::Warn)) delay = 1;
  else if (UserData::DB_PassLevel() <= 10) delay = 5;
  if (delay <= 0) return;
  // The reference and the delay are parameters, not captures: the coroutine frame keeps its
  // parameters, while captures would die with the temporary lambda.
  hintTimer_ = StartSequence([](tp::ComponentRef<GameManage> self, double d) -> tp::Coroutine {
    co_await tp::Wait(d);
    if (!self || self->outGame) co_return;
    ++self->hintsShown;
    self->ShowHint(false);
    self->hintUp = true;
  }(tp::ComponentRef<GameManage>(this), delay));
}

void GameManage::_10LevelWarn() {
  // Lowered before the level test, so a standing hint is cleared on later levels too, where no
  // timer starts.
  hintUp = false;
  if (UserData::DB_PassLevel() > 5) return;
  earlyHintTimer_.Stop();
  earlyHintTimer_ = StartSequence([](tp::ComponentRef<GameManage> self) -> tp::Coroutine {
    for (;;) {
      co_await tp::Wait(4.0);
      if (!self || self->outGame) co_return;
      ++self->hintsShown;
      self->ShowHint(false);
      self->hintUp = true;
    }
  }(tp::ComponentRef<GameManage>(this)));
}

void GameManage::ArmBombs() {
  for (Card* c : cards_ShowPos)
    if (c->cardSkillType == CardSkillType::Bomb && c->cardShowTypeObj &&
        !c->cardShowTypeObj->GetComponent<game::Bomb>())
      c->cardShowTypeObj->AddComponent<game::Bomb>();
}

void GameManage::LoseByExplosion() {
  // A second bomb running out during the end sequence must not start it again.
  if (endRunning_) return;
  outGame = false;  // the explosion only stopped input; the end itself starts here
  OutGame(false);
}

// Cobweb and bomb share the throw: the top waste card flies at the hazard and is used up. When
// the waste pile is left empty the stock turns at once so that something can be played on.
Card* GameManage::TakeThrowCard() {
  if (cards_BottomPos1.empty()) return nullptr;
  backBtCount = 0;
  SetBackShowHide();
  wild = wildGolden = false;
  canClick = false;
  Card* thrown = cards_BottomPos1.back();
  cards_BottomPos1.pop_back();
  // The thrown card is destroyed when its flight ends, but its rank stays in the pool that later
  // stock cards take their ranks from (the solver plans those ranks ahead).
  if (buildCard)
    for (BuildCard::WasteEntry& e : buildCard->myWastePileCards)
      if (e.card == thrown) e.card = nullptr;
  currentCard = GetPos1Card();
  thrown->SetSortingOrder(1);
  return thrown;
}

void GameManage::ThrowLanded() {
  canClick = true;
  Play(Sound::kWildAny);
  if (cards_BottomPos1.empty() && !cards_BottomPos2.empty() && !outGame)
    OpenBottomPos2Card(cards_BottomPos2.front(), true, true);
}

void GameManage::Cobweb(Card* card) {
  Card* thrown = TakeThrowCard();
  if (!thrown) return;
  Play(Sound::kBreakWeb);
  card->RemoveCobwebTypeObj();
  tp::ComponentRef<GameManage> self(this);
  const FlightHold hold(*this);
  thrown->FlyPos_Cobweb(
      card->GetNode()->Position(),
      [self, hold] {
        // Marks the flight as finished, so that the hold's own release leaves canClick to
        // ThrowLanded and whatever it starts.
        hold.Landed();
        if (self) self->ThrowLanded();
      },
      0.3f);
  ReShowCard(card);
  Combo(true);
}

void GameManage::Bomb(Card* card) {
  Card* thrown = TakeThrowCard();
  if (!thrown) return;
  // Unlike a cobweb card, which stays in play, the bomb card leaves the tableau now and only its
  // picture waits for the throw.
  RemoveFromTableau(card);
  Play(Sound::kBreakWeb);
  // Taking the decoration away stops the countdown with it.
  card->RemoveCobwebTypeObj();
  if (auto* tap = card->TapAreaOf()) tap->SetEnabled(false);
  tp::ComponentRef<GameManage> self(this);
  tp::ComponentRef<Card> target(card);
  const FlightHold hold(*this);
  thrown->FlyPos_Cobweb(
      card->GetNode()->Position(),
      [self, target, hold] {
        hold.Landed();
        if (target && !target->isOutScene) target->OutScene();
        if (!self) return;
        GameManage* gm = self.Get();
        gm->ThrowLanded();
        gm->ResetShowAllCard(0);
      },
      0.3f);
  ReShowCard(card);
  Combo(true);
}

bool GameManage::TapFish(Card* card) {
  const bool big = card->cardSkillType == CardSkillType::Fish_Big;
  const auto& others = big ? littleFish : bigFish;
  const auto& othersOpen = big ? littleFish_Open : bigFish_Open;
  if (!others.empty()) {
    if (othersOpen.empty()) return false;
    FishEatFish(card, big);
    return true;
  }
  RemoveFromTableau(card);
  if (!card->isOutScene) card->OutScene();
  for (auto* list : {&bigFish, &littleFish, &bigFish_Open, &littleFish_Open}) std::erase(*list, card);
  ResetShowAllCard(0);
  return true;
}

void GameManage::FishEatFish(Card* targetCard, bool big) {
  backBtCount = 0;
  SetBackShowHide();
  const FlightHold hold(*this);
  Card* bigF = big ? targetCard : bigFish_Open.front();
  Card* smallF = big ? littleFish_Open.front() : targetCard;
  // Off the lists at once: no later tap or skill may pick a fish that is already being eaten.
  for (auto* list : {&bigFish, &littleFish, &bigFish_Open, &littleFish_Open}) {
    std::erase(*list, bigF);
    std::erase(*list, smallF);
  }
  // Both have left play: a tap on them while they fly and shrink belongs to the card beneath.
  for (Card* f : {bigF, smallF})
    if (auto* tap = f->TapAreaOf()) tap->SetEnabled(false);
  std::erase(cards_ShowPos, smallF);
  RemoveFromTableau(bigF);
  Play(Sound::kBreakWeb);
  bigF->SetSortingOrder(1);
  tp::ComponentRef<GameManage> self(this);
  tp::ComponentRef<Card> b(bigF), s(smallF);
  bigF->FlyPos(
      smallF->GetNode()->Position(),
      [self, b, s, hold] {
        hold.Landed();
        if (s && !s->isOutScene) s->GetNode()->Destroy();
        if (b && !b->isOutScene) {
          tp::Node* n = b->GetNode();
          b->StartSequence([](tp::Node* node) -> tp::Coroutine {
            co_await node->DOScale(1.5f, 0.3f);
            co_await node->DOScale(0.0f, 0.2f);
            node->Destroy();
          }(n));
        }
        if (!self) return;
        self->canClick = true;
        self->ResetShowAllCard(0);
        Play(Sound::kWildAny);
      },
      0.5f);
  ReShowCard(bigF);
  ReShowCard(smallF);
  Combo(true);
  if (!outGame) ResetShowAllCard_();
}

}  // namespace game
