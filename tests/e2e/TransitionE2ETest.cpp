// The covering scene change at every window shape: from the frame the cover has closed to the
// new scene's first frames under it, the cover spans the whole window, letterbox bars included,
// as the driver reports it and as the pictures show it at the window's edge columns.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "SessionE2ESupport.h"

namespace {

namespace fs = std::filesystem;
using e2e::Session;
using nlohmann::json;

struct Rgb {
  int r, g, b;
};

Rgb PixelAt(SDL_Surface* s, int x, int y) {
  Uint8 r, g, b;
  const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
  SDL_GetRGB(*reinterpret_cast<const Uint32*>(row + x * 4), s->format, &r, &g, &b);
  return {r, g, b};
}

bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Show(Rgb c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

// The closed cover is two panels, sea on the left and sand on the right, each of one colour
// along a row: a window edge column that shows the panel's colour at the same row is covered.
void ExpectEdgesCovered(const fs::path& picture) {
  SDL_Surface* loaded = IMG_Load(picture.string().c_str());
  ASSERT_NE(loaded, nullptr) << picture << ": " << IMG_GetError();
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(s, nullptr);
  // Rows clear of the panels' highlights and of the emblem in the middle.
  for (const double at : {0.3, 0.5, 0.65}) {
    const int y = static_cast<int>(s->h * at);
    const Rgb left = PixelAt(s, 0, y), sea = PixelAt(s, s->w / 4, y);
    const Rgb right = PixelAt(s, s->w - 1, y), sand = PixelAt(s, s->w * 3 / 4, y);
    EXPECT_TRUE(Near(left, sea, 16)) << "left edge, row " << y << ": " << Show(left) << " beside " << Show(sea);
    EXPECT_TRUE(Near(right, sand, 16)) << "right edge, row " << y << ": " << Show(right) << " beside " << Show(sand);
    EXPECT_FALSE(Near(sea, sand, 40)) << "both panels are on show, row " << y;
  }
  SDL_FreeSurface(s);
}

TEST(TransitionE2E, TheCoverHidesTheWholeWindowAtEveryShapeWhileTheSceneChanges) {
  struct Shape {
    int w, h;
  };
  for (const Shape size : {Shape{1024, 768}, Shape{1280, 720}, Shape{2560, 1080}, Shape{3440, 1080}}) {
    const std::string shape = std::to_string(size.w) + "x" + std::to_string(size.h);
    SCOPED_TRACE(shape);
    const fs::path dir = fs::path(TP_BINARY_DIR) / "e2e-transition" / shape;
    fs::remove_all(dir);
    fs::create_directories(dir);
    Session game(dir / "save", "--seed 5 --size " + shape);
    for (const char* command : {"prefs set PassLevel int 30", "prefs set ChooseLevel int 30", "scene MainScene",
                                "advance 3", "open PlayUI", "advance 1"})
      ASSERT_FALSE(game.Ask(command).contains("error")) << command;
    ASSERT_EQ(game.Ask("tap ui MyUiManager/UICanvas/_nor/PlayUI/rect/Play")["hit"], true);
    // The dialog closes first; the figure has closed over the screen 0.55 s after the change
    // starts and opens again 0.15 s after the load.
    for (int frame = 0; frame < 60 && game.Ask("state")["transition"]["running"] != true; ++frame) game.Ask("frames 1");
    game.Ask("advance 0.6");
    int framesCovered = 0, framesOfTheTable = 0;
    for (int frame = 0; frame < 40 && framesOfTheTable < 3; ++frame) {
      const json state = game.Ask("state");
      SCOPED_TRACE("frame " + std::to_string(frame) + " in scene " + state["scene"].get<std::string>());
      ASSERT_EQ(state["transition"]["running"], true);
      const json& cover = state["transition"]["cover"];
      ASSERT_TRUE(cover.is_array()) << state["transition"].dump();
      EXPECT_LE(cover[0].get<double>(), 0.5);
      EXPECT_LE(cover[1].get<double>(), 0.5);
      EXPECT_GE(cover[0].get<double>() + cover[2].get<double>(), size.w - 0.5) << cover.dump();
      EXPECT_GE(cover[1].get<double>() + cover[3].get<double>(), size.h - 0.5) << cover.dump();
      const fs::path picture = dir / ("frame" + std::to_string(frame) + ".png");
      ASSERT_EQ(game.Ask("screenshot " + picture.string())["ok"], true);
      ExpectEdgesCovered(picture);
      ++framesCovered;
      if (state["scene"] == "GameScene") ++framesOfTheTable;
      game.Ask("frames 1");
    }
    EXPECT_EQ(framesOfTheTable, 3) << "the new scene drew its first frames under the cover";
    EXPECT_GT(framesCovered, 10);
  }
}

}  // namespace
