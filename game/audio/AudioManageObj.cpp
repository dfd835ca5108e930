/*
 * Runs the music fades and the lifetime of one-shot plays from frame time. BG and StopLerp drop
 * the player's earlier fade before adding one, so a player has at most one entry and two fades
 * cannot fight over its volume. Update advances the entries, then removes the finished ones.
 */
#include "game/audio/AudioManageObj.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace game {
namespace {
constexpr double kFadeInStep = 0.1;
constexpr float kFadeInAmount = 0.1f;
constexpr double kFadeOutTime = 0.5;
// Frame steps of 1/30 s must add up to the 0.1 s and 0.5 s marks exactly.
constexpr double kTimeSlack = 1e-6;
}  // namespace

const AudioManageObj::Fade* AudioManageObj::FindFade(const tp::AudioPlayer& player) const {
  for (const auto& f : fades_)
    if (f.player.get() == &player) return &f;
  return nullptr;
}

void AudioManageObj::CancelFade(const tp::AudioPlayer& player) {
  std::erase_if(fades_, [&](const Fade& f) { return f.player.get() == &player; });
}

bool AudioManageObj::IsFadingIn(const tp::AudioPlayer& player) const {
  const Fade* f = FindFade(player);
  return f && f->in;
}

bool AudioManageObj::IsFadingOut(const tp::AudioPlayer& player) const {
  const Fade* f = FindFade(player);
  return f && !f->in;
}

void AudioManageObj::BG(const std::shared_ptr<tp::AudioPlayer>& player) {
  CancelFade(*player);
  player->SetVolume(0);
  fades_.push_back({player, true, 0, 0, 0});
}

void AudioManageObj::StopLerp(const std::shared_ptr<tp::AudioPlayer>& player) {
  CancelFade(*player);
  // The volume is read at this moment, so a fade-in cut off at 0.3 goes down from 0.3.
  fades_.push_back({player, false, 0, 0, player->Volume()});
}

void AudioManageObj::Update(float dt) {
  for (auto& f : fades_) {
    f.elapsed += dt;
    if (f.in) {
      // Counted in whole steps, so ten steps reach exactly 1 whatever float rounding does.
      while (f.elapsed + kTimeSlack >= kFadeInStep && f.player->Volume() < 1.0f) {
        // The remainder carries over: a first frame of 0.25 s takes two steps, sets the volume to
        // 0.2 and keeps 0.05 s.
        f.elapsed -= kFadeInStep;
        ++f.steps;
        f.player->SetVolume(std::min(1.0f, f.steps * kFadeInAmount));
      }
    } else {
      const double t = std::min(1.0, (f.elapsed + kTimeSlack) / kFadeOutTime);
      f.player->SetVolume(t >= 1.0 ? 0.0f : static_cast<float>(f.startVolume * (1.0 - t)));
      if (t >= 1.0) f.player->Pause();
    }
  }
  std::erase_if(fades_, [](const Fade& f) {
    return f.in ? f.player->Volume() >= 1.0f : f.elapsed + kTimeSlack >= kFadeOutTime;
  });
}

// player_ is declared before remaining_ and so initialized first; the length must come from
// player_, as the parameter has been moved from by then.
AudioOneShot::AudioOneShot(std::shared_ptr<tp::AudioPlayer> player)
    : player_(std::move(player)), remaining_(player_->Clip().Length()) {}

void AudioOneShot::Update(float dt) {
  remaining_ -= dt;
  if (remaining_ <= kTimeSlack && !GetNode()->IsDestroyed()) GetNode()->Destroy();
}

}  // namespace game
