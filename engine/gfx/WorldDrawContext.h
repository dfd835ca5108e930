// What a world-space drawer gets for one frame: the renderer and the camera's projection.
// A node's local plane maps to the screen through NodeToScreen, which flattens the node's 3D
// world transform (so a turn about the vertical axis narrows the drawing by the cosine).
#pragma once
#include "engine/gfx/Affine2.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Sprite.h"

namespace tp {

class Node;

struct WorldDrawContext {
  Renderer& renderer;
  Affine2 worldToScreen;
  // Set when a renderable is drawn inside a canvas: its node's plane in canvas placement.
  const Affine2* placedNode = nullptr;

  // World (x, y) of a node's local (x, y), dropping depth: the orthographic projection.
  static Affine2 NodeToWorld(const Node& node);
  Affine2 NodeToScreen(const Node& node) const { return placedNode ? *placedNode : worldToScreen * NodeToWorld(node); }
  // Draws a sprite placed by its pivot at the origin of localToScreen's space, sized in world
  // units by its pixels per unit. mirrorX swaps the image's left and right.
  void DrawSprite(const Sprite& sprite, const Affine2& localToScreen, Color color, bool mirrorX = false,
                  bool mirrorY = false) const;
};

}  // namespace tp
