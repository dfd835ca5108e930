/*
 * Converts layers to and from text; ParseMyUILayer compares with the results of Name, so a new
 * layer needs both a case in Name and an entry in the list.
 */
#include "game/ui/MyUILayer.h"

namespace game {

std::string_view Name(MyUILayer layer) {
  switch (layer) {
    case MyUILayer::_meun: return "_meun";
    case MyUILayer::_nor: return "_nor";
    case MyUILayer::_Multiple: return "_Multiple";
    case MyUILayer::_Mul: return "_Mul";
  }
  return "_nor";
}

std::optional<MyUILayer> ParseMyUILayer(std::string_view text) {
  if (text.empty()) return MyUILayer::_nor;
  for (MyUILayer l : {MyUILayer::_meun, MyUILayer::_nor, MyUILayer::_Multiple, MyUILayer::_Mul})
    if (Name(l) == text) return l;
  return std::nullopt;
}

}  // namespace game
