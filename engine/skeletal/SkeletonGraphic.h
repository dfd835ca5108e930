// Canvas player of a skeletal figure, drawn inside a window among its images and texts. One
// figure unit is 1 / unitsPerPixel reference pixels of the canvas.
#pragma once
#include "engine/gfx/Graphic.h"
#include "engine/skeletal/SkeletonAnimation.h"

namespace tp::skeletal {

class SkeletonGraphic : public Graphic, public FigurePlayer {
 public:
  SkeletonGraphic() { raycastTarget = false; }
  explicit SkeletonGraphic(std::shared_ptr<const SkeletonData> data) : SkeletonGraphic() { SetData(std::move(data)); }
  SkeletonGraphic(const SkeletonGraphic& other);

  void DrawUI(const UIDrawContext& ctx) override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<SkeletonGraphic>(*this); }
  std::string TypeName() const override { return "SkeletonGraphic"; }

 protected:
  void Update(float dt) override { Advance(dt); }
};

}  // namespace tp::skeletal
