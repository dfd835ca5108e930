// A sprite in world space, placed by its pivot at the node's position. For a card, give it a back
// sprite: it then shows the face while the node's world rotation turns it towards the camera
// (cosine of the turn about the vertical axis positive: 0-89 degrees) and the back otherwise
// (91-269), narrowed by the cosine's magnitude and never mirrored.
#pragma once
#include "engine/gfx/Renderable.h"
#include "engine/gfx/Sprite.h"
#include "engine/scene/Targets.h"

namespace tp {

class SpriteRenderer : public Renderable, public IAlphaTarget, public IColorTarget {
 public:
  Sprite sprite;
  Sprite backSprite;  // empty: one-sided sprite (seen from behind it shows mirrored)
  Color color = Color::White();
  bool flipX = false, flipY = false;

  // True when a node with this world rotation shows its face.
  static bool FacesFront(const Quat& worldRotation);
  // The sprite this renderer shows now (face or back).
  const Sprite& VisibleSprite() const;
  // World-space rectangle of the visible sprite (axis-aligned bounds).
  Rect WorldBounds() const;

  void Draw(const WorldDrawContext& ctx) override;

  float GetAlpha() const override { return color.a; }
  void SetAlpha(float alpha) override { color.a = alpha; }
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }

  std::unique_ptr<Component> Clone() const override { return std::make_unique<SpriteRenderer>(*this); }
  std::string TypeName() const override { return "SpriteRenderer"; }
};

}  // namespace tp
