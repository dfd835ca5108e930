/*
 * Plays one of three short introductions, for the cobweb, the fish or the bomb, in a window with a
 * skip button. An Entry method pops the figure in through Begin, swaps its still picture for a
 * skeletal one if that loads, and starts a timed sequence of moves and sounds. The sequence and
 * the button both finish in End, which acts once and clears `GuideControl::isGuideAnim`; OnDestroy
 * clears it if the window goes before that. The flag is only ever cleared here, so whoever opens
 * the window has to set it.
 */
#include "game/guide/OneSkillCardGuideAnim.h"

#include "engine/anim/Tween.h"
#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/RectTransform.h"
#include "engine/gfx/Text.h"
#include "engine/scene/Node.h"
#include "game/audio/AudioManage.h"
#include "game/effects/AnimSkeleton.h"
#include "game/guide/GuideControl.h"
#include "game/guide/GuidePointerUI.h"
#include "game/ui/MyUiManager.h"

namespace game {

namespace {

// The waste card thrown across the stage: from its corner to the figure in the middle.
constexpr tp::Vec3 kFlyFrom{-500, -260, 0};

// The figure shown in a holder: its skeletal animation on a child node in place of the holder's
// still picture, scaled to the holder's width (a canvas figure unit is 100 reference pixels).
tp::skeletal::SkeletonGraphic* PutFigure(tp::Node* holder, SkeletonAnimName name, float figureWidth) {
  if (!holder) return nullptr;
  // A holder used before drops its old figure, so two never lie on top of each other.
  if (tp::Node* old = holder->Find("figure")) old->Destroy();
  tp::Node* figure = holder->AddChild("figure");
  auto* rt = figure->AddComponent<tp::RectTransform>();
  float width = 150;
  if (auto* holderRt = holder->GetComponent<tp::RectTransform>()) width = holderRt->sizeDelta.x;
  rt->sizeDelta = {width, width};
  // With a holder 150 wide, a figure 1.33 units wide is scaled by 150 / 133, about 1.13, and one
  // 0.9 wide by about 1.67.
  const float scale = width / (figureWidth * 100);
  figure->SetLocalScale({scale, scale, 1});
  auto* player = AnimSkeleton::AddToNode_UI(figure, name);
  if (!player || !player->HasData()) {
    // Without the figure the still picture stays.
    figure->Destroy();
    return nullptr;
  }
  // Hidden only once the figure is known to have data, so the holder is not left empty.
  if (auto* still = holder->GetComponent<tp::Image>()) still->SetEnabled(false);
  return player;
}

}  // namespace

void OneSkillCardGuideAnim::Awake() {
  MyUIBase::Awake();
  cobwebObj = FindPath("rect/stage/cobwebObj");
  fishObj = FindPath("rect/stage/fishObj");
  bombObj = FindPath("rect/stage/bombObj");
  card = FindPath("rect/stage/card");
  flyer = FindPath("rect/stage/flyer");
  animBtObj = FindPath("animBtObj");
  if (animBtObj.Alive())
    if (auto* b = animBtObj->GetComponent<tp::Button>())
      b->AddListener([this] {
        AudioManage::Play3DME("按钮");
        End();
      });
  // All three start hidden; Begin turns on the one that is introduced.
  for (tp::NodeRef* n : {&cobwebObj, &fishObj, &bombObj})
    if (n->Alive()) (*n)->SetActive(false);
}

void OneSkillCardGuideAnim::OnDestroy() {
  // However the window goes, the game start must not wait for it any longer.
  if (!ended_) GuideControl::isGuideAnim = false;
  MyUIBase::OnDestroy();
}

void OneSkillCardGuideAnim::ShowSkip(bool shown) {
  if (animBtObj.Alive()) animBtObj->SetActive(shown);
}

// Without a figure the caption and the flying card are still set up, so the sequence can run to
// its end and release the game start.
void OneSkillCardGuideAnim::Begin(tp::Node* figure, const char* captionKey) {
  if (figure) {
    figure->SetActive(true);
    figure->SetLocalScale({0.2f, 0.2f, 1});
    figure->DOScale(1.0f, 0.4f).SetEase(tp::Ease::OutBack);
  }
  if (tp::Node* t = FindPath("rect/caption/Text"))
    if (auto* text = t->GetComponent<tp::Text>()) text->SetText(MyUiManager::Translate(captionKey));
  if (flyer.Alive()) flyer->SetLocalPosition(kFlyFrom);
}

void OneSkillCardGuideAnim::EntryCobweb() {
  Begin(cobwebObj.Get(), "A cobweb! Play a matching card to tear it.");
  // An empty result is allowed: the still picture remains, and OutCobweb then tears it by scaling.
  figure_ = PutFigure(cobwebObj.Get(), SkeletonAnimName::varnel_web, 1.33f);
  if (figure_.Alive()) figure_->SetAnimation(0, "idle", true);
  anim = StartSequence(OneCobwebAnim());
}

void OneSkillCardGuideAnim::EntryFish() {
  Begin(fishObj.Get(), "Fish have no rank: tap an open big fish and it eats an open small one.");
  figure_ = PutFigure(fishObj.Get(), SkeletonAnimName::varnel_fish, 1.0f);
  if (figure_.Alive()) figure_->SetAnimation(0, "fish_1.1", true);
  anim = StartSequence(OneFishAnim());
}

void OneSkillCardGuideAnim::EntryBomb() {
  Begin(bombObj.Get(), "A bomb! Clear it before the countdown ends.");
  figure_ = PutFigure(bombObj.Get(), SkeletonAnimName::varnel_bomb, 0.9f);
  if (figure_.Alive()) {
    figure_->SetAnimation(0, "add", true);
  } else if (bombObj.Alive()) {
    // The delay equals the 0.4 s of the pop-in in Begin, so the pulse starts only when that has
    // finished.
    bombObj->DOScale(1.12f, 0.35f).SetDelay(0.4f).SetLoops(-1, tp::LoopType::Yoyo);
  }
  anim = StartSequence(OneBombAnim());
}

// The card sets off at 1.2 s, reaches the web at 1.7 s, and End comes at about 5.1 s.
tp::Coroutine OneSkillCardGuideAnim::OneCobwebAnim() {
  co_await tp::Wait(1.2);
  PlayAudio_Wild1();
  if (flyer.Alive()) flyer->DOLocalMove({0, 0, 0}, 0.5f).SetEase(tp::Ease::OutQuad);
  if (flyer.Alive()) flyer->DOLocalRotate({0, 0, 720}, 0.5f, tp::RotateMode::FastBeyond360);
  co_await tp::Wait(0.5);
  PlayAudio_Fly();
  // Starts as the card arrives in the middle, so the web seems to break from the hit while the
  // card flies on.
  OutCobweb();
  if (flyer.Alive()) flyer->DOLocalMove({520, 300, 0}, 0.4f).SetEase(tp::Ease::InQuad);
  co_await tp::Wait(0.8);
  PlayAudio_Wild2();
  co_await tp::Wait(2.6);
  End();
}

tp::Coroutine OneSkillCardGuideAnim::OneFishAnim() {
  co_await tp::Wait(1.0);
  // Four turns of 0.4 s last 1.6 s, and the even number brings the fish back to its starting
  // height. The shrinking below begins 1.3 s in and overlaps the last turn, which works because
  // one changes the position and the other the scale.
  if (fishObj.Alive()) fishObj->DOLocalMoveY(40, 0.4f).SetEase(tp::Ease::InOutSine).SetLoops(4, tp::LoopType::Yoyo);
  co_await tp::Wait(0.8);
  PlayAudio_Fly();
  if (flyer.Alive()) flyer->DOLocalMove({0, 0, 0}, 0.5f).SetEase(tp::Ease::OutQuad);
  co_await tp::Wait(0.5);
  if (fishObj.Alive()) fishObj->DOScale(0.0f, 0.3f).SetEase(tp::Ease::InBack);
  PlayAudio_Wild2();
  co_await tp::Wait(2.8);
  End();
}

tp::Coroutine OneSkillCardGuideAnim::OneBombAnim() {
  co_await tp::Wait(1.6);
  PlayAudio_BombWarn();
  co_await tp::Wait(1.2);
  PlayAudio_Bomb();
  if (bombObj.Alive()) bombObj->DOScale(1.6f, 0.2f);
  // Six turns of 0.08 s take 0.48 s, so the shake is over within the 0.5 s wait, with the card
  // back at its starting angle.
  if (card.Alive()) card->DOLocalRotate({0, 0, 12}, 0.08f).SetLoops(6, tp::LoopType::Yoyo);
  co_await tp::Wait(0.5);
  PlayAudio_BombF();
  co_await tp::Wait(2.2);
  End();
}

void OneSkillCardGuideAnim::OutCobweb() {
  // The web's own tearing, then it is gone.
  if (tp::skeletal::SkeletonGraphic* web = figure_.Get()) {
    if (auto torn = web->SetAnimation(0, "active", false)) {
      // The callback holds only the node reference, not the window, because it may run after the
      // window has been closed.
      torn->onComplete = [ref = cobwebObj](tp::skeletal::TrackEntry&) {
        if (ref.Alive()) ref->SetActive(false);
      };
      return;
    }
  }
  // Reached when there is no skeletal figure or it gives no tearing track: the holder swells and
  // then disappears.
  if (tp::Node* web = cobwebObj.Get())
    web->DOScale(1.4f, 0.3f).OnComplete([ref = cobwebObj] {
      if (ref.Alive()) ref->SetActive(false);
    });
}

void OneSkillCardGuideAnim::End() {
  // The button can be tapped more than once, and the sequence may end by itself first; only the
  // first call does anything.
  if (ended_) return;
  ended_ = true;
  // Without this a skipped introduction could go on with its moves and sounds until the window is
  // gone.
  anim.Stop();
  GuideControl::isGuideAnim = false;
  GuideControl::anim = {};
  Des();
}

// Null while the skip button is hidden, so the driver is not sent to a button that cannot be
// tapped.
nlohmann::json OneSkillCardGuideAnim::Target() const {
  return animBtObj.Alive() && animBtObj->ActiveSelf() ? PathTarget(animBtObj.Get()) : nlohmann::json();
}

nlohmann::json OneSkillCardGuideAnim::Figure() const {
  const tp::skeletal::SkeletonGraphic* f = figure_.Get();
  // Null also when the still picture is shown in place of a figure.
  if (!f || !f->GetNode()->ActiveInHierarchy()) return nullptr;
  return {{"holder", f->GetNode()->Parent()->Name()}, {"animation", f->CurrentName(0)}};
}

void OneSkillCardGuideAnim::PlayAudio_Wild1() { AudioManage::Play3DME("通配任意牌"); }
// Shared by the cobweb and fish sequences, as is PlayAudio_Wild2, so another sound here changes
// both.
void OneSkillCardGuideAnim::PlayAudio_Fly() { AudioManage::Play3DME("飞牌打破网子"); }
void OneSkillCardGuideAnim::PlayAudio_Wild2() { AudioManage::Play3DME("万能卡技能"); }
void OneSkillCardGuideAnim::PlayAudio_BombWarn() { AudioManage::Play3DME("爆炸前的提示"); }
void OneSkillCardGuideAnim::PlayAudio_Bomb() { AudioManage::Play3DME("炸弹爆炸失败了 备选"); }
void OneSkillCardGuideAnim::PlayAudio_BombF() { AudioManage::Play3DME("失败"); }

}  // namespace game
