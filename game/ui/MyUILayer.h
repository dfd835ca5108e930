// The four window layers. A template names its layer by member name ("_meun", "_nor", ...).
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

enum class MyUILayer : int32_t {
  _meun = 0,      // one window of the layer at a time: opening one closes the last
  _nor = 1,       // windows stack, nothing else is closed
  _Multiple = 2,  // like _nor, its own table
  _Mul = 3,       // any number of instances per name, pooled
};

std::string_view Name(MyUILayer layer);
// A member name; an empty text is _nor (a window nobody configured). None for anything else.
std::optional<MyUILayer> ParseMyUILayer(std::string_view text);

}  // namespace game
