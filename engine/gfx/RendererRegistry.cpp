#include "engine/gfx/RendererRegistry.h"

#include <set>

namespace tp {
namespace {
std::set<uint64_t>& Alive() {
  // Never destroyed: textures in static caches ask it while the program exits.
  static auto* alive = new std::set<uint64_t>();
  return *alive;
}
uint64_t gNext = 1;
}  // namespace

uint64_t RendererRegistry::Register() {
  uint64_t id = gNext++;
  Alive().insert(id);
  return id;
}
void RendererRegistry::Unregister(uint64_t id) { Alive().erase(id); }
bool RendererRegistry::IsAlive(uint64_t id) { return Alive().count(id) != 0; }

}  // namespace tp
