// SDL2_mixer output. Every player gets a mixer channel while it plays; music players keep a
// reserved channel each, so several pieces can sound at once while they cross-fade.
#pragma once
#include <memory>

#include "engine/audio/AudioDevice.h"

namespace tp {

class SdlAudioDevice : public AudioDevice {
 public:
  // Opens the audio output; none (with the reason logged) when it cannot.
  static std::unique_ptr<SdlAudioDevice> TryOpen();
  ~SdlAudioDevice() override;

  std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& file, const std::string& name) override;
  std::shared_ptr<AudioPlayer> CreatePlayer(std::shared_ptr<const AudioClip> clip, AudioKind kind) override;
  std::string_view DeviceName() const override { return "sdl"; }

 private:
  SdlAudioDevice() = default;
  int nextMusicChannel_ = 0;
};

}  // namespace tp
