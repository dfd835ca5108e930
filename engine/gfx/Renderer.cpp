/*
 * Draws coloured and textured quads and meshes under a stack of clips, either straight to an
 * accelerated window or into a surface in memory. A software window combines the two: drawing goes
 * to the surface, and Present copies it to the window through a streaming texture. A frame runs
 * from Clear, which also fits that surface to the window, through draws and paired clips to
 * Present. Between BeginSignature and EndSignature the same calls hash their arguments and draw
 * nothing.
 */
#include "engine/gfx/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/gfx/RendererRegistry.h"
#include "engine/gfx/SoftwareQuad.h"

namespace tp {
namespace {
// Kept in order of registration, so the back is the newest.
std::vector<Renderer*>& LiveRenderers() {
  static auto* live = new std::vector<Renderer*>();  // outlives static scenes and caches
  return *live;
}
// Clamps before scaling, so values outside 0 to 1 can't wrap around in a byte; 0.5 becomes 128.
SDL_Color ToSdl(Color c) {
  auto b = [](float v) { return Uint8(std::lround(Clamp01(v) * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}
}  // namespace

// Must run for every SDL renderer made, also after a resize: the blend mode belongs to the SDL
// object, and the id tells textures which renderer their upload was for.
void Renderer::Register() {
  id_ = RendererRegistry::Register();
  LiveRenderers().push_back(this);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Tries acceleration first, then software. Returns null, with the error logged, when neither can
// be set up.
std::unique_ptr<Renderer> Renderer::ForWindow(SDL_Window* window, bool vsync) {
  assert(window && "Renderer::ForWindow needs a window");
  std::unique_ptr<Renderer> r(new Renderer());
  Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, flags);
  if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!sdl) {
    Log::Error(std::string("cannot create a renderer: ") + SDL_GetError());
    return nullptr;
  }
  SDL_RendererInfo info{};
  // A software renderer is kept as window_ only to show the finished picture; FitWindow makes the
  // surface and the renderer that drawing goes to.
  if (SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
    r->window_ = sdl;
    r->FitWindow();
    if (!r->renderer_) {
      Log::Error(std::string("cannot draw the window off-screen: ") + SDL_GetError());
      return nullptr;
    }
    return r;
  }
  r->renderer_ = sdl;
  r->Register();
  return r;
}

std::unique_ptr<Renderer> Renderer::Headless(int width, int height) {
  std::unique_ptr<Renderer> r(new Renderer());
  r->MakeSurface(width, height);
  if (!r->renderer_) return nullptr;
  return r;
}

// On failure both surface_ and renderer_ stay null, and callers test renderer_ to find out.
void Renderer::MakeSurface(int width, int height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    Log::Error(std::string("cannot create an off-screen surface: ") + SDL_GetError());
    return;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    Log::Error(std::string("cannot create the software renderer: ") + SDL_GetError());
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
    return;
  }
  Register();
}

// A software window's surface follows the window's size (its pixels: a resize, full screen).
void Renderer::FitWindow() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(window_, &w, &h);
  // A window without any area keeps its previous surface.
  if (w <= 0 || h <= 0) return;
  if (surface_ && surface_->w == w && surface_->h == h) return;
  // The streaming texture is remade together with the surface, since Present uploads the whole
  // surface into it and the sizes have to match.
  if (stream_) SDL_DestroyTexture(stream_);
  stream_ = SDL_CreateTexture(window_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (surface_) Resize(w, h);
  else MakeSurface(w, h);
}

// Order matters: the drawing renderer goes before the surface it writes to, and the stream before
// the window renderer that owns it.
Renderer::~Renderer() {
  auto& live = LiveRenderers();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  RendererRegistry::Unregister(id_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (stream_) SDL_DestroyTexture(stream_);
  if (window_) SDL_DestroyRenderer(window_);
}

// The live renderer registered last, or null. A resize registers again and so moves that renderer
// to the back.
Renderer* Renderer::Current() {
  auto& live = LiveRenderers();
  return live.empty() ? nullptr : live.back();
}

// A software window reports the window's own size; the surface follows at the next Clear.
Vec2 Renderer::OutputSize() const {
  int w = 0, h = 0;
  if (window_) {
    SDL_GetRendererOutputSize(window_, &w, &h);
  } else if (surface_) {
    w = surface_->w;
    h = surface_->h;
  } else {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
  }
  return {float(w), float(h)};
}

void Renderer::Resize(int width, int height) {
  assert(surface_ && "only a headless renderer can be resized by hand");
  if (width == surface_->w && height == surface_->h) return;
  // The software renderer is bound to its surface, so both are remade; textures notice the new id.
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
  // The old id and list entry go first, because Register takes a new id and appends this renderer
  // again.
  RendererRegistry::Unregister(id_);
  auto& live = LiveRenderers();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  Register();
}

// Each step multiplies the result so far, so the order of the values counts as well as the values
// themselves.
void Renderer::Fold(const void* data, size_t bytes) {
  // FNV-1a: fast, and a frame's few thousand values spread well enough to tell frames apart.
  const auto* b = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < bytes; ++i) signature_ = (signature_ ^ b[i]) * 1099511628211ull;
}

// The clip stack is emptied here and in EndSignature, so clips pushed while hashing never reach
// real drawing. PushClip and PopClip leave SDL's clip untouched in this mode.
void Renderer::BeginSignature() {
  signing_ = true;
  signature_ = 14695981039346656037ull;
  clips_.clear();
}

uint64_t Renderer::EndSignature() {
  signing_ = false;
  clips_.clear();
  return signature_;
}

void Renderer::Clear(Color color) {
  if (signing_) {
    Fold(color);
    return;
  }
  // Has to come before the state is set below, because fitting may replace renderer_ and a new one
  // starts with default settings.
  if (window_) FitWindow();
  // Clips left over from an earlier frame end here.
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
  quads_ = 0;
}

// Corners run top-left, top-right, bottom-right, bottom-left of the source, matching the uvs
// below. The origin is added before hashing, so a shifted drawing gives another signature. A fully
// transparent quad is skipped and not hashed either.
void Renderer::DrawQuad(Texture* texture, const TextureRect& src, const Vec2 cornersIn[4], Color color) {
  if (color.a <= 0) return;
  const Vec2 corners[4] = {cornersIn[0] + origin_, cornersIn[1] + origin_, cornersIn[2] + origin_,
                           cornersIn[3] + origin_};
  if (signing_) {
    const int size[2] = {texture ? texture->Width() : 0, texture ? texture->Height() : 0};
    Fold(texture);
    Fold(size);
    Fold(src);
    Fold(corners);
    Fold(color);
    return;
  }
  if (surface_ && (!texture || texture->Surface())) {
    // Off-screen: our rasteriser, after whatever SDL still has queued, so the order holds.
    SDL_RenderFlush(renderer_);
    // The rasteriser gets the top clip directly, as it doesn't go through SDL's clip state. When
    // it declines the quad, SDL draws it below.
    if (SoftwareQuad::Draw(surface_, clips_.empty() ? nullptr : &clips_.back(), texture ? texture->Surface() : nullptr,
                           src, corners, color)) {
      ++quads_;
      return;
    }
  }
  SDL_Texture* tex = nullptr;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (texture) {
    tex = texture->ForRenderer(renderer_, id_);
    if (!tex) return;
    float tw = float(texture->Width()), th = float(texture->Height());
    // Source pixels become fractions of the texture: x 64 and width 32 in a texture 256 wide give
    // 0.25 to 0.375.
    u0 = src.x / tw;
    v0 = src.y / th;
    u1 = (src.x + src.w) / tw;
    v1 = (src.y + src.h) / th;
  }
  SDL_Color c = ToSdl(color);
  const float uvs[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {{corners[i].x, corners[i].y}, c, {uvs[i][0], uvs[i][1]}};
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, tex, v, 4, kIndices, 6);
  ++quads_;
}

void Renderer::FillQuad(const Vec2 corners[4], Color color) { DrawQuad(nullptr, {}, corners, color); }

void Renderer::FillRect(const Rect& r, Color color) {
  Vec2 c[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  FillQuad(c, color);
}

// Off-screen, a triangle list made of quads (two triangles sharing a diagonal, as SpriteMesh
// writes them) goes quad by quad through the fast path.
bool Renderer::DrawMeshAsQuads(Texture* texture, const std::vector<Vertex>& v) {
  if (v.size() % 6 != 0 || (texture && !texture->Surface())) return false;
  for (size_t i = 0; i < v.size(); i += 6) {
    const Vertex* q = &v[i];
    // Vertices 3 and 4 must repeat 0 and 2, which leaves 0, 1, 2 and 5 as the four corners. All
    // groups are checked before the first is drawn.
    if (!(q[3].position == q[0].position && q[4].position == q[2].position && q[3].uv == q[0].uv && q[4].uv == q[2].uv))
      return false;
  }
  float tw = texture ? float(texture->Width()) : 1, th = texture ? float(texture->Height()) : 1;
  for (size_t i = 0; i < v.size(); i += 6) {
    const Vertex* pts[4] = {&v[i], &v[i + 1], &v[i + 2], &v[i + 5]};
    float u0 = pts[0]->uv.x, u1 = u0, v0 = pts[0]->uv.y, v1 = v0;
    for (auto* p : pts) {
      u0 = std::min(u0, p->uv.x);
      u1 = std::max(u1, p->uv.x);
      v0 = std::min(v0, p->uv.y);
      v1 = std::max(v1, p->uv.y);
    }
    // Corners in DrawQuad's order: the source's top-left, top-right, bottom-right, bottom-left.
    const Vec2 want[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    Vec2 corners[4];
    for (int k = 0; k < 4; ++k) {
      const Vertex* found = nullptr;
      // Matching by uv and not by position in the list lets mirrored quads through: the vertex
      // with the smallest u and largest v becomes corner 3 wherever it lies on screen. Exact
      // comparison works because the bounds are copies of the vertices' own values.
      for (auto* p : pts)
        if (p->uv == want[k]) found = p;
      if (!found) return false;  // a turned texture mapping: let SDL draw it
      corners[k] = found->position;
    }
    DrawQuad(texture, {u0 * tw, v0 * th, (u1 - u0) * tw, (v1 - v0) * th}, corners, v[i].color);
  }
  return true;
}

void Renderer::DrawMesh(Texture* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices) {
  if (vertices.empty()) return;
  if (signing_) {
    Fold(texture);
    Fold(origin_);
    Fold(vertices.data(), vertices.size() * sizeof(Vertex));
    Fold(indices.data(), indices.size() * sizeof(int));
    return;
  }
  // The vertices are passed on unshifted, since DrawQuad adds the origin itself.
  if (surface_ && indices.empty() && DrawMeshAsQuads(texture, vertices)) return;
  SDL_Texture* tex = nullptr;
  if (texture) {
    tex = texture->ForRenderer(renderer_, id_);
    if (!tex) return;
  }
  scratch_.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i)
    scratch_[i] = {{vertices[i].position.x + origin_.x, vertices[i].position.y + origin_.y},
                   ToSdl(vertices[i].color),
                   {vertices[i].uv.x, vertices[i].uv.y}};
  // Without indices SDL takes each three vertices in turn as a triangle. The mesh counts as one in
  // quads_, while the path by quads counts every quad.
  SDL_RenderGeometry(renderer_, tex, scratch_.data(), int(scratch_.size()), indices.empty() ? nullptr : indices.data(),
                     int(indices.size()));
  ++quads_;
}

void Renderer::PushClip(const Rect& rIn) {
  const Rect r{rIn.x + origin_.x, rIn.y + origin_.y, rIn.w, rIn.h};
  // Rounds outward so that partly covered pixels stay visible: x 10.4 with width 20.2 ends at
  // 30.6, giving 10 to 31, a width of 21.
  SDL_Rect c{int(std::floor(r.x)), int(std::floor(r.y)), int(std::ceil(r.x + r.w)) - int(std::floor(r.x)),
             int(std::ceil(r.y + r.h)) - int(std::floor(r.y))};
  if (!clips_.empty()) {
    SDL_Rect out;
    // With no overlap the clip gets zero size. Clips nested inside it then come out empty too, and
    // ApplyClip hides everything.
    if (!SDL_IntersectRect(&clips_.back(), &c, &out)) out = {c.x, c.y, 0, 0};
    c = out;
  }
  // The entry is already cut by the outer clips, so the top alone describes the visible area and
  // popping restores the one before.
  clips_.push_back(c);
  if (signing_) {
    Fold(c);
    return;
  }
  ApplyClip();
}

void Renderer::PopClip() {
  assert(!clips_.empty() && "PopClip without PushClip");
  clips_.pop_back();
  if (signing_) {
    // Hashing the remaining depth makes the place where a clip ends part of the signature.
    Fold(clips_.size());
    return;
  }
  ApplyClip();
}

// Brings SDL's clip in line with the top of the stack; needed after every push and pop outside
// hashing.
void Renderer::ApplyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
  } else if (clips_.back().w <= 0 || clips_.back().h <= 0) {
    // SDL treats an empty clip as "no clip"; a one-pixel clip far outside hides everything.
    SDL_Rect off{-10, -10, 1, 1};
    SDL_RenderSetClipRect(renderer_, &off);
  } else {
    SDL_RenderSetClipRect(renderer_, &clips_.back());
  }
}

void Renderer::Present() {
  if (!window_) {
    SDL_RenderPresent(renderer_);
    return;
  }
  // Queued SDL drawing must land in the surface before its pixels are uploaded.
  SDL_RenderFlush(renderer_);
  if (!stream_) return;
  // Surface and stream share one pixel format, so the rows are copied without conversion.
  SDL_UpdateTexture(stream_, nullptr, surface_->pixels, surface_->pitch);
  SDL_RenderCopy(window_, stream_, nullptr, nullptr);
  SDL_RenderPresent(window_);
}

// Returns a new RGBA surface that the caller must free, or null on failure.
SDL_Surface* Renderer::ReadPixels() {
  Vec2 size = OutputSize();
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, int(size.x), int(size.y), 32, SDL_PIXELFORMAT_RGBA32);
  if (!out) return nullptr;
  if (surface_) {
    SDL_RenderFlush(renderer_);
    // With blending on, the copy would mix into the blank target and lose the stored alpha.
    SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(surface_, nullptr, out, nullptr);
  } else if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch) != 0) {
    SDL_FreeSurface(out);
    return nullptr;
  }
  return out;
}

