/*
 * Keeps one current entry and a queue for each track and turns their times into a skeleton pose.
 * Update moves the entries on and hands tracks over to queued ones; Apply then writes the pose
 * without changing any entry. Start, End and Advance do not call user callbacks themselves but
 * collect them in a Pending list, which the public method runs as its last step, because a
 * callback may itself set, queue or clear animations.
 */
#include "engine/skeletal/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace tp::skeletal {
namespace {

// Stepped holds the left key's value; Smooth eases in and out, so t = 0.25 gives about 0.146.
float Shape(Curve c, float t) {
  switch (c) {
    case Curve::Stepped: return 0;
    case Curve::Smooth: return 0.5f - 0.5f * std::cos(t * kPi);
    case Curve::Linear: break;
  }
  return t;
}

// Index of the last key at or before time, or -1.
template <class K>
int KeyBefore(const std::vector<K>& keys, float time) {
  // Needs keys sorted by time. With keys at 0, 1 and 2 and time 1, the first later key has index
  // 2, so the result is 1.
  auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const K& k) { return t < k.time; });
  return static_cast<int>(it - keys.begin()) - 1;
}

// Keys must not be empty, which the callers check first. Outside the keyed range the nearest end
// key's value is held.
template <class K, class Get>
auto Sample(const std::vector<K>& keys, float time, Get get) {
  int i = KeyBefore(keys, time);
  if (i < 0) return get(keys.front(), keys.front(), 0.0f);
  if (i + 1 >= static_cast<int>(keys.size())) return get(keys.back(), keys.back(), 0.0f);
  const K& a = keys[static_cast<size_t>(i)];
  const K& b = keys[static_cast<size_t>(i) + 1];
  float span = b.time - a.time;
  float t = span > 0 ? (time - a.time) / span : 1.0f;
  return get(a, b, Shape(a.curve, t));
}

}  // namespace

float TrackEntry::AnimationTime() const {
  float d = animation->duration;
  if (trackTime <= 0) return 0;
  if (loop) {
    float t = std::fmod(trackTime, d);
    // The end of a loop shows the last frame, not the first.
    return (t == 0 && trackTime > 0) ? d : t;
  }
  return std::min(trackTime, d);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

AnimationState::Track& AnimationState::TrackAt(int index) {
  if (index < 0) index = 0;
  if (static_cast<size_t>(index) >= tracks_.size()) tracks_.resize(static_cast<size_t>(index) + 1);
  return tracks_[static_cast<size_t>(index)];
}

// The name is looked up first, so an unknown one leaves the track playing as it was. Dropped queue
// entries are marked ended without an onEnd, as they never became current. The new entry's onStart
// waits for an Update.
AnimationState::EntryPtr AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
  const Animation* a = data_->FindAnimation(name);
  if (!a) return nullptr;
  Track& t = TrackAt(track);
  Pending pending;
  if (t.current) End(t.current, pending);
  for (auto& q : t.queue) q->ended = true;
  t.queue.clear();
  auto e = std::make_shared<TrackEntry>();
  e->animation = a;
  e->track = track;
  e->loop = loop;
  t.current = e;
  for (auto& f : pending) f();
  return e;
}

AnimationState::EntryPtr AnimationState::AddAnimation(int track, const std::string& name, bool loop, float delay) {
  const Animation* a = data_->FindAnimation(name);
  if (!a) return nullptr;
  Track& t = TrackAt(track);
  auto e = std::make_shared<TrackEntry>();
  e->animation = a;
  e->track = track;
  e->loop = loop;
  if (!t.current) {
    e->trackTime = -std::max(0.0f, delay);
    t.current = e;
    return e;
  }
  if (t.queue.empty()) {
    const TrackEntry& cur = *t.current;
    float d = cur.animation->duration;
    float end = d;
    // End of the loop now playing: duration 2 at track time 5 gives (2 + 1) * 2 = 6, so a delay of
    // 0.5 starts the new entry at 6.5.
    if (cur.loop && cur.trackTime > 0) end = (std::floor(cur.trackTime / d) + 1) * d;
    e->startAt = end + delay;
  } else {
    // startAt is measured on the entry ahead, whose own track time will begin at 0, so one
    // duration of it is enough even if it loops.
    e->startAt = t.queue.back()->animation->duration + delay;
  }
  t.queue.push_back(e);
  return e;
}

AnimationState::EntryPtr AnimationState::GetCurrent(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<size_t>(track)].current;
}

void AnimationState::ClearTrack(int track) {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return;
  Track& t = tracks_[static_cast<size_t>(track)];
  Pending pending;
  if (t.current) End(t.current, pending);
  t.current.reset();
  for (auto& q : t.queue) q->ended = true;
  t.queue.clear();
  for (auto& f : pending) f();
}

