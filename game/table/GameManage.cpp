/*
 * Runs one game at the card table, from building the deal to writing its result. A tap enters
 * through OnCardTap, which turns a stock card or plays a tableau card; a card that reaches the
 * waste pile becomes currentCard, the one the next rank is compared with. The lists of tableau,
 * stock and waste cards change at once, while flights and the turning of uncovered cards finish
 * later in callbacks and coroutines, which hold checked references because a card or the table may
 * be gone by then. Clearing the tableau or leaving calls OutGame, which starts the end sequence.
 */
#include "game/table/GameManage.h"
#include "game/data/PlayerOptions.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/gfx/Atlas.h"
#include "engine/gfx/Screen.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/input/TapArea.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/AudioManage.h"
#include "game/audio/SoundNames.h"
#include "game/core/TableEvents.h"
#include "game/core/TableRules.h"
#include "game/data/LevelManage.h"
#include "game/data/RecordBatch.h"
#include "game/guide/GuideControl.h"
#include "game/guide/GuideGreenPointUI.h"
#include "game/platform/SDKVarnel.h"
#include "game/table/BuildCard.h"
#include "game/table/Card.h"
#include "game/table/CardResources.h"
#include "game/table/DealCheck.h"
#include "game/table/GameBt.h"
#include "game/table/GameUI.h"
#include "game/table/GreenPointUI.h"
#include "game/table/WinPointUI.h"
#include "game/ui/AddCoinTextUI.h"
#include "game/ui/AddCoinUI.h"
#include "game/ui/CoinRefresh.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/Route.h"
#include "game/ui/WarnUI.h"

