/*
 * Builds a card node, picks its art from its kind and status, and plays its flips, flights and
 * exits. The outer node carries position, lean and tap area, while the flip node below it carries
 * the sprites, the face size and the front/back turn, so both can animate at once. Moves go
 * through tweenerTr and flips through tweenerRot, and a new tween pauses the one held there first.
 * A hazard's decoration hangs under the flip node and is reached through cardShowTypeObj, which
 * must be cleared when the decoration goes. Taps are only passed on to GameManage, which decides
 * what they do.
 */
#include "game/table/Card.h"
#include "game/data/PlayerOptions.h"

#include <cmath>

#include "engine/anim/Sequence.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/Random.h"
#include "engine/gfx/ParticleBurst.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/input/TapArea.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeRef.h"
#include "engine/skeletal/SkeletonAnimation.h"
#include "game/audio/SoundNames.h"
#include "game/effects/AnimSkeleton.h"
#include "game/table/BuildCard.h"
#include "game/table/CardResources.h"
#include "game/table/GameManage.h"

namespace game {

namespace {

// Only how cards tumble and which refusal sound plays: never the draws that decide cards.
tp::Random& LooksRng() { return tp::Random::Looks(); }

// Without a GameManage this reports false, so cards can still be animated when no game is running.
bool GameOver() { return GameManage::instance && GameManage::instance->outGame; }

}  // namespace

// The parent node owns the new card; the returned pointer is only a view of it. The showType node
// has to be the flip node's first child, because InitShowType looks it up by index 0.
Card* Card::Create(tp::Node* parent) {
  tp::Node* node = parent->AddChild("Card");
  tp::Node* flip = node->AddChild("rotationTr");
  flip->AddChild("showType");
  auto* renderer = flip->AddComponent<tp::SpriteRenderer>();
  auto* tap = node->AddComponent<tp::TapArea>();
  Card* card = node->AddComponent<Card>();
  card->rotationTr = flip;
  // Both fields point at the same renderer, which holds the face in sprite and the back in
  // backSprite.
  card->card_Back = renderer;
  card->card_Forward = renderer;
  const tp::Sprite& back = CardResources::Instance().card_DefBack;
  renderer->backSprite = back;
  // The face is drawn at the waste-pile size until the board gives it another; the tap area
  // covers only what is drawn, so that a tap near a card's edge never lands on its neighbour.
  flip->SetLocalScale(card->lastSize);
  // The fallback size stands in when there is no back art. With a lastSize.x of 0.63 it gives a
  // tap area of about 0.84 by 1.18, centred on the node.
  const tp::Vec2 size = (back.Empty() ? tp::Vec2{1.333f, 1.867f} : back.WorldSize()) * card->lastSize.x;
  tap->area = {-size.x / 2, -size.y / 2, size.x, size.y};
  // The handler holds a ComponentRef rather than this, so a press that arrives after the card is
  // gone does nothing.
  tp::ComponentRef<Card> ref(card);
  tap->onPress = [ref] {
    if (ref) ref->OnTap();
  };
  return card;
}

tp::TapArea* Card::TapAreaOf() const { return GetNode() ? GetNode()->GetComponent<tp::TapArea>() : nullptr; }

void Card::OnTap() {
  // A card on its way out is still alive until its exit tween ends, so its taps are dropped here.
  if (isOutScene || !GameManage::instance) return;
  GameManage::instance->OnCardTap(this);
}

// cardSkillType must be set before this call, since both the number and the decoration depend on
// it. The card always starts back side up; isShow_BF keeps its value but does not turn it.
void Card::Init(CardStatus status, int num, int abcd_, tp::Vec3 pos) {
  if (card_Forward) CardResources::Instance().GetCardSprite(num, abcd_, card_Forward->sprite);
  cardStatus = status;
  lastCardStatus = status;
  // A fish gets -1, which matches no rank from 1 to 13. The face was already fetched with num, and
  // InitShowType replaces it for fish in the Show status.
  number = IsFish() ? -1 : num;
  abcd = abcd_;
  lastPos = pos;
  parentBeforeFlight = GetNode() ? GetNode()->Parent() : nullptr;
  lastSize = {0.63f, 0.63f, 1};
  InitShowType();
  RotationCard(isShow_BF, true);
}

// Applies only to cards with the Show status; stock and skill cards get their art from
// InitBottom2SkillType. The number and suit must already be stored, because the coin face is
// chosen by them.
void Card::InitShowType() {
  if (cardStatus != CardStatus::Show || !card_Forward) return;
  auto& res = CardResources::Instance();
  auto decorate = [this](const tp::Sprite& art, const char* name) {
    tp::Node* holder = rotationTr->GetChild(0);
    tp::Node* deco = holder->AddChild(name);
    // The small z offset keeps the decoration off the plane of the face, whose sorting order it
    // shares.
    deco->SetLocalPosition({0, 0, -0.004f});
    auto* r = deco->AddComponent<tp::SpriteRenderer>();
    r->sprite = art;
    r->sortingOrder = card_Forward->sortingOrder;
    cardShowTypeObj = deco;
  };
  // The figure lives on the decoration's first child; the flat art stays only when the figure
  // could not be loaded, so a missing package still shows the hazard.
  auto animate = [this](SkeletonAnimName figure) -> tp::skeletal::SkeletonAnimation* {
    // Needs decorate to have run first, as it builds on cardShowTypeObj. The figure must stay the
    // first child there, because DecorationAnim finds it by index 0.
    tp::Node* child = cardShowTypeObj->AddChild("anim");
    auto* anim = AnimSkeleton::AddToNode(child, figure);
    anim->sortingOrder = card_Forward->sortingOrder;
    if (anim->HasData())
      if (auto* flat = cardShowTypeObj->GetComponent<tp::SpriteRenderer>()) flat->SetEnabled(false);
    return anim;
  };
  switch (cardSkillType) {
    case CardSkillType::AddCoin:
      res.GetAddCoinSpriteNumber(number, abcd, card_Forward->sprite);
      // The coin card changes its back as well as its face, so RemoveAddCoin has to restore both.
      card_Back->backSprite = res.addCoinBack_Sprite;
      break;
    case CardSkillType::Cobweb:
      decorate(res.cobwebObj, "cobweb");
      {
        auto* web = animate(SkeletonAnimName::varnel_web);
        web->color = {0.6f, 0.66f, 0.76f, 1.0f};  // the pale web art vanishes on a white face otherwise
        web->AddAnimation(0, "idle", true, 1.0f);
      }
      break;
    case CardSkillType::Bomb: decorate(res.bomdObj, "bomb"); break;
    case CardSkillType::Fish_Big: card_Forward->sprite = res.fish_Big_Sprite; break;
    case CardSkillType::Fish_Little: card_Forward->sprite = res.fish_Little_Sprite; break;
    default: break;
  }
}

// Kinds without stock art of their own fall through to the plain face of number and suit, which
// makes this usable for redrawing an ordinary card too.
void Card::InitBottom2SkillType() {
  if (!card_Forward) return;
  auto& res = CardResources::Instance();
  switch (cardSkillType) {
    case CardSkillType::Red: card_Forward->sprite = res.red_Sprite; break;
    case CardSkillType::Black: card_Forward->sprite = res.black_Sprite; break;
    case CardSkillType::Golden: card_Forward->sprite = res.golden_Sprite; break;
    case CardSkillType::AddCard_3: card_Forward->sprite = res.addCard3_Sprite; break;
    case CardSkillType::Volcanic: card_Forward->sprite = res.volcanic_Sprite; break;
    default: res.GetCardSprite(number, abcd, card_Forward->sprite); break;
  }
}

void Card::InitSkillCard(CardStatus status, CardSkillType kind) {
  cardStatus = status;
  cardSkillType = kind;
  InitBottom2SkillType();
  RotationCard(isShow_BF, true);
}

// Removing a decoration also resets the kind to None, so the redraw then shows the plain rank. A
// kind without a decoration, such as Red, survives the first call and keeps its own picture.
void Card::InitNumColor() {
  RemoveCardShowTypeObj();
  InitBottom2SkillType();
}

void Card::SetSortingOrder(int i) {
  if (card_Forward) card_Forward->sortingOrder = i;
  if (card_Back) card_Back->sortingOrder = i;
  if (cardShowTypeObj)
    if (auto* r = cardShowTypeObj->GetComponent<tp::SpriteRenderer>()) r->sortingOrder = i;
  // The skeleton figure has its own sorting order. If it were left behind, the web would be drawn
  // at the old depth after the card is restacked.
  if (auto* anim = DecorationAnim()) anim->sortingOrder = i;
}

// With isInit the card snaps to its back and hides its decoration whatever isShow says, though
// isShow is still remembered. Otherwise it turns over 0.3 seconds.
void Card::RotationCard(bool isShow, bool isInit) {
  const tp::TweenSpeedScope speed(PlayerOptions::AnimationSpeedFactor());
  isShow_BF = isShow;
  if (!rotationTr) return;
  const float x = rotationTr->LocalEulerAngles().x;
  if (isInit) {
    rotationTr->SetLocalEulerAngles({x, 180, 0});
    ShowSkillCard(false);
    return;
  }
  if (tweenerRot.IsActive()) tweenerRot.Pause();
  // A big fish always turns face up, even when asked to show its back, while isShow_BF keeps the
  // requested side.
  const bool face = isShow || cardSkillType == CardSkillType::Fish_Big;
  tweenerRot = rotationTr->DOLocalRotate({x, face ? 0.0f : 180.0f, 0}, 0.3f);
  ShowSkillCard(face);
}

void Card::ShowSkillCard(bool o) {
  if (cardShowTypeObj) cardShowTypeObj->SetActive(o);
}

// Does nothing at all without a decoration, so the kind is then left as it was.
void Card::RemoveCardShowTypeObj() {
  if (!cardShowTypeObj) return;
  cardShowTypeObj->Destroy();
  cardShowTypeObj = nullptr;
  cardSkillType = CardSkillType::None;
}

void Card::RemoveAddCoin() {
  cardSkillType = CardSkillType::None;
  auto& res = CardResources::Instance();
  if (card_Forward) res.GetCardSprite(number, abcd, card_Forward->sprite);
  if (card_Back) card_Back->backSprite = res.card_DefBack;
}

// Returns null for a card without a decoration or whose decoration has no figure, such as a bomb;
// callers must check.
tp::skeletal::SkeletonAnimation* Card::DecorationAnim() const {
  if (!cardShowTypeObj) return nullptr;
  tp::Node* child = cardShowTypeObj->GetChild(0);
  return child ? child->GetComponent<tp::skeletal::SkeletonAnimation>() : nullptr;
}

void Card::WebTap() {
  if (cardSkillType != CardSkillType::Cobweb) return;
  if (auto* anim = DecorationAnim()) {
    anim->SetAnimation(0, "tap", false);
    // Queued behind the tap animation, so the web returns to its loop instead of stopping on the
    // last frame.
    anim->AddAnimation(0, "idle", true, 1.0f);
  }
}

// The card counts as free at once, while the web may stay visible until its burst ends.
void Card::RemoveCobwebTypeObj() {
  const tp::TweenSpeedScope speed(PlayerOptions::AnimationSpeedFactor());
  tp::Node* deco = cardShowTypeObj;
  // The figure has to be fetched before the next lines clear the pointer and the kind it is found
  // by.
  auto* anim = cardSkillType == CardSkillType::Cobweb ? DecorationAnim() : nullptr;
  cardShowTypeObj = nullptr;
  cardSkillType = CardSkillType::None;
  if (!deco) return;
  auto entry = anim && anim->HasData() ? anim->SetAnimation(0, "active", false) : nullptr;
  if (!entry) {
    deco->Destroy();
    return;
  }
  // The web bursts first and goes when the burst is over.
  tp::NodeRef ref(deco);
  entry->onComplete = [ref](tp::skeletal::TrackEntry&) {
    if (ref.Alive()) ref.Get()->Destroy();
  };
}

void Card::RemoveBombTypeObj() {
  const tp::TweenSpeedScope speed(PlayerOptions::AnimationSpeedFactor());
  // Taps stop immediately, since a bomb card stays on the table for another 0.8 seconds.
  if (auto* tap = TapAreaOf()) tap->SetEnabled(false);
  if (cardSkillType == CardSkillType::Bomb) {
    // The card is passed as a parameter, not captured: parameters are copied into the coroutine's
    // frame, while captures would die with the temporary lambda at the first suspension. The other
    // sequences here follow the same rule.
    StartSequence([](tp::ComponentRef<Card> self) -> tp::Coroutine {
      co_await tp::Wait(0.8);
      // OutScene also removes the bomb picture, through SpinAway, which is why this branch does
      // not destroy it.
      if (self) self->OutScene();
    }(tp::ComponentRef<Card>(this)));
  } else if (cardShowTypeObj) {
    cardShowTypeObj->Destroy();
    cardShowTypeObj = nullptr;
  }
  cardSkillType = CardSkillType::None;
}

tp::Vec3 Card::GetLastPos() const {
  const tp::Node* parent = GetNode() ? GetNode()->Parent() : nullptr;
  // lastPos is subtracted, not added: a parent at (0, -4, 0) and a lastPos of (2, 1, 0) give (-2,
  // -5, 0).
  return (parent ? parent->Position() : tp::Vec3{}) - lastPos;
}

// Three animations overlap: the move takes 0.5 seconds, the swell and shrink 0.8, and the tumble
// 0.5. The tumble must end on rotationZ, the card's own lean, after its two random turns.
void Card::MoveLastPos() {
  const tp::TweenSpeedScope speed(PlayerOptions::AnimationSpeedFactor());
  if (tweenerTr.IsActive()) tweenerTr.Pause();
  tweenerTr = GetNode()->DOMove(GetLastPos(), 0.5f);
  StartSequence([](tp::Node* n) -> tp::Coroutine {
    co_await n->DOScale(1.1f, 0.5f).SetEase(tp::Ease::InQuart);
    co_await n->DOScale(1.0f, 0.3f);
  }(GetNode()));
  StartSequence([](tp::Node* n, float z) -> tp::Coroutine {
    co_await n->DORotate({0, 0, static_cast<float>(LooksRng().Range(-360, 360))}, 0.2f);
    co_await n->DORotate({0, 0, static_cast<float>(LooksRng().Range(-360, 360))}, 0.2f);
    co_await n->DORotate({0, 0, z}, 0.1f);
  }(GetNode(), rotationZ));
}

void Card::MoveLastPos_SpeedTest() {
  const tp::TweenSpeedScope speed(PlayerOptions::AnimationSpeedFactor());
  if (tweenerTr.IsActive()) tweenerTr.Pause();
  tweenerTr = GetNode()->DOMove(GetLastPos(), 0.1f);
  StartSequence([](tp::Node* n, float z) -> tp::Coroutine {
    co_await n->DOScale(1.1f, 0.1f).SetEase(tp::Ease::InQuart);
    co_await n->DOScale(1.0f, 0.1f);
    co_await n->DORotate({0, 0, z}, 0.1f);
  }(GetNode(), rotationZ));
}

void Card::FlyPos(tp::Vec3 pos1, std::function<void()> animCall, float times) {
  const tp::TweenSpeedScope speed(PlayerOptions::AnimationSpeedFactor());
  if (tweenerTr.IsActive()) tweenerTr.Pause();
  tweenerTr = GetNode()->DOMove(pos1, times).OnComplete(std::move(animCall));
}

void Card::FlyPos_Rot(tp::Vec3 pos1, std::function<void()> animCall, float times) {
  const tp::TweenSpeedScope speed(PlayerOptions::AnimationSpeedFactor());
  if (auto* tap = TapAreaOf()) tap->SetEnabled(false);
  // Stays true until the flight completes, and is cleared before the callback so that the callback
  // sees a landed card.
  inFly = true;
  if (tweenerTr.IsActive()) tweenerTr.Pause();
  const tp::Vec3 start = GetNode()->Position();
  // The arc passes half way across and one unit above the start: from (0, 0, 0) to (4, -3, 0) it
  // goes through (2, 1, 0).
  const tp::Vec3 mid = start + tp::Vec3{(pos1.x - start.x) / 2, 1, 0};
  tp::ComponentRef<Card> self(this);
  tweenerTr = GetNode()
                  ->DOPath({start, mid, pos1}, times, tp::PathType::CatmullRom, tp::PathMode::TopDown2D, 10)
                  .SetEase(tp::Ease::InSine)
                  .OnComplete([self, call = std::move(animCall)] {
                    if (self) self->inFly = false;
                    if (call) call();
                  });
  rotationTr->DOScale(lastSize, times);
  StartSequence([](tp::Node* flip, tp::Node* card) -> tp::Coroutine {
    // Two full spins and a settling turn take 0.5 seconds. The last turn sets every angle to zero,
    // so the card ends face up and upright. The flip's settling is not awaited because it runs
    // alongside the card's.
    for (int i = 0; i < 2; ++i) co_await flip->DOLocalRotate({0, 0, 360}, 0.2f, tp::RotateMode::LocalAxisAdd);
    flip->DOLocalRotate({0, 0, 0}, 0.1f);
    co_await card->DOLocalRotate({0, 0, 0}, 0.1f);
  }(rotationTr, GetNode()));
}

void Card::FlyPos_Cobweb(tp::Vec3 pos1, std::function<void()> animCall, float times) {
  if (auto* tap = TapAreaOf()) tap->SetEnabled(false);
  if (tweenerTr.IsActive()) tweenerTr.Pause();
  GameManage::Play(Sound::kCardSpinFly);
  // The spin of the throw, and its trail.
  if (tweenerRot.IsActive()) tweenerRot.Pause();
  // Loops without end, so the spin lasts through the hit and the way out until the node is
  // destroyed.
  tweenerRot = rotationTr->DOLocalRotate({0, 0, 360}, 0.2f, tp::RotateMode::LocalAxisAdd)
                   .SetLoops(-1, tp::LoopType::Incremental);
  tp::ParticleBurst* trail = CardResources::AddStarTrail(*GetNode()->AddChild("cardRotFlyPS"));
  trail->Play();
  pos1.z = 0;
  const tp::Vec3 from = GetNode()->Position();
  tp::Vec3 d{from.x - pos1.x, from.y - pos1.y, 0};
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  // d is the unit vector from the target back to the start. Coming from (3, 4) to (0, 0) it is
  // (0.6, 0.8), and the exit point 20 units further on is (-12, -16). A throw that starts on its
  // target would divide by zero, so it leaves straight down instead.
  d = len > 0 ? d * (1 / len) : tp::Vec3{0, 1, 0};
  tp::Node* node = GetNode();
  tweenerTr =
      node->DOMove(pos1, times).SetEase(tp::Ease::InQuad).OnComplete([node, pos1, d, call = std::move(animCall)] {
        // The callback runs at the hit, while the card is still flying, so the target reacts
        // before the thrown card is gone.
        if (call) call();
        GameManage::Play(Sound::kCardSpinFly);
        // Through the target and on out of sight.
        node->DOMove(pos1 - d * 20, 2.5f).SetEase(tp::Ease::OutQuad).OnComplete([node] { node->Destroy(); });
      });
}

void Card::OutScene() {
  const tp::TweenSpeedScope speed(PlayerOptions::AnimationSpeedFactor());
  // Set before the fall starts, so OnTap and other readers treat the card as gone while it is
  // still visible.
  isOutScene = true;
  if (tweenerTr.IsActive()) tweenerTr.Pause();
  const tp::Vec3 p = GetNode()->Position();
  const float r = static_cast<float>(LooksRng().Range(-5, 5));
  tp::Node* node = GetNode();
  // The card swings sideways by r around y = -2 and drops to y = -10 below its starting x. The
  // node destroys itself at the end, so pointers to the card must not be kept beyond that.
  tweenerTr = node->DOPath({p, {p.x + r, -2, p.z}, {p.x, -10, p.z}}, LooksRng().Range(2.5f, 3.5f),
                           tp::PathType::CatmullRom, tp::PathMode::TopDown2D, 10)
                  .OnComplete([node] { node->Destroy(); });
  SpinAway(0.2f);
}

void Card::OutScene_Down() {
  const tp::TweenSpeedScope speed(PlayerOptions::AnimationSpeedFactor());
  isOutScene = true;
  if (tweenerTr.IsActive()) tweenerTr.Pause();
  const tp::Vec3 p = GetNode()->Position();
  const float r = static_cast<float>(LooksRng().Range(-4, 4));
  tp::Node* node = GetNode();
  // Unlike OutScene there is no swing back: the card drops directly to y = -10, shifted by r, in a
  // shorter time and with a slower spin.
  tweenerTr = node->DOPath({p, {p.x + r, -10, p.z}}, LooksRng().Range(1.5f, 3.0f), tp::PathType::CatmullRom,
                           tp::PathMode::TopDown2D, 10)
                  .OnComplete([node] { node->Destroy(); });
  SpinAway(0.5f);
}

// A card leaving the table: its decoration goes, it tumbles, and it no longer takes taps.
void Card::SpinAway(float turnSeconds) {
  const tp::TweenSpeedScope speed(PlayerOptions::AnimationSpeedFactor());
  if (cardShowTypeObj) cardShowTypeObj->Destroy();
  cardShowTypeObj = nullptr;
  // Cleared together with the decoration, so a leaving card no longer counts as a hazard.
  cardSkillType = CardSkillType::None;
  if (tweenerRot.IsActive()) tweenerRot.Pause();
  tweenerRot =
      rotationTr
          ->DOLocalRotate({static_cast<float>(LooksRng().Range(0, 360)), static_cast<float>(LooksRng().Range(0, 360)),
                           static_cast<float>(LooksRng().Range(0, 360))},
                          turnSeconds, tp::RotateMode::LocalAxisAdd)
          .SetLoops(-1, tp::LoopType::Incremental);
  // The tap area is destroyed, not just disabled; TapAreaOf finds none for this card afterwards.
  if (auto* tap = TapAreaOf()) tap->Destroy();
}

// A short side-to-side wiggle of the flip node stands in for the card's animator states.
void Card::Fly(int strength) {
  const tp::TweenSpeedScope speed(PlayerOptions::AnimationSpeedFactor());
  StartSequence([](tp::Node* flip, float a) -> tp::Coroutine {
    // The current x and y are kept so that the wiggle does not turn the card over. A strength of 8
    // swings to 8, -8, 4 and back to 0 degrees, 0.06 seconds each.
    const float x = flip->LocalEulerAngles().x, y = flip->LocalEulerAngles().y;
    for (float z : {a, -a, a * 0.5f, 0.0f}) co_await flip->DOLocalRotate({x, y, z}, 0.06f);
  }(rotationTr, static_cast<float>(strength)));
}

void Card::ShakeRotation() {
  const tp::TweenSpeedScope speed(PlayerOptions::AnimationSpeedFactor());
  GameManage::Play(Sound::Refusal(LooksRng().Range(1, 3)));
  Fly(8);
}

void Card::Warn(bool strong) {
  const tp::TweenSpeedScope speed(PlayerOptions::AnimationSpeedFactor());
  // Once the game is over, a warning no longer moves the card.
  if (GameOver()) return;
  Fly(strong ? 12 : 6);
}

void Card::AnimIdle() {}

void Card::ReScale() {
  const tp::TweenSpeedScope speed(PlayerOptions::AnimationSpeedFactor());
  GetNode()->DOScale(1.0f, 0.3f);
}

// Going to the tableau, the flip node takes the board's card size and the outer node its lean. Any
// other way the card is only straightened and its size stays.
void Card::RotationCard_Z(bool toTableau) {
  const tp::TweenSpeedScope speed(PlayerOptions::AnimationSpeedFactor());
  if (!toTableau) {
    GetNode()->DOLocalRotate({0, 0, 0}, 0.3f);
    return;
  }
  rotationTr->DOScale(tp::Vec3{BuildCard::cardSize, BuildCard::cardSize, 1}, 0.3f);
  GetNode()->DOLocalRotate({0, 0, rotationZ}, 0.3f);
}

void Card::SetBottomPos2Cards(tp::Vec3 localEulerAngles, tp::Vec3 localPosition, bool canClick, bool isOpenCard,
                              float times) {
  const tp::TweenSpeedScope speed(PlayerOptions::AnimationSpeedFactor());
  (void)isOpenCard;
  // Takes effect at once, before the card has reached its new place.
  bottomPos2CanClick = canClick;
  if (tweenerTr.IsActive()) tweenerTr.Pause();
  // Position and angles are local to the parent, so the stock keeps its layout wherever its anchor
  // stands.
  tweenerTr = GetNode()->DOLocalMove(localPosition, times);
  if (tweenerRot.IsActive()) tweenerRot.Pause();
  tweenerRot = rotationTr->DOLocalRotate(localEulerAngles, times);
}

}  // namespace game
