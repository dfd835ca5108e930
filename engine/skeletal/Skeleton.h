// One posed instance of a figure: the bones' current local values, world matrices, and each
// slot's shown attachment and colour.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Affine2.h"
#include "engine/skeletal/SkeletonData.h"

namespace tp::skeletal {

// Bone transform: position, then rotation, then scale.
inline Affine2 BoneTrs(float x, float y, float degrees, float sx, float sy) {
  return Affine2::Translation({x, y}) * Affine2::Rotation(degrees) * Affine2::Scale({sx, sy});
}

struct BonePose {
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  Affine2 world;
};

struct SlotPose {
  std::string attachment;
  Color color;
};

// A slot's attachment as a quad in figure space, ready to draw.
struct DrawQuad {
  const Attachment* attachment = nullptr;
  std::array<Vec2, 4> corners;  // lower-left, lower-right, upper-right, upper-left
  Color color;
};

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);
  const SkeletonData& Data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& DataPtr() const { return data_; }

  void SetToSetupPose();
  // False when the figure has no skin of that name (the skin stays as it was).
  bool SetSkin(const std::string& name);
  const std::string& SkinName() const { return skin_->name; }
  void UpdateWorldTransform();
  // The quads of the visible attachments in drawing order.
  std::vector<DrawQuad> Quads() const;

  std::vector<BonePose>& Bones() { return bones_; }
  std::vector<SlotPose>& Slots() { return slots_; }
  const std::vector<BonePose>& Bones() const { return bones_; }
  const std::vector<SlotPose>& Slots() const { return slots_; }

 private:
  const Attachment* Resolve(int slot, const std::string& name) const;

  std::shared_ptr<const SkeletonData> data_;
  const Skin* skin_;
  std::vector<BonePose> bones_;
  std::vector<SlotPose> slots_;
};

}  // namespace tp::skeletal
