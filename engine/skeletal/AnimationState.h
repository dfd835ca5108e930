// Plays a figure's animations on tracks: set one, queue more behind it with a delay, loop,
// change speed, and hear start, complete, end and keyframe events. Higher tracks are applied
// over lower ones.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/skeletal/Skeleton.h"

namespace tp::skeletal {

struct TrackEntry {
  const Animation* animation = nullptr;
  int track = 0;
  bool loop = false;
  float timeScale = 1;
  // Track time of the entry before it at which this one starts (queued entries).
  float startAt = 0;
  // Seconds played; negative while a first entry still waits for its delay.
  float trackTime = 0;
  bool started = false;
  bool ended = false;
  std::function<void(TrackEntry&)> onStart, onComplete, onEnd;
  std::function<void(TrackEntry&, const EventData&)> onEvent;

  const std::string& Name() const { return animation->name; }
  // Time within the animation that is shown now.
  float AnimationTime() const;
};

class AnimationState {
 public:
  using EntryPtr = std::shared_ptr<TrackEntry>;
  explicit AnimationState(std::shared_ptr<const SkeletonData> data);

  // Replaces the track's current and queued entries. None when the animation does not exist.
  EntryPtr SetAnimation(int track, const std::string& name, bool loop);
  // Appends after the last entry of the track; it starts `delay` seconds after the end of the
  // animation before it (for a looping one, after the loop that is playing then).
  EntryPtr AddAnimation(int track, const std::string& name, bool loop, float delay);
  EntryPtr GetCurrent(int track) const;
  void ClearTrack(int track);
  void ClearTracks();

  void Update(float dt);
  void Apply(Skeleton& skeleton) const;

  float timeScale = 1;
  std::function<void(TrackEntry&)> onStart, onComplete, onEnd;
  std::function<void(TrackEntry&, const EventData&)> onEvent;

 private:
  struct Track {
    EntryPtr current;
    std::deque<EntryPtr> queue;
  };
  using Pending = std::vector<std::function<void()>>;
  Track& TrackAt(int index);
  void Advance(const EntryPtr& e, float delta, Pending& pending);
  void Start(const EntryPtr& e, Pending& pending);
  void End(const EntryPtr& e, Pending& pending);

  std::shared_ptr<const SkeletonData> data_;
  std::vector<Track> tracks_;
};

}  // namespace tp::skeletal
