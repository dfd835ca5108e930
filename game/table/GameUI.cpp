/*
 * Runs the display over the table: clock, card count, streak meter with milestones and stars, coin
 * counter, booster strip, and the end-of-stock panel that sells five more cards. The game's
 * figures are static, so the table can update them with no display up; nodes are touched only
 * through the live instance. BuildGameHud resets the figures and adds the component, Awake finds
 * the nodes and binds the buttons, and Start draws the first state. InitUseProps then spends the
 * chosen boosters, and StartTimes sets the clock going.
 */
#include "game/table/GameUI.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/app/Driver.h"
#include "engine/core/Random.h"
#include "engine/gfx/Atlas.h"
#include "engine/gfx/Button.h"
#include "engine/gfx/Canvas.h"
#include "engine/gfx/Graphic.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/ParticleBurst.h"
#include "engine/gfx/RectTransform.h"
#include "engine/gfx/Text.h"
#include "engine/res/TemplateLoader.h"
#include "engine/scene/Node.h"
#include "engine/store/PreferenceStore.h"
#include "game/audio/SoundNames.h"
#include "game/core/TableEvents.h"
#include "game/data/LevelManage.h"
#include "game/data/PlayerOptions.h"
#include "game/data/UserData.h"
#include "game/guide/GuideControl.h"
#include "game/platform/PlatformSettings.h"
#include "game/platform/SDKVarnel.h"
#include "game/table/BuildCard.h"
#include "game/table/BuySkillUI.h"
#include "game/table/Card.h"
#include "game/table/CardResources.h"
#include "game/table/GameBt.h"
#include "game/table/GameManage.h"
#include "game/table/GreenPointUI.h"
#include "game/table/GreenPoint_UseSkillUI.h"
#include "game/table/SkillItem.h"
#include "game/ui/AddCoinTextUI.h"
#include "game/ui/AddCoinUI.h"
#include "game/ui/Bursts.h"
#include "game/ui/CoinRefresh.h"
#include "game/ui/CoinText.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/Route.h"
#include "game/ui/Transition.h"

