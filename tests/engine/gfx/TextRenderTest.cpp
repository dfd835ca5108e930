/*
 * Checks text from the choice of font to the finished layout: which face a string gets, whether
 * the fonts yield real glyphs, whether repeated renders share one image, and whether a label
 * shrinks into its box. Images are compared through Shape and drawn rectangles through Inside.
 * Font files and cached texts are reached through static calls and outlast a test, so tests that
 * depend on them clear or restore them.
 */
#include <gtest/gtest.h>

#include "engine/gfx/FontLibrary.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Text.h"
#include "tests/engine/gfx/GfxTestSupport.h"

namespace {
using tp::FontFace;
using tp::FontLibrary;

// One Chinese character is enough to switch a mixed text such as "关卡 12" to Cjk, while Cyrillic
// and card suits stay with Sans. An explicit request for Cjk holds even for plain Latin.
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
  // Samples every second pixel and joins the rows without a separator, so the width is lost: 8 x 4
  // and 4 x 8 images both give 8 cells. Callers therefore compare widths too.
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
    // Sans is requested even for the Chinese pairs, which covers callers that never choose Cjk
    // themselves.
    auto a = FontLibrary::Render(FontFace::Sans, 40, p.a);
    auto b = FontLibrary::Render(FontFace::Sans, 40, p.b);
    ASSERT_TRUE(a.fill && b.fill) << p.a;
    std::string sa = Shape(a), sb = Shape(b);
    EXPECT_NE(sa.find('1'), std::string::npos) << p.a << " is blank";
    bool sameBox = a.fill->Width() == b.fill->Width() && sa == sb;
    EXPECT_FALSE(sameBox) << p.a << " and " << p.b << " draw the same box";
  }
}

TEST(FontLibraryTest, SameTextIsRenderedOnceAndOutlineIsLarger) {
  // The count of one below holds only if texts cached by earlier tests are gone.
  FontLibrary::ClearCache();
  auto a = FontLibrary::Render(FontFace::Sans, 30, "Coins");
  auto b = FontLibrary::Render(FontFace::Sans, 30, "Coins");
  // Comparing pointers shows that the image is shared, which equal pixels would not.
  EXPECT_EQ(a.fill.get(), b.fill.get());
  EXPECT_EQ(FontLibrary::CachedTexts(), 1u);
  auto o = FontLibrary::Render(FontFace::Sans, 30, "Coins", 0, tp::TextAlign::Left, 3);
  ASSERT_TRUE(o.outline);
  // An outline of 3 adds 3 pixels on both the left and the right.
  EXPECT_EQ(o.outline->Width(), o.fill->Width() + 6);
  EXPECT_FALSE(FontLibrary::Render(FontFace::Sans, 30, "").fill);
}

TEST(FontLibraryTest, MissingFontIsLoggedAndDrawsNothing) {
  auto saved = FontLibrary::FontFile(FontFace::Sans);
  tp::Log::Clear();
  FontLibrary::SetFontFile(FontFace::Sans, "no-such-font.ttf");
  EXPECT_FALSE(FontLibrary::Render(FontFace::Sans, 30, "Hello").fill);
  EXPECT_TRUE(tp::Log::Contains("no-such-font.ttf"));
  // Later tests in this process need the real font back. Rendering "Hello" again then shows that
  // the earlier failure was not remembered.
  FontLibrary::SetFontFile(FontFace::Sans, *saved);
  EXPECT_TRUE(FontLibrary::Render(FontFace::Sans, 30, "Hello").fill);
}

}  // namespace

namespace {

bool Inside(const tp::Rect& in, const tp::Rect& box) {
  // Absorbs float rounding; touching edges count as inside.
  constexpr float e = 0.01f;
  return in.x >= box.x - e && in.y >= box.y - e && in.x + in.w <= box.x + box.w + e && in.y + in.h <= box.y + box.h + e;
}

// A label whose text does not fit its box, even wrapped, is drawn smaller until it does; one that
// fits keeps its size; a label told not to shrink spills out as before.
TEST(TextLayoutTest, ATextThatDoesNotFitShrinksIntoItsBoxAndOneThatFitsKeepsItsSize) {
  struct Case {
    const char* what;
    const char* text;
    tp::Rect box;
    bool wrap;
    bool shrinks;
  };
  const Case cases[] = {
      {"fits", "Music", {0, 0, 300, 60}, true, false},
      {"one line too wide", "Четыре цвета мастей", {0, 0, 240, 60}, false, true},
      {"a word longer than the box", "конфиденциальности", {0, 0, 140, 60}, true, true},
      {"too many lines", "Sauvegarder la partie et revenir plus tard", {0, 0, 220, 50}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tp::Text label;
    label.text = c.text;
    label.fontSize = 36;
    label.wrap = c.wrap;
    tp::Rect drawn;
    ASSERT_TRUE(label.Layout(c.box, 1, drawn).fill);
    EXPECT_TRUE(Inside(drawn, c.box)) << drawn.x << " " << drawn.y << " " << drawn.w << " " << drawn.h;
    label.shrinkToFit = false;
    tp::Rect spilled;
    label.Layout(c.box, 1, spilled);
    // Proves that each shrinking case really overflows at size 36; otherwise the check above could
    // pass without any shrinking.
    EXPECT_EQ(!Inside(spilled, c.box), c.shrinks) << "without shrinking it spills out exactly when it had to shrink";
    if (!c.shrinks) {
      EXPECT_EQ(drawn, spilled) << "a text that fits is drawn at its own size";
    }
  }
}

}  // namespace