namespace game {

namespace {

bool Contains(const std::vector<Card*>& list, const Card* c) {
  return std::find(list.begin(), list.end(), c) != list.end();
}

bool HasRank(const Card* c) { return c->number >= 1 && c->number <= 13; }

}  // namespace

void GameManage::Play(std::string_view sound) {
  // The effects switch holds on the table too.
  if (!AudioManage::orMusicEffect()) return;
  if (soundHook) soundHook(sound);
  AudioManage::PlayME(sound);
}

void GameManage::PlayRefusal() { Play(Sound::Refusal(tp::Random::Looks().Range(1, 3))); }

// --- Rules -----------------------------------------------------------------------------------

bool GameManage::IsAdjacentRank(int a, int b) {
  // Ranks form a ring: 13 fits 12 and 1, and 1 fits 13 and 2. Equal ranks do not fit.
  return std::abs(a - b) == 1 || (a == 13 && b == 1) || (a == 1 && b == 13);
}

// The wild flag is tested first, so under a wild card even a card without a rank fits. Otherwise a
// number of 0 or -1 means there is no rank to compare, and nothing fits before a currentCard
// exists.
bool GameManage::JudgeAdjacent(const Card* card) const {
  if (wild) return true;
  if (!card || card->number == 0 || card->number == -1 || !currentCard) return false;
  return IsAdjacentRank(card->number, currentCard->number);
}

bool GameManage::IsInTableau(const Card* card) const { return Contains(cards_ShowPos, card); }

// A card names its covers by slot number, and it counts as covered while one of those slots is
// still in cards_ShowPos. With covers 4 and 7, removing 4 changes nothing until 7 has gone too.
// Taking a card out of that list is therefore what uncovers the cards under it.
bool GameManage::IsIntersect(const Card* card) const {
  for (int slot : card->coveredByCards)
    for (const Card* c : cards_ShowPos)
      if (c->cardNumber == slot) return true;
  return false;
}

// This is more than a query: each uncovered card that has a node is also turned face up on the
// way. The const methods below collect cards without turning them.
std::vector<Card*> GameManage::GetAllNoIsIntersect() {
  std::vector<Card*> out;
  for (Card* c : cards_ShowPos)
    if (!IsIntersect(c)) {
      if (c->GetNode()) c->RotationCard(true, false);
      out.push_back(c);
    }
  return out;
}

std::vector<Card*> GameManage::GetWarnAllAdjacentCard() const {
  std::vector<Card*> out;
  for (Card* c : cards_ShowPos)
    if (!IsIntersect(c) && !c->isOutScene && JudgeAdjacent(c)) out.push_back(c);
  return out;
}

// With a wild card waiting the answer is true without looking at the tableau.
bool GameManage::IsJudgeAdjacent() const { return wild || !GetWarnAllAdjacentCard().empty(); }

std::vector<Card*> GameManage::GetAllNorAdjacentCard() const {
  std::vector<Card*> out;
  for (Card* c : cards_ShowPos) {
    const auto k = c->cardSkillType;
    if (!IsIntersect(c) && (k == CardSkillType::None || k == CardSkillType::AddCoin || k == CardSkillType::Cobweb ||
                            k == CardSkillType::Bomb))
      out.push_back(c);
  }
  return out;
}

std::vector<Card*> GameManage::GetAllTypeCard(CardSkillType kind) const {
  std::vector<Card*> out;
  for (Card* c : cards_ShowPos)
    if (!IsIntersect(c) && c->cardSkillType == kind) out.push_back(c);
  return out;
}

bool GameManage::GoldenUsable() const {
  for (const Card* c : cards_ShowPos)
    if (!IsIntersect(c) && !c->isOutScene && GoldenTakes(c->cardSkillType)) return true;
  return false;
}

// When GetPos1Card gives no card, the old currentCard is kept.
void GameManage::SetNewPos1Card() {
  if (Card* top = GetPos1Card()) currentCard = top;
}

// --- Actions ---------------------------------------------------------------------------------

namespace {
// How each tap on the table of the first ten levels turned out goes to the analytics log.
void ReportTap(int level, bool yes) {
  if (UserData::DB_PassLevel() > 10) return;
  if (SDKVarnel* bridge = SDKVarnel::Instance.Get()) bridge->Upmylog("Lv." + std::to_string(level), yes ? "Yes" : "No");
}
}  // namespace

// The tests run in order: a stock card, the top of the waste, then a tableau card. A tap on a
// waste card does nothing and makes no sound, while whatever falls through to the end, including a
// tap made when input is not accepted, gets the refusal sound.
void GameManage::OnCardTap(Card* card) {
  if (card->isOutScene) return;
  if (AcceptsInput()) {
    if (card->cardStatus == CardStatus::BottomPos2) {
      // A golden card that nothing uncovered can take would otherwise hold the stock for good.
      if (card->bottomPos2CanClick && !wild && (!wildGolden || !GoldenUsable())) {
        // Turning the stock gives up an unusable golden card, so its flag has to go before the new
        // card is opened.
        wildGolden = false;
        card->AnimIdle();
        OpenBottomPos2Card(card, false, true);
        card->cardStatus = CardStatus::BottomPos1;
        return;
      }
      if (wild) MyUiManager::OpenUI<WarnUI>({std::string("There is currently a wild card, please use it!")});
      else if (wildGolden)
        MyUiManager::OpenUI<WarnUI>({std::string("There is currently a Golden card, please use it!")});
    } else if (card->cardStatus == CardStatus::BottomPos1) {
      return;
    } else if (card->isShow_BF || card->cardSkillType == CardSkillType::Fish_Big) {
      // A big fish may be tapped while it is covered or face down; other covered cards are refused
      // here.
      if (IsIntersect(card) && card->cardSkillType != CardSkillType::Fish_Big) {
        PlayRefusal();
        return;
      }
      const auto kind = card->cardSkillType;
      // The wild card comes before the tests of the kind, so it takes a fish, cobweb or bomb card
      // the same way as a plain one.
      if (wild) {
        OutShowCard(card);
      } else if (wildGolden) {
        // Under a golden card, bombs and cobwebs are cleared without comparing ranks; the plain
        // branches further down demand a match first.
        if (GoldenPlays(kind)) {
          OutShowCard(card);
        } else if (kind == CardSkillType::Bomb) {
          if (GuideControl::isGuide) GuideControl::ClickItem();
          Bomb(card);
          ReportTap(level, true);
        } else if (kind == CardSkillType::Cobweb) {
          if (GuideControl::isGuide) GuideControl::ClickItem();
          Cobweb(card);
          ReportTap(level, true);
        } else {
          PlayRefusal();
          ReportTap(level, false);
        }
      } else if (card->IsFish()) {
        const bool eaten = TapFish(card);
        if (!eaten) card->ShakeRotation();
        ReportTap(level, eaten);
      } else if (kind == CardSkillType::Cobweb && card->cardShowTypeObj) {
        const bool matches = JudgeAdjacent(card);
        if (matches) {
          Cobweb(card);
        } else {
          card->ShakeRotation();
          card->WebTap();
        }
        ReportTap(level, matches);
      } else if (kind == CardSkillType::Bomb && card->cardShowTypeObj) {
        const bool matches = JudgeAdjacent(card);
        if (matches) {
          Bomb(card);
        } else {
          card->ShakeRotation();
        }
        ReportTap(level, matches);
      } else {
        OutShowCard(card);
      }
      return;
    }
  }
  PlayRefusal();
}

// Plays a tableau card if it fits or if a wild or golden card is waiting. A mismatch returns false
// and leaves the lists and the streak as they were.
bool GameManage::OutShowCard(Card* card) {
  if (!JudgeAdjacent(card) && !wild && !wildGolden) {
    card->ShakeRotation();
    Play(Sound::kMismatch);
    if (levelType() == LevelType::Gamel) ReportTap(level, false);
    return false;
  }
  ReportTap(level, true);
  // Read before FlyIng, which clears the flag.
  const bool usedWild = wild;
  // If this was the last tableau card, the game has ended by the time this call returns, so the
  // code below has to cope with empty lists.
  FlyIng(card);
  // A plain card played without a wild adds to the count; a special card or a play under a wild
  // leaves it as it is.
  if (!usedWild && card->cardSkillType == CardSkillType::None) {
    ++backBtCount;
    SetBackShowHide();
  }
  if (GuideGreenPointUI::instance) {
    auto* g = GuideGreenPointUI::instance;
    const bool firstPlay = g->Click3(card);
    const auto matching = GetWarnAllAdjacentCard();
    g->CardWarn(matching);
    // When nothing fits, the stock is the only way on; after the first play the king-and-ace
    // panel it has just opened is read first.
    if (!g->isNoClick4 && matching.empty() && !cards_BottomPos2.empty()) {
      if (firstPlay) g->NoClick4AfterReading();
      else g->NoClick4(cards_BottomPos2.front());
    }
  }
  if (GuideControl::isGuide &&
      (card->cardSkillType == CardSkillType::None || card->cardSkillType == CardSkillType::AddCoin))
    GuideControl::ClickItem();
  _10LevelWarn();
  return true;
}

// currentCard must already be the played card here, because the near-win sound compares the one
// card left with it. Removing the last card wins the game.
void GameManage::RemoveFromTableau(Card* card) {
  std::erase(cards_ShowPos, card);
  if (cards_ShowPos.size() == 1 && JudgeAdjacent(cards_ShowPos.front())) Play(Sound::kWinNear);
  if (cards_ShowPos.empty()) OutGame(true);
}

void GameManage::FlyIng(Card* card) {
  // The flags are copied and cleared before anything else. The copies steer the rest of the play
  // and the landing callback, while the rank tests made further down must no longer see a waiting
  // wild card.
  const bool usedWild = wild, usedGolden = wildGolden;
  wild = wildGolden = false;
  // The wild card leaves the waste pile now, whatever ends the played card's flight (a throw at a
  // cobweb or bomb replaces its completion); its picture stays under the card until it lands.
  if (usedWild && wildObj) {
    std::erase(cards_BottomPos1, wildObj);
    // The node reference is a parameter and not a capture: parameters are copied into the
    // coroutine's frame, while captures would die with the temporary lambda at the first wait.
    StartSequence([](tp::NodeRef wildNode) -> tp::Coroutine {
      co_await tp::Wait(kPlayFlight);
      if (wildNode.Alive()) wildNode->Destroy();
    }(tp::NodeRef(wildObj->GetNode())));
    wildObj = nullptr;
  }
  if (usedWild || usedGolden) Play(Sound::kWildAny);
  const bool fish = card->IsFish();
  // A fish leaves the table for good: no fish list may keep it (eating would reach a dead card).
  if (fish)
    for (auto* list : {&bigFish, &littleFish, &bigFish_Open, &littleFish_Open}) std::erase(*list, card);
  // A fish does not join the waste pile or become currentCard; any other card does both at once,
  // before its flight has ended, so the next tap is already judged against it.
  if (!fish) {
    card->cardStatus = CardStatus::BottomPos1;
    cards_BottomPos1.push_back(card);
    card->GetNode()->SetParent(bottom_Pos1, true);
    card->GetNode()->DOScale(1.0f, 0.3f);
    currentCard = card;
  }
  card->SetSortingOrder(1);
  tp::ComponentRef<Card> ref(card);
  tp::ComponentRef<GameManage> self(this);
  card->FlyPos_Rot(
      bottom_Pos1->Position(),
      [ref, self, usedWild, usedGolden] {
        if (!self || !ref) return;
        GameManage* gm = self.Get();
        Card* c = ref.Get();
        int i = 0;
        // Cards at rest are ordered by their place in the pile, from -1000 up, so the third has
        // -998. A card still in flight keeps its own order so that it stays on top, but it is
        // counted, which keeps order and place in step.
        for (Card* w : gm->cards_BottomPos1) {
          if (!w->inFly) w->SetSortingOrder(-1000 + i);
          ++i;
        }
        if (usedWild || usedGolden) {
          c->RemoveCardShowTypeObj();
          if (c->IsFish()) {
            std::erase(gm->cards_BottomPos1, c);
            c->GetNode()->Destroy();
          }
          // The card that landed may have been a fish just taken out of the pile, so currentCard
          // is read from the top again.
          gm->SetNewPos1Card();
        }
        gm->PropsUseWarn();
      },
      kPlayFlight);
  // Comes after currentCard is set, as RemoveFromTableau compares with it.
  RemoveFromTableau(card);
  ResetShowAllCard(0);
  // Raises lastCount before ReShowCard reads it: on the fifth play in a row the count is already 5
  // when the bonus is worked out.
  Combo(true);
  ReShowCard(card);
}

// Announces the cleared card, then pays its streak bonus and shows it. The event goes out even
// without a buildCard; the payment needs one.
void GameManage::ReShowCard(Card* card) {
  if (card) TableEvents::cardCleared.Emit({card->number, card->abcd, card->cardSkillType});
  if (!buildCard) return;
  // GetStreakBonus may change the carried fraction, so it is read before and after, and the card
  // keeps the difference. Going from 0.75 to 0.25 is stored as -0.5.
  const float fractionBefore = buildCard->leftoverFractionalTokens;
  const int a = static_cast<int>(buildCard->GetStreakBonus(lastCount, card->cardSkillType));
  // DB_Coin must be read here, before PayCoins adds to it, as undoing needs the balance from
  // before the play.
  card->playPaid = {a, UserData::DB_Coin(), buildCard->leftoverFractionalTokens - fractionBefore};
  PayCoins(a);
  const AddCoinUI::Paid paid{a};
  const tp::Vec3 pos = card->GetNode()->Position() + tp::Vec3{0, 1.8f, 0};
  const bool coinCard = card->cardSkillType == CardSkillType::AddCoin;
  // Every fifth play in a row, at counts 5, 10 and so on, shows the streak text in place of the
  // usual one, even for a coin card. The coin card's own panel below opens in both cases.
  if (lastCount % 5 != 0) {
    if (!coinCard) {
      MyUiManager::OpenUI<AddCoinUI>({paid, pos});
    } else {
      Play(Sound::kCoinCardCollect);
      MyUiManager::OpenUI<AddCoinTextUI>({paid, pos, std::string("Bonus!")});
    }
  } else {
    MyUiManager::OpenUI<AddCoinTextUI>({paid, pos, std::string("Streak!")});
  }
  if (coinCard) {
    MyUiManager::OpenUI<GreenPointUI>({std::string("Bonus Coins!!!")});
    if (GuideControl::isCoinGuide) GuideControl::CloseAddCoinCardItem();
  }
}

void GameManage::PayCoins(int coins) {
  if (coins == 0) return;
  UserData::DB_Coin(UserData::DB_Coin() + coins);
  CoinRefresh::Call(CoinRefresh::GameUI_ResetCoin);
}

// Keeps two counts of plays in a row. lastCount has no limit and feeds the bonus, while
// OutShowCardCount picks the sound and stops at kComboCount so that it stays within the sounds
// there are. A turned stock card sets them back to 0 and 1.
void GameManage::Combo(bool o) {
  GameUI::Last(o, static_cast<int>(cards_ShowPos.size()));
  if (o) {
    Play(Sound::Combo(OutShowCardCount));
    OutShowCardCount = std::min(OutShowCardCount + 1, Sound::kComboCount);
    ++lastCount;
  } else {
    OutShowCardCount = 1;
    lastCount = 0;
  }
}

// The refresh does not run inside this call: a delay of 0 still waits for the next frame, so the
// caller can finish changing the lists first. If the table is gone by then, nothing happens.
void GameManage::ResetShowAllCard(float f) {
  StartSequence([](tp::ComponentRef<GameManage> self, float delay) -> tp::Coroutine {
    if (delay > 0) co_await tp::Wait(delay);
    else co_await tp::NextFrame();
    if (self) self->ResetShowAllCard_();
  }(tp::ComponentRef<GameManage>(this), f));
}

// The first pass turns every tableau card to match its cover, so a card that is covered again goes
// face down. The second handles cards uncovered for the first time; openStatus marks them, so that
// each fish joins its open list once. The switched-on props are applied once after the loop,
// however many cards opened.
void GameManage::ResetShowAllCard_() {
  if (outGame) return;
  for (Card* c : cards_ShowPos) c->RotationCard(!IsIntersect(c), false);
  bool anyNew = false;
  for (Card* c : cards_ShowPos) {
    if (IsIntersect(c) || c->openStatus) continue;
    c->openStatus = true;
    anyNew = true;
    if (c->cardSkillType == CardSkillType::Fish_Big) bigFish_Open.push_back(c);
    if (c->cardSkillType == CardSkillType::Fish_Little) littleFish_Open.push_back(c);
    if (c->cardSkillType == CardSkillType::AddCoin && langAnimEndClick && !UserData::DB_IsOneOpenAddCoinCard())
      GuideControl::InitOneOpenAddCoinCard(c->GetNode()->Position());
  }
  if (anyNew) ApplySwitchedOnProps();
  Level3Tip();
}

// On level 3, the first time nothing on the table can be played, the wild card is introduced.
void GameManage::Level3Tip() {
  // gameStar stays false through the deal, so the refreshes made while dealing cannot bring up the
  // guide.
  if (outGame || !gameStar) return;
  if (levelType() == LevelType::Gamel && level == 3 && !UserData::DB_SongWild2_3() && !IsJudgeAdjacent()) {
    // The guide writes the mark together with its gift; the mark is set here too when it is away.
    GuideControl::InitCardSkillGuide();
    UserData::DB_SongWild2_3(1);
  }
}

// Moves a stock card to the waste and makes it currentCard. `o_`, set for the deal's first card,
// keeps a plain card out of backBtCount. `isWarn`, set for the player's tap, points out the
// tableau cards that still fitted the old card.
void GameManage::OpenBottomPos2Card(Card* card, bool o_, bool isWarn) {
  if (!card || !buildCard) return;
  if (isWarn && !GetWarnAllAdjacentCard().empty()) {
    for (Card* c : GetWarnAllAdjacentCard()) c->Warn(false);
    if (!UserData::DB_IsOneBack()) GuideControl::InitCardSkillGuide_Back();
  }
  // The last plain stock card may be swapped for one chosen to suit the tableau, if LastCardHelpOn
  // allows it.
  if (LastCardHelpOn(levelType(), UserData::DB_PassLevel(), level, isBuyCard) && cards_BottomPos2.size() == 1 &&
      card->cardSkillType == CardSkillType::None) {
    // The pick is drawn from the table as it stands, as the solver draws it.
    uint64_t tableau = 0, ranked = 0;
    // One mask holds all slots still on the table, the other just those that are uncovered and
    // carry a rank from 1 to 13. A card in slot 5 sets bit 5, the value 32.
    for (const Card* c : cards_ShowPos) tableau |= SlotBit(c);
    for (const Card* c : GetAllNoIsIntersect())
      if (HasRank(c)) ranked |= SlotBit(c);
    const int slot = LastCardPick(tableau, ranked);
    for (const Card* c : cards_ShowPos)
      if (slot >= 0 && c->cardNumber == slot) {
        card->Init(CardStatus::BottomPos2, LastCardRank(c->number), tp::Random::Global().Range(0, 4), card->lastPos);
        break;
      }
  }
  Play(Sound::kStockFlip);
  auto& pool = buildCard->myWastePileCards;
  if (card->IsStockSpecial()) {
    std::erase(pool, card);
    backBtCount = 0;
    SetBackShowHide();
  } else if (!o_) {
    ++backBtCount;
    SetBackShowHide();
  }
  const int count = static_cast<int>(cards_BottomPos2.size());
  if (count >= 10) {
    // Looks ahead to the card ten places from the end of the stock: with 24 cards that is index
    // 14, and with exactly 10 it is index 0. A plain card there whose suit is still 0 takes its
    // face from an earlier waste entry.
    Card* target = cards_BottomPos2[count - 10];
    if (target->suit == 0 && target->cardSkillType == CardSkillType::None && pool.size() >= 2) {
      const int n = static_cast<int>(pool.size());
      const int s = tp::Random::Global().Range(1, n);
      int pos = s;
      // Walks once round the pool from a random start, passing over kinds 9 to 13. The walk wraps
      // to 1 and not to 0, so the newest entry is not drawn: with n = 4 and s = 3 it tries 3, 1,
      // 2. If all of them are special, the target keeps its face.
      do {
        const BuildCard::WasteEntry& src = pool[pos];
        if (static_cast<int>(src.kind) < 9 || static_cast<int>(src.kind) > 13) {
          target->suit = src.suit;
          target->abcd = src.abcd;
          target->number = src.number;
          target->InitNumColor();
          break;
        }
        pos = pos + 1 >= n ? 1 : pos + 1;
      } while (pos != s);
    }
  }
  // Added after the draw above, so a card cannot be copied on the turn that opens it. It goes to
  // the front, the place that draw leaves out.
  if (!card->IsStockSpecial()) pool.insert(pool.begin(), BuildCard::WasteEntry::Of(card));
  const FlightHold hold(*this);
  card->RotationCard(true, false);
  card->GetNode()->SetParent(bottom_Pos1, true);
  tp::ComponentRef<Card> ref(card);
  tp::ComponentRef<GameManage> self(this);
  card->FlyPos(
      bottom_Pos1->Position(),
      [ref, self, hold] {
        // Called before the references are tested, so that the hold hears of the landing even if
        // the card or the table has gone.
        hold.Landed();
        if (self && ref) self->AfterTurnArrived(ref.Get());
      },
      0.2f);
  std::erase(cards_BottomPos2, card);
  ResetBottomPos2Cards(false, 0.3f);
  card->cardStatus = CardStatus::BottomPos1;
  card->bottomPos2CanClick = false;
  cards_BottomPos1.push_back(card);
  card->GetNode()->DOScale(1.0f, 0.3f);
  // Set while the card is still flying, so ranks are compared with it from now on.
  currentCard = card;
  if (cards_BottomPos2.empty()) {
    GameUI::ReadyEndCard(true);
    // One card short of the win: the owned wild card would take it.
    if (cards_ShowPos.size() == 1 && UserData::DB_Props(PropsType::Wild) > 0 && wildBt) wildBt->Warn();
  }
  // Turning a stock card ends the run of plays.
  Combo(false);
  if (cards_ShowPos.size() == 1) {
    const Card* last = cards_ShowPos.front();
    const auto k = last->cardSkillType;
    if (JudgeAdjacent(last) || k == CardSkillType::Golden || k == CardSkillType::Volcanic ||
        (k == CardSkillType::Black && last->abcd % 2 == 0) || (k == CardSkillType::Red && last->abcd % 2 == 1))
      Play(Sound::kWinNear);
  }
  Level3Tip();
  if (GuideGreenPointUI::instance && !GuideGreenPointUI::instance->isHandClick5)
    GuideGreenPointUI::instance->HandClick5();
  if (!GuideControl::isGuide && card->cardSkillType == CardSkillType::Golden && !UserData::DB_GoldenGuide()) {
    std::vector<Card*> playable;
    for (Card* c : cards_ShowPos)
      if (!IsIntersect(c) && GoldenTakes(c->cardSkillType)) playable.push_back(c);
    GuideControl::InitCardSkillGuide_Golden(playable);
  }
  _10LevelWarn();
}

// The stock-card arrival: plain cards only re-open input; the special kinds act with the skills.
void GameManage::AfterTurnArrived(Card* card) {
  int i = 0;
  for (Card* w : cards_BottomPos1) {
    if (!w->inFly) w->SetSortingOrder(-1000 + i);
    ++i;
  }
  (void)i;
  FlyEnd(card);
}

// Adds cards to the end of the stock. The front card is turned next, so the new ones come after
// those still there. The undo count starts again from 0, and a purchase of five sets isBuyCard,
// which LastCardHelpOn takes into account.
void GameManage::Licensing(int count, float time) {
  if (!buildCard) return;
  backBtCount = 0;
  SetBackShowHide();
  if (count == 5) isBuyCard = true;
  for (Card* c : buildCard->Licensing(bottom_Pos2, count, false)) cards_BottomPos2.push_back(c);
  GameUI::ReadyEndCard(cards_BottomPos2.empty());
  ResetBottomPos2Cards(false, time);
}

void GameManage::ResetBottomPos2Cards(bool open, float time) {
  std::vector<float> offsets(cards_BottomPos2.size());
  float offset = 0;
  // Each card lies 0.2 beyond the one before, and 0.1 once the fan has reached -5, which takes
  // about 25 cards.
  for (float& o : offsets) o = offset -= offset <= -5 ? 0.1f : 0.2f;
  // A long stock is drawn closer together so that it stays clear of the prop strip and on screen.
  const float squeeze = offsets.empty() || offsets.back() >= -kMaxStockFan ? 1.0f : kMaxStockFan / -offsets.back();
  // The squeeze scales all offsets alike: a fan twice as long as kMaxStockFan is drawn at half the
  // spacing. stockDirection mirrors it, and just the front card can be tapped.
  for (size_t i = 0; i < cards_BottomPos2.size(); ++i)
    cards_BottomPos2[i]->SetBottomPos2Cards({0, -180, 0},
                                            {offsets[i] * squeeze * stockDirection, 0, static_cast<float>(i)}, i == 0,
                                            open, time);
}

void GameManage::ApplyHandedness(bool leftHanded) {
  // Returns without storing the side if the nodes are not set yet, so that a later call still does
  // the mirroring.
  if (!bottom_Pos1 || !bottom_Pos2) return;
  const float s = leftHanded ? -1.0f : 1.0f;
  // The mirroring negates x, so doing it twice for the same side would put everything back.
  if (s == stockDirection) return;
  stockDirection = s;
  // The strip's own offsets as the scene builds them, mirrored.
  if (tp::Node* strip = bottom_Pos1->Parent()) {
    const tp::Vec3 p = strip->LocalPosition();
    strip->SetLocalPosition({-p.x, p.y, p.z});
  }
  for (tp::Node* n : {bottom_Pos1, bottom_Pos2}) {
    const tp::Vec3 p = n->LocalPosition();
    n->SetLocalPosition({-p.x, p.y, p.z});
  }
  ResetBottomPos2Cards(false, 0);
}

// A coin card keeps its bonus if at least one of its covers has covers of its own, that is, if it
// lies two layers deep or more. A coin card with no covers at all counts as shallow and loses the
// bonus.
void GameManage::StripShallowBonusCoins() {
  for (Card* c : cards_ShowPos) {
    if (c->cardSkillType != CardSkillType::AddCoin) continue;
    bool shallow = true;
    for (int slot : c->coveredByCards) {
      const Card* cover = buildCard ? buildCard->GetC(slot) : nullptr;
      if (cover && !cover->coveredByCards.empty()) shallow = false;
    }
    if (shallow) c->RemoveAddCoin();
  }
}

void GameManage::OutGame(bool o) {
  // The end comes once: a second call, such as leaving just after the winning play, does nothing.
  if (outGame) return;
  GameUI::OutObj();
  outGame = true;
  GameUI::ReadyEndCard(false);
  // The deal must not go on behind the result, nor walk the lists emptied here.
  opening_.Stop();
  // The stars count the cards the player left, not the emptied table.
  const int cardsLeft = static_cast<int>(cards_ShowPos.size());
  for (Card* c : cards_ShowPos) c->OutScene();
  cards_ShowPos.clear();
  for (Card* c : cards_BottomPos1) c->OutScene_Down();
  // After a win the stock stays in its list, because RecordWin pays for each card left and
  // EndSequence then sends them away one by one.
  if (!o) {
    for (Card* c : cards_BottomPos2) c->OutScene();
    cards_BottomPos2.clear();
  }
  cards_BottomPos1.clear();
  currentCard = nullptr;
  HideButtons();
  StartSequence(EndSequence(o, cardsLeft));
}

// Loses at once without sending the cards away or emptying the lists. It tests endRunning_, which
// EndSequence sets, so it cannot start a second end.
void GameManage::SpeedLose() {
  if (endRunning_) return;
  outGame = true;
  opening_.Stop();
  StartSequence(EndSequence(false, static_cast<int>(cards_ShowPos.size())));
}

// --- Start-up and sequences ----------------------------------------------------------------

void GameManage::Awake() {
  instance = this;
  PlayerOptions::changed.Connect(this, [this](PlayerOption option) {
    if (option == PlayerOption::FourColourSuits) ApplyFaceColours();
    if (option == PlayerOption::LeftHanded) ApplyHandedness(PlayerOptions::DB_LeftHanded());
  });
}

void GameManage::ApplyFaceColours() {
  const bool four = PlayerOptions::DB_FourColourSuits();
  if (CardResources* res = CardResources::instance) res->UseFourColours(four);
  // Faces are swapped by name, so special stock faces (red, golden ...) stay as they are.
  for (Card* card : tp::SceneManager::Global().SceneRoot().GetComponentsInChildren<Card>()) {
    if (!card->card_Forward) continue;
    tp::Sprite& face = card->card_Forward->sprite;
    const std::string wanted = PlayerOptions::FaceSpriteName(face.name, four);
    // The sprite is fetched again just when the name changes.
    if (wanted != face.name) face = tp::Atlas::GetSprite(wanted);
  }
}

// Both get false outside a running game, so the waits of the opening and of the end do not count
// as blocked time.
void GameManage::Update(float dt) {
  const bool running = gameStar && !outGame;
  inputBlock.Step(running && !AcceptsInput(), dt);
  skillBlock.Step(running && !langAnimEndClick, dt);
}

void GameManage::OnDestroy() {
  // Another table may have claimed the pointer in the meantime, so just its holder clears it.
  if (instance == this) instance = nullptr;
  AddCoinUI::entryCost = nullptr;
}

// Adapts the scene to screens narrower than 16:9. At 4:3, d is about 0.44, so the background grows
// by 1.44 and hightSizes shrink to 0.56. `ff` is 1 at a ratio of 2, about 1.11 at 16:9 and 1.33 at
// 4:3; b2Sizes stop at 1.18, but the caller gets the uncapped value. The factors multiply the
// present scales, so a second call would add up.
void GameManage::FitScreen(float& ff) {
  const tp::Vec2 size = tp::Screen::Size();
  const float r = size.y > 0 ? size.x / size.y : 16.0f / 9.0f;
  const float d = 16.0f / 9.0f - r;
  if (d > 0) {
    const float t = std::clamp(d, 0.0f, 1.0f);
    if (backGround) backGround->SetLocalScale(backGround->LocalScale() * (1 + t));
    for (tp::Node* n : hightSizes) n->SetLocalScale(n->LocalScale() * (1 - t));
  }
  ff = (r - 2) * -0.5f + 1;
  for (tp::Node* n : b2Sizes) n->SetLocalScale(n->LocalScale() * std::min(ff, 1.18f));
}

void GameManage::Start() {
  ApplyHandedness(PlayerOptions::DB_LeftHanded());
  startCoin = UserData::DB_Coin();
  gameStar = false;
  AudioManage::PlayM(Sound::kMusicTable, true);
  float ff = 1;
  FitScreen(ff);
  cards_ShowPos.clear();
  level = Route::Level();
  try {
    levelData = LevelManage::GetLevelData(level);
  } catch (const std::exception& e) {
    StartSequence(LoadFailed(e.what()));
    return;
  }
  // The loader can fail in two ways, by throwing or by returning no data, and both end in
  // LoadFailed.
  if (!levelData) {
    StartSequence(LoadFailed("level " + std::to_string(level) + ": no level data"));
    return;
  }
  if (SDKVarnel* bridge = SDKVarnel::Instance.Get()) bridge->GAengterlevel(level, UserData::DB_Coin(), levelType());
  entryCost = levelData->entryGameCoin;
  AddCoinUI::entryCost = [] { return entryCost; };
  buildCard = GetNode()->GetComponent<BuildCard>();
  if (!buildCard) buildCard = GetNode()->AddComponent<BuildCard>();
  // Must come before the cards are built, since it moves on the random source they are drawn from.
  PrepareDeal(*levelData, levelType(), level);
  cards_ShowPos = buildCard->BuildCard_Show(levelData, ff, show_Pos, level);
  if (show_Pos->Parent()) show_Pos->Parent()->SetLocalScale(show_Pos->Parent()->LocalScale() * ff);
  cards_BottomPos2 = buildCard->BuildCard_Bottom2(bottom_Pos2);
  RecordDeal(*this);
  // All fish are listed here, covered or not; ResetShowAllCard_ adds them to the open lists as
  // they are uncovered.
  for (Card* c : cards_ShowPos) {
    if (c->cardSkillType == CardSkillType::Fish_Big) bigFish.push_back(c);
    if (c->cardSkillType == CardSkillType::Fish_Little) littleFish.push_back(c);
  }
  ArmBombs();
  opening_ = StartSequence(OpeningSequence());
}

tp::Coroutine GameManage::LoadFailed(std::string error) {
  tp::Log::Error("GameScene: " + error);
  // With outGame set, TableGameRunning is false and OutGame returns at once, so a level that did
  // not start is not counted as a loss.
  outGame = true;
  MyUiManager::OpenUI<WarnUI>({std::string("Level could not be loaded")});
  co_await tp::Wait(2.0);
  if (onLevelLoadFailed) {
    onLevelLoadFailed(error);
  } else if (tp::Engine* e = tp::Engine::Current()) {
    e->RequestQuit();
  }
}

// Deals the cards and hands the table to the player. The order matters: cards fly out, then the
// uncovered ones turn, the first stock card is opened, and the timer and gameStar come last, after
// any guide has closed, so that reading it costs no time.
tp::Coroutine GameManage::OpeningSequence() {
  co_await tp::Wait(0.1);
  if (GuideControl::InitSkillAnim() && GuideControl::isGuideAnim)
    co_await tp::WaitUntil([] { return !GuideControl::isGuideAnim; }, 0.2);
  GameUI::InitUseProps();
  UserData::DB_GetTotalPlay(UserData::DB_GetTotalPlay() + 1);
  TableEvents::gameStarted.Emit();
  StripShallowBonusCoins();
  co_await tp::Wait(0.2);
  Play(Sound::kDeal);
  // A snapshot: the list may change between the cards' starts.
  std::vector<tp::ComponentRef<Card>> deal(cards_ShowPos.begin(), cards_ShowPos.end());
  for (const auto& c : deal) {
    if (!c) continue;
    if (isSpeedCard) {
      c->MoveLastPos_SpeedTest();
    } else {
      // One card starts every 0.07 seconds, so 30 cards take about 2.1 seconds; the speed test
      // starts them all together.
      c->MoveLastPos();
      co_await tp::Wait(0.07);
    }
  }
  ResetBottomPos2Cards(false, 0.4f);
  co_await tp::Wait(0.5);
  // Runs alongside, so the opening does not wait for the tableau to settle.
  StartSequence(CentreTableau());
  ResetShowAllCard(0);
  if (!cards_BottomPos2.empty()) {
    Card* top = cards_BottomPos2.front();
    OpenBottomPos2Card(top, true, false);
  }
  // From level 24 on, a player without the volcano prop gets the guide on level 24 itself, and the
  // mark is set either way. Owning the prop before that level sets the mark at once, so the guide
  // is skipped later.
  if (levelType() == LevelType::Gamel && level >= 24 && !UserData::DB_SongVolcanic24() &&
      UserData::DB_Props(PropsType::Volcano) <= 0) {
    if (level == 24) GuideControl::InitCardSkillGuide_Volcano();
    UserData::DB_SongVolcanic24(1);
  } else if (levelType() == LevelType::Gamel && level <= 23 && UserData::DB_Props(PropsType::Volcano) > 0) {
    UserData::DB_SongVolcanic24(1);
  }
  ShowSkillButtons();
  co_await tp::Wait(0.5);
  if (GuideControl::Init() && GuideControl::isGuide) co_await tp::WaitUntil([] { return !GuideControl::isGuide; }, 0.2);
  GameUI::StartTimes(static_cast<float>(levelData->timeStarR), static_cast<int>(levelData->myCardPost.size()));
  gameStar = true;
  // The refreshes of the deal ran before the game started; the tip looks once more now.
  Level3Tip();
  if (levelType() == LevelType::Gamel && level == 1 && !UserData::DB_OnePlayLevel(1)) GuideControl::Level_1Guide();
}

tp::Coroutine GameManage::CentreTableau() {
  float smallest = 100000, largest = 0;
  for (Card* c : cards_ShowPos) {
    const float y = c->GetLastPos().y;
    smallest = std::min(smallest, y);
    largest = std::max(largest, y);
  }
  if (cards_ShowPos.empty()) co_return;
  // Works from the cards' resting heights, not from where they are in flight. Cards from 0 to 3
  // have their middle at 1.5, so the tableau moves down by 1.1.
  const tp::Vec3 target = show_Pos->Position() - tp::Vec3{0, (smallest + largest) / 2 - 0.4f, 0};
  for (;;) {
    const tp::Vec3 p = show_Pos->Position();
    const tp::Vec3 d = target - p;
    if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) < 0.05f) break;
    // Each step covers 5% of the distance left, so the movement slows down and would not arrive
    // exactly; that is why the loop stops below 0.05. A shift of 1.1 takes 61 steps.
    show_Pos->SetPosition(p + d * 0.05f);
    co_await tp::Wait(0.002);
  }
}

