// Pictures shared by several sprites (coins on cards and icons, fish on cards and props, the sun
// on backs and stars everywhere), each drawn into a square or circle given in canvas pixels.
#pragma once
#include "tools/art/ArtGenerator.h"
#include "tools/art/Canvas.h"

namespace tools::art {

// A gold coin of radius r with rim, face and a shell emboss.
void DrawCoin(Canvas& c, const Palette& p, float cx, float cy, float r);
// A five-pointed star with a lighter upper facet; fill and edge colours given.
void DrawStar(Canvas& c, float cx, float cy, float r, Rgba fill, Rgba edge);
// A round sun with rays.
void DrawSun(Canvas& c, const Palette& p, float cx, float cy, float r);
// A fish facing left, body length len; body colour given, with a fin stripe and an eye.
void DrawFish(Canvas& c, const Palette& p, float cx, float cy, float len, Rgba body, bool faceRight = false);
// A round bomb with fuse and spark, fitting a circle of radius r.
void DrawBomb(Canvas& c, const Palette& p, float cx, float cy, float r);
// A volcano with lava, in the box (x, y, w, h).
void DrawVolcano(Canvas& c, const Palette& p, float x, float y, float w, float h);
// A spider web spanning the box (corners rounded by cornerRadius), threads of the given colour.
void DrawWeb(Canvas& c, float x, float y, float w, float h, Rgba thread, float threadWidth, float cornerRadius = -1);
// A small playing card outline (for icons): rounded white rectangle with a suit mark.
void DrawMiniCard(Canvas& c, const Palette& p, float cx, float cy, float w, float deg, int suit, Rgba suitColor);
// Rising bubbles (deterministic positions from the seed).
void DrawBubbles(Canvas& c, float x, float y, float w, float h, int count, unsigned seed, Rgba color);

// Small deterministic noise source for scattered details (never the game's random source).
struct Hash {
  unsigned state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return float((state >> 8) & 0xFFFFFF) / float(0x1000000);
  }
};

// Flips a canvas both ways (the upside-down half of a card).
Canvas Rotated180(const Canvas& c);

}  // namespace tools::art
