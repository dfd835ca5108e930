/*
 * Keeps time for sounds without playing them: a clip carries only what its file header tells, and
 * a player is a position that moves when the device is updated. CreatePlayer hands out the owning
 * pointer and keeps a weak one, through which Update advances each player still alive, so dropping
 * a player is enough to end it. Plays are noted in the journal shared with the base class.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/audio/OggFile.h"
#include "engine/core/DataFolder.h"

namespace tp {

class NullAudioDevice::Player : public AudioPlayer {
 public:
  Player(std::shared_ptr<const AudioClip> clip, AudioKind kind, std::weak_ptr<Journal> journal)
      : clip_(std::move(clip)), kind_(kind), journal_(std::move(journal)) {}

  void Play() override {
    position_ = 0;
    playing_ = true;
    // Each call is recorded, restarts included. Once the device is gone, the player still starts
    // but nothing is noted.
    if (auto j = journal_.lock()) j->Record(*clip_, kind_);
  }
  void Stop() override {
    playing_ = false;
    position_ = 0;
  }
  void Pause() override { playing_ = false; }
  bool IsPlaying() const override { return playing_; }
  double Position() const override { return position_; }
  void SetLoop(bool loop) override { loop_ = loop; }
  bool Loop() const override { return loop_; }
  void SetVolume(float volume) override { volume_ = std::clamp(volume, 0.0f, 1.0f); }
  float Volume() const override { return volume_; }
  const AudioClip& Clip() const override { return *clip_; }
  AudioKind Kind() const override { return kind_; }

  // With a 2 s clip at 1.9 s, a step of 0.25 s reaches 2.15 s: a looping player carries on at 0.15
  // s, any other stops and rewinds to 0.
  void Advance(double dt) {
    if (!playing_) return;
    const double length = clip_->Length();
    position_ += dt;
    if (position_ < length) return;
    // The length test keeps fmod from dividing by zero, which would give NaN; a looping clip of no
    // length simply stops.
    if (loop_ && length > 0) {
      position_ = std::fmod(position_, length);
    } else {
      playing_ = false;
      position_ = 0;
    }
  }

 private:
  std::shared_ptr<const AudioClip> clip_;
  AudioKind kind_;
  std::weak_ptr<Journal> journal_;
  bool playing_ = false;
  bool loop_ = false;
  float volume_ = 1;
  double position_ = 0;
};

// The path decides between the Ogg and WAV parsers. No device data is passed on, so DeviceData()
// of these clips is null.
std::shared_ptr<AudioClip> NullAudioDevice::LoadClip(const std::filesystem::path& file, const std::string& name) {
  RWopsHandle rw = DataFolder::Open(file);
  if (!rw) return nullptr;
  return std::make_shared<AudioClip>(name, OggFile::IsOgg(file.string())
                                               ? OggFile::ParseHeader(rw.get(), file.string())
                                               : WavFile::ParseHeader(rw.get(), file.string()));
}

std::shared_ptr<AudioPlayer> NullAudioDevice::CreatePlayer(std::shared_ptr<const AudioClip> clip, AudioKind kind) {
  auto player = std::make_shared<Player>(std::move(clip), kind, JournalRef());
  // Update prunes too; this bounds the list when frames are not stepped.
  if (players_.size() >= 256) std::erase_if(players_, [](const std::weak_ptr<Player>& w) { return w.expired(); });
  players_.push_back(player);
  return player;
}

void NullAudioDevice::Update(double dt) {
  // The base call moves the journal's time; without it Time() would stand still.
  AudioDevice::Update(dt);
  std::erase_if(players_, [](const std::weak_ptr<Player>& w) { return w.expired(); });
  for (auto& w : players_)
    if (auto p = w.lock()) p->Advance(dt);
}

}  // namespace tp