namespace game {

namespace {

// The same key shows the advert and registers its reward, so both uses must keep matching or a
// watched video would pay nothing.
constexpr const char* kVideoPlacement = "LoseBuyMoreCard";

// A missing node or text component is passed over, so callers can hand in the result of a Find
// without checking it.
void SetText(tp::Node* n, const std::string& text) {
  if (n)
    if (auto* t = n->GetComponent<tp::Text>()) t->SetText(text);
}

std::string TextOf(tp::Node* n) {
  if (n)
    if (auto* t = n->GetComponent<tp::Text>()) return t->text;
  return {};
}

int BuyMorePrice() {
  GameManage* gm = GameManage::instance;
  return gm && gm->buildCard ? gm->buildCard->GetBuyMoreCard() : 0;
}

// The stars reached belong to the figures of the game under way; none without a table.
std::map<int, bool> NoStars;
// Without a table, reads and writes go to the shared NoStars map. ResetForNewGame clears whichever
// map is current at that moment.
std::map<int, bool>& GameStars() {
  GameManage* gm = GameManage::instance;
  return gm ? gm->finished.stars : NoStars;
}

}  // namespace

// Negative input counts as zero. 125 seconds gives 2 minutes and 5 over, shown as "2:05".
std::string GameUI::TimeText(int seconds) {
  seconds = std::max(seconds, 0);
  // Seconds always in two digits: "1:5" reads as a minute and fifty.
  const int s = seconds % 60;
  return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

// These figures are static and outlive the scene, so the last game's values would show in the next
// one. BuildGameHud calls this before it creates the component.
void GameUI::ResetForNewGame() {
  isPause = false;
  readyEndCard = false;
  totalCardCount = cardCount = 0;
  totalTimes = times = 0;
  lastCount = 5;
  targetlastCount = 0;
  flowersBool = {};
  GameStars().clear();
  buyMoreCardCount = 0;
  startBonusTimes = 0;
}

// --- Called by the table -----------------------------------------------------------------------

void GameUI::StartTimes(float t, int total) {
  // Assigns the clock instead of adding to it, which wipes the 30 s that InitUseProps put on
  // directly. startBonusTimes brings them back: a level of 120 s with the booster starts at 150.
  totalTimes = times = t + startBonusTimes;
  totalCardCount = cardCount = total;
  isPause = false;
  if (instance) {
    // The old sequence must stop first; two running together would take off two seconds each
    // second.
    instance->ticking_.Stop();
    instance->ticking_ = instance->StartSequence(instance->Ticking());
    instance->Refresh();
    instance->StartSequence(instance->SlidePanelsIn());
    // The strip was first filled before the timer was set; time can be offered now.
    ResetSkillItem_all();
  }
}

// The coin and target panels wait off screen until the level starts, then come in with a small
// overshoot.
tp::Coroutine GameUI::SlidePanelsIn() {
  if (coinRect) coinRect->DOLocalMoveX(30, 0.5f);
  // Both panels take the same 0.5 s, so waiting for one is enough before they settle back from the
  // overshoot. Without a target panel, a plain wait keeps the coin panel's timing.
  if (targetRect) co_await targetRect->DOLocalMoveY(-20, 0.5f);
  else co_await tp::Wait(0.5);
  if (coinRect) coinRect->DOLocalMoveX(20, 0.2f);
  if (targetRect) targetRect->DOLocalMoveY(-10, 0.2f);
}

// The end-of-stock panel stands just left of the waste pile, wherever the screen's shape puts it.
void GameUI::PlaceEndPanel() {
  GameManage* gm = GameManage::instance;
  if (!readyEndObj || !readyEndObj->Parent() || !gm || !gm->bottom_Pos1) return;
  const auto* canvas = readyEndObj->GetComponentInParent<tp::Canvas>();
  auto* frame = readyEndObj->GetComponent<tp::RectTransform>();
  if (!canvas || !frame) return;
  // A card is about one world unit wide at the strip's scale.
  const float scale = gm->bottom_Pos1->Parent() ? gm->bottom_Pos1->Parent()->LocalScale().x : 1.0f;
  // On the left-handed table the panel stands just right of the pile, where the empty stock was.
  const float side = leftHanded ? 1.0f : -1.0f;
  // At scale 1 this is 0.55 units from the pile's centre: half a card plus a small margin.
  const float x = gm->bottom_Pos1->Position().x + side * 0.55f * scale;
  const tp::Vec2 edge = canvas->WorldToNodePlane({x, gm->bottom_Pos1->Position().y, 0}, *readyEndObj->Parent());
  constexpr float kGap = 24;
  // The position refers to the panel's middle, so half its width is added to the gap. With the
  // edge at 0 and a panel 200 wide, the right-handed table puts it at -(24 + 100) = -124. The
  // height stays as laid out.
  frame->SetAnchoredPosition({edge.x + side * (kGap + frame->sizeDelta.x / 2), frame->AnchoredPosition().y});
}

void GameUI::ApplyHandedness(bool left) {
  leftHanded = left;
  tp::Node* root = GetNode();
  // Each group keeps its distance from the edge it stands at; only the edge changes.
  auto standAt = [](tp::Node* n, bool leftEdge) {
    auto* rt = n ? n->GetComponent<tp::RectTransform>() : nullptr;
    // A group already on the wanted side is left alone, so calling this again with the same
    // setting does not flip it back.
    if (!rt || (rt->anchorMin.x < 0.5f) == leftEdge) return;
    // Mirrors the group: anchor and pivot 1 with x at -20 become 0, 0 and +20, the same distance
    // from the other edge. This needs both x anchors to be equal; on a stretched group the minimum
    // would end up above the maximum.
    rt->anchorMin.x = 1 - rt->anchorMin.x;
    rt->anchorMax.x = 1 - rt->anchorMax.x;
    rt->pivot.x = 1 - rt->pivot.x;
    const tp::Vec2 p = rt->AnchoredPosition();
    rt->SetAnchoredPosition({-p.x, p.y});
  };
  standAt(root->Find("skillRect"), !left);
  standAt(root->Find("Buttons"), left);
  // Buttons off the screen now wait off the other edge; the arrows point inwards.
  for (SkillItem* item : root->GetComponentsInChildren<SkillItem>(true)) {
    // An item waiting off screen is recognised by its x of 300 or -300, give or take 1. Items on
    // screen or in mid-slide do not match and keep their place.
    if (item->rect && std::abs(std::abs(item->rect->LocalPosition().x) - 300) < 1) {
      tp::Vec3 p = item->rect->LocalPosition();
      p.x = left ? 300 : -300;
      item->rect->SetLocalPosition(p);
    }
    if (item->arrowAnimObj)
      if (auto* img = item->arrowAnimObj->GetComponent<tp::Image>())
        img->sprite = tp::Atlas::GetSprite(left ? "icons/arrow_right" : "icons/arrow_left");
  }
  // The panel's side depends on leftHanded. A hidden panel needs nothing now, because ReadyEndCard
  // places it when it opens.
  if (readyEndObj && readyEndObj->ActiveSelf()) PlaceEndPanel();
}

// The target panel's attention pulse when the stock runs out.
tp::Coroutine GameUI::TargetWarn() {
  if (!targetRect) co_return;
  co_await targetRect->DOScale(1.08f, 0.15f);
  targetRect->DOScale(1.0f, 0.25f);
}

tp::Coroutine GameUI::SlideTargetOut() {
  if (!targetRect) co_return;
  co_await targetRect->DOLocalMoveY(-10, 0.2f);
  // 200 is the height at which Awake parks the panel off screen.
  targetRect->DOLocalMoveY(200, 0.5f);
}

// While paused, it looks again every 0.1 s and takes no time off. A pause that begins within a
// second takes hold once that second has been counted. The clock shows 0:00 for one full second
// before the sequence ends, because the test is for below zero.
tp::Coroutine GameUI::Ticking() {
  for (;;) {
    if (isPause) {
      co_await tp::Wait(0.1);
      continue;
    }
    SetText(timesText, TimeText(static_cast<int>(times)));
    co_await tp::Wait(1.0);
    times -= 1;
    if (times < 0) {
      times = 0;
      SetText(timesText, TimeText(0));
      ResetSkillItem_all();  // time is no longer offered
      co_return;
    }
  }
}

// Spends the boosters switched on before the game. It has to run before StartTimes, or the bonus
// seconds would be counted there too late.
void GameUI::InitUseProps() {
  if (instance && instance->testBTs && GameManage::isSpeedCard) instance->testBTs->SetActive(true);
  chooseLevel = Route::Level();
  // The title names the level as the player knows it, in the player's language and numbered
  // across the lines (a line's own number with "UI1" in front read as a code, not a level).
  levelTitle = MyUiManager::Translate("Level") + std::to_string(chooseLevel + LineOffset(GameManage::levelType()));
  // The boosters chosen before the game are spent now, in the order of the level-start slots.
  std::vector<PropsType> used;
  for (PropsType type : UserData::list_Props) {
    const auto on = UserData::dic.find(type);
    if (on == UserData::dic.end() || !on->second) continue;
    if (type == PropsType::Warn) {
      if (GameManage* gm = GameManage::instance) gm->ShowHint(false);
    } else if (type == PropsType::Times) {
      // The level timer is set later in the opening; keep the bonus so that it survives that.
      startBonusTimes += 30;
      totalTimes += 30;
      times += 30;
    }
    UserData::DB_Props(type, -1);
    if (SDKVarnel* bridge = SDKVarnel::Instance.Get())
      bridge->AaddResourceEventWithFlowType(0, std::string(Name(type)), 1, "道具使用",
                                            "Lv." + std::to_string(chooseLevel));
    // Cobweb and bomb are left out of this announcement; ApplySwitchedOnProps names those itself,
    // once they have really removed something.
    if (type == PropsType::Coin2 || type == PropsType::Times || type == PropsType::Warn) used.push_back(type);
  }
  if (instance) instance->Refresh();
  MyUiManager::OpenUI<GreenPoint_UseSkillUI>({used});
}

void GameUI::UseTimeProps() {
  totalTimes += 30;
  times += 30;
  if (!instance) return;
  SetText(instance->timesText, TimeText(static_cast<int>(times)));
  // Time bought after the clock ran out must tick again, or it would count as time left forever.
  const GameManage* gm = GameManage::instance;
  if (GameManage::gameStar && gm && !gm->outGame && !instance->ticking_.IsRunning())
    instance->ticking_ = instance->StartSequence(instance->Ticking());
}

// Hazards on the given cards come first, in the order they are met, then the boosters that are
// useful on any table. Each is offered once, and one already switched on is left out. Cards with a
// bomb, a cobweb and another bomb, Warn switched on and time left give Bomb, Cobweb, Coin2, Times.
std::vector<PropsType> GameUI::SkillOffers(const std::vector<Card*>& cards) {
  std::vector<PropsType> offers;
  const auto on = [](PropsType t) {
    const auto it = UserData::dic.find(t);
    return it != UserData::dic.end() && it->second;
  };
  const auto offer = [&](PropsType t) {
    if (!on(t) && std::find(offers.begin(), offers.end(), t) == offers.end()) offers.push_back(t);
  };
  for (const Card* c : cards) {
    if (!c) continue;
    switch (c->cardSkillType) {
      case CardSkillType::Cobweb: offer(PropsType::Cobweb); break;
      case CardSkillType::Bomb: offer(PropsType::Bomb); break;
      case CardSkillType::Fish_Big:
      case CardSkillType::Fish_Little: offer(PropsType::Fish); break;
      default: break;
    }
  }
  offer(PropsType::Warn);
  offer(PropsType::Coin2);
  if (times > 0) offer(PropsType::Times);
  return offers;
}

void GameUI::ResetSkillItem(const std::vector<Card*>& cards) {
  if (!instance) return;
  const std::vector<PropsType> offers = SkillOffers(cards);
  // Offers beyond the number of slots are dropped from the end, so Times is the first to be lost.
  // Slots without an offer close if they were showing.
  for (size_t i = 0; i < instance->skillItems.size(); ++i) {
    SkillItem* item = instance->skillItems[i];
    if (i < offers.size()) item->Init(offers[i]);
    else if (item->isShown) item->Close();
  }
}

// More than a redraw: with a table up, this applies the boosters that are switched on, and
// ApplySwitchedOnProps then refills the strip. Use ResetSkillItem_all where the strip alone should
// change.
void GameUI::ResetSkillItem() {
  if (GameManage* gm = GameManage::instance) gm->ApplySwitchedOnProps();
  else ResetSkillItem_all();
}

void GameUI::ResetSkillItem_all() {
  GameManage* gm = GameManage::instance;
  ResetSkillItem(gm ? gm->cards_ShowPos : std::vector<Card*>{});
}

tp::Vec3 GameUI::GetSkillPos(PropsType propsType) {
  if (instance)
    for (SkillItem* item : instance->skillItems)
      if (item->isShown && item->propsType == propsType) return item->GetNode()->Position();
  return {};
}

// Moves the streak meter. With o true it goes up by one and may reach a milestone; with o false
// the streak breaks. The card count is updated either way.
void GameUI::Last(bool o, int count) {
  cardCount = count;
  const int n = targetlastCount;
  if (o) {
    targetlastCount = n + 1;
    // Milestones 0, 1 and 2 stand at 5, 10 and 15. Going from 4 to 5 gives 5 / 5 - 1 = 0; a meter
    // of 4 gives -1 and is skipped. A meter of 6 gives 0 again, so flowersBool keeps a milestone
    // from paying twice, also after a broken streak.
    const int i = (n + 1) / 5 - 1;
    if (i >= 0 && i < 3 && !flowersBool[i]) {
      flowersBool[i] = true;
      // Paid the moment the meter reaches it, so that a game ending now still has it in its
      // figures; the spark and the label only show it.
      int coins = 0;
      if (GameManage* gm = GameManage::instance; gm && gm->buildCard) {
        coins = static_cast<int>(gm->buildCard->StreakMilestoneBonus(i));
        GameManage::PayCoins(coins);
      }
      if (instance) instance->StartSequence(instance->Milestone(i, coins));
    }
  } else {
    // A broken streak falls back to the last multiple of five: 8 becomes 5, 4 becomes 0, and 10
    // stays 10.
    targetlastCount = 5 * (n / 5);
  }
  if (instance) {
    if (instance->lastFill)
      tp::DOFillAmount(instance->lastFill, std::min(1.0f, static_cast<float>(targetlastCount) / 15.0f), 0.2f);
    SetText(instance->cardCountText, std::to_string(cardCount));
  }
  // The meter can stay at 15 or above for many plays, so the star's own entry limits the banner to
  // once a game.
  if (targetlastCount >= 15 && !GameStars().count(2)) {
    GameStars()[2] = true;
    if (instance && instance->stars[2]) {
      tp::Node* s = instance->stars[2];
      s->SetActive(true);
      s->SetLocalScale({2, 2, 1});
      s->DOScale(1.0f, 0.3f);
    }
    MyUiManager::OpenUI<GreenPointUI>({std::string("Streak Doubler!!!")});
  }
}

// Without a marker or canvas, three fixed places stand in: x of -2, 0 and 2 at a height of 3.2.
tp::Vec3 GameUI::MarkerWorld(int i) const {
  tp::Node* marker = jieDianTr[static_cast<size_t>(i)];
  if (!marker) return {-2.0f + 2.0f * static_cast<float>(i), 3.2f, 0};
  const auto* canvas = marker->GetComponentInParent<tp::Canvas>();
  if (!canvas) return {-2.0f + 2.0f * static_cast<float>(i), 3.2f, 0};
  const tp::Vec3 w = canvas->NodePlaneToWorld({0, 0}, *marker);
  return {w.x, w.y, 0};
}

// A spark rises from below the table to the milestone's marker; a second later the milestone's
// coins pop up under it with a burst of coins.
tp::Coroutine GameUI::Milestone(int i, int coins) {
  const tp::Vec3 marker = MarkerWorld(i);
  if (auto* par = jieDianPar ? jieDianPar->GetComponent<tp::ParticleBurst>() : nullptr) {
    par->Stop();
    // A spark still climbing to an earlier milestone would pull against the new path, so its
    // tweens end before it goes back to the start.
    jieDianPar->KillTweens();
    jieDianPar->SetPosition({0, -7, 0});
    const float c = marker.y;
    const auto r = [] { return static_cast<float>(tp::Random::Looks().Range(-3, 3)); };
    // The two middle points lie at 30 and 60 percent of the climb, with a random sideways swing.
    // For a marker at height 3 the climb is 10, so they are at -4 and -1.
    jieDianPar->DOPath({{0, -7, 0}, {r(), 0.3f * (c + 7) - 7, 0}, {r(), 0.6f * (c + 7) - 7, 0}, {marker.x, c, 0}}, 0.9f,
                       tp::PathType::CatmullRom, tp::PathMode::Full3D, 10);
    par->Play();
  }
  co_await tp::Wait(1.0);
  if (auto* par = jieDianPar ? jieDianPar->GetComponent<tp::ParticleBurst>() : nullptr) par->Stop();
  const tp::Vec3 at = marker - tp::Vec3{0, 1, 0};
  MyUiManager::OpenUI<AddCoinTextUI>({AddCoinUI::Paid{coins}, at, std::string("Streak BONUS!")});
  // Two levels up from this node is the root that holds the HUD canvas, so the burst is placed in
  // the world and not on the canvas.
  if (tp::Node* root = GetNode()->Parent() ? GetNode()->Parent()->Parent() : nullptr) {
    tp::Node* burstNode = root->AddChild("coinPS");
    burstNode->SetPosition(at);
    auto* burst = AddBurst(burstNode, bursts::kStreakCoins);
    burst->Play();
    // The table may be torn down during the two seconds, so the node is checked again before it is
    // destroyed.
    tp::NodeRef ref(burstNode);
    co_await tp::Wait(2.0);
    if (ref.Alive()) ref->Destroy();
  }
}

void GameUI::ResetCount(int count) {
  cardCount = count;
  if (instance) SetText(instance->cardCountText, std::to_string(count));
}

// Star 0 is for a cleared table, star 1 for clearing it with time left, and star 2 for a meter of
// 15, even in a lost game. No cards left, 12 s and a meter of 10 give stars 0 and 1.
std::map<int, bool> GameUI::StarsReached(int cardsLeft, float secondsLeft, int meter) {
  std::map<int, bool> stars;
  if (cardsLeft <= 0) {
    stars[0] = true;
    if (secondsLeft > 0) stars[1] = true;
  }
  if (meter >= 15) stars[2] = true;
  return stars;
}

void GameUI::Star() {
  // The streak star stays when it was earned during play; the other two are judged now.
  GameStars() = StarsReached(cardCount, times, targetlastCount);
  if (instance) instance->StartSequence(instance->ShowStars());
}

tp::Coroutine GameUI::ShowStars() {
  std::vector<int> earned;
  for (const auto& [k, v] : GameStars())
    if (v) earned.push_back(k);
  double waited = 0;
  for (int k : earned) {
    // Star k has a fixed moment, k times 0.5 s, whether or not the ones before it were earned.
    // Stars 0 and 2 alone appear at 0 s and 1 s; waited holds the time already spent.
    const double at = k * 0.5;
    if (at > waited) {
      co_await tp::Wait(at - waited);
      waited = at;
    }
    if (tp::Node* s = stars[k]) {
      s->SetActive(true);
      s->SetLocalScale({2, 2, 1});
      s->DOScale(1.0f, 0.3f);
    }
  }
}

// This text also decides how the purchase is paid: Add and buyMoreCard compare it with kFreeLabel.
// Without a table the price is 0.
std::string GameUI::BuyMoreLabel() {
  return UserData::DB_FreeBuyMoreCardCount() > 0 ? std::string(kFreeLabel) : std::to_string(BuyMorePrice());
}

// Opens or closes the end-of-stock panel. The flag is stored even with no display up, and Refresh
// applies it when one starts.
void GameUI::ReadyEndCard(bool o) {
  readyEndCard = o;
  if (!instance) return;
  if (instance->readyEndObj) instance->readyEndObj->SetActive(o);
  if (!o) return;
  instance->PlaceEndPanel();
  // The video offer is for the earlier levels only; past them the button keeps its state.
  if (instance->loseFreeMoreCardObj && UserData::DB_PassLevel() < (PlatformSettings::IsIOS() ? 100 : 220)) {
    SDKVarnel* bridge = SDKVarnel::Instance.Get();
    // The panel may reopen later in the same game, so the video button is set afresh each time.
    // This also brings it back after FreeAddMoreCard has hidden it.
    instance->loseFreeMoreCardObj->SetActive(bridge && bridge->checkVideoad());
  }
  instance->StartSequence(instance->TargetWarn());
  GameManage* gm = GameManage::instance;
  // The guide waits for a moment when no card on the table can be played, and for a player whose
  // record shows no such purchase yet.
  if (!UserData::DB_IsOneBuyMoreCard() && gm && !gm->IsJudgeAdjacent()) GuideControl::InitBuyMoreCardGuide();
  SetText(instance->buyMoreCardsText, AmountText(BuyMoreLabel()));
}

void GameUI::OutObj() {
  if (!instance) return;
  for (SkillItem* item : instance->skillItems)
    if (item->isShown) item->Close();
}

void GameUI::GameOverClearUI() {
  if (!instance) return;
  OutObj();
  if (instance->readyEndObj) instance->readyEndObj->SetActive(false);
  instance->StartSequence(instance->SlideTargetOut());
}

void GameUI::ResetCoinText() {
  if (!instance) return;
  instance->coins_.Stop();
  // Counting starts from the number now on screen, not from the old balance. A count interrupted
  // halfway therefore carries on from there without a jump.
  instance->coins_ =
      instance->StartSequence(instance->CountCoins(instance->shownCoins, static_cast<float>(UserData::DB_Coin())));
}

tp::Coroutine GameUI::CountCoins(float from, float to) {
  constexpr int kSteps = 8;  // 0.25 s at the game's frame rate
  for (int i = 1; i <= kSteps; ++i) {
    // From 100 to 180 the eight steps show 110, 120 and so on up to 180.
    shownCoins = from + (to - from) * i / kSteps;
    SetText(coinText, CoinText(std::lround(shownCoins)));
    co_await tp::Wait(0.25 / kSteps);
  }
}

// --- The end-of-stock panel --------------------------------------------------------------------

void GameUI::Add() {
  GameManage::Play(Sound::kButton);
  // This is the only check of the player's coins on the way to a purchase. buyMoreCard takes the
  // price without asking again, so another caller would have to check first.
  if (BuyMoreLabel() != kFreeLabel && UserData::DB_Coin() < BuyMorePrice()) {
    MyUiManager::OpenUIWindow("ShopUI", {});
    return;
  }
  buyMoreCard();
}

void GameUI::buyMoreCard() {
  GameManage* gm = GameManage::instance;
  if (!gm || gm->outGame) return;
  if (BuyMoreLabel() == kFreeLabel) {
    UserData::DB_FreeBuyMoreCardCount(UserData::DB_FreeBuyMoreCardCount() - 1);
    if (GuideControl::isGuide) GuideControl::CloseBuyMoreCardItem();
  } else {
    // The price is read before AddBuyCard runs at the end, so the player pays the amount that the
    // button showed.
    const int price = BuyMorePrice();
    UserData::DB_Coin(UserData::DB_Coin() - price);
    if (SDKVarnel* bridge = SDKVarnel::Instance.Get())
      bridge->AaddResourceEventWithFlowType(0, "金币", price, "关卡消耗", "买5张牌");
    CountPurchase();
  }
  DealFiveMore(*gm);
  // Only bought cards make the next five dearer.
  if (gm->buildCard) gm->buildCard->AddBuyCard();
}

// Deals the five cards earned by a video. Unlike a free one from the player's record, it counts as
// a purchase in the totals, but it takes no coins and does not call AddBuyCard.
void GameUI::FreeAddMoreCard() {
  GameManage* gm = GameManage::instance;
  if (!gm || gm->outGame) return;
  if (instance && instance->loseFreeMoreCardObj) instance->loseFreeMoreCardObj->SetActive(false);
  CountPurchase();
  DealFiveMore(*gm);
}

// A purchase that was not a free one: the record's counts and the tasks that follow them.
void GameUI::CountPurchase() {
  UserData::DB_SameLevelBuyMoreCard(UserData::DB_SameLevelBuyMoreCard() + 1);
  UserData::DB_TotalBuyMoreCard(UserData::DB_TotalBuyMoreCard() + 1);
  TableEvents::used.Emit(TableAction::PayFiveMore);
}

void GameUI::DealFiveMore(GameManage& gm) {
  TableEvents::used.Emit(TableAction::DealFiveMore);
  // The panel closes before the cards are dealt, since the stock is about to hold cards again.
  ReadyEndCard(false);
  gm.Licensing(5, 0.3f);
  ResetCoinText();
  ++buyMoreCardCount;
}

void GameUI::OutGame() {
  GameManage::Play(Sound::kButton);
  ReadyEndCard(false);
  if (GameManage* gm = GameManage::instance) gm->OutGame(false);
}

void GameUI::LoseBuyMoreCard() {
  GameManage::Play(Sound::kButton);
  SDKVarnel* bridge = SDKVarnel::Instance.Get();
  if (!bridge) return;
  if (SDKVarnel::VideoWatchedAtOnce()) {
    FreeAddMoreCard();
    return;
  }
  // The cards are not dealt here. They come later, through the reward handler that Awake
  // registered under the same placement.
  bridge->ShowVideoAd(kVideoPlacement);
}

// --- The other buttons -------------------------------------------------------------------------

void GameUI::ClickSystemUserUI() {
  if (!GameManage::gameStar) return;
  GameManage::Play(Sound::kButton);
  MyUiManager::OpenUIWindow("SystemUserUI", {});
}

void GameUI::ClickCoinAdd() {
  GameManage::Play(Sound::kButton);
  MyUiManager::OpenUIWindow("ShopUI", {});
}

void GameUI::Mains() {
  if (GuideControl::isLevelGuide) GuideControl::CloseLevel1Item();
  Transition::LoadLevel("MainScene", 0.5f);
}

// --- The developer panel -----------------------------------------------------------------------

void GameUI::Developer(DevAction action) {
  GameManage* gm = GameManage::instance;
  const auto reload = [](int level) {
    UserData::InitPropsListObj();
    // The level is held at 1 or more, so PrevLevel on level 1 loads level 1 again.
    Transition::LoadLevel("GameScene", 0.5f, Arrival{.line = GameManage::levelType(), .level = std::max(1, level)});
  };
  switch (action) {
    case DevAction::AddCard3:
      if (gm) gm->AddCard_Bottom2Skill(CardSkillType::AddCard_3);
      break;
    case DevAction::Volcanic:
      if (gm) gm->AddCard_Bottom2Skill(CardSkillType::Volcanic);
      break;
    case DevAction::Red:
      if (gm) gm->AddCard_Bottom2Skill(CardSkillType::Red);
      break;
    case DevAction::Black:
      if (gm) gm->AddCard_Bottom2Skill(CardSkillType::Black);
      break;
    case DevAction::Golden:
      if (gm) gm->AddCard_Bottom2Skill(CardSkillType::Golden);
      break;
    case DevAction::Shake:
      if (gm) gm->WarnAllAdjacentCard(true);
      break;
    // The same flag opens this panel in InitUseProps, so a level started with it off begins
    // without the developer buttons.
    case DevAction::FastDeal: GameManage::isSpeedCard = !GameManage::isSpeedCard; break;
    case DevAction::PrevLevel: reload(Route::Level() - 1); break;
    case DevAction::NextLevel: {
      const int level = Route::Level();
      // When chestAfter is set and returns true, the next level is not loaded from here.
      if (!(chestAfter && chestAfter(level))) reload(level + 1);
      break;
    }
    case DevAction::Pay5000: MyUiManager::OpenUI<AddCoinUI>({5000}); break;
    case DevAction::Win:
      if (gm) gm->OutGame(true);
      break;
    case DevAction::Lose:
      if (gm) gm->OutGame(false);
      break;
    case DevAction::ClearStore: tp::PreferenceStore::Current().DeleteAll(); break;
    case DevAction::Coins100:
      // Sets the balance to 100; it does not add 100.
      UserData::DB_Coin(100);
      ResetCoinText();
      break;
  }
}

// --- The live HUD ------------------------------------------------------------------------------

void GameUI::Awake() {
  instance = this;
  PlayerOptions::changed.Connect(this, [this](PlayerOption option) {
    if (option == PlayerOption::LeftHanded) ApplyHandedness(PlayerOptions::DB_LeftHanded());
  });
  tp::Node* n = GetNode();
  // Only the buttons catch a finger; labels, panels and the meter let taps through to the cards.
  for (tp::Graphic* g : n->GetComponentsInChildren<tp::Graphic>(true)) {
    // The search climbs from the graphic towards the HUD's root, so a label or icon inside a
    // button counts as part of it.
    bool onButton = false;
    for (tp::Node* p = g->GetNode(); p && p != n && !onButton; p = p->Parent())
      onButton = p->GetComponent<tp::Button>() != nullptr;
    g->raycastTarget = onButton;
  }
  coinText = n->Find("coinRect/coinText");
  levelText = n->Find("levelText");
  cardCountText = n->Find("targetRect/cardCount");
  timesText = n->Find("targetRect/timesText");
  readyEndObj = n->Find("readyEndObj");
  buyMoreCardsText = n->Find("readyEndObj/buyMoreCardObj/buyMoreCardsText");
  loseFreeMoreCardObj = n->Find("readyEndObj/loseFreeMoreCardObj");
  if (tp::Node* f = n->Find("Meter/lastFill")) lastFill = f->GetComponent<tp::Image>();
  for (int i = 0; i < 3; ++i) {
    jieDianTr[i] = n->Find("Meter/Marker" + std::to_string(i));
    stars[i] = jieDianTr[i] ? jieDianTr[i]->Find("Star") : nullptr;
  }
  for (int i = 0;; ++i) {
    tp::Node* item = n->Find("skillRect/SkillItem" + std::to_string(i));
    // The strip ends at the first missing number, so items in the template must be numbered from 0
    // without gaps.
    if (!item) break;
    skillItems.push_back(item->AddComponent<SkillItem>());
  }
  targetRect = n->Find("targetRect");
  coinRect = n->Find("coinRect");
  testBTs = n->Find("testBTs");
  // Off screen until the level timer starts.
  if (targetRect) targetRect->SetLocalPosition({targetRect->LocalPosition().x, 200, 0});
  if (coinRect) coinRect->SetLocalPosition({-731, coinRect->LocalPosition().y, 0});
  if (testBTs) testBTs->SetActive(false);
  Bind("readyEndObj/buyMoreCardObj", &GameUI::Add);
  Bind("readyEndObj/loseFreeMoreCardObj", &GameUI::LoseBuyMoreCard);
  Bind("readyEndObj/GiveUp", &GameUI::OutGame);
  Bind("coinRect/CoinAdd", &GameUI::ClickCoinAdd);
  Bind("targetRect/Settings", &GameUI::ClickSystemUserUI);
  Bind("Home", &GameUI::Mains);
  // The names are those of the nodes under testBTs. One that the template lacks is passed over.
  static constexpr std::pair<const char*, DevAction> kDeveloper[] = {{"AddCard3", DevAction::AddCard3},
                                                                     {"Volcanic", DevAction::Volcanic},
                                                                     {"Red", DevAction::Red},
                                                                     {"Black", DevAction::Black},
                                                                     {"Golden", DevAction::Golden},
                                                                     {"Shake", DevAction::Shake},
                                                                     {"FastDeal", DevAction::FastDeal},
                                                                     {"PrevLevel", DevAction::PrevLevel},
                                                                     {"NextLevel", DevAction::NextLevel},
                                                                     {"Pay5000", DevAction::Pay5000},
                                                                     {"Win", DevAction::Win},
                                                                     {"Lose", DevAction::Lose},
                                                                     {"ClearStore", DevAction::ClearStore},
                                                                     {"Coins100", DevAction::Coins100}};
  for (const auto& [name, action] : kDeveloper)
    if (tp::Node* b = n->Find(std::string("testBTs/") + name))
      if (auto* button = b->GetComponent<tp::Button>()) button->AddListener([a = action] { Developer(a); });
  // Coins credited by the pop-up windows show on this counter while the table is up.
  CoinRefresh::GameUI_ResetCoin = CoinRefresh::GameUI_ResetCoinText = [] { ResetCoinText(); };
  // A watched video pays while this table is up.
  SDKVarnel::SetVideoReward(kVideoPlacement, [] {
    if (!instance) return false;
    FreeAddMoreCard();
    return true;
  });
}

void GameUI::Bind(const char* path, void (*action)()) {
  if (tp::Node* b = GetNode()->Find(path))
    if (auto* button = b->GetComponent<tp::Button>()) button->AddListener(action);
}

void GameUI::Start() {
  // Awake has found the nodes by now, including the end panel that may need placing.
  ApplyHandedness(PlayerOptions::DB_LeftHanded());
  // Set directly, so the counter opens on the player's balance and does not count up from zero.
  shownCoins = static_cast<float>(UserData::DB_Coin());
  Refresh();
}

void GameUI::OnDestroy() {
  // If a new display has already taken over as instance, the video reward and coin hooks are its
  // own, and the old one must leave them in place.
  if (instance != this) return;
  instance = nullptr;
  SDKVarnel::SetVideoReward(kVideoPlacement, nullptr);
  CoinRefresh::GameUI_ResetCoin = CoinRefresh::GameUI_ResetCoinText = nullptr;
}

// Redraws everything from the static figures, so a display created late still shows the current
// game. The meter jumps to its value here, while Last animates it.
void GameUI::Refresh() {
  SetText(coinText, CoinText(std::lround(shownCoins)));
  SetText(levelText, levelTitle);
  SetText(cardCountText, std::to_string(cardCount));
  SetText(timesText, TimeText(static_cast<int>(times)));
  if (readyEndObj) readyEndObj->SetActive(readyEndCard);
  if (readyEndCard) SetText(buyMoreCardsText, AmountText(BuyMoreLabel()));
  if (lastFill) lastFill->fill.amount = std::min(1.0f, static_cast<float>(targetlastCount) / 15.0f);
}

void BuildGameHud(tp::Node& root, GameManage& gm) {
  // The reset comes before the component is added, so Awake and Start never see the last game's
  // figures.
  GameUI::ResetForNewGame();
  tp::Node* canvasNode = root.AddChild("HUD");
  canvasNode->AddComponent<tp::Canvas>()->sortingOrder = 10;
  tp::Node* hud = canvasNode->AddChild(tp::TemplateLoader::Instantiate("UI/GameUI"));
  auto* ui = hud->AddComponent<GameUI>();
  // The spark that flies to a streak milestone lives in the world, over the cards.
  tp::Node* spark = root.AddChild("jieDianPar");
  spark->SetPosition({0, -7, 0});
  CardResources::AddStarTrail(*spark);
  ui->jieDianPar = spark;
  struct Spec {
    const char* path;
    GameBtType type;
    // Points at the table's own button field, so the loop can fill it in. If the template lacks
    // the button, the field is left as it was, and the table's code checks it for null before use.
    GameBt** slot;
  };
  for (const Spec& s : {Spec{"Buttons/BackSlot/BackBt", GameBtType::GoBack, &gm.backBt},
                        Spec{"Buttons/WildSlot/WildBt", GameBtType::Wild, &gm.wildBt},
                        Spec{"Buttons/VolcanicSlot/VolcanicBt", GameBtType::Volcanic, &gm.volcanicBt}}) {
    tp::Node* n = hud->Find(s.path);
    if (!n) continue;
    auto* bt = n->AddComponent<GameBt>();
    bt->gameBtType = s.type;
    bt->shownY = s.type == GameBtType::GoBack ? 14.0f : 0.0f;
    bt->hiddenY = -600.0f;
    if (s.type == GameBtType::Wild) {
      bt->wildAddObj = n->Find("Add");
      bt->wildNumObj = n->Find("Num");
      bt->wildNumText = n->Find("Num/Text");
    } else if (s.type == GameBtType::Volcanic) {
      bt->volcanicAddObj = n->Find("Add");
      bt->volcanicNumObj = n->Find("Num");
      bt->volcanicNumText = n->Find("Num/Text");
    }
    tp::ComponentRef<GameBt> ref(bt);
    if (auto* button = n->GetComponent<tp::Button>())
      button->AddListener([ref] {
        if (ref) ref->OnClick();
      });
    *s.slot = bt;
  }
}

// Registers two windows and a "hud" state field that reports what the player sees. The field is
// null unless both a display and a table are up.
void RegisterHud() {
  MyUiManager::RegisterWindow<BuySkillUI>(BuySkillUI::kWindowName);
  MyUiManager::RegisterWindow<GreenPoint_UseSkillUI>(GreenPoint_UseSkillUI::kWindowName);
  tp::Driver::AddStateField("hud", []() -> nlohmann::json {
    GameUI* ui = GameUI::instance;
    GameManage* gm = GameManage::instance;
    if (!ui || !gm) return nullptr;
    nlohmann::json j;
    j["timer"] = TextOf(ui->timesText);
    j["seconds"] = GameUI::times;
    j["cardsLeft"] = GameUI::cardCount;
    j["meter"] = GameUI::targetlastCount;
    j["milestones"] = {GameUI::flowersBool[0], GameUI::flowersBool[1], GameUI::flowersBool[2]};
    auto stars = nlohmann::json::array();
    for (const auto& [k, v] : gm->finished.stars)
      if (v) stars.push_back(k);
    j["stars"] = stars;
    j["level"] = GameUI::levelTitle;
    // The counter as the number it shows: its label groups the digits.
    std::string digits;
    for (char c : TextOf(ui->coinText))
      if (c >= '0' && c <= '9') digits += c;
    // A label of "1,250" gives 1250, and an empty one gives null. While the counter is still
    // running this is the number on screen, not yet the final balance.
    j["coins"] = digits.empty() ? nlohmann::json() : nlohmann::json(std::stoll(digits));
    // What the undo button's label shows, as the player reads it.
    const tp::Node* undoLabel = gm->backBt ? gm->backBt->GetNode()->Find("backText") : nullptr;
    const tp::Text* undoText = undoLabel ? undoLabel->GetComponent<tp::Text>() : nullptr;
    j["undoLabel"] = undoText ? undoText->GetText() : std::string();
    // Empty while the panel is closed, because the offer is not on screen then.
    j["buyMoreLabel"] = GameUI::readyEndCard ? GameUI::BuyMoreLabel() : std::string();
    j["endOfStockPanel"] = GameUI::readyEndCard;
    nlohmann::json shown;
    shown["undo"] = gm->backBt && gm->backBt->isShow;
    shown["wild"] = gm->wildBt && gm->wildBt->isShow;
    shown["volcanic"] = gm->volcanicBt && gm->volcanicBt->isShow;
    shown["freeCards"] = ui->loseFreeMoreCardObj && ui->loseFreeMoreCardObj->ActiveSelf();
    shown["developer"] = ui->testBTs && ui->testBTs->ActiveSelf();
    j["buttons"] = shown;
    auto strip = nlohmann::json::array();
    for (size_t i = 0; i < ui->skillItems.size(); ++i) {
      const SkillItem* item = ui->skillItems[i];
      // Hidden items are left out, but i still counts them, so the path names the right slot.
      if (!item->isShown) continue;
      const auto on = UserData::dic.find(item->propsType);
      strip.push_back({{"prop", std::string(Name(item->propsType))},
                       {"owned", UserData::DB_Props(item->propsType)},
                       {"on", on != UserData::dic.end() && on->second},
                       {"path", "HUD/GameUI/skillRect/SkillItem" + std::to_string(i) + "/rect"}});
    }
    j["strip"] = strip;
    j["owned"] = {{"Wild", UserData::DB_Props(PropsType::Wild)}, {"Volcano", UserData::DB_Props(PropsType::Volcano)}};
    // What the wild and volcanic buttons' badges show: the owned count, or "buy".
    const auto badge = [](tp::Node* num, tp::Node* text) -> nlohmann::json {
      if (num && num->ActiveInHierarchy()) return TextOf(text);
      return "buy";
    };
    j["badges"] = {{"Wild", gm->wildBt ? badge(gm->wildBt->wildNumObj, gm->wildBt->wildNumText) : "buy"},
                   {"Volcano",
                    gm->volcanicBt ? badge(gm->volcanicBt->volcanicNumObj, gm->volcanicBt->volcanicNumText) : "buy"}};
    return j;
  });
}

}  // namespace game
