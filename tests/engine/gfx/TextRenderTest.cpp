/*
 * Checks which font face a text gets, that its glyphs are really drawn, and that rendered texts
 * are cached. Render picks the face through the text's characters, and its result holds a fill
 * picture and, if asked for, an outline. Font files and the cache are static, so tests that depend
 * on them clear or restore them.
 */
#include <gtest/gtest.h>

#include "engine/gfx/FontLibrary.h"
#include "engine/gfx/Renderer.h"
#include "tests/engine/gfx/GfxTestSupport.h"

namespace {
using tp::FontFace;
using tp::FontLibrary;

// A single Chinese character moves the whole text to the Cjk face, as in "关卡 12". A request for
// Cjk stands even for plain "abc".
TEST(FontLibraryTest, PicksTheCjkFaceForChineseOnly) {
  struct Case {
    const char* text;
    FontFace requested, expected;
  } cases[] = {{"Level 12", FontFace::Sans, FontFace::Sans}, {"Уровень", FontFace::Sans, FontFace::Sans},
               {"♠♥♦♣", FontFace::Sans, FontFace::Sans},     {"关卡 12", FontFace::Sans, FontFace::Cjk},
               {"金币！", FontFace::Sans, FontFace::Cjk},    {"abc", FontFace::Cjk, FontFace::Cjk}};
  for (const auto& c : cases) EXPECT_EQ(FontLibrary::FaceFor(c.requested, c.text), c.expected) << c.text;
}

TEST(FontLibraryTest, BothFacesAreFoundInTheFontFolders) {
  EXPECT_TRUE(FontLibrary::FontFile(FontFace::Sans).has_value());
  EXPECT_TRUE(FontLibrary::FontFile(FontFace::Cjk).has_value());
}

// The rendered alpha of a text, as a string of 0/1 cells, to compare glyph shapes.
std::string Shape(const tp::TextImage& img) {
  SDL_Surface* s = img.fill->Surface();
  std::string out;
  // Every second pixel in both directions is enough to tell shapes apart and keeps the string
  // short.
  for (int y = 0; y < s->h; y += 2)
    for (int x = 0; x < s->w; x += 2) out += gfxtest::PixelAt(s, x, y).a > 128 ? '1' : '0';
  return out;
}

// Glyphs missing from a font come out as identical boxes; real glyphs differ from each other.
TEST(FontLibraryTest, CyrillicAndChineseRenderRealGlyphs) {
  struct Pair {
    const char *a, *b;
  } pairs[] = {{"金", "币"}, {"关", "卡"}, {"Ж", "Я"}, {"A", "B"}};
  for (const auto& p : pairs) {
    auto a = FontLibrary::Render(FontFace::Sans, 40, p.a);
    auto b = FontLibrary::Render(FontFace::Sans, 40, p.b);
    ASSERT_TRUE(a.fill && b.fill) << p.a;
    std::string sa = Shape(a), sb = Shape(b);
    EXPECT_NE(sa.find('1'), std::string::npos) << p.a << " is blank";
    // Shape puts no breaks between rows, so pictures of different widths could give equal strings;
    // the widths are compared as well.
    bool sameBox = a.fill->Width() == b.fill->Width() && sa == sb;
    EXPECT_FALSE(sameBox) << p.a << " and " << p.b << " draw the same box";
  }
}

TEST(FontLibraryTest, SameTextIsRenderedOnceAndOutlineIsLarger) {
  FontLibrary::ClearCache();
  auto a = FontLibrary::Render(FontFace::Sans, 30, "Coins");
  auto b = FontLibrary::Render(FontFace::Sans, 30, "Coins");
  // Equal pointers prove that the second call reused the picture instead of drawing an equal one.
  EXPECT_EQ(a.fill.get(), b.fill.get());
  EXPECT_EQ(FontLibrary::CachedTexts(), 1u);
  auto o = FontLibrary::Render(FontFace::Sans, 30, "Coins", 0, tp::TextAlign::Left, 3);
  ASSERT_TRUE(o.outline);
  // An outline of 3 pixels adds 3 on the left and 3 on the right, hence 6.
  EXPECT_EQ(o.outline->Width(), o.fill->Width() + 6);
  EXPECT_FALSE(FontLibrary::Render(FontFace::Sans, 30, "").fill);
}

TEST(FontLibraryTest, MissingFontIsLoggedAndDrawsNothing) {
  auto saved = FontLibrary::FontFile(FontFace::Sans);
  tp::Log::Clear();
  FontLibrary::SetFontFile(FontFace::Sans, "no-such-font.ttf");
  EXPECT_FALSE(FontLibrary::Render(FontFace::Sans, 30, "Hello").fill);
  EXPECT_TRUE(tp::Log::Contains("no-such-font.ttf"));
  // Without this the remaining tests in the process would have no Sans font. The render after it
  // also shows that the earlier failure for the same text was not cached.
  FontLibrary::SetFontFile(FontFace::Sans, *saved);
  EXPECT_TRUE(FontLibrary::Render(FontFace::Sans, 30, "Hello").fill);
}

}  // namespace
