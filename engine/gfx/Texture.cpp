#include "engine/gfx/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <future>
#include <map>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/gfx/RendererRegistry.h"

namespace tp {

Texture::Texture(SDL_Surface* surface, std::string name) : name_(std::move(name)) {
  static std::atomic<uint64_t> serials{0};
  serial_ = ++serials;
  assert(surface && "Texture needs a surface");
  if (surface->format->format == SDL_PIXELFORMAT_ABGR8888 && !SDL_MUSTLOCK(surface)) {
    // What PNG files decode to: red and blue swap in place, so a big atlas never exists twice
    // (a converted copy beside the decoded one would double the peak memory of loading it).
    SwapRedBlue(surface);
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(surface->pixels, surface->w, surface->h, 32, surface->pitch,
                                                           SDL_PIXELFORMAT_ARGB8888);
    if (view) {
      pixelOwner_ = surface;
      surface = view;
    } else {
      SDL_FreeSurface(surface);
      surface = nullptr;
    }
  } else if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    surface = converted;
  }
  surface_ = surface;
  if (surface_) {
    width_ = surface_->w;
    height_ = surface_->h;
    SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_BLEND);
  }
}

// Alpha and green stay while the outer colour bytes trade places: 0x80112233 becomes 0x80332211,
// and a second call restores it. Rows are stepped by pitch, since they may be padded.
void Texture::SwapRedBlue(SDL_Surface* surface) {
  for (int y = 0; y < surface->h; ++y) {
    auto* px = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      const Uint32 p = px[x];
      px[x] = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
    }
  }
}

bool Texture::OpaqueIn(const TextureRect& src) const {
  if (!surface_ || surface_->format->BytesPerPixel != 4) return false;
  // The texel range SoftwareQuad clamps its sampling to.
  const int x0 = std::clamp(int(src.x), 0, width_ - 1), y0 = std::clamp(int(src.y), 0, height_ - 1);
  const int x1 = std::max(x0, std::min(width_, int(std::ceil(src.x + src.w))) - 1);
  const int y1 = std::max(y0, std::min(height_, int(std::ceil(src.y + src.h))) - 1);
  const std::array<int, 4> key{x0, y0, x1, y1};
  if (auto it = opaqueIn_.find(key); it != opaqueIn_.end()) return it->second;
  bool opaque = true;
  for (int y = y0; y <= y1 && opaque; ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
    for (int x = x0; x <= x1; ++x)
      if ((row[x] >> 24) != 0xFF) {
        opaque = false;
        break;
      }
  }
  return opaqueIn_[key] = opaque;
}

Texture::~Texture() {
  // The renderer frees its textures itself when it goes first.
  if (gpu_ && RendererRegistry::IsAlive(gpuOwner_)) SDL_DestroyTexture(gpu_);
  // The view goes before the surface owning its pixels; freeing a view leaves borrowed pixels
  // alone.
  if (surface_) SDL_FreeSurface(surface_);
  if (pixelOwner_) SDL_FreeSurface(pixelOwner_);
}

SDL_Texture* Texture::ForRenderer(SDL_Renderer* renderer, uint64_t rendererId) {
  if (!surface_) return nullptr;
  // Only one copy is kept, so two renderers drawing the same texture in turn upload it at each
  // switch. A failed upload leaves gpu_ null and the next call tries again.
  if (gpu_ && gpuOwner_ == rendererId) return gpu_;
  if (gpu_ && RendererRegistry::IsAlive(gpuOwner_)) SDL_DestroyTexture(gpu_);
  gpu_ = SDL_CreateTextureFromSurface(renderer, surface_);
  gpuOwner_ = rendererId;
  if (gpu_) {
    SDL_SetTextureBlendMode(gpu_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(gpu_, SDL_ScaleModeLinear);
  } else {
    Log::Error("texture upload failed for " + name_ + ": " + SDL_GetError());
  }
  return gpu_;
}

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& path) {
  RWopsHandle file = DataFolder::Open(path);
  if (!file) {
    Log::Warning("missing texture " + path.string());
    return nullptr;
  }
  // The 1 makes SDL_image close the stream, on failure too, so the handle has to give it up first.
  SDL_Surface* s = IMG_Load_RW(file.release(), 1);
  if (!s) {
    Log::Warning("missing texture " + path.string() + " (" + IMG_GetError() + ")");
    return nullptr;
  }
  auto t = std::make_shared<Texture>(s, path.string());
  if (!t->Surface()) {
    Log::Warning("unusable texture " + path.string());
    return nullptr;
  }
  return t;
}

namespace {
std::map<std::string, std::shared_ptr<Texture>>& Cache() {
  static std::map<std::string, std::shared_ptr<Texture>> cache;
  return cache;
}

// Decodes started by Prefetch, by cache key. Only the main thread touches the map; a worker owns
// nothing but its own file and the texture it makes (no log lines, no caches).
std::map<std::string, std::future<std::shared_ptr<Texture>>>& Decoding() {
  static std::map<std::string, std::future<std::shared_ptr<Texture>>> decoding;
  return decoding;
}

std::shared_ptr<Texture> Decode(const std::filesystem::path& path) {
  RWopsHandle file = DataFolder::Open(path);
  if (!file) return nullptr;
  SDL_Surface* s = IMG_Load_RW(file.release(), 1);
  if (!s) return nullptr;
  auto t = std::make_shared<Texture>(s, path.string());
  return t->Surface() ? t : nullptr;
}

// Waits for the decodes still running (a cache cleared or forgotten must not race them).
void FinishDecoding() {
  for (auto& [key, decode] : Decoding()) decode.wait();
  Decoding().clear();
}
}  // namespace

void Texture::Prefetch(const std::filesystem::path& path) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // A page without worker threads decodes the image when it is first drawn.
  (void)path;
  return;
#endif
  auto key = path.lexically_normal().string();
  if (Cache().count(key) || Decoding().count(key)) return;
  Decoding().emplace(key, std::async(std::launch::async, [path] {
                       std::shared_ptr<Texture> decoded = Decode(path);
                       // A thread SDL did not start keeps SDL's per-thread data (its error text)
                       // unless it lets go itself.
                       SDL_TLSCleanup();
                       return decoded;
                     }));
}

std::shared_ptr<Texture> Texture::LoadCached(const std::filesystem::path& path) {
  auto key = path.lexically_normal().string();
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  if (auto it = Decoding().find(key); it != Decoding().end()) {
    std::shared_ptr<Texture> decoded = it->second.get();
    Decoding().erase(it);
    // A failed decode is loaded again here, which logs why.
    if (decoded) return cache[key] = decoded;
  }
  // A failed load is remembered too, so the miss is logged once.
  return cache[key] = Load(path);
}

void Texture::ClearCache() {
  FinishDecoding();
  Cache().clear();
}

void Texture::DropUnused() {
  // A failed load (none) stays remembered, so its miss is still logged once.
  std::erase_if(Cache(), [](const auto& entry) { return entry.second && entry.second.use_count() == 1; });
}

}  // namespace tp