namespace {
// The figures of the game's end besides its coins and stars.
void FillFinishedGame(GameManage& gm, const BuildCard::Figures& f) {
  FinishedGame& done = gm.finished;
  done.line = GameManage::levelType();
  done.level = gm.level;
  done.coal = f.coal;
  done.streak = f.streak;
  done.speed = f.speed;
  done.completionBonus = f.completionBonus;
  done.timeBonus = f.timeBonus;
  done.stockCashed = GameManage::bootom2OutCount;
  done.entryCost = GameManage::entryCost;
  done.startCoin = gm.startCoin;
}
}  // namespace

// Works out all the coins of the win and writes them with the stars and the streak before the end
// animation runs, so that what follows on screen is just for show.
void GameManage::RecordWin() {
  GameUI::Star();
  win = {};
  BuildCard::Figures f;
  // This win counts towards its own bonus; the raised streak is stored further down.
  const int winStreak = UserData::DB_Streak() + 1;
  if (buildCard) {
    for (size_t k = 0; k < cards_BottomPos2.size(); ++k)
      win.stock.push_back(static_cast<int>(buildCard->GetStockBonus(static_cast<int>(k))));
    // Read first because the flowers are the amount by which GetWinBonus raises streakBonus.
    const int64_t streakBefore = buildCard->streakBonus;
    finished.totalBonus = static_cast<int>(buildCard->GetWinBonus(f, winStreak, GameUI::GetTime()));
    win.flowers = static_cast<int>(buildCard->streakBonus - streakBefore);
  } else {
    finished.totalBonus = 0;
  }
  // Has to be set before FillFinishedGame, which copies it into the result.
  bootom2OutCount = static_cast<int>(win.stock.size());
  FillFinishedGame(*this, f);
  win.completion = f.completionBonus;
  win.time = f.timeBonus;
  const auto coin2 = UserData::dic.find(PropsType::Coin2);
  if (coin2 != UserData::dic.end() && coin2->second) win.doubled = finished.totalBonus;
  // The coins for single plays are not in this sum, since ReShowCard has already paid them.
  int coins = win.flowers + win.completion + win.time + win.doubled;
  for (int a : win.stock) coins += a;
  RecordBatch batch;
  {
    // The capture covers the writes and both events, and its block closes before the batch is
    // committed.
    RecordBatch::Capture capture(batch);
    win.record = WinRecord::Write(level, finished.stars);
    UserData::DB_Streak(winStreak);
    UserData::DB_Coin(UserData::DB_Coin() + coins);
    TableEvents::won.Emit(finished.totalBonus);
    TableEvents::starsCollected.Emit(win.record.newStars);
  }
  // A win the record cannot take: the notice says so (the win screen shows it all the same).
  (void)batch.Commit();
  win.recorded = true;
  finished.recorded = true;
  finished.doubled = win.doubled > 0;
  finished.newStars = win.record.newStars;
  finished.storedStars = win.record.stars;
  CoinRefresh::Call(CoinRefresh::GameUI_ResetCoin);
  tp::Log::Info("GameScene: level " + std::to_string(level) + " won, " + std::to_string(coins) +
                " coins of the win credited, stars " + win.record.stars);
}

