/*
 * Holds the device in use and the log of plays. Open chooses a device but does not install it; the
 * caller passes it to Install, and until then Current makes a null device on first use.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"

namespace tp {
namespace {
std::unique_ptr<AudioDevice>& Slot() {
  static std::unique_ptr<AudioDevice> device;
  return device;
}
// A long run must not grow the list without end; the driver reads the recent plays.
constexpr size_t kMaxRecords = 20000;
}  // namespace

std::string_view Name(AudioKind kind) {
  switch (kind) {
    case AudioKind::Effect: return "effect";
    case AudioKind::OneShot: return "oneshot";
    case AudioKind::Music: return "music";
  }
  return "effect";
}

void AudioDevice::Journal::Record(const AudioClip& clip, AudioKind kind) {
  played.push_back({clip.Name(), time, kind});
  // The 20001st play pushes out the oldest.
  if (played.size() > kMaxRecords) played.pop_front();
}

AudioDevice& AudioDevice::Current() {
  auto& slot = Slot();
  if (!slot) slot = std::make_unique<NullAudioDevice>();
  return *slot;
}

// The former device is destroyed here, so a reference kept from Current is no longer valid
// afterwards.
void AudioDevice::Install(std::unique_ptr<AudioDevice> device) { Slot() = std::move(device); }

std::unique_ptr<AudioDevice> AudioDevice::Open(bool headless) {
  if (!headless) {
    if (auto sdl = SdlAudioDevice::TryOpen()) return sdl;
  }
  return std::make_unique<NullAudioDevice>();
}

}  // namespace tp
