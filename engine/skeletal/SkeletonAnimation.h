// World-space player of a skeletal figure. Without data (a package that failed to load) it shows
// nothing and every call is a harmless no-op, so callers never test what they were given.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/gfx/Renderable.h"
#include "engine/scene/Targets.h"
#include "engine/skeletal/AnimationState.h"

namespace tp::skeletal {

// The state both players share: a posed skeleton and its animation tracks.
class FigurePlayer {
 public:
  void SetData(std::shared_ptr<const SkeletonData> data);
  bool HasData() const { return skeleton_ != nullptr; }
  Skeleton* GetSkeleton() { return skeleton_.get(); }
  AnimationState* State() { return state_.get(); }

  // None without data or for an unknown animation.
  AnimationState::EntryPtr SetAnimation(int track, const std::string& name, bool loop);
  AnimationState::EntryPtr AddAnimation(int track, const std::string& name, bool loop, float delay);
  // Name of the animation current on the track, empty when none.
  std::string CurrentName(int track = 0) const;
  bool SetSkin(const std::string& name);
  void SetTimeScale(float scale);
  float TimeScale() const { return state_ ? state_->timeScale : 1.0f; }

  void Advance(float dt);
  // Quads of the current pose with their sprites resolved (cached per attachment).
  template <class Fn>
  void ForEachQuad(Fn fn) {
    if (!skeleton_) return;
    for (const DrawQuad& q : skeleton_->Quads()) fn(q, SpriteFor(*q.attachment));
  }

 private:
  const Sprite& SpriteFor(const Attachment& a);
  std::shared_ptr<const SkeletonData> data_;
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
  std::unordered_map<const Attachment*, Sprite> sprites_;
};

class SkeletonAnimation : public Renderable, public FigurePlayer, public IAlphaTarget, public IColorTarget {
 public:
  SkeletonAnimation() = default;
  explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data) { SetData(std::move(data)); }
  SkeletonAnimation(const SkeletonAnimation& other);

  Color color = Color::White();
  // Figure units to world units.
  float scale = 1.0f;

  void Draw(const WorldDrawContext& ctx) override;
  float GetAlpha() const override { return color.a; }
  void SetAlpha(float alpha) override { color.a = alpha; }
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }

  std::unique_ptr<Component> Clone() const override { return std::make_unique<SkeletonAnimation>(*this); }
  std::string TypeName() const override { return "SkeletonAnimation"; }

 protected:
  void Update(float dt) override { Advance(dt); }
};

}  // namespace tp::skeletal
