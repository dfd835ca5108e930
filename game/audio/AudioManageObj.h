// The carrier's components. AudioManageObj runs the music fades; AudioOneShot holds one
// overlapping effect play on a child node of the carrier and removes that node when the clip's
// length has passed. Time comes only from the frame steps.
#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioPlayer.h"
#include "engine/scene/Component.h"

namespace game {

class AudioManageObj : public tp::Component {
 public:
  // Fade-in: volume 0 now, then +0.1 every 0.1 s until it is no longer below 1.
  void BG(const std::shared_ptr<tp::AudioPlayer>& player);
  // Fade-out: volume to 0 over 0.5 s, then pause. The volume stays 0 until the next fade-in.
  void StopLerp(const std::shared_ptr<tp::AudioPlayer>& player);
  // Drops any fade of the player.
  void CancelFade(const tp::AudioPlayer& player);
  bool IsFadingIn(const tp::AudioPlayer& player) const;
  bool IsFadingOut(const tp::AudioPlayer& player) const;
  std::string TypeName() const override { return "AudioManageObj"; }

 protected:
  void Update(float dt) override;

 private:
  struct Fade {
    std::shared_ptr<tp::AudioPlayer> player;
    bool in = true;
    double elapsed = 0;
    int steps = 0;          // fade-in steps taken
    float startVolume = 0;  // fade-out
  };
  const Fade* FindFade(const tp::AudioPlayer& player) const;

  std::vector<Fade> fades_;
};

class AudioOneShot : public tp::Component {
 public:
  explicit AudioOneShot(std::shared_ptr<tp::AudioPlayer> player);
  const std::shared_ptr<tp::AudioPlayer>& Player() const { return player_; }
  std::string TypeName() const override { return "AudioOneShot"; }

 protected:
  void Update(float dt) override;

 private:
  std::shared_ptr<tp::AudioPlayer> player_;
  double remaining_;
};

}  // namespace game
