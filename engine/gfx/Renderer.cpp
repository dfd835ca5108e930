#include "engine/gfx/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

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

bool Renderer::IsSoftwareGl(const char* glRenderer) {
  if (!glRenderer) return false;
  const std::string name = glRenderer;
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SWR"})
    if (name.find(soft) != std::string::npos) return true;
  return false;
}

namespace {
// The OpenGL renderer string of an SDL renderer on OpenGL (its context is current once made).
const char* GlRendererOf(const SDL_RendererInfo& info) {
  if (std::string_view(info.name).rfind("opengl", 0) != 0) return nullptr;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  return getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
}

// A desktop Linux machine with no graphics device node has no OpenGL but a software one: asking
// for it would load and start it (some 60 MB that stay after it is let go) only to refuse it.
bool NoGraphicsDevice() {
#if defined(__linux__) && !defined(__ANDROID__)
  std::error_code ec;
  return !std::filesystem::exists("/dev/dri", ec) && !std::filesystem::exists("/dev/nvidia0", ec);
#else
  return false;
#endif
}
}  // namespace

std::unique_ptr<Renderer> Renderer::ForWindow(SDL_Window* window, bool vsync, RendererChoice choice) {
  assert(window && "Renderer::ForWindow needs a window");
  std::unique_ptr<Renderer> r(new Renderer());
  if (choice == RendererChoice::Auto && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && NoGraphicsDevice()) {
    Log::Info("no graphics device: the window is drawn in software");
    choice = RendererChoice::Software;
  }
  if (choice != RendererChoice::Software) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, flags);
    SDL_RendererInfo info{};
    if (sdl && SDL_GetRendererInfo(sdl, &info) == 0) {
      bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
      // A driver named by SDL_RENDER_DRIVER is taken as it is, as is an explicit choice.
      const bool chosen = choice == RendererChoice::Accelerated || SDL_GetHint(SDL_HINT_RENDER_DRIVER);
      if (!software && !chosen && IsSoftwareGl(GlRendererOf(info))) {
        Log::Info(std::string("OpenGL draws in software here (") + GlRendererOf(info) +
                  "): the window is drawn in software instead");
        software = true;
      }
      if (!software) {
        r->renderer_ = sdl;
        r->Register();
        return r;
      }
    }
    if (sdl) SDL_DestroyRenderer(sdl);
  }
  // Drawn as headless (our quad rasteriser into a surface of the window's size) and copied to the
  // window's framebuffer: SDL's software geometry costs many times more, and keeps a copy of
  // every atlas besides.
  r->window_ = window;
  r->FitWindow();
  if (!r->renderer_) {
    Log::Error(std::string("cannot draw the window off-screen: ") + SDL_GetError());
    return nullptr;
  }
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
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  if (w <= 0 || h <= 0) return;
  if (surface_ && surface_->w == w && surface_->h == h) return;
  shownValid_ = false;
  if (surface_) Resize(w, h);
  else MakeSurface(w, h);
}

