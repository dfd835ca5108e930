/*
 * Holds the local pose of each bone and slot, turns the bones into world matrices and the slots
 * into quads to draw. Poses sit at the same index as their bone or slot in the shared data, and
 * slot order is drawing order. Changed bone values reach Quads only after UpdateWorldTransform has
 * run.
 */
#include "engine/skeletal/Skeleton.h"

namespace tp::skeletal {

// The data must not be null and needs at least one skin, the first being the default. skin_ points
// into the data, which data_ keeps alive.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)), skin_(&data_->skins.front()) {
  bones_.resize(data_->bones.size());
  slots_.resize(data_->slots.size());
  SetToSetupPose();
  UpdateWorldTransform();
}

void Skeleton::SetToSetupPose() {
  for (size_t i = 0; i < bones_.size(); ++i) {
    const BoneData& b = data_->bones[i];
    bones_[i].x = b.x;
    bones_[i].y = b.y;
    bones_[i].rotation = b.rotation;
    bones_[i].scaleX = b.scaleX;
    bones_[i].scaleY = b.scaleY;
  }
  for (size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].attachment = data_->slots[i].attachment;
    slots_[i].color = data_->slots[i].color;
  }
}

bool Skeleton::SetSkin(const std::string& name) {
  const Skin* s = data_->FindSkin(name);
  if (!s) return false;
  skin_ = s;
  return true;
}

void Skeleton::UpdateWorldTransform() {
  // Parents precede children in the data, so one pass suffices.
  for (size_t i = 0; i < bones_.size(); ++i) {
    BonePose& p = bones_[i];
    Affine2 local = BoneTrs(p.x, p.y, p.rotation, p.scaleX, p.scaleY);
    int parent = data_->bones[i].parent;
    p.world = parent < 0 ? local : bones_[static_cast<size_t>(parent)].world * local;
  }
}

const Attachment* Skeleton::Resolve(int slot, const std::string& name) const {
  if (name.empty()) return nullptr;
  // A skin lists every attachment it shows: a skin such as "empty" hides by leaving one out.
  return skin_->Find(slot, name);
}

std::vector<DrawQuad> Skeleton::Quads() const {
  std::vector<DrawQuad> out;
  out.reserve(slots_.size());
  for (size_t i = 0; i < slots_.size(); ++i) {
    const Attachment* a = Resolve(static_cast<int>(i), slots_[i].attachment);
    if (!a) continue;
    const Affine2& bone = bones_[static_cast<size_t>(data_->slots[i].bone)].world;
    Affine2 m = bone * BoneTrs(a->x, a->y, a->rotation, 1, 1);
    float hw = a->width / 2, hh = a->height / 2;
    DrawQuad q;
    q.attachment = a;
    // The quad is centred on the attachment's own origin: a width of 10 runs from -5 to 5 before m
    // places it.
    q.corners = {m.Apply({-hw, -hh}), m.Apply({hw, -hh}), m.Apply({hw, hh}), m.Apply({-hw, hh})};
    q.color = slots_[i].color * a->color;
    out.push_back(q);
  }
  return out;
}

}  // namespace tp::skeletal