tp::Coroutine GameManage::EndSequence(bool isWin, int cardsLeft) {
  endRunning_ = true;
  GameUI::ResetCount(cardsLeft);
  if (isWin) {
    GameUI::isPause = true;
    // The card that cleared the table pays its streak coins and moves the meter after the table
    // saw it go, in this same frame; the win is written once they are in.
    co_await tp::EndOfFrame();
    RecordWin();
    Play(Sound::kWin);
    MyUiManager::OpenUI<WinPointUI>();
    co_await tp::Wait(1.0);
    for (int a : win.stock) {
      // These coins are already credited by RecordWin. The loop shows one amount for each stock
      // card and stops early if the stock runs out first.
      if (cards_BottomPos2.empty()) break;
      Card* c = cards_BottomPos2.back();
      MyUiManager::OpenUI<AddCoinUI>({AddCoinUI::Paid{a}, c->GetNode()->Position() + tp::Vec3{0, 0.5f, 0}});
      Play(Sound::kSkillRemove);
      c->OutScene_Down();
      cards_BottomPos2.pop_back();
      co_await tp::Wait(0.15);
    }
    GameUI::GameOverClearUI();
    HideButtons();
    MyUiManager::OpenUI<AddCoinTextUI>(
        {AddCoinUI::Paid{win.completion}, tp::Vec3{0, 1.5f, 0}, std::string("GOOD GAME!"), true});
    MyUiManager::OpenUI<AddCoinTextUI>(
        {AddCoinUI::Paid{win.time}, tp::Vec3{0, -1.5f, 0}, std::string("TIME BONUS!"), true});
    co_await tp::Wait(1.0);
    MyUiManager::OpenUIWindow("WinUI", {finished});
  } else {
    GameUI::Star();
    BuildCard::Figures f;
    GameUI::GameOverClearUI();
    HideButtons();
    // A loss ends the run of wins.
    UserData::DB_Streak(0);
    Play(Sound::kLose);
    co_await tp::Wait(1.0);
    finished.totalBonus = buildCard ? static_cast<int>(buildCard->GetF(f, GameUI::GetTime())) : 0;
    // Comes after totalBonus and the figures from GetF, because the lose window gets `finished` as
    // it stands here.
    FillFinishedGame(*this, f);
    MyUiManager::OpenUIWindow("LoseUI", {finished});
  }
}

}  // namespace game
