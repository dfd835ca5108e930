// The special stock cards when they land on the waste pile, the wild and volcanic cards played
// from the buttons, the timed skill sequences, and undo with its price label.
#include <algorithm>
#include <cassert>
#include <string>

#include "engine/anim/Tween.h"
#include "engine/core/Random.h"
#include "engine/gfx/Canvas.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/gfx/Text.h"
#include "engine/input/TapArea.h"
#include "engine/scene/Node.h"
#include "game/audio/SoundNames.h"
#include "game/core/TableEvents.h"
#include "game/core/TableRules.h"
#include "game/data/UserData.h"
#include "game/guide/GuideControl.h"
#include "game/platform/SDKVarnel.h"
#include "game/table/BuildCard.h"
#include "game/table/Card.h"
#include "game/table/CardResources.h"
#include "game/table/GameBt.h"
#include "game/table/GameManage.h"
#include "game/table/GameUI.h"
#include "game/table/GreenPointUI.h"
#include "game/ui/CoinText.h"
#include "game/ui/MyUiManager.h"

namespace game {

namespace {

void Banner(const char* key) { MyUiManager::OpenUI<GreenPointUI>({std::string(key)}); }

}  // namespace

// Skill sequences can overlap, so the holds are counted and langAnimEndClick stays false until the
// last one is released. With two running, the first release takes the count from 2 to 1 and
// changes nothing; the second takes it to 0 and sets the flag.
GameManage::SkillHold::SkillHold(GameManage& gm) : gm_(&gm) {
  ++gm.skillHolds_;
  gm.langAnimEndClick = false;
}

// The hold forgets its table before it lowers the count, so releasing the same hold twice takes
// off one count, not two. If the table is already gone, nothing happens.
void GameManage::SkillHold::Release() {
  GameManage* gm = gm_.Get();
  gm_ = {};
  if (gm && --gm->skillHolds_ == 0) gm->langAnimEndClick = true;
}

// Copies of a hold share one flag, and one copy travels inside the flight's callback. When the
// last copy goes while the flag is still false, the flight ended without landing, and the deleter
// turns canClick back on; otherwise the table would go on ignoring taps. The weak reference covers
// a table destroyed before the flight.
GameManage::FlightHold::FlightHold(GameManage& gm) {
  gm.canClick = false;
  landed_ = std::shared_ptr<bool>(new bool(false), [ref = tp::ComponentRef<GameManage>(&gm)](bool* landed) {
    if (!*landed && ref) ref->canClick = true;
    delete landed;
  });
}

void GameManage::FlyEnd(Card* card) {
  int i = 0;
  for (Card* w : cards_BottomPos1) {
    // Later waste cards draw over earlier ones: three settled cards get -1000, -999 and -998. A
    // card in flight keeps the order it flies with but still uses up an index, so the others need
    // no renumbering around it.
    if (!w->inFly) w->SetSortingOrder(-1000 + i);
    ++i;
  }
  switch (card->cardSkillType) {
    case CardSkillType::Red:
    case CardSkillType::Black: {
      const bool red = card->cardSkillType == CardSkillType::Red;
      Banner(red ? "Red!!!" : "Black!!!");
      Play(Sound::kAddCards);
      currentCard = GetPos1Card();
      StartSequence(RedBlack(card, red ? std::vector<int>{1, 3} : std::vector<int>{0, 2}, red));
      break;
    }
    case CardSkillType::Golden:
      Banner("Golden!!!");
      Play(Sound::kAddCards);
      // The golden card stays on the pile as the current card, with wildGolden marking it, so no
      // sequence has to remove it afterwards.
      currentCard = card;
      wildGolden = true;
      break;
    case CardSkillType::AddCard_3:
      StartSequence(AddCard_3(card));
      Play(Sound::kAddCards);
      break;
    case CardSkillType::Volcanic:
      Play(Sound::kAddCards);
      // From here on the card belongs to the Volcanic sequence alone, which destroys it or drops
      // it off the table at its end.
      std::erase(cards_BottomPos1, card);
      Banner("King!!!");
      // The waste pile may hold nothing else; a card about to leave must not stay the one judged.
      currentCard = GetPos1Card();
      StartSequence(Volcanic(card));
      break;
    default: break;
  }
  PropsUseWarn();
  // Input comes back here even when a skill sequence was started above. The sequence guards its
  // own time through langAnimEndClick, not through canClick.
  canClick = true;
}

// A special stock card's first-meeting bubble at the waste pile: wait while it is up, and close
// it after 5 s so that a forgotten bubble cannot hold the table.
tp::Coroutine GameManage::WaitStockCardGuide() {
  double waited = 0;
  while (GuideControl::isBottom2SkillGuide) {
    if (waited >= 5.0) {
      GuideControl::CloseARBItem();
      break;
    }
    co_await tp::Wait(0.2);
    waited += 0.2;
  }
}

// Removes the open tableau cards whose abcd is in vs, 0.2 s apart, then the colour card itself.
// Cards are kept as weak references because any of them may be destroyed during a wait. The hold
// starts after the guide bubble, so reading the bubble does not count as skill time.
tp::Coroutine GameManage::RedBlack(Card* colourCard, std::vector<int> vs, bool isRed) {
  tp::ComponentRef<Card> colour(colourCard);
  if (!(isRed ? UserData::DB_IsOneRed() : UserData::DB_IsOneBlack()) &&
      (isRed ? GuideControl::InitOneOpenRedCard() : GuideControl::InitOneOpenBlackCard()))
    co_await WaitStockCardGuide();
  SkillHold hold(*this);
  co_await tp::Wait(1.0);
  // The whole set is chosen before the first card leaves. A matching card that is uncovered by
  // these removals is therefore not taken in the same run.
  std::vector<tp::ComponentRef<Card>> taken;
  for (Card* c : cards_ShowPos)
    if (!c->IsFish() && std::find(vs.begin(), vs.end(), c->abcd) != vs.end() && !IsIntersect(c)) taken.emplace_back(c);
  bool first = true;
  for (auto& ref : taken) {
    if (!first) co_await tp::Wait(0.2);
    first = false;
    if (outGame) break;
    // The table may have changed during the wait, so a card chosen earlier is checked again before
    // it is flown off.
    if (!ref || !IsInTableau(ref.Get())) continue;
    Play(Sound::kSkillRemove);
    FlyIng(ref.Get());
    if (ref) ref->RemoveCardShowTypeObj();
  }
  if (!outGame) ResetShowAllCard_();
  if (colour) std::erase(cards_BottomPos1, colour.Get());
  if (!taken.empty()) {
    if (colour && !colour->isOutScene) colour->GetNode()->Destroy();
    co_await tp::Wait(0.5);
  } else {
    co_await tp::Wait(0.5);
    if (colour && !colour->isOutScene) colour->OutScene_Down();
    // The leaving card must not remain the current one; SetNewPos1Card then picks its successor.
    // This path is for a colour card that found nothing to take.
    if (currentCard == colour.Get()) currentCard = nullptr;
    SetNewPos1Card();
    co_await tp::Wait(0.5);
  }
}

// Takes up to five open cards, one every 0.5 s after a first second, so five picks end about 3 s
// in. The open cards are read again for each pick, so a card uncovered by one pick can be the
// next. The caller must already have taken the volcanic card off the waste list.
tp::Coroutine GameManage::Volcanic(Card* volcanicCard) {
  tp::ComponentRef<Card> volcanic(volcanicCard);
  SkillHold hold(*this);
  co_await tp::Wait(1.0);
  for (int pick = 0; pick < 5; ++pick) {
    if (pick > 0) co_await tp::Wait(0.5);
    if (outGame) break;
    const std::vector<Card*> open = GetAllNoIsIntersect();
    if (open.empty()) {
      // With no open card left the skill is over early. The hold goes first, so the closing half
      // second no longer keeps langAnimEndClick false.
      hold.Release();
      if (volcanic && !volcanic->isOutScene) volcanic->OutScene_Down();
      co_await tp::Wait(0.5);
      co_return;
    }
    // VolcanicPick works on bit masks, one for the cards still on the tableau and one for the open
    // cards among them, and answers with a slot number. If no open card has that number, the first
    // open one is taken.
    uint64_t tableau = 0, uncovered = 0;
    for (const Card* t : cards_ShowPos) tableau |= SlotBit(t);
    for (const Card* t : open) uncovered |= SlotBit(t);
    const int slot = VolcanicPick(tableau, uncovered, pick);
    Card* c = open.front();
    for (Card* t : open)
      if (t->cardNumber == slot) c = t;
    const bool fish = c->IsFish();
    FlyIng(c);
    c->RemoveCardShowTypeObj();
    if (fish) {
      // A fish sits in the fish lists as well as on the tableau. Left there, it could still be
      // chosen as a partner by TapFish after it has gone.
      for (auto* list : {&bigFish, &littleFish, &bigFish_Open, &littleFish_Open}) std::erase(*list, c);
      if (!c->isOutScene) c->OutScene_Down();
    }
    Play(Sound::kSkillRemove);
  }
  if (volcanic && !volcanic->isOutScene) volcanic->GetNode()->Destroy();
  co_await tp::Wait(0.5);
}

// The card leaves the waste list and currentCard before SetNewPos1Card chooses again, and the
// three new cards are dealt last. If the game ended during the wait, the card still goes but
// nothing is dealt.
tp::Coroutine GameManage::AddCard_3(Card* addCard) {
  tp::ComponentRef<Card> card(addCard);
  if (!UserData::DB_IsOneAdd3Card() && GuideControl::InitOneOpenAdd3CoinCard()) co_await WaitStockCardGuide();
  SkillHold hold(*this);
  Banner("+3 Cards!!!");
  co_await tp::Wait(0.8);
  if (card) {
    std::erase(cards_BottomPos1, card.Get());
    if (!card->isOutScene) card->OutScene_Down();
    if (currentCard == card.Get()) currentCard = nullptr;
  }
  SetNewPos1Card();
  if (!outGame) Licensing(3, 0.3f);
}

// Builds a card at the button's anchor and puts it on the waste list at once, before its flight
// has begun. Without an anchor it starts at the waste pile itself. Both callers set backBtCount to
// 0 first, so undo cannot reach such a card.
Card* GameManage::MakeButtonCard(tp::Node* at, const tp::Sprite& face) {
  tp::Node* anchor = at ? at : bottom_Pos1;
  Card* c = Card::Create(anchor->Parent() ? anchor->Parent() : anchor);
  c->GetNode()->SetPosition(anchor->Position());
  c->GetNode()->SetRotation(anchor->Rotation());
  c->cardStatus = c->lastCardStatus = CardStatus::BottomPos1;
  c->number = 0;
  if (c->card_Forward) c->card_Forward->sprite = face;
  c->RotationCard(true, false);
  c->SetSortingOrder(-1);
  cards_BottomPos1.push_back(c);
  c->GetNode()->SetParent(bottom_Pos1, true);
  c->GetNode()->DOScale(1.0f, 0.3f);
  return c;
}

// The card of a button play starts where its button is on the screen.
void GameManage::PlaceAtButton(tp::Node*& anchor, const GameBt* bt, const char* name) {
  // If the button, its canvas or a parent node is missing, the anchor stays as it was. A null
  // anchor is then handled by MakeButtonCard. Once created, the anchor is kept through the
  // reference and moved on later plays.
  if (!bt || !bt->GetNode() || !GetNode() || !GetNode()->Parent()) return;
  const auto* canvas = bt->GetNode()->GetComponentInParent<tp::Canvas>();
  if (!canvas) return;
  if (!anchor) anchor = GetNode()->Parent()->AddChild(name);
  const tp::Vec3 at = canvas->NodePlaneToWorld({0, 0}, *bt->GetNode());
  anchor->SetPosition({at.x, at.y, 0});
}

void GameManage::UseWild() {
  PlaceAtButton(wild_Pos, wildBt, "wild_Pos");
  Banner("Wild!!!");
  backBtCount = 0;
  SetBackShowHide();
  wild = true;
  const FlightHold hold(*this);
  wildObj = MakeButtonCard(wild_Pos, CardResources::Instance().wild_Sprite);
  tp::ComponentRef<GameManage> self(this);
  wildObj->FlyPos(
      bottom_Pos1->Position(),
      [self, hold] {
        hold.Landed();
        if (self) self->canClick = true;
      },
      0.5f);
  TableEvents::used.Emit(TableAction::PlayWild);
}

void GameManage::UseVolcanic() {
  PlaceAtButton(volcanic_Pos, volcanicBt, "volcanic_Pos");
  Banner("King!!!");
  backBtCount = 0;
  SetBackShowHide();
  const FlightHold hold(*this);
  volcanicObj = MakeButtonCard(volcanic_Pos, CardResources::Instance().volcanic_Sprite);
  tp::ComponentRef<GameManage> self(this);
  tp::ComponentRef<Card> ref(volcanicObj);
  volcanicObj->FlyPos(
      bottom_Pos1->Position(),
      [self, ref, hold] {
        hold.Landed();
        if (!self) return;
        self->canClick = true;
        if (!ref || self->outGame) return;
        // The card was on the waste list only for its flight. It is taken off, and volcanicObj
        // cleared, before the sequence starts, as Volcanic expects. If the game ended meanwhile,
        // no sequence is started.
        std::erase(self->cards_BottomPos1, ref.Get());
        if (self->volcanicObj == ref.Get()) self->volcanicObj = nullptr;
        self->StartSequence(self->Volcanic(ref.Get()));
      },
      0.5f);
}

// Call this after any change to backBtCount. It also sets backText, which is more than a label:
// BackBottomPos2Card reads the price back from it.
void GameManage::SetBackShowHide() {
  if (backBtCount <= 0) {
    if (backBt) backBt->Show(false);
    return;
  }
  if (UserData::DB_FreeGoBackCount() > 0 || UserData::DB_PassLevel() < 3) backText = kFreeLabel;
  else backText = std::to_string(buildCard ? buildCard->GetBackCoin() : 0);
  // The button says what the undo costs before it is pressed.
  if (tp::Node* label = backBt ? backBt->GetNode()->Find("backText") : nullptr)
    if (auto* t = label->GetComponent<tp::Text>())
      t->SetText(backText == kFreeLabel ? MyUiManager::Translate(kFreeLabel) : AmountText(backText));
  if (backBt && !GuideControl::isLevelGuide) backBt->Show(true);
}

// Needs at least two waste cards, so that one is left to play on. Price and refund are settled
// first, and only then does the card move back to the stock or the tableau.
void GameManage::BackBottomPos2Card() {
  if (cards_BottomPos1.size() < 2 || outGame || backBtCount <= 0) return;
  // A card still in flight has not settled anywhere yet; taking it back would strand it.
  if (cards_BottomPos1.back()->inFly) return;
  Play(Sound::kButton);
  SetBackShowHide();
  int price = 0;
  if (GuideControl::isBackGuide) {
    // The undo tutorial's own undo is on the house.
    GuideControl::CloseBackItem();
    UserData::DB_IsOneBack(true);
  } else if (backText == kFreeLabel) {
    // The first levels are free on their own and leave the player's free undos alone.
    if (UserData::DB_PassLevel() >= 3 && UserData::DB_FreeGoBackCount() > 0)
      UserData::DB_FreeGoBackCount(UserData::DB_FreeGoBackCount() - 1);
  } else {
    price = std::max(0, std::atoi(backText.c_str()));
  }
  // The play taken back takes its coins with it (streak and bonus-card coins), but never
  // leaves the player below what they held before that play.
  Card* top = cards_BottomPos1.back();
  // Say the player held 500, the play paid 80 and the balance is now 560, because 20 were spent
  // since. The difference is 60, below the 80 paid, so 60 is taken back and the player returns to
  // 500. A turned stock card takes nothing back.
  const int takeBack = top->lastCardStatus == CardStatus::BottomPos2
                           ? 0
                           : std::clamp(UserData::DB_Coin() - top->playPaid.coinsBefore, 0, top->playPaid.coins);
  // The refund and the price must both be covered. On the priced path no coins, counts or cards
  // have changed yet, so leaving for the shop needs no rollback.
  if (UserData::DB_Coin() - takeBack < price) {
    MyUiManager::OpenUIWindow("ShopUI", {});
    return;
  }
  if (top->lastCardStatus != CardStatus::BottomPos2) {
    if (takeBack > 0) UserData::DB_Coin(UserData::DB_Coin() - takeBack);
    if (buildCard) {
      buildCard->streakBonus -= takeBack;
      buildCard->leftoverFractionalTokens -= top->playPaid.fraction;
    }
    // Cleared so that the same payment cannot be taken back twice. When a price follows, the coin
    // label waits for it and is refreshed once for both amounts.
    top->playPaid = {};
    if (takeBack > 0 && price == 0) GameUI::ResetCoinText();
  }
  if (price > 0) {
    UserData::DB_Coin(UserData::DB_Coin() - price);
    if (SDKVarnel* bridge = SDKVarnel::Instance.Get())
      bridge->AaddResourceEventWithFlowType(0, "金币", price, "回退", "Lv." + std::to_string(level));
    GameUI::ResetCoinText();
  }
  // Only undos paid for raise the price of the next one.
  if (price > 0 && buildCard) buildCard->AddBack();
  --backBtCount;
  SetBackShowHide();

  Card* c = cards_BottomPos1.back();
  cards_BottomPos1.pop_back();
  currentCard = GetPos1Card();
  if (c->lastCardStatus == CardStatus::BottomPos2) {
    c->GetNode()->SetParent(c->parentBeforeFlight ? c->parentBeforeFlight : bottom_Pos2, true);
    // The front of the stock is the next card to be turned, so the same card comes up again on the
    // next turn.
    cards_BottomPos2.insert(cards_BottomPos2.begin(), c);
    c->cardStatus = CardStatus::BottomPos2;
    c->RotationCard(false, false);
    c->SetSortingOrder(0);
    ResetBottomPos2Cards(false, 0.3f);
  } else {
    const FlightHold hold(*this);
    c->cardStatus = CardStatus::Show;
    if (auto* tap = c->TapAreaOf()) tap->SetEnabled(true);
    c->GetNode()->SetParent(show_Pos, true);
    c->GetNode()->DOScale(1.0f, 0.3f);
    cards_ShowPos.push_back(c);
    tp::ComponentRef<GameManage> self(this);
    c->FlyPos(
        c->GetLastPos(),
        [self, hold] {
          hold.Landed();
          if (!self) return;
          // The tableau is refreshed only on landing, when the card is back in its place and can
          // cover others again.
          self->ResetShowAllCard_();
          self->canClick = true;
        },
        0.3f);
    c->RotationCard_Z(true);
    c->SetSortingOrder(0);
  }
  if (!cards_BottomPos2.empty()) GameUI::ReadyEndCard(false);
  Combo(false);
  PropsUseWarn();
  // A card taken back loses its entry altogether, unlike a thrown card, whose entry stays with a
  // null card.
  if (buildCard) std::erase(buildCard->myWastePileCards, c);
  TableEvents::used.Emit(TableAction::Undo);
  _10LevelWarn();
}

// Only shows buttons and never hides one. On the Gamel line, wild needs level 3, and volcanic
// needs an owned one, the DB_SongVolcanic24 record or level 24; other lines show both.
void GameManage::ShowSkillButtons() {
  bool showWild = true, showVolcanic = true;
  if (levelType() == LevelType::Gamel) {
    showWild = level >= 3;
    showVolcanic = UserData::DB_Props(PropsType::Volcano) > 0 || UserData::DB_SongVolcanic24() || level > 23;
  }
  if (wildBt && showWild) wildBt->Show(true);
  if (volcanicBt && showVolcanic) volcanicBt->Show(true);
}

void GameManage::HideButtons() {
  for (GameBt* b : {backBt, wildBt, volcanicBt})
    if (b) b->Show(false);
}

void GameManage::AddCard_Bottom2Skill(CardSkillType kind) {
  Card* c = Card::Create(bottom_Pos2);
  c->GetNode()->SetPosition(bottom_Pos2->Position() + tp::Vec3{-20, 0, 0});
  c->Init(CardStatus::BottomPos2, 0, 0, {});
  c->InitSkillCard(CardStatus::BottomPos2, kind);
  // Added at the back, so the cards already in the stock are turned before it.
  cards_BottomPos2.push_back(c);
  ResetBottomPos2Cards(false, 0.3f);
}

}  // namespace game
