// The silent device: clips are read for their length only, and players keep their position by
// the frame steps given to Update, so headless runs and tests hear "the same" as a real run.
#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace tp {

class NullAudioDevice : public AudioDevice {
 public:
  std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& file, const std::string& name) override;
  std::shared_ptr<AudioPlayer> CreatePlayer(std::shared_ptr<const AudioClip> clip, AudioKind kind) override;
  void Update(double dt) override;
  std::string_view DeviceName() const override { return "null"; }

  class Player;

 private:
  std::vector<std::weak_ptr<Player>> players_;
};

}  // namespace tp
