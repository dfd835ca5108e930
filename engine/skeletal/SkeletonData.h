// Skeletal figure data: bones, slots holding sprite attachments, skins and keyframed animations,
// loaded from a JSON package (the format is described in docs/formats.md, "Skeletal packages").
#pragma once
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace tp::skeletal {

struct BoneData {
  std::string name;
  int parent = -1;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotData {
  std::string name;
  int bone = 0;
  std::string attachment;  // shown in the setup pose; empty for none
  Color color;
};

// A sprite placed in its bone's space (centre x, y; size in figure units).
struct Attachment {
  std::string sprite;  // "atlas/sprite"
  float x = 0, y = 0, rotation = 0, width = 1, height = 1;
  Color color;
};

struct Skin {
  std::string name;
  // slot index -> attachment name -> attachment
  std::map<int, std::map<std::string, Attachment>> attachments;
  const Attachment* Find(int slot, const std::string& name) const;
};

enum class Curve { Linear, Stepped, Smooth };

struct FloatKey {
  float time;
  float value;
  Curve curve = Curve::Linear;
};
struct Vec2Key {
  float time;
  float x, y;
  Curve curve = Curve::Linear;
};
struct ColorKey {
  float time;
  Color color;
  Curve curve = Curve::Linear;
};
struct AttachmentKey {
  float time;
  std::string name;
};

struct BoneTimeline {
  int bone = 0;
  std::vector<FloatKey> rotate;    // degrees added to the setup rotation
  std::vector<Vec2Key> translate;  // added to the setup position
  std::vector<Vec2Key> scale;      // multiplies the setup scale
};

struct SlotTimeline {
  int slot = 0;
  std::vector<ColorKey> color;
  std::vector<AttachmentKey> attachment;
};

struct EventData {
  float time = 0;
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

struct Animation {
  std::string name;
  float duration = 0;
  std::vector<BoneTimeline> bones;
  std::vector<SlotTimeline> slots;
  std::vector<EventData> events;  // sorted by time
};

struct SkeletonData {
  std::string name;
  float width = 0, height = 0;  // bounding size in figure units, for layout
  float unitsPerPixel = 0.01f;  // figure units per pixel of a canvas player
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;  // drawing order
  std::vector<Skin> skins;      // skins[0] is "default"
  std::vector<Animation> animations;

  int FindBone(const std::string& n) const;
  int FindSlot(const std::string& n) const;
  const Skin* FindSkin(const std::string& n) const;
  const Animation* FindAnimation(const std::string& n) const;
};

struct SkeletonLoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Parses a package. Throws SkeletonLoadError naming the source and the problem.
std::shared_ptr<const SkeletonData> ParseSkeletonJson(const std::string& text, const std::string& sourceName);

}  // namespace tp::skeletal
