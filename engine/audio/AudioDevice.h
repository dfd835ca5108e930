// The sound output: loads clips and makes players. Two kinds exist: SdlAudioDevice (SDL2_mixer)
// and NullAudioDevice (headless runs and tests: keeps time by the frame steps, plays nothing).
// Both record every play so the driver and the tests can list what was heard.
#pragma once
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioPlayer.h"

namespace tp {

struct PlayRecord {
  std::string name;  // the clip's name
  double time = 0;   // device time of the play, seconds
  AudioKind kind = AudioKind::Effect;
};

std::string_view Name(AudioKind kind);

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // A clip from a WAV file, named `name`; none when the file does not exist. A file that exists
  // but is no readable WAV throws std::runtime_error naming the file.
  virtual std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& file, const std::string& name) = 0;
  virtual std::shared_ptr<AudioPlayer> CreatePlayer(std::shared_ptr<const AudioClip> clip, AudioKind kind) = 0;
  // Advances the device's time by one frame step.
  virtual void Update(double dt) { journal_->time += dt; }
  virtual std::string_view DeviceName() const = 0;

  double Time() const { return journal_->time; }
  std::vector<PlayRecord> Played() const { return {journal_->played.begin(), journal_->played.end()}; }
  void ClearPlayed() { journal_->played.clear(); }

  // The device in use: a null device until one is installed.
  static AudioDevice& Current();
  static void Install(std::unique_ptr<AudioDevice> device);
  // The device for a run: null when headless or when SDL audio cannot be opened (logged).
  static std::unique_ptr<AudioDevice> Open(bool headless);

  // Time and plays of the device. Players hold it weakly: a player may outlive its device.
  struct Journal {
    double time = 0;
    std::deque<PlayRecord> played;
    void Record(const AudioClip& clip, AudioKind kind);
  };

 protected:
  std::weak_ptr<Journal> JournalRef() const { return journal_; }

 private:
  std::shared_ptr<Journal> journal_ = std::make_shared<Journal>();
};

}  // namespace tp
