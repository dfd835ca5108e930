// Base of everything drawn in world space (sprites, particle bursts, skeletal figures). The
// scene renderer draws renderables by sorting order, then by depth (world z, larger is further
// away and drawn first), then in tree order. Derive, set sortingOrder, and draw in Draw through
// the context (ctx.NodeToScreen(*GetNode()) maps the node's local plane to the screen).
#pragma once
#include "engine/gfx/WorldDrawContext.h"
#include "engine/scene/Component.h"

namespace tp {

class Renderable : public Component {
 public:
  int sortingOrder = 0;
  virtual void Draw(const WorldDrawContext& ctx) = 0;

 protected:
  Renderable() = default;
  Renderable(const Renderable&) = default;
};

}  // namespace tp
