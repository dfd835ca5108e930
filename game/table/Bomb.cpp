#include "game/table/Bomb.h"

#include <algorithm>

#include "engine/audio/AudioPlayer.h"
#include "engine/scene/Node.h"
#include "game/audio/AudioManage.h"
#include "game/audio/SoundNames.h"
#include "game/table/GameManage.h"

namespace game {

namespace {

std::shared_ptr<tp::AudioPlayer> Play3D(std::string_view sound) {
  if (GameManage::soundHook) GameManage::soundHook(sound);
  return AudioManage::Play3DME(sound);
}

}  // namespace

void Bomb::Update(float dt) {
  (void)dt;
  Tick();
}

void Bomb::Tick() {
  if (!o) return;
  if (fill <= 0.015f) {
    o = false;
    StartSequence(Explode());
    return;
  }
  fill -= 1.0f / (60.0f * time);
  if (fill < 0.4f && !fastFried0) {
    fastFried0 = true;
    beeping_ = StartSequence(Beeping());
  } else if (fill < 0.05f && !fastFried) {
    fastFried = true;
    audioSource = Play3D(Sound::kBombExplode);
  }
  if (parSize) {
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
    co_await tp::Wait(std::max(2.0 - 0.1 * n, 0.7));
  }
}

tp::Coroutine Bomb::Explode() {
  exploded = true;
  if (par) par->SetActive(true);
  GameManage* gm = GameManage::instance;
  if (gm) gm->outGame = true;
  if (bombAnim) bombAnim->SetActive(false);
  if (bombImg) bombImg->SetActive(false);
  co_await tp::Wait(0.8);
  if ((gm = GameManage::instance)) gm->LoseByExplosion();
}

void Bomb::OnDisable() {
  // Hidden under another card: the ring pauses (no Update) and a running beep ends for good.
  beeping_.Stop();
}

void Bomb::OnDestroy() {
  beeping_.Stop();
  if (audioSource && !(GameManage::instance && GameManage::instance->outGame)) audioSource->SetVolume(0);
}

}  // namespace game