void AnimationState::ClearTracks() {
  // The size is read anew each round because ClearTrack runs onEnd callbacks, which may add
  // tracks.
  for (size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
}

void AnimationState::Start(const EntryPtr& e, Pending& pending) {
  e->started = true;
  // Holding e by shared pointer keeps the entry alive for its callback even after the track has
  // dropped it.
  pending.push_back([this, e] {
    if (e->onStart) e->onStart(*e);
    if (onStart) onStart(*e);
  });
}

void AnimationState::End(const EntryPtr& e, Pending& pending) {
  if (e->ended) return;
  e->ended = true;
  pending.push_back([this, e] {
    if (e->onEnd) e->onEnd(*e);
    if (onEnd) onEnd(*e);
  });
}

void AnimationState::Advance(const EntryPtr& e, float delta, Pending& pending) {
  float before = e->trackTime;
  float after = before + delta;
  e->trackTime = after;
  if (after < 0) return;  // still waiting for its delay
  if (!e->started) Start(e, pending);
  before = std::max(before, 0.0f);
  const Animation& a = *e->animation;
  float d = a.duration;
  auto fireEvents = [&](float from, float to, bool includeFrom) {
    for (const EventData& ev : a.events) {
      // The start is normally left out because the step before covered it with its inclusive end,
      // so an event on the border fires once.
      bool in = (includeFrom ? ev.time >= from : ev.time > from) && ev.time <= to;
      if (!in) continue;
      pending.push_back([this, e, &ev] {
        if (e->onEvent) e->onEvent(*e, ev);
        if (onEvent) onEvent(*e, ev);
      });
    }
  };
  auto complete = [&] {
    pending.push_back([this, e] {
      if (e->onComplete) e->onComplete(*e);
      if (onComplete) onComplete(*e);
    });
  };
  bool fromStart = before == 0 && after > 0;
  if (!e->loop) {
    // Past its end the entry stays current on its last frame, but onComplete is not queued again.
    if (before >= d) return;
    fireEvents(before, std::min(after, d), fromStart);
    if (after >= d) complete();
    return;
  }
  // Looping: walk each loop crossed in this step.
  float loopStart = std::floor(before / d) * d;
  // With duration 2, a step from 1.5 to 4.5 fires events in (1.5, 2], completes, fires those in
  // [0, 2], completes, then fires those in [0, 0.5].
  float from = before - loopStart;
  bool includeFrom = fromStart;
  while (loopStart + d <= after) {
    fireEvents(from, d, includeFrom);
    complete();
    loopStart += d;
    from = 0;
    includeFrom = true;
  }
  if (after > loopStart) fireEvents(from, after - loopStart, includeFrom);
}

void AnimationState::Update(float dt) {
  Pending pending;
  for (Track& t : tracks_) {
    if (!t.current) continue;
    float delta = dt * timeScale * t.current->timeScale;
    EntryPtr cur = t.current;
    float before = cur->trackTime;
    Advance(cur, delta, pending);
    // Hand over to queued entries that are due, carrying the leftover time.
    while (!t.queue.empty() && cur->trackTime >= t.queue.front()->startAt && cur->trackTime >= 0) {
      EntryPtr next = t.queue.front();
      t.queue.pop_front();
      // An entry queued for a moment already past starts now.
      float leftover = cur->trackTime - std::max(next->startAt, before);
      End(cur, pending);
      t.current = next;
      next->trackTime = 0;
      Advance(next, std::max(0.0f, leftover), pending);
      before = 0;
      cur = next;
    }
  }
  // Callbacks run after the tracks are consistent, so they may set or queue animations.
  for (auto& f : pending) f();
}

void AnimationState::Apply(Skeleton& sk) const {
  // Values that no timeline sets fall back to the setup pose instead of keeping the last frame's.
  // Tracks then run in rising order, and a higher one overwrites what a lower one set, without
  // blending. The timelines' bone and slot indices come from this state's data, so sk must be
  // built on the same data.
  sk.SetToSetupPose();
  auto& bones = sk.Bones();
  auto& slots = sk.Slots();
  const SkeletonData& data = sk.Data();
  for (const Track& t : tracks_) {
    if (!t.current || t.current->trackTime < 0) continue;
    const TrackEntry& e = *t.current;
    float time = e.AnimationTime();
    for (const BoneTimeline& bt : e.animation->bones) {
      BonePose& p = bones[static_cast<size_t>(bt.bone)];
      const BoneData& setup = data.bones[static_cast<size_t>(bt.bone)];
      if (!bt.rotate.empty()) {
        p.rotation = setup.rotation + Sample(bt.rotate, time, [](const FloatKey& a, const FloatKey& b, float s) {
                       // Shortest way between the two keys.
                       float diff = std::remainder(b.value - a.value, 360.0f);
                       // From 350 to 10 the difference is 20, not -340, so halfway gives 360.
                       return a.value + diff * s;
                     });
      }
      if (!bt.translate.empty()) {
        Vec2 v = Sample(bt.translate, time, [](const Vec2Key& a, const Vec2Key& b, float s) {
          return Vec2{a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s};
        });
        p.x = setup.x + v.x;
        p.y = setup.y + v.y;
      }
      if (!bt.scale.empty()) {
        Vec2 v = Sample(bt.scale, time, [](const Vec2Key& a, const Vec2Key& b, float s) {
          return Vec2{a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s};
        });
        p.scaleX = setup.scaleX * v.x;
        p.scaleY = setup.scaleY * v.y;
      }
    }
    for (const SlotTimeline& st : e.animation->slots) {
      SlotPose& s = slots[static_cast<size_t>(st.slot)];
      if (!st.color.empty()) {
        s.color = Sample(st.color, time, [](const ColorKey& a, const ColorKey& b, float k) {
          return Color{a.color.r + (b.color.r - a.color.r) * k, a.color.g + (b.color.g - a.color.g) * k,
                       a.color.b + (b.color.b - a.color.b) * k, a.color.a + (b.color.a - a.color.a) * k};
        });
      }
      if (!st.attachment.empty()) {
        int i = KeyBefore(st.attachment, time);
        // Names switch without blending. Before the first key the attachment from the setup pose
        // or a lower track stays; an empty name shows nothing.
        if (i >= 0) s.attachment = st.attachment[static_cast<size_t>(i)].name;
      }
    }
  }
  sk.UpdateWorldTransform();
}

}  // namespace tp::skeletal
