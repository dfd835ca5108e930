#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/audio/OggFile.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"

namespace tp {
namespace {
constexpr int kChannels = 48;
constexpr int kMusicChannels = 6;

// The mixer is one global per process. The channel-finished callback runs on the audio thread, so
// channel ownership lives in atomics: a player touches its channel only while it still owns it,
// never a channel that has since been handed to another play.
std::atomic<bool> gOpen{false};
// The id holding each channel, 0 when free; player ids start at 1 so that none looks like a free
// channel.
std::array<std::atomic<uint64_t>, kChannels> gOwner{};
std::atomic<uint64_t> gNextPlayerId{1};

// Runs for a halted channel as well as for a clip that ends by itself. SDL_mixer forbids calling
// its functions from here, so it only gives up the claim.
void SDLCALL OnChannelFinished(int channel) {
  if (channel >= 0 && channel < kChannels) gOwner[channel].store(0);
}

class SdlPlayer : public AudioPlayer {
 public:
  SdlPlayer(std::shared_ptr<const AudioClip> clip, AudioKind kind, int fixedChannel,
            std::weak_ptr<AudioDevice::Journal> journal)
      : clip_(std::move(clip)), kind_(kind), fixedChannel_(fixedChannel), journal_(std::move(journal)) {}
  ~SdlPlayer() override { Stop(); }

  void Play() override {
    if (!gOpen) return;
    // With no fixed channel the mixer would pick another free one, and the old play would sound on
    // beside the new.
    if (Owns()) Mix_HaltChannel(channel_);
    auto* chunk = static_cast<Mix_Chunk*>(clip_->DeviceData());
    const int ch = Mix_PlayChannel(fixedChannel_, chunk, loop_ ? -1 : 0);
    paused_ = false;
    if (auto j = journal_.lock()) j->Record(*clip_, kind_);
    if (ch < 0 || ch >= kChannels) {
      channel_ = -1;  // every channel busy: this play is dropped
      return;
    }
    channel_ = ch;
    gOwner[ch].store(id_);
    // A mixer channel keeps the volume its last user set, so it is set anew for each play.
    Mix_Volume(ch, MixVolume());
    startTicks_ = SDL_GetTicks64();
  }
  void Stop() override {
    if (Owns()) Mix_HaltChannel(channel_);
    channel_ = -1;
    paused_ = false;
  }
  void Pause() override {
    if (!Owns() || paused_) return;
    // Must be read before paused_ is set, because Position then returns pausedAt_ itself.
    pausedAt_ = Position();
    Mix_Pause(channel_);
    paused_ = true;
  }
  bool IsPlaying() const override { return Owns() && !paused_ && Mix_Playing(channel_); }
  // Derived from the wall clock since Play, not from the mixer. For a 2 s clip 5000 ms after the
  // start, a loop gives 1.0 and a single play is held at 2.0. Once the clip has finished the claim
  // is gone and the result is 0.
  double Position() const override {
    if (paused_) return pausedAt_;
    if (!Owns()) return 0;
    const double elapsed = static_cast<double>(SDL_GetTicks64() - startTicks_) / 1000.0;
    const double length = clip_->Length();
    if (length <= 0) return 0;
    return loop_ ? std::fmod(elapsed, length) : std::min(elapsed, length);
  }
  void SetLoop(bool loop) override { loop_ = loop; }
  bool Loop() const override { return loop_; }
  void SetVolume(float volume) override {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (Owns()) Mix_Volume(channel_, MixVolume());
  }
  float Volume() const override { return volume_; }
  const AudioClip& Clip() const override { return *clip_; }
  AudioKind Kind() const override { return kind_; }

 private:
  bool Owns() const { return gOpen && channel_ >= 0 && gOwner[channel_].load() == id_; }
  // Maps 0..1 to the mixer's 0..128, so 0.5 becomes 64.
  int MixVolume() const { return static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)); }

  std::shared_ptr<const AudioClip> clip_;
  AudioKind kind_;
  int fixedChannel_;
  std::weak_ptr<AudioDevice::Journal> journal_;
  uint64_t id_ = gNextPlayerId.fetch_add(1);
  int channel_ = -1;
  bool loop_ = false;
  bool paused_ = false;
  float volume_ = 1;
  double pausedAt_ = 0;
  Uint64 startTicks_ = 0;
};
}  // namespace

namespace {
// Standard error goes to /dev/null for the scope's length (start-up, one thread).
class QuietStandardError {
 public:
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStandardError() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::TryOpen() {
  if (gOpen) {
    Log::Warning("audio: the SDL mixer is already open; using the silent device");
    return nullptr;
  }
  std::string failure;
  {
    // The sound libraries probed here print their own errors on a machine without sound (ALSA a
    // dozen lines): they are kept off the terminal, and a failure is this one line instead.
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      failure = SDL_GetError();
      // One channel: every clip of the game is mono, and a stereo mixer would keep each decoded
      // clip (a minute of music is 5 MB a channel) twice over.
    } else if (Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024) != 0) {
      failure = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  if (!failure.empty()) {
    Log::Warning("no sound device (" + failure + "): the game runs silent");
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(kMusicChannels);
  for (auto& o : gOwner) o.store(0);
  Mix_ChannelFinished(OnChannelFinished);
  gOpen = true;
  return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice());
}

SdlAudioDevice::~SdlAudioDevice() {
  // Cleared first: from here on surviving players no longer own a channel, and clip deleters leave
  // their chunks alone.
  gOpen = false;
  Mix_HaltChannel(-1);
  Mix_ChannelFinished(nullptr);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<AudioClip> SdlAudioDevice::LoadClip(const std::filesystem::path& file, const std::string& name) {
  RWopsHandle rw = DataFolder::Open(file);
  if (!rw) return nullptr;
  const WavInfo info = OggFile::IsOgg(file.string()) ? OggFile::ParseHeader(rw.get(), file.string())
                                                     : WavFile::ParseHeader(rw.get(), file.string());
  if (SDL_RWseek(rw.get(), 0, RW_SEEK_SET) != 0) throw std::runtime_error(file.string() + ": cannot rewind");
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw.release(), 1);
  if (!chunk) throw std::runtime_error(file.string() + ": " + Mix_GetError());
  // Chunks still cached after the mixer closed (at exit) are left to the process end.
  std::shared_ptr<void> data(chunk, [](void* c) {
    if (gOpen) Mix_FreeChunk(static_cast<Mix_Chunk*>(c));
  });
  return std::make_shared<AudioClip>(name, info, std::move(data));
}

std::shared_ptr<AudioPlayer> SdlAudioDevice::CreatePlayer(std::shared_ptr<const AudioClip> clip, AudioKind kind) {
  // Music players take channels 0 to 5 in order of creation. The seventh keeps -1, as effects do,
  // and the mixer then picks a channel at each play.
  int fixed = -1;
  if (kind == AudioKind::Music) {
    if (nextMusicChannel_ < kMusicChannels) fixed = nextMusicChannel_++;
    else
      Log::Warning("audio: more music players than reserved channels; " + clip->Name() + " shares the effect channels");
  }
  return std::make_shared<SdlPlayer>(std::move(clip), kind, fixed, JournalRef());
}

}  // namespace tp
