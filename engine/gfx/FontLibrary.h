// Fonts and rendered texts. The two faces ("sans": DejaVu Sans for Latin, Cyrillic and card
// suits; "cjk": WenQuanYi Micro Hei for Chinese) are found by file name in the data folder's
// "fonts/" (how a phone build ships them), else in the standard font folders. A text becomes
// one white texture per (face, pixel size, string, wrap, alignment, outline) and is kept, so a
// label costs one draw per frame; colours tint it when drawn.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/gfx/Texture.h"

namespace tp {

enum class FontFace { Sans, Cjk };
enum class TextAlign { Left, Center, Right };

struct TextImage {
  std::shared_ptr<Texture> fill;     // none for an empty text or a missing font
  std::shared_ptr<Texture> outline;  // the same glyphs grown by outlinePx, drawn behind the fill
  int outlinePx = 0;
};

class FontLibrary {
 public:
  // True when the text holds a character only the CJK face has (Han, kana, hangul, full width).
  static bool NeedsCjk(std::string_view utf8);
  // The face a text is drawn with: the requested one, switched to CJK for CJK text.
  static FontFace FaceFor(FontFace requested, std::string_view utf8);

  // The font file of a face: the one set by hand, else the first match in the font folders.
  static std::optional<std::filesystem::path> FontFile(FontFace face);
  static void SetFontFile(FontFace face, std::filesystem::path path);

  // wrapWidthPx 0 breaks lines only at "\n". A missing font is logged once and gives an empty image.
  static TextImage Render(FontFace face, int pixelSize, std::string_view utf8, int wrapWidthPx = 0,
                          TextAlign align = TextAlign::Left, int outlinePx = 0);
  static void ClearCache();
  static size_t CachedTexts();
};

}  // namespace tp