Renderer::~Renderer() {
  auto& live = LiveRenderers();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  RendererRegistry::Unregister(id_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (layer_) SDL_FreeSurface(layer_);
}

// The live renderer registered last, or null. A resize registers again and so moves that renderer
// to the back.
Renderer* Renderer::Current() {
  auto& live = LiveRenderers();
  return live.empty() ? nullptr : live.back();
}

Vec2 Renderer::OutputSize() const {
  int w = 0, h = 0;
  if (window_) {
    SDL_GetWindowSizeInPixels(window_, &w, &h);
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
  RendererRegistry::Unregister(id_);
  auto& live = LiveRenderers();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  shownValid_ = false;
  layerRecords_.clear();
  Register();
}

void Renderer::Fold(uint64_t& hash, const void* data, size_t bytes) {
  // FNV-1a: fast, and a call's few values spread well enough to tell calls apart.
  const auto* b = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < bytes; ++i) hash = (hash ^ b[i]) * 1099511628211ull;
}

namespace {
constexpr uint64_t kFnvBasis = 14695981039346656037ull;
}  // namespace

void Renderer::BeginSignature() {
  signing_ = true;
  records_.clear();
  recordCalls_.clear();
  calls_ = 0;
  firstIsClear_ = false;
  clips_.clear();
}

std::vector<DrawRecord> Renderer::EndRecord() {
  signing_ = false;
  clips_.clear();
  return std::move(records_);
}

uint64_t Renderer::EndSignature() {
  uint64_t hash = kFnvBasis;
  for (const DrawRecord& r : EndRecord()) Fold(hash, r);
  return hash;
}

SDL_Rect Renderer::BoxOf(const Vec2* points, size_t count, size_t stride) const {
  float x0 = points->x, x1 = x0, y0 = points->y, y1 = y0;
  for (size_t i = 1; i < count; ++i) {
    const Vec2& p = *reinterpret_cast<const Vec2*>(reinterpret_cast<const char*>(points) + i * stride);
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  // A pixel of margin: what a rasteriser rounds at the edges stays inside.
  constexpr float kLimit = 1 << 20;
  auto lo = [&](float v) { return int(std::floor(std::clamp(v, -kLimit, kLimit))) - 1; };
  auto hi = [&](float v) { return int(std::ceil(std::clamp(v, -kLimit, kLimit))) + 1; };
  return {lo(x0), lo(y0), hi(x1) - lo(x0), hi(y1) - lo(y0)};
}

void Renderer::Keep(uint64_t key, SDL_Rect box, SDL_Rect opaque) {
  const Vec2 out = OutputSize();
  SDL_Rect screen{0, 0, int(out.x), int(out.y)}, in{};
  if (!SDL_IntersectRect(&box, &screen, &in)) return;
  SDL_Rect solid{};
  if (!SDL_IntersectRect(&opaque, &screen, &solid)) solid = {0, 0, 0, 0};
  if (!clips_.empty()) {
    Fold(key, clips_.back());
    SDL_Rect clipped{};
    if (!SDL_IntersectRect(&in, &clips_.back(), &clipped)) return;
    in = clipped;
    if (!SDL_IntersectRect(&solid, &clips_.back(), &clipped)) clipped = {0, 0, 0, 0};
    solid = clipped;
  }
  records_.push_back({key, in, solid});
  recordCalls_.push_back(calls_ - 1);
}

bool Renderer::HeldByLayer() {
  if (inMesh_) return false;  // a mesh's quads are its one call
  const int call = calls_++;
  if (call == snapAt_) SnapLayer();
  return call < skipCalls_;
}

void Renderer::SnapLayer() {
  snapAt_ = -1;
  SDL_RenderFlush(renderer_);
  if (layer_ && (layer_->w != surface_->w || layer_->h != surface_->h)) {
    SDL_FreeSurface(layer_);
    layer_ = nullptr;
  }
  if (!layer_) layer_ = SDL_CreateRGBSurfaceWithFormat(0, surface_->w, surface_->h, 32, surface_->format->format);
  if (!layer_) {
    layerRecords_.clear();
    return;
  }
  CopyRows(surface_, layer_, {0, 0, surface_->w, surface_->h});
}

void Renderer::CopyRows(SDL_Surface* from, SDL_Surface* to, const SDL_Rect& part) {
  const SDL_Rect all{0, 0, std::min(from->w, to->w), std::min(from->h, to->h)};
  SDL_Rect in{};
  if (!SDL_IntersectRect(&part, &all, &in)) return;
  for (int y = in.y; y < in.y + in.h; ++y)
    std::memcpy(static_cast<char*>(to->pixels) + y * to->pitch + in.x * 4,
                static_cast<const char*>(from->pixels) + y * from->pitch + in.x * 4, size_t(in.w) * 4);
}

namespace {
// The pixels whose centres an axis-aligned quad covers, when it writes them all opaque: full
// alpha, and a texture region without a see-through texel. Empty otherwise.
SDL_Rect OpaqueRect(const Texture* texture, const TextureRect& src, const Vec2 corners[4], Color color) {
  if (color.a < 1) return {0, 0, 0, 0};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, corners[i].x);
    x1 = std::max(x1, corners[i].x);
    y0 = std::min(y0, corners[i].y);
    y1 = std::max(y1, corners[i].y);
  }
  for (int i = 0; i < 4; ++i) {
    const bool onX = corners[i].x == x0 || corners[i].x == x1, onY = corners[i].y == y0 || corners[i].y == y1;
    if (!onX || !onY) return {0, 0, 0, 0};  // turned: its edges cut pixels
  }
  constexpr float kLimit = 1 << 20;
  if (x0 < -kLimit || y0 < -kLimit || x1 > kLimit || y1 > kLimit) return {0, 0, 0, 0};
  // Pixel x is covered when its centre x + 0.5 lies inside: x in [ceil(x0), floor(x1)).
  const int px0 = int(std::ceil(x0)), px1 = int(std::floor(x1)), py0 = int(std::ceil(y0)), py1 = int(std::floor(y1));
  if (px1 <= px0 || py1 <= py0) return {0, 0, 0, 0};
  if (texture && !texture->OpaqueIn(src)) return {0, 0, 0, 0};
  return {px0, py0, px1 - px0, py1 - py0};
}
}  // namespace

