// The size of the picture being drawn, in output pixels: the current renderer's, or the default
// window size before any renderer exists (so layout code and tests work without one).
//
// The game is landscape: it lays out in the viewport, the largest rectangle of the output whose
// shape lies between 4:3 and 21:9, centred. On a portrait or very wide window the rest of the
// output is letterbox bars (SceneRenderer fills them with the camera's backdrop). Layout, hit
// tests and the camera work in viewport pixels (origin at the viewport's top-left); only the
// platform's pointer positions and the driver's screen taps come in output pixels.
#pragma once
#include "engine/core/Math.h"

namespace tp {

class Screen {
 public:
  static constexpr float kMinAspect = 4.0f / 3.0f;
  static constexpr float kMaxAspect = 21.0f / 9.0f;

  // The viewport's size: what layout code fits to.
  static Vec2 Size();
  // The whole picture, bars included.
  static Vec2 OutputSize();
  // The viewport within the output (x, y: its top-left).
  static Rect Viewport();
  static Rect ViewportOf(Vec2 output);
  // An output pixel as a viewport pixel.
  static Vec2 ToViewport(Vec2 outputPoint);
  // Forces an output size (tests of layout at several aspect ratios); {0, 0} returns to the renderer's.
  static void SetOverride(Vec2 size);
};

}  // namespace tp
