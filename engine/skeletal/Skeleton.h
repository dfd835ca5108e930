// One posed instance of a figure: the bones' current local values, world matrices, and each
// slot's shown attachment and colour.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/skeletal/SkeletonData.h"

namespace tp::skeletal {

// 2D affine transform: x' = a x + b y + tx, y' = c x + d y + ty.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Affine operator*(const Affine& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
            a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
  }
  Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
  static Affine Trs(float x, float y, float degrees, float sx, float sy);
};

struct BonePose {
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  Affine world;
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
