// A piece of a texture with the data needed to place it: where its pivot is, how many pixels
// make one world unit and, for nine-slice sprites, the borders that must not stretch.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/gfx/Texture.h"

namespace tp {

struct Sprite {
  std::shared_ptr<Texture> texture;  // none: the empty sprite, which draws nothing
  TextureRect rect;                  // pixels of the texture
  Vec2 pivot{0.5f, 0.5f};            // fractions of the sprite, (0, 0) = lower-left
  float border[4] = {0, 0, 0, 0};    // left, bottom, right, top, in pixels
  float pixelsPerUnit = 100;
  std::string name;  // "atlas/sprite"

  bool Empty() const { return !texture; }
  bool HasBorder() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
  // Size in world units.
  Vec2 WorldSize() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }

  // A sprite covering a whole texture.
  static Sprite Whole(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100) {
    Sprite s;
    if (texture) s.rect = {0, 0, float(texture->Width()), float(texture->Height())};
    s.texture = std::move(texture);
    s.pixelsPerUnit = pixelsPerUnit;
    return s;
  }
};

}  // namespace tp
