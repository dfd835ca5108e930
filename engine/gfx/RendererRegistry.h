// Which renderers are alive, by id, so a texture never frees a GPU copy its renderer already freed.
#pragma once
#include <cstdint>

namespace tp {

class RendererRegistry {
 public:
  static uint64_t Register();
  static void Unregister(uint64_t id);
  static bool IsAlive(uint64_t id);
};

}  // namespace tp
