// Immediate drawing on SDL2: textured quads and meshes in screen pixels (x right, y down, origin
// at the top-left of the output), solid quads and a clip stack. One renderer draws either into a
// window (SDL_RenderGeometry on the GPU) or, headless, into an off-screen surface: there quads
// go through our SoftwareQuad rasteriser and other meshes through SDL's software renderer, with
// the same geometry, so screenshots show what the window shows (nearest-texel sampling).
//
// For other drawing code (skeletal figures, effects): build the four corners of a quad in screen
// pixels (a world-space drawer gets them from Camera::WorldToScreen) and call DrawQuad, or send a
// triangle list to DrawMesh. Colours multiply the texture; alpha blends.
#pragma once
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gfx/Texture.h"

namespace tp {

struct Vertex {
  Vec2 position;  // screen pixels
  Vec2 uv;        // 0..1 over the whole texture, v downwards
  Color color;
};

class Renderer {
 public:
  // A renderer for a window: accelerated with vsync when available, else software. Where SDL
  // can only draw in software, the frame is drawn as headless (our quad rasteriser into a
  // surface of the window's size) and shown through one streaming texture: SDL's software
  // geometry costs many times more, and keeps a copy of every atlas besides.
  static std::unique_ptr<Renderer> ForWindow(SDL_Window* window, bool vsync = true);
  // An off-screen renderer of the given size (no display needed).
  static std::unique_ptr<Renderer> Headless(int width, int height);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The renderer drawing the current frame: the most recently created one that is still alive.
  static Renderer* Current();

  bool IsHeadless() const { return surface_ != nullptr && !window_; }
  // Output size in pixels (window pixels on a high-DPI screen).
  Vec2 OutputSize() const;
  // Headless only: a new output size (the old picture is dropped).
  void Resize(int width, int height);

  void Clear(Color color);
  // corners: top-left, top-right, bottom-right, bottom-left of the source rectangle as they land
  // on screen. No texture draws a solid quad. A texture of none draws nothing.
  void DrawQuad(Texture* texture, const TextureRect& src, const Vec2 corners[4], Color color);
  void FillQuad(const Vec2 corners[4], Color color);
  void FillRect(const Rect& screenRect, Color color);  // x, y: top-left here
  // Triangle list; indices may be empty (then every three vertices make a triangle).
  void DrawMesh(Texture* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices = {});
  // Clip rectangles in screen pixels (x, y top-left); a pushed clip is intersected with the one
  // in force.
  void PushClip(const Rect& screenRect);
  void PopClip();
  void Present();
  // Drawing coordinates (quads, meshes, clips) are relative to this output pixel: the corner of
  // the letterboxed viewport. Clear covers the whole output whatever the origin.
  void SetOrigin(Vec2 origin) { origin_ = origin; }
  Vec2 Origin() const { return origin_; }

  // Signature mode: until EndSignature, drawing calls are folded into a hash instead of drawn,
  // so a window can tell whether a frame would differ from the last one without paying for its
  // pixels. Textures count by identity and size.
  void BeginSignature();
  uint64_t EndSignature();

  // Headless: the picture drawn so far. Window: read back from the renderer.
  SDL_Surface* ReadPixels();  // caller frees
  bool SavePng(const std::filesystem::path& path);
  // Counts since the last Clear, for benchmarks and tests.
  int QuadsDrawn() const { return quads_; }

  SDL_Renderer* Sdl() const { return renderer_; }
  uint64_t Id() const { return id_; }

 private:
  Renderer() = default;
  void ApplyClip();
  bool DrawMeshAsQuads(Texture* texture, const std::vector<Vertex>& vertices);
  void Register();
  void Fold(const void* data, size_t bytes);
  template <class T>
  void Fold(const T& value) {
    Fold(&value, sizeof value);
  }

  void MakeSurface(int width, int height);
  void FitWindow();

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  // A software window: what shows the surface.
  SDL_Renderer* window_ = nullptr;
  SDL_Texture* stream_ = nullptr;
  uint64_t id_ = 0;
  std::vector<SDL_Rect> clips_;
  std::vector<SDL_Vertex> scratch_;
  int quads_ = 0;
  Vec2 origin_{0, 0};
  bool signing_ = false;
  uint64_t signature_ = 0;
};

}  // namespace tp
