// Whether two tableau cards overlap, in the level file's units. The level tools and the editor's
// conversion work out the cover lists with it, so a layout drawn by hand and one built from
// parameters cover alike.
#pragma once

namespace game {

// A card's size in level units, a little under what the table draws, so cards that only touch
// do not count as lying on each other.
inline constexpr float kCoverCardW = 0.47f, kCoverCardH = 0.65f;

struct CardFootprint {
  float x = 0, y = 0;
  float angle = 0;  // tilt about the view axis, degrees
};

// True when the two rotated rectangles share more than a sliver.
bool CardsOverlap(const CardFootprint& a, const CardFootprint& b);

}  // namespace game
