/*
 * Joins a skeleton and its animation state into one player and draws the result. Advance moves the
 * tracks on and applies them to the skeleton; Draw reads that pose as quads, so it shows whatever
 * the last apply left.
 */
#include "engine/skeletal/SkeletonAnimation.h"

#include "engine/gfx/Atlas.h"
#include "engine/scene/Node.h"

namespace tp::skeletal {

void FigurePlayer::SetData(std::shared_ptr<const SkeletonData> data) {
  data_ = std::move(data);
  // The cache is keyed by attachment addresses inside the old data, so its entries mean nothing
  // for the new one.
  sprites_.clear();
  if (!data_) {
    skeleton_.reset();
    state_.reset();
    return;
  }
  skeleton_ = std::make_unique<Skeleton>(data_);
  state_ = std::make_unique<AnimationState>(data_);
}

AnimationState::EntryPtr FigurePlayer::SetAnimation(int track, const std::string& name, bool loop) {
  if (!state_) return nullptr;
  auto e = state_->SetAnimation(track, name, loop);
  // Poses at once, so a Draw before the next Advance already shows the change.
  state_->Apply(*skeleton_);
  return e;
}

AnimationState::EntryPtr FigurePlayer::AddAnimation(int track, const std::string& name, bool loop, float delay) {
  return state_ ? state_->AddAnimation(track, name, loop, delay) : nullptr;
}

std::string FigurePlayer::CurrentName(int track) const {
  if (!state_) return {};
  auto e = state_->GetCurrent(track);
  return e ? e->Name() : std::string();
}

bool FigurePlayer::SetSkin(const std::string& name) { return skeleton_ && skeleton_->SetSkin(name); }

void FigurePlayer::SetTimeScale(float s) {
  if (state_) state_->timeScale = s;
}

void FigurePlayer::Advance(float dt) {
  if (!state_) return;
  state_->Update(dt);
  // A callback may have replaced the data.
  if (state_ && skeleton_) state_->Apply(*skeleton_);
}

const Sprite& FigurePlayer::SpriteFor(const Attachment& a) {
  auto it = sprites_.find(&a);
  if (it == sprites_.end()) it = sprites_.emplace(&a, Atlas::GetSprite(a.sprite)).first;
  return it->second;
}

// The copy shares the data but gets its own skeleton and state through SetData: it begins in the
// setup pose with the first skin, no animations and time scale 1. The cast is needed only because
// GetSkeleton is not const; nothing in other is changed.
SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : Renderable(other), FigurePlayer(), color(other.color), scale(other.scale) {
  sortingOrder = other.sortingOrder;
  if (const Skeleton* sk = const_cast<SkeletonAnimation&>(other).GetSkeleton()) SetData(sk->DataPtr());
}

void SkeletonAnimation::Draw(const WorldDrawContext& ctx) {
  Node* node = GetNode();
  if (!node || !HasData()) return;
  Affine2 m = ctx.NodeToScreen(*node) * Affine2::Scale({scale, scale});
  ForEachQuad([&](const DrawQuad& q, const Sprite& sprite) {
    if (sprite.Empty()) return;
    // The renderer takes top-left, top-right, bottom-right, bottom-left.
    Vec2 corners[4] = {m.Apply(q.corners[3]), m.Apply(q.corners[2]), m.Apply(q.corners[1]), m.Apply(q.corners[0])};
    ctx.renderer.DrawQuad(sprite.texture.get(), sprite.rect, corners, q.color * color);
  });
}

}  // namespace tp::skeletal
