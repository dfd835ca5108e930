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
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gfx/Texture.h"

namespace tp {

// One drawing call of a frame as the comparison of frames sees it: what it draws (folded into a
// key) and the output pixels it may touch.
struct DrawRecord {
  uint64_t key = 0;
  SDL_Rect box{0, 0, 0, 0};
  // Pixels the call overwrites with opaque ones, whatever lay under them (empty when not known):
  // what an unchanged call hides there cannot have changed on screen.
  SDL_Rect opaque{0, 0, 0, 0};
  bool operator==(const DrawRecord& o) const {
    return key == o.key && box.x == o.box.x && box.y == o.box.y && box.w == o.box.w && box.h == o.box.h;
  }
};

// Which choice of renderer a window takes. Auto takes SDL's accelerated renderer unless the only
// OpenGL there is draws in software (Mesa's llvmpipe or softpipe on a machine without a graphics
// processor): that costs several times the CPU and memory of drawing in software ourselves.
enum class RendererChoice { Auto, Software, Accelerated };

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
  static std::unique_ptr<Renderer> ForWindow(SDL_Window* window, bool vsync = true,
                                             RendererChoice choice = RendererChoice::Auto);
  // Whether an OpenGL renderer string names a software rasteriser.
  static bool IsSoftwareGl(const char* glRenderer);
  // An off-screen renderer of the given size (no display needed).
  static std::unique_ptr<Renderer> Headless(int width, int height);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The renderer drawing the current frame: the most recently created one that is still alive.
  static Renderer* Current();

  bool IsHeadless() const { return surface_ != nullptr && !window_; }
  // Drawing goes into our own surface (headless, or a window drawn in software), which keeps the
  // last picture: a frame can be redrawn in parts.
  bool DrawsInSoftware() const { return surface_ != nullptr; }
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
  // Shows only these rectangles of the picture (a window drawn in software); elsewhere Present.
  void Present(const std::vector<SDL_Rect>& parts);
  // Drawing coordinates (quads, meshes, clips) are relative to this output pixel: the corner of
  // the letterboxed viewport. Clear covers the whole output whatever the origin.
  void SetOrigin(Vec2 origin) { origin_ = origin; }
  Vec2 Origin() const { return origin_; }

  // Signature mode: until EndSignature, drawing calls are folded into a hash instead of drawn,
  // so a window can tell whether a frame would differ from the last one without paying for its
  // pixels. Textures count by identity and size.
  void BeginSignature();
  uint64_t EndSignature();
  // The same pass, keeping every call's record instead of one hash.
  void BeginRecord() { BeginSignature(); }
  std::vector<DrawRecord> EndRecord();

  enum class FrameDraw { Kept, Parts, Whole };
  // Draws and shows the frame `draw` issues. Drawing in software, only the rectangles where it
  // differs from the frame shown by the last call are drawn again (with the same pixels a whole
  // frame would have there); an unchanged frame is not drawn at all. whole asks for a full frame
  // (what is on screen may be gone). Any drawing outside these calls makes the next one whole.
  FrameDraw DrawChanges(const std::function<void()>& draw, bool whole = false);
  // Output pixels drawn by DrawChanges since the renderer was made.
  uint64_t PixelsDrawn() const { return pixelsDrawn_; }
  // The rectangles (disjoint, at most a few) that cover every pixel where the frame `after`
  // differs from `before`; false when redrawing the whole output is as cheap or the calls that
  // both frames share were made in another order. A changed call's pixels that a later call of
  // both frames covers opaquely are left out (a map's figures swaying behind a window's panel).
  static bool FindDamage(const std::vector<DrawRecord>& before, const std::vector<DrawRecord>& after, SDL_Rect output,
                         std::vector<SDL_Rect>& parts);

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
  static void Fold(uint64_t& hash, const void* data, size_t bytes);
  template <class T>
  static void Fold(uint64_t& hash, const T& value) {
    Fold(hash, &value, sizeof value);
  }
  // Keeps a recorded call touching the output box (before the clip); off-screen calls are left out.
  void Keep(uint64_t key, SDL_Rect box, SDL_Rect opaque = {0, 0, 0, 0});
  SDL_Rect OpaqueOfMesh(const Texture* texture, const std::vector<Vertex>& vertices) const;
  SDL_Rect BoxOf(const Vec2* points, size_t count, size_t stride) const;
  SDL_Rect ClipIn(const SDL_Rect* part) const;
  void PaintOutside();

  // Counts a drawing call of the pass; true when the under-layer already holds it.
  bool HeldByLayer();
  void SnapLayer();
  void CopyRows(SDL_Surface* from, SDL_Surface* to, const SDL_Rect& part);

  void MakeSurface(int width, int height);
  void FitWindow();

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  // A software window: the picture is copied to the window's own framebuffer.
  SDL_Window* window_ = nullptr;
  uint64_t id_ = 0;
  std::vector<SDL_Rect> clips_;
  std::vector<SDL_Vertex> scratch_;
  int quads_ = 0;
  Vec2 origin_{0, 0};
  bool signing_ = false;
  std::vector<DrawRecord> records_;
  // DrawChanges: the records of the frame on screen, whether the picture still is that frame,
  // and the rectangles being redrawn (empty: the whole output).
  std::vector<DrawRecord> shown_;
  bool shownValid_ = false;
  bool inChanges_ = false;
  std::vector<SDL_Rect> parts_;
  uint64_t pixelsDrawn_ = 0;
  // The still under-layer: the whole picture of a frame's first calls while they stay the same
  // (a map's ground and path under its swaying decorations), so a part is copied from it and
  // only the later calls are drawn again. calls_ counts the calls of a pass; recordCalls_ is
  // the call each record came from.
  SDL_Surface* layer_ = nullptr;
  std::vector<DrawRecord> layerRecords_;
  int layerCalls_ = 0;
  int calls_ = 0;
  int skipCalls_ = 0;
  int snapAt_ = -1;
  bool inMesh_ = false;
  bool firstIsClear_ = false;
  size_t lastSame_ = 0;
  std::vector<int> recordCalls_;
};

}  // namespace tp
