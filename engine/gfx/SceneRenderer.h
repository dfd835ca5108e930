// Draws a frame of the scene: the world through the main camera (renderables by sorting order,
// then depth, larger z first, then tree order), then the canvases by their sorting order. Also
// the two hit tests Input routes presses with, which follow the same order.
#pragma once
#include <optional>
#include <vector>

#include "engine/gfx/Renderer.h"
#include "engine/input/Input.h"

namespace tp {

class Node;
class Component;
class Renderable;
class TapArea;

class SceneRenderer {
 public:
  // Clears to the main camera's background and draws everything under the roots (the scene
  // manager's roots when none are given).
  static void Render(Renderer& renderer, const std::vector<Node*>& roots);
  static void Render(Renderer& renderer);

  // World drawers (renderables, and graphics outside canvases) under the roots in drawing order.
  static std::vector<Component*> WorldDrawOrder(const std::vector<Node*>& roots);
  // Where a node shows on screen: the centre of a canvas element's rectangle, or a world node's
  // position through the main camera (the driver's taps, pointers of the tutorial).
  static std::optional<Vec2> ScreenPointOf(const Node& node);

  // Canvas hit test (topmost canvas first) and world tap-area hit test.
  static PointerHit RaycastUI(const std::vector<Node*>& roots, Vec2 screen);
  static PointerHit RaycastWorld(const std::vector<Node*>& roots, Vec2 screen);
  // The topmost tap area under a screen point, none when none.
  static TapArea* TapAreaAt(const std::vector<Node*>& roots, Vec2 screen);

  // Points Input's hit tests at the scene manager's roots.
  static void InstallRaycasters();
};

}  // namespace tp