// Creates missing parent folders first. An error there is not reported by itself, but shows up as
// the failed write that follows.
bool Renderer::SavePng(const std::filesystem::path& path) {
  SDL_Surface* s = nullptr;
  SDL_Surface* view = nullptr;
  if (surface_) {
    // The PNG writer wants bytes in RGBA order: the picture is turned so where it lies and shown
    // to the writer as such, instead of as a converted copy of the whole output.
    SDL_RenderFlush(renderer_);
    // The view owns no pixels: it names the surface's memory with red and blue exchanged, so it
    // reads correctly only while the bytes are swapped.
    view = SDL_CreateRGBSurfaceWithFormatFrom(surface_->pixels, surface_->w, surface_->h, 32, surface_->pitch,
                                              SDL_PIXELFORMAT_ABGR8888);
    if (view) Texture::SwapRedBlue(surface_);
  } else {
    s = ReadPixels();
  }
  // If no view could be made, the surface itself is handed to the writer, unswapped.
  SDL_Surface* src = view ? view : s ? s : surface_;
  bool ok = false;
  if (src) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    ok = IMG_SavePNG(src, path.string().c_str()) == 0;
    if (!ok) Log::Error("cannot write " + path.string() + ": " + IMG_GetError());
  }
  if (view) {
    // A second swap restores the picture, also after a failed write, since drawing continues on
    // the same pixels. Freeing the view leaves them in place.
    Texture::SwapRedBlue(surface_);
    SDL_FreeSurface(view);
  }
  if (s) SDL_FreeSurface(s);
  return ok;
}

}  // namespace tp