void Renderer::Clear(Color color) {
  if (HeldByLayer()) {
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    quads_ = 0;
    return;
  }
  if (signing_) {
    if (calls_ == 1) firstIsClear_ = true;
    uint64_t key = kFnvBasis;
    Fold(key, color);
    const Vec2 out = OutputSize();
    records_.push_back({key, {0, 0, int(out.x), int(out.y)}});
    recordCalls_.push_back(calls_ - 1);
    return;
  }
  if (window_) FitWindow();
  if (!inChanges_) shownValid_ = false;
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_Color c = ToSdl(color);
  quads_ = 0;
  if (!parts_.empty()) {
    // SDL clears the whole target whatever its clip: the parts are filled as a clear would.
    SDL_RenderFlush(renderer_);
    SDL_SetClipRect(surface_, nullptr);  // SDL leaves the last clip it drew with on the surface
    const Uint32 pixel = SDL_MapRGBA(surface_->format, c.r, c.g, c.b, c.a);
    for (const SDL_Rect& part : parts_) SDL_FillRect(surface_, &part, pixel);
    return;
  }
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

SDL_Rect Renderer::ClipIn(const SDL_Rect* part) const {
  SDL_Rect out = clips_.empty() ? (part ? *part : SDL_Rect{0, 0, 0, 0}) : clips_.back();
  if (part && !clips_.empty() && !SDL_IntersectRect(&clips_.back(), part, &out)) out = {0, 0, 0, 0};
  return out;
}

void Renderer::DrawQuad(Texture* texture, const TextureRect& src, const Vec2 cornersIn[4], Color color) {
  if (HeldByLayer()) return;
  if (color.a <= 0) return;
  const Vec2 corners[4] = {cornersIn[0] + origin_, cornersIn[1] + origin_, cornersIn[2] + origin_,
                           cornersIn[3] + origin_};
  if (signing_) {
    const int size[2] = {texture ? texture->Width() : 0, texture ? texture->Height() : 0};
    uint64_t key = kFnvBasis;
    Fold(key, texture ? texture->Serial() : 0);
    Fold(key, size);
    Fold(key, src);
    Fold(key, corners);
    Fold(key, color);
    Keep(key, BoxOf(corners, 4, sizeof(Vec2)), OpaqueRect(texture, src, corners, color));
    return;
  }
  if (surface_ && (!texture || texture->Surface())) {
    // Off-screen: our rasteriser, after whatever SDL still has queued, so the order holds.
    SDL_RenderFlush(renderer_);
    const SDL_Rect* clip = clips_.empty() ? nullptr : &clips_.back();
    SDL_Surface* source = texture ? texture->Surface() : nullptr;
    bool drawn = false;
    if (parts_.empty()) {
      drawn = SoftwareQuad::Draw(surface_, clip, source, src, corners, color);
    } else {
      drawn = true;
      for (const SDL_Rect& part : parts_)
        drawn = SoftwareQuad::Draw(surface_, clip, source, src, corners, color, &part) && drawn;
    }
    if (drawn) {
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
  if (parts_.empty()) {
    SDL_RenderGeometry(renderer_, tex, v, 4, kIndices, 6);
  } else {
    // SDL's triangles sample by whole-pixel edge functions, the same picture under any clip.
    for (const SDL_Rect& part : parts_) {
      const SDL_Rect clip = ClipIn(&part);
      if (clip.w <= 0 || clip.h <= 0) continue;
      SDL_RenderSetClipRect(renderer_, &clip);
      SDL_RenderGeometry(renderer_, tex, v, 4, kIndices, 6);
    }
    ApplyClip();
  }
  ++quads_;
}

void Renderer::FillQuad(const Vec2 corners[4], Color color) { DrawQuad(nullptr, {}, corners, color); }

void Renderer::FillRect(const Rect& r, Color color) {
  Vec2 c[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  FillQuad(c, color);
}

namespace {
// Six vertices of a triangle list as one quad: the texture rectangle and the corners in
// DrawQuad's order (the source's top-left, top-right, bottom-right, bottom-left); false for a
// turned texture mapping.
bool QuadOfMesh(const Vertex* q, float tw, float th, TextureRect& src, Vec2 corners[4]) {
  const Vertex* pts[4] = {&q[0], &q[1], &q[2], &q[5]};
  float u0 = pts[0]->uv.x, u1 = u0, v0 = pts[0]->uv.y, v1 = v0;
  for (auto* p : pts) {
    u0 = std::min(u0, p->uv.x);
    u1 = std::max(u1, p->uv.x);
    v0 = std::min(v0, p->uv.y);
    v1 = std::max(v1, p->uv.y);
  }
  const Vec2 want[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  for (int k = 0; k < 4; ++k) {
    const Vertex* found = nullptr;
    for (auto* p : pts)
      if (p->uv == want[k]) found = p;
    if (!found) return false;
    corners[k] = found->position;
  }
  src = {u0 * tw, v0 * th, (u1 - u0) * tw, (v1 - v0) * th};
  return true;
}

bool SharesDiagonals(const std::vector<Vertex>& v) {
  if (v.size() % 6 != 0) return false;
  for (size_t i = 0; i < v.size(); i += 6) {
    const Vertex* q = &v[i];
    if (!(q[3].position == q[0].position && q[4].position == q[2].position && q[3].uv == q[0].uv && q[4].uv == q[2].uv))
      return false;
  }
  return true;
}
}  // namespace

// The largest rectangle a mesh that the software path draws quad by quad writes opaque.
SDL_Rect Renderer::OpaqueOfMesh(const Texture* texture, const std::vector<Vertex>& v) const {
  SDL_Rect best{0, 0, 0, 0};
  if (!surface_ || !SharesDiagonals(v) || (texture && !texture->Surface())) return best;
  const float tw = texture ? float(texture->Width()) : 1, th = texture ? float(texture->Height()) : 1;
  for (size_t i = 0; i < v.size(); i += 6) {
    TextureRect src;
    Vec2 corners[4];
    if (!QuadOfMesh(&v[i], tw, th, src, corners)) return {0, 0, 0, 0};
    for (Vec2& c : corners) c = c + origin_;
    const SDL_Rect r = OpaqueRect(texture, src, corners, v[i].color);
    if (int64_t(r.w) * r.h > int64_t(best.w) * best.h) best = r;
  }
  return best;
}

// Off-screen, a triangle list made of quads (two triangles sharing a diagonal, as SpriteMesh
// writes them) goes quad by quad through the fast path.
bool Renderer::DrawMeshAsQuads(Texture* texture, const std::vector<Vertex>& v) {
  if (!SharesDiagonals(v) || (texture && !texture->Surface())) return false;
  float tw = texture ? float(texture->Width()) : 1, th = texture ? float(texture->Height()) : 1;
  for (size_t i = 0; i < v.size(); i += 6) {
    TextureRect src;
    Vec2 corners[4];
    if (!QuadOfMesh(&v[i], tw, th, src, corners)) return false;  // a turned texture mapping: let SDL draw it
    DrawQuad(texture, src, corners, v[i].color);
  }
  return true;
}

void Renderer::DrawMesh(Texture* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices) {
  if (vertices.empty() || HeldByLayer()) return;
  if (signing_) {
    uint64_t key = kFnvBasis;
    Fold(key, texture ? texture->Serial() : 0);
    Fold(key, origin_);
    Fold(key, vertices.data(), vertices.size() * sizeof(Vertex));
    Fold(key, indices.data(), indices.size() * sizeof(int));
    SDL_Rect box = BoxOf(&vertices[0].position, vertices.size(), sizeof(Vertex));
    box.x += int(std::floor(origin_.x));
    box.y += int(std::floor(origin_.y));
    box.w += 2;
    box.h += 2;
    Keep(key, box, indices.empty() ? OpaqueOfMesh(texture, vertices) : SDL_Rect{0, 0, 0, 0});
    return;
  }
  if (surface_ && indices.empty()) {
    inMesh_ = true;
    const bool drawn = DrawMeshAsQuads(texture, vertices);
    inMesh_ = false;
    if (drawn) return;
  }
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
  const int* idx = indices.empty() ? nullptr : indices.data();
  if (parts_.empty()) {
    SDL_RenderGeometry(renderer_, tex, scratch_.data(), int(scratch_.size()), idx, int(indices.size()));
  } else {
    for (const SDL_Rect& part : parts_) {
      const SDL_Rect clip = ClipIn(&part);
      if (clip.w <= 0 || clip.h <= 0) continue;
      SDL_RenderSetClipRect(renderer_, &clip);
      SDL_RenderGeometry(renderer_, tex, scratch_.data(), int(scratch_.size()), idx, int(indices.size()));
    }
    ApplyClip();
  }
  ++quads_;
}

void Renderer::PushClip(const Rect& rIn) {
  const Rect r{rIn.x + origin_.x, rIn.y + origin_.y, rIn.w, rIn.h};
  SDL_Rect c{int(std::floor(r.x)), int(std::floor(r.y)), int(std::ceil(r.x + r.w)) - int(std::floor(r.x)),
             int(std::ceil(r.y + r.h)) - int(std::floor(r.y))};
  if (!clips_.empty()) {
    SDL_Rect out;
    if (!SDL_IntersectRect(&clips_.back(), &c, &out)) out = {c.x, c.y, 0, 0};
    c = out;
  }
  clips_.push_back(c);
  if (signing_) return;  // a call's record carries the clip it is drawn under
  ApplyClip();
}

void Renderer::PopClip() {
  assert(!clips_.empty() && "PopClip without PushClip");
  clips_.pop_back();
  if (signing_) return;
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
  const Vec2 out = OutputSize();
  Present({SDL_Rect{0, 0, int(out.x), int(out.y)}});
}

void Renderer::Present(const std::vector<SDL_Rect>& parts) {
  if (!window_) {
    SDL_RenderPresent(renderer_);
    return;
  }
  SDL_RenderFlush(renderer_);
  SDL_Surface* screen = SDL_GetWindowSurface(window_);
  if (!screen) return;
  SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
  for (SDL_Rect part : parts) {
    SDL_Rect at = part;
    SDL_BlitSurface(surface_, &part, screen, &at);
  }
  SDL_UpdateWindowSurfaceRects(window_, parts.data(), int(parts.size()));
}

namespace {
struct RecordHash {
  size_t operator()(const DrawRecord& r) const {
    uint64_t h = r.key;
    for (int v : {r.box.x, r.box.y, r.box.w, r.box.h}) h = (h ^ uint64_t(uint32_t(v))) * 1099511628211ull;
    return size_t(h);
  }
};

int64_t Area(const SDL_Rect& r) { return int64_t(r.w) * r.h; }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect u;
  SDL_UnionRect(&a, &b, &u);
  return u;
}

// The parts of the rectangles outside cover (each cut in at most four).
std::vector<SDL_Rect> Subtract(const std::vector<SDL_Rect>& rects, const SDL_Rect& cover) {
  std::vector<SDL_Rect> out;
  for (const SDL_Rect& r : rects) {
    SDL_Rect in{};
    if (!SDL_IntersectRect(&r, &cover, &in)) {
      out.push_back(r);
      continue;
    }
    if (in.y > r.y) out.push_back({r.x, r.y, r.w, in.y - r.y});
    if (in.y + in.h < r.y + r.h) out.push_back({r.x, in.y + in.h, r.w, r.y + r.h - in.y - in.h});
    if (in.x > r.x) out.push_back({r.x, in.y, in.x - r.x, in.h});
    if (in.x + in.w < r.x + r.w) out.push_back({in.x + in.w, in.y, r.x + r.w - in.x - in.w, in.h});
  }
  return out;
}

// Few disjoint rectangles covering the boxes: overlapping ones are always joined (a pixel drawn
// twice would blend twice), near ones when the join costs little, and the cheapest joins go on
// until at most kMaxParts are left.
std::vector<SDL_Rect> JoinedCover(std::vector<SDL_Rect> rects) {
  constexpr size_t kMaxParts = 8;
  constexpr int64_t kCheapJoin = 32 * 32;  // pixels: less than the cost of another part's calls
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < rects.size() && !joined; ++i)
      for (size_t j = i + 1; j < rects.size() && !joined; ++j) {
        const SDL_Rect u = Union(rects[i], rects[j]);
        if (SDL_HasIntersection(&rects[i], &rects[j]) || Area(u) <= Area(rects[i]) + Area(rects[j]) + kCheapJoin) {
          rects[i] = u;
          rects.erase(rects.begin() + long(j));
          joined = true;
        }
      }
    if (!joined && rects.size() > kMaxParts) {
      size_t bi = 0, bj = 1;
      int64_t best = INT64_MAX;
      for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
          const int64_t extra = Area(Union(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
          if (extra < best) best = extra, bi = i, bj = j;
        }
      rects[bi] = Union(rects[bi], rects[bj]);
      rects.erase(rects.begin() + long(bj));
      joined = true;
    }
  }
  return rects;
}

// Disjoint rectangles covering exactly the boxes' pixels: boxes joined only where that costs
// little, the rest cut where they overlap. Swaying decorations' boxes overlap their neighbours';
// their joins to a few parts would redraw nearly as much again. Every call tests each part, so
// past kMaxPieces the few joined parts are cheaper.
std::vector<SDL_Rect> Cover(std::vector<SDL_Rect> rects) {
  constexpr size_t kMaxPieces = 48;
  constexpr int64_t kCheapJoin = 32 * 32;
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t j = 0; j < rects.size(); ++j) {
      if (j == i) continue;
      const SDL_Rect u = Union(rects[i], rects[j]);
      if (Area(u) <= Area(rects[i]) + Area(rects[j]) + kCheapJoin) {
        rects[i] = u;
        rects.erase(rects.begin() + long(j));
        if (j < i) --i;
        j = size_t(-1);  // the grown box may now join one passed over
      }
    }
  std::vector<SDL_Rect> pieces;
  for (const SDL_Rect& r : rects) {
    std::vector<SDL_Rect> left{r};
    for (const SDL_Rect& taken : pieces) {
      if (left.empty()) break;
      left = Subtract(left, taken);
    }
    pieces.insert(pieces.end(), left.begin(), left.end());
    if (pieces.size() > kMaxPieces) return JoinedCover(std::move(rects));
  }
  return pieces;
}
}  // namespace

bool Renderer::FindDamage(const std::vector<DrawRecord>& before, const std::vector<DrawRecord>& after, SDL_Rect output,
                          std::vector<SDL_Rect>& parts) {
  parts.clear();
  // Calls found in both frames (as many times in each) draw the same pixels; every other call's
  // box, old or new, must be redrawn.
  std::unordered_map<DrawRecord, int, RecordHash> inBefore, inAfter;
  for (const DrawRecord& r : before) ++inBefore[r];
  for (const DrawRecord& r : after) ++inAfter[r];
  std::vector<SDL_Rect> boxes;
  std::vector<const DrawRecord*> sharedBefore, sharedAfter;
  auto split = [&boxes](const std::vector<DrawRecord>& frame, std::unordered_map<DrawRecord, int, RecordHash>& other,
                        std::vector<const DrawRecord*>& shared) {
    std::vector<bool> isShared(frame.size());
    for (size_t i = 0; i < frame.size(); ++i) {
      auto it = other.find(frame[i]);
      if (it != other.end() && it->second > 0) {
        --it->second;
        shared.push_back(&frame[i]);
        isShared[i] = true;
      }
    }
    // A changed call's pixels that a later shared call covers opaquely are that call's in both
    // frames (shared calls keep their order), as is everything drawn over it there.
    std::vector<SDL_Rect> covers;
    for (size_t i = frame.size(); i-- > 0;) {
      const DrawRecord& r = frame[i];
      if (isShared[i]) {
        if (!SDL_RectEmpty(&r.opaque)) covers.push_back(r.opaque);
        continue;
      }
      std::vector<SDL_Rect> left{r.box};
      for (const SDL_Rect& cover : covers) {
        if (left.empty() || left.size() > 16) break;
        left = Subtract(left, cover);
      }
      boxes.insert(boxes.end(), left.begin(), left.end());
    }
  };
  split(after, inBefore, sharedAfter);
  split(before, inAfter, sharedBefore);
  // The shared calls must come in the same order, or their overlaps would stack differently.
  if (sharedBefore.size() != sharedAfter.size()) return false;
  for (size_t i = 0; i < sharedBefore.size(); ++i)
    if (!(*sharedBefore[i] == *sharedAfter[i])) return false;
  for (SDL_Rect& b : boxes) {
    SDL_Rect in{};
    if (SDL_IntersectRect(&b, &output, &in)) parts.push_back(in);
  }
  parts = Cover(std::move(parts));
  int64_t area = 0;
  for (const SDL_Rect& p : parts) area += Area(p);
  // Past half the output, the calls drawn once per part cost more than the pixels saved.
  return area * 2 <= Area(output);
}

Renderer::FrameDraw Renderer::DrawChanges(const std::function<void()>& draw, bool whole) {
  if (window_) FitWindow();  // a resize lands before the frames are compared
  BeginRecord();
  draw();
  std::vector<DrawRecord> records = EndRecord();
  const std::vector<int> recordCalls = std::move(recordCalls_);
  const int frameCalls = calls_;
  const bool cleared = firstIsClear_;
  if (!whole && shownValid_ && records == shown_) return FrameDraw::Kept;
  const Vec2 out = OutputSize();
  const SDL_Rect output{0, 0, int(out.x), int(out.y)};
  std::vector<SDL_Rect> parts;
  bool byParts = !whole && shownValid_ && DrawsInSoftware() && FindDamage(shown_, records, output, parts);
  // The first calls made as the frame on screen made them.
  size_t same = 0;
  if (shownValid_)
    while (same < records.size() && same < shown_.size() && records[same] == shown_[same]) ++same;
  // The calls up to a record's: the ones before the first call after it.
  auto callsThrough = [&](size_t count) { return count < records.size() ? recordCalls[count] : frameCalls; };
  const size_t held = layerRecords_.size();
  const bool layerHolds = layer_ && cleared && held > 0 && held <= same && layer_->w == surface_->w &&
                          layer_->h == surface_->h && recordCalls[held - 1] < layerCalls_ &&
                          callsThrough(held) >= layerCalls_ &&
                          std::equal(layerRecords_.begin(), layerRecords_.end(), records.begin());
  if (cleared && DrawsInSoftware() && shownValid_ && same > 0 && same == lastSame_ && (!layerHolds || same > held)) {
    // The same first calls twice running, more than the layer holds: this frame is drawn whole,
    // keeping their picture.
    byParts = false;
    layerRecords_.assign(records.begin(), records.begin() + long(same));
    layerCalls_ = callsThrough(same);
    snapAt_ = layerCalls_;
  } else if (byParts && layerHolds) {
    SDL_RenderFlush(renderer_);
    for (const SDL_Rect& p : parts) CopyRows(layer_, surface_, p);
    skipCalls_ = layerCalls_;
  }
  lastSame_ = same;
  inChanges_ = true;
  if (byParts) parts_ = parts;
  calls_ = 0;
  draw();
  if (snapAt_ >= 0 && calls_ == snapAt_) SnapLayer();
  if (snapAt_ >= 0) layerRecords_.clear();  // the frame made fewer calls than its record
  snapAt_ = -1;
  skipCalls_ = 0;
  parts_.clear();
  inChanges_ = false;
  if (byParts) {
    Present(parts);
    for (const SDL_Rect& p : parts) pixelsDrawn_ += uint64_t(Area(p));
  } else {
    Present();
    pixelsDrawn_ += uint64_t(Area(output));
  }
  shown_ = std::move(records);
  shownValid_ = true;
  return byParts ? FrameDraw::Parts : FrameDraw::Whole;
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
