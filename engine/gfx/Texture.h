// An image in memory that any renderer can draw. The pixels stay in an SDL surface; the GPU
// copy is made by the renderer on first draw and remade when a different renderer draws it, so
// textures can be loaded before a window exists and survive a headless renderer being replaced.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace tp {

// A rectangle of texture pixels, x and y being the top-left pixel (image rows run downwards).
struct TextureRect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const TextureRect&) const = default;
};

class Texture {
 public:
  // Takes ownership of the surface (converted to 32-bit RGBA if needed).
  explicit Texture(SDL_Surface* surface, std::string name = {});
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Loads a PNG (or any format SDL2_image reads). A missing or unreadable file is logged with
  // its path and gives none.
  static std::shared_ptr<Texture> Load(const std::filesystem::path& path);
  // A cached load by path: the second request of the same file returns the same texture.
  static std::shared_ptr<Texture> LoadCached(const std::filesystem::path& path);
  static void ClearCache();
  // Forgets the cached textures only the cache holds.
  static void DropUnused();
  // Decodes an image for LoadCached on a worker thread; LoadCached of that path takes it, waiting
  // if it is not done yet.
  static void Prefetch(const std::filesystem::path& path);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::string& Name() const { return name_; }
  // Unique for the life of the process: a texture made where a freed one lay is not mistaken for it.
  uint64_t Serial() const { return serial_; }
  SDL_Surface* Surface() const { return surface_; }

  // Whether every texel a quad samples from src (as the software rasteriser picks them) is
  // opaque; remembered per rectangle.
  bool OpaqueIn(const TextureRect& src) const;

  // Turns 32-bit pixels between ARGB8888 and ABGR8888 where they lie (no copy of a big image).
  static void SwapRedBlue(SDL_Surface* surface);

  // The GPU copy for this renderer; made on first use. rendererId tells renderers apart even
  // when SDL reuses an address.
  SDL_Texture* ForRenderer(SDL_Renderer* renderer, uint64_t rendererId);

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Surface* pixelOwner_ = nullptr;  // the decoded image whose pixels surface_ shows, if any
  SDL_Texture* gpu_ = nullptr;
  uint64_t gpuOwner_ = 0;
  int width_ = 0, height_ = 0;
  uint64_t serial_ = 0;
  mutable std::map<std::array<int, 4>, bool> opaqueIn_;
  std::string name_;
};

}  // namespace tp
