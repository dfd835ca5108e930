/*
 * Runs a bomb's countdown on a card, from building its figure and ring to losing the game. Awake
 * makes the child nodes, then each Update calls Tick, which lowers fill and starts the beeping and
 * explosion sequences as it passes fixed marks. Clearing o ends both the countdown and the beeping
 * loop.
 */
#include "game/table/Bomb.h"

#include <algorithm>

#include "engine/audio/AudioPlayer.h"
#include "engine/gfx/Atlas.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/skeletal/SkeletonAnimation.h"
#include "game/audio/AudioManage.h"
#include "game/audio/SoundNames.h"
#include "game/effects/AnimSkeleton.h"
#include "game/table/GameManage.h"

namespace game {

namespace {

std::shared_ptr<tp::AudioPlayer> Play3D(std::string_view sound) {
  if (GameManage::soundHook) GameManage::soundHook(sound);
  return AudioManage::Play3DME(sound);
}

}  // namespace

void Bomb::Awake() {
  tp::Node* node = GetNode();
  auto* flat = node->GetComponent<tp::SpriteRenderer>();
  const int order = flat ? flat->sortingOrder : 0;
  if (!bombObj) {
    bombObj = node->AddChild("bombObj");
    auto* anim = game::AnimSkeleton::AddToNode(bombObj, SkeletonAnimName::varnel_bomb);
    anim->sortingOrder = order;
    anim->SetAnimation(0, "add", true);
    // The figure draws the bomb itself; the flat art stays only when it could not be loaded.
    if (anim->HasData() && flat) flat->SetEnabled(false);
  }
  if (!ring) {
    // A faint full ring behind the countdown shows how much time is gone.
    tp::Node* trackNode = node->AddChild("ringTrack");
    // The track and ring share one sorting order, so slightly different z values keep them at
    // separate depths.
    trackNode->SetLocalPosition({0, 0, -0.0005f});
    trackNode->SetLocalScale({1.05f, 1.05f, 1});
    auto* track = trackNode->AddComponent<tp::Image>();
    track->sprite = tp::Atlas::GetSprite("icons/bomb_ring");
    track->color = {0.1f, 0.1f, 0.12f, 0.35f};
    track->raycastTarget = false;
    track->sortingOrder = order;
    tp::Node* ringNode = node->AddChild("ring");
    ringNode->SetLocalPosition({0, 0, -0.001f});
    ringNode->SetLocalScale({1.05f, 1.05f, 1});
    ring = ringNode->AddComponent<tp::Image>();
    ring->sprite = tp::Atlas::GetSprite("icons/bomb_ring");
    ring->color = {1.0f, 0.42f, 0.12f, 1.0f};
    ring->raycastTarget = false;
    ring->fill.method = tp::FillMethod::Radial360;
    ring->fill.origin = 2;  // from the top, as a clock runs
    ring->sortingOrder = order;
  }
  ring->SetFillAmount(fill);
  // Explode hides the figure through bombImg, so it must point at the node in use.
  bombImg = bombObj;
}

void Bomb::Update(float dt) {
  (void)dt;
  Tick();
  // The card's drawing order changes as it moves; the ring and figure follow it.
  if (auto* flat = GetNode()->GetComponent<tp::SpriteRenderer>()) {
    const int order = flat->sortingOrder;
    if (ring) ring->sortingOrder = order;
    if (tp::Node* track = GetNode()->Find("ringTrack"))
      if (auto* image = track->GetComponent<tp::Image>()) image->sortingOrder = order;
    if (bombObj)
      if (auto* anim = bombObj->GetComponent<tp::skeletal::SkeletonAnimation>()) anim->sortingOrder = order;
  }
}

void Bomb::Tick() {
  if (!o) return;
  // Tested before the step, and o is cleared first, so the explosion starts once.
  if (fill <= 0.015f) {
    o = false;
    StartSequence(Explode());
    return;
  }
  // Counts frames, not seconds: with time 25 a step is 1/1500, so the ring reaches 0.015 after
  // about 1478 ticks.
  fill -= 1.0f / (60.0f * time);
  if (ring) ring->SetFillAmount(fill);
  // Each flag lets its stage start once. fastFried0 stays set, which is why a beep stopped by
  // OnDisable doesn't start again.
  if (fill < 0.4f && !fastFried0) {
    fastFried0 = true;
    beeping_ = StartSequence(Beeping());
  } else if (fill < 0.05f && !fastFried) {
    fastFried = true;
    audioSource = Play3D(Sound::kBombExplode);
  }
  if (parSize) {
    // Grows from 0.5 at a full ring towards 1.5 at an empty one.
    const float s = 0.5f + (1 - fill);
    parSize->SetLocalScale({s, s, s});
  }
  if (fill < 0.3f && !fastFriedAnim) {
    fastFriedAnim = true;
    if (bombAnim) bombAnim->SetActive(true);
  }
}

tp::Coroutine Bomb::Beeping() {
  co_await tp::Wait(2.0);
  for (int n = 0; n < 100 && o; ++n) {
    audioSource = Play3D(Sound::kBombBeep);
    // The gaps shrink from 2.0 seconds by 0.1 per beep and stay at 0.7 from n = 13.
    co_await tp::Wait(std::max(2.0 - 0.1 * n, 0.7));
  }
}

tp::Coroutine Bomb::Explode() {
  exploded = true;
  if (par) par->SetActive(true);
  GameManage* gm = GameManage::instance;
  // Set before the wait, so the game counts as over during the blast and OnDestroy leaves its
  // sound audible.
  if (gm) gm->outGame = true;
  if (bombAnim) bombAnim->SetActive(false);
  if (bombImg) bombImg->SetActive(false);
  if (ring) ring->GetNode()->SetActive(false);
  if (tp::Node* track = GetNode()->Find("ringTrack")) track->SetActive(false);
  co_await tp::Wait(0.8);
  // Read again because the manager may have gone during the wait.
  if ((gm = GameManage::instance)) gm->LoseByExplosion();
}

void Bomb::OnDisable() {
  // Hidden under another card: the ring pauses (no Update) and a running beep ends for good.
  beeping_.Stop();
}

void Bomb::OnDestroy() {
  beeping_.Stop();
  // Silences the last sound when the card goes while the game still runs, for example mid-beep.
  if (audioSource && !(GameManage::instance && GameManage::instance->outGame)) audioSource->SetVolume(0);
}

}  // namespace game
