// One voice playing one clip. Players are made by the AudioDevice; a player that is dropped
// stops sounding.
#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"

namespace tp {

// What a play is for; the device records it with each play.
enum class AudioKind { Effect, OneShot, Music };

class AudioPlayer {
 public:
  virtual ~AudioPlayer() = default;
  // Starts the clip from its beginning, cutting off a play in progress.
  virtual void Play() = 0;
  // Silences the player and rewinds it.
  virtual void Stop() = 0;
  // Silences the player and keeps its position.
  virtual void Pause() = 0;
  virtual bool IsPlaying() const = 0;
  // Seconds into the clip.
  virtual double Position() const = 0;
  virtual void SetLoop(bool loop) = 0;
  virtual bool Loop() const = 0;
  // 0..1; values outside are clamped.
  virtual void SetVolume(float volume) = 0;
  virtual float Volume() const = 0;
  virtual const AudioClip& Clip() const = 0;
  virtual AudioKind Kind() const = 0;
};

}  // namespace tp
