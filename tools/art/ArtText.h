// Text for the art: DejaVu faces rendered by SDL2_ttf into coverage masks trimmed to their ink,
// so a label can be centred on its visible glyphs rather than on the font's line box.
#pragma once
#include <string>

#include "tools/art/Canvas.h"

namespace tools::art {

enum class FontStyle { Sans, SansBold, CondensedBold, SerifBold };

// Throws std::runtime_error when the face cannot be found or opened. Safe from several threads.
Mask TextMask(FontStyle style, int pixelSize, const std::string& utf8);

// Draws the text with its ink centred on (cx, cy), squeezed horizontally to maxWidth when wider
// (0 = no limit), with an optional outline of outlineWidth pixels behind it.
void DrawText(Canvas& c, FontStyle style, int pixelSize, const std::string& utf8, float cx, float cy,
              const Paint& paint, float maxWidth = 0, float outlineWidth = 0, Rgba outline = {0, 0, 0, 0});

}  // namespace tools::art
