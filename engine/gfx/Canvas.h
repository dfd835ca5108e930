// A screen-space overlay: its subtree is laid out in a reference canvas (1920x1080 by default)
// scaled to fit the output, and drawn over the world. Elements draw in tree order (later on
// top); canvases draw by sorting order. The canvas node's own transform is ignored: the canvas
// always covers the whole output, with its plane's origin at the centre, y up.
// Node::Position() of a canvas element is in canvas units along its tree, not in the world:
// use WorldToNodePlane / NodePlaneToWorld to meet world objects.
//
// Sections: scaling, placement queries, drawing, hit testing.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gfx/Affine2.h"
#include "engine/gfx/Renderer.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"

namespace tp {

enum class CanvasScaleMode { ScaleWithScreenSize, ConstantPixelSize };

class Canvas : public Component {
 public:
  Vec2 referenceResolution{1920, 1080};
  // 0 fits the width, 1 the height, 0.5 the geometric mean of both (Unity's canvas scaler).
  float matchWidthOrHeight = 0.5f;
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  int sortingOrder = 0;
  // Laid out and drawn over the whole output, letterbox bars included (a cover that must hide
  // the whole window); positions stay in viewport pixels, so the bars lie at negative x or y.
  bool overBars = false;

  // --- Scaling ---
  // Output pixels per canvas unit for an output of this size.
  float ScaleFactor(Vec2 screen) const;
  float ScaleFactor() const;
  // The canvas size in canvas units (reference height 1080 at 16:9; wider at 21:9, taller at 4:3),
  // the bars' share included when it lies over them.
  Vec2 Size() const;
  Affine2 RootToScreen() const;

  // --- Placement queries ---
  // The map from a node's plane to screen pixels and its rectangle; false when the node is not
  // under this canvas.
  bool Layout(const Node& node, Affine2& toScreen, Rect& rect) const;
  // Screen rectangle (x, y top-left) bounding a node's rectangle.
  bool ScreenRect(const Node& node, Rect& screenRect) const;
  // A world point (seen by Camera::Main) in the plane of a node of this canvas, for placing an
  // element over a world object. Without a camera, the screen centre.
  Vec2 WorldToNodePlane(Vec3 world, const Node& node) const;
  Vec2 ScreenToNodePlane(Vec2 screen, const Node& node) const;
  // The world point under a node's plane point (the inverse of WorldToNodePlane).
  Vec3 NodePlaneToWorld(Vec2 local, const Node& node) const;

  // --- Drawing and hit testing ---
  void Draw(Renderer& renderer) const;
  // The topmost element under the point that catches the pointer; empty when none.
  PointerHit Raycast(Vec2 screen) const;

  // Every active element in drawing order, with the map from its plane to screen pixels, its
  // rectangle, the opacity of the groups above it, and the screen rectangle a scroll view cuts
  // it to (null when none): what a layout check measures.
  using Visitor =
      std::function<void(const Node& node, const Affine2& toScreen, const Rect& rect, float alpha, const Rect* clip)>;
  void Visit(const Visitor& visit) const;
  // Screen bounds (x, y top-left) of a rectangle of a plane mapped by `toScreen`.
  static Rect ToScreen(const Affine2& toScreen, const Rect& rect);

  // Canvases that are not inside another canvas, among these roots, in drawing order.
  static std::vector<Canvas*> TopLevel(const std::vector<Node*>& roots);

  std::unique_ptr<Component> Clone() const override { return std::make_unique<Canvas>(*this); }
  std::string TypeName() const override { return "Canvas"; }
};

}  // namespace tp
