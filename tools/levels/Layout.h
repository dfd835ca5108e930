// Tableau layouts: families of card arrangements built from a few parameters, the cover
// relation worked out from where the cards lie, and the checks a layout must pass.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/CardOverlap.h"

namespace tools {

// One card of a layout, in the level file's units: x to the right, y up, z the depth layer
// (0 in front; a card lies on the cards of larger z it overlaps).
struct LayoutCard {
  float x = 0, y = 0;
  int z = 0;
  float angle = 0;  // tilt about the view axis, degrees
  std::vector<int> down, up;
  // Set by hand in custom layouts only: the card's kind and face as the level file names them.
  std::string type, face, suit;
};

struct Layout {
  std::string name;
  std::vector<LayoutCard> cards;
};

// A card's size in layout units (the size the cover rule uses).
inline constexpr float kCardW = game::kCoverCardW, kCardH = game::kCoverCardH;

// Builds a layout from its description: {"family": "peaks", "peaks": 3, "height": 4, ...}, or
// {"family": "custom", "cards": [{"x":..,"y":..,"z":..,"angle":..,"down":[..],"up":[..]}]} whose
// cover lists are taken as written (a card may also fix "type", "face" and "suit" by member name). Throws
// std::invalid_argument on an unknown family or parameter out of range.
Layout BuildLayout(const std::string& name, const nlohmann::json& spec);

// Fills up/down from geometry: a card lies on every card of a deeper layer it overlaps.
void ComputeCover(Layout& layout);

// Empty when the layout makes a sound tableau; else the first problem found (a dangling card
// number, a list that names its own card, up and down lists that disagree, a cover cycle, no
// card free at the start, too many cards).
std::string ValidateLayout(const Layout& layout);

// Number of layers a card lies above the bottom of its stack (0 for cards lying on nothing).
std::vector<int> DepthFromBottom(const Layout& layout);

}  // namespace tools
