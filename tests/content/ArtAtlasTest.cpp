// The generated atlases: the engine can load every index, every sprite lies inside its image,
// every sprite the game asks for exists, the faces come in CardResources order, and generating
// again (with another thread count) writes the same bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "engine/gfx/Atlas.h"
#include "game/core/Types.h"
#include "tools/art/ArtGenerator.h"
#include "tools/art/Canvas.h"

namespace {
namespace fs = std::filesystem;
using tools::art::Canvas;

const fs::path kAtlasDir = fs::path(TP_DATA_DIR) / "resources" / "Atlas";
const char* const kAtlases[] = {"cards",      "icons",      "ui",         "bg_table", "bg_map_sand",
                                "bg_map_sea", "bg_map_sky", "bg_loading", "map_pages"};

// Binary mode keeps the bytes exact for the comparison between two generator runs. A file that
// cannot be opened comes back as an empty string, which json::parse then rejects by throwing.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A scratch folder that lives as long as the object. The process id in its name keeps test
// processes running side by side apart; within one process, two live objects with the same tag
// would share and delete one folder.
struct TempDir {
  fs::path path;
  explicit TempDir(const std::string& tag)
      : path(fs::temp_directory_path() / ("tp_art_" + tag + "_" + std::to_string(getpid()))) {
    // Clears leftovers of an earlier process that had the same id, so a stale output file cannot
    // upset a check that it does not exist.
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

// The sprite of an atlas cut out of its image, for pixel checks.
Canvas Cut(const std::string& atlas, const std::string& sprite) {
  auto index = nlohmann::json::parse(ReadAll(kAtlasDir / (atlas + ".json")));
  // Decoded images stay cached for the whole test process, because the face test cuts more than
  // 150 sprites out of two atlases. The index is parsed again on each call.
  static std::map<std::string, Canvas> images;
  if (!images.count(atlas)) images.emplace(atlas, tools::art::LoadPng((kAtlasDir / (atlas + ".png")).string()));
  const Canvas& img = images.at(atlas);
  // A sprite missing from the index makes at() throw, which fails the calling test.
  auto s = index.at("sprites").at(sprite);
  int x = s.at("x"), y = s.at("y"), w = s.at("w"), h = s.at("h");
  Canvas out(w, h);
  // Copies four floats per pixel, so premultiplied colour and alpha arrive unchanged. The
  // rectangle has to lie inside the image; nothing here clips it.
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx) std::copy_n(img.Pixel(x + xx, y + yy), 4, out.Pixel(xx, yy));
  return out;
}

// For each colour, the opaque pixels close to it (premultiplied opaque pixels equal the colour).
std::vector<int> CountNear(const Canvas& c, const std::vector<const float*>& colors) {
  // The counts come back in the order of the colours passed in.
  std::vector<int> n(colors.size(), 0);
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      const float* p = c.Pixel(x, y);
      // Half-covered edge pixels are skipped: premultiplying darkens them, so they could pass for
      // another ink.
      if (p[3] < 0.99f) continue;
      // A tolerance of 0.08 is about 20 of 255 steps per channel. The suit inks used below differ
      // from one another by more than 0.16 in at least one channel, so no pixel counts for two of
      // them.
      for (size_t k = 0; k < colors.size(); ++k)
        if (std::abs(p[0] - colors[k][0]) < 0.08f && std::abs(p[1] - colors[k][1]) < 0.08f &&
            std::abs(p[2] - colors[k][2]) < 0.08f)
          ++n[k];
    }
  return n;
}

TEST(ArtAtlas, EngineLoadsEveryAtlasAndEverySpriteFitsItsImage) {
  for (const char* name : kAtlases) {
    SCOPED_TRACE(name);
    auto atlas = tp::Atlas::LoadFile(kAtlasDir / (std::string(name) + ".json"));
    // Has to stop the test here, since the next line dereferences the first sprite.
    ASSERT_FALSE(atlas->Sprites().empty());
    // An atlas has one image, so the first sprite's texture gives the bounds for all the others.
    auto texture = atlas->Sprites().begin()->second.texture;
    ASSERT_TRUE(texture) << "image did not decode";
    for (auto& [sprite, s] : atlas->Sprites()) {
      SCOPED_TRACE(sprite);
      EXPECT_GT(s.rect.w, 0);
      EXPECT_GT(s.rect.h, 0);
      EXPECT_GE(s.rect.x, 0);
      EXPECT_GE(s.rect.y, 0);
      EXPECT_LE(s.rect.x + s.rect.w, texture->Width());
      EXPECT_LE(s.rect.y + s.rect.h, texture->Height());
      // A nine-slice border must leave a centre to stretch.
      EXPECT_LT(s.border[0] + s.border[2], s.rect.w);
      // Borders 0 and 2 are the horizontal pair, 1 and 3 the vertical one. The comparison is
      // strict: a sprite 20 high with borders of 10 and 10 fails, while 10 and 9 leave one row to
      // stretch.
      EXPECT_LT(s.border[1] + s.border[3], s.rect.h);
    }
  }
}

TEST(ArtAtlas, EverySpriteTheGameNamesExists) {
  std::vector<std::pair<std::string, std::string>> wanted;
  for (const char* prefix : {"face_", "coinface_"})
    for (int i = 0; i < 52; ++i) wanted.push_back({"cards", prefix + std::to_string(i)});
  for (int i = 0; i < 52; ++i) wanted.push_back({"cards4", "face4_" + std::to_string(i)});
  for (const char* n :
       {"back", "coinback", "wild", "addcard3", "volcanic", "red", "black", "golden", "fish_big", "fish_little", "end"})
    wanted.push_back({"cards", n});
  for (int i = 0; i <= static_cast<int>(game::PropsType::FreeZhuanPan); ++i)
    wanted.push_back({"icons", "reward_" + std::to_string(i)});
  for (const char* n :
       {"box",      "cobweb",   "bomb",       "bomb_ring",   "coin",     "star",       "star_red", "star_empty",
        "lock",     "check",    "arrow_left", "arrow_right", "arrow_up", "arrow_down", "undo",     "plus",
        "close",    "settings", "sound_on",   "sound_off",   "music_on", "music_off",  "shop",     "gift",
        "calendar", "wheel",    "chest",      "mail",        "trophy",   "tasks",      "video",    "balloon"})
    wanted.push_back({"icons", n});
  for (const char* n :
       {"panel_light", "panel_dark",    "ribbon",     "popup_frame",  "button_green",  "button_blue", "button_orange",
        "button_grey", "round_green",   "round_blue", "round_orange", "mapBt",         "mapBtHui",    "mapBtGreen",
        "progress_bg", "progress_fill", "streak_bg",  "streak_fill",  "streak_marker", "toggle_on",   "toggle_off",
        "tab",         "tab_active",    "badge",      "text_field",   "tooltip",       "white"})
    wanted.push_back({"ui", n});
  for (const char* bg : {"bg_table", "bg_map_sand", "bg_map_sea", "bg_map_sky", "bg_loading"})
    wanted.push_back({bg, bg});
  for (const char* page : {"bg_map_sand", "bg_map_sea", "bg_map_sky"}) wanted.push_back({"map_pages", page});
  std::map<std::string, std::shared_ptr<tp::Atlas>> atlases;
  for (auto& [atlas, sprite] : wanted) {
    if (!atlases.count(atlas)) atlases[atlas] = tp::Atlas::LoadFile(kAtlasDir / (atlas + ".json"));
    EXPECT_TRUE(atlases[atlas]->Find(sprite)) << atlas << "/" << sprite;
  }
  // Nine-slice pieces the windows stretch carry their borders.
  for (const char* n : {"panel_light", "popup_frame", "button_green", "progress_fill"})
    EXPECT_TRUE(atlases["ui"]->Find(n)->HasBorder()) << n;
}

TEST(ArtAtlas, FacesComeInCardResourcesOrder) {
  // Index = rank - 1 + 13 x suit index; suits spade, heart, club, diamond. The suit ink tells
  // the suit; all 52 faces of a set must differ, so no rank is drawn twice.
  const float red[3] = {0xE2 / 255.f, 0x36 / 255.f, 0x3E / 255.f},
              green[3] = {0x14 / 255.f, 0x94 / 255.f, 0x5A / 255.f},
              blue[3] = {0x1C / 255.f, 0x6A / 255.f, 0xD0 / 255.f},
              black[3] = {0x1F / 255.f, 0x2A / 255.f, 0x36 / 255.f};
  struct Case {
    const char* atlas;
    const char* prefix;
    const float* inkOfSuit[4];
  };
  for (const Case& c :
       {Case{"cards", "face_", {black, red, black, red}}, Case{"cards4", "face4_", {black, red, green, blue}},
        Case{"cards", "coinface_", {black, red, black, red}}}) {
    std::set<std::vector<unsigned char>> distinct;
    for (int i = 0; i < 52; ++i) {
      SCOPED_TRACE(std::string(c.prefix) + std::to_string(i));
      Canvas face = Cut(c.atlas, c.prefix + std::to_string(i));
      const float* ink = c.inkOfSuit[i / 13];
      std::vector<const float*> inks{red, green, blue, black};
      auto counts = CountNear(face, inks);
      for (size_t k = 0; k < inks.size(); ++k) {
        if (inks[k] == ink) {
          EXPECT_GT(counts[k], 300);
        } else {
          EXPECT_LT(counts[k], 20);
        }
      }
      distinct.insert(face.ToRgba8());
    }
    EXPECT_EQ(distinct.size(), 52u) << c.prefix;
  }
  // The bonus-coin face is the plain face with a gold rim, so it differs at the border.
  // The rim lies 6 units in from the edge, in units of a 200-pixel card.
  Canvas plain = Cut("cards", "face_5"), coin = Cut("cards", "coinface_5");
  const int rimY = 6 * plain.Width() / 200;
  const float* pp = plain.Pixel(plain.Width() / 2, rimY);
  const float* cp = coin.Pixel(coin.Width() / 2, rimY);
  EXPECT_GT(std::abs(pp[2] - cp[2]), 0.2f) << "no gold rim on the bonus-coin face";
}

TEST(ArtAtlas, SpriteEdgesAreRepeatedIntoThePadding) {
  // Filtering at a sprite's edge samples the padding; for the white pixel it must stay white.
  auto index = nlohmann::json::parse(ReadAll(kAtlasDir / "ui.json"));
  auto s = index.at("sprites").at("white");
  Canvas img = tools::art::LoadPng((kAtlasDir / "ui.png").string());
  int x = s.at("x"), y = s.at("y"), w = s.at("w"), h = s.at("h");
  // The four points lie just outside the sprite: x + w is the first column past it and y + h the
  // first row below. The sprite therefore needs at least one pixel of padding on every side, left
  // and top included.
  for (auto [px, py] : {std::pair{x - 1, y - 1}, {x + w, y}, {x, y + h}, {x + w, y + h}}) {
    const float* p = img.Pixel(px, py);
    EXPECT_FLOAT_EQ(p[3], 1.f) << px << "," << py;
    EXPECT_FLOAT_EQ(p[0], 1.f) << px << "," << py;
  }
}

TEST(ArtAtlas, NineSliceCentresStretchWithoutSmearing) {
  // Between the left and right borders every column must be the same, or stretching the
  // centre smears a corner's curve across the panel.
  auto index = nlohmann::json::parse(ReadAll(kAtlasDir / "ui.json"));
  for (auto& [name, s] : index.at("sprites").items()) {
    // Sprites without a border are not nine-sliced, so their columns may differ.
    if (!s.contains("border")) continue;
    SCOPED_TRACE(name);
    Canvas c = Cut("ui", name);
    int left = s["border"][0], right = s["border"][2];
    float worst = 0;
    // Compares every centre column with the first one, row by row. With width 40 and borders of
    // 12, columns 13 to 27 are held against column 12. Rows may differ from each other, so a
    // vertical gradient passes.
    for (int y = 0; y < c.Height(); ++y)
      for (int x = left + 1; x < c.Width() - right; ++x)
        for (int k = 0; k < 4; ++k) worst = std::max(worst, std::abs(c.Pixel(x, y)[k] - c.Pixel(left, y)[k]));
    // Allows three 8-bit steps of rounding or dithering.
    EXPECT_LE(worst, 3 / 255.f);
  }
}

TEST(ArtAtlas, MapBackgroundsTileWithoutSeams) {
  // Across a tile edge the picture must change no more than between two neighbouring columns
  // inside it: a gradient or a cut detail shows up as a jump.
  for (const char* name : {"bg_map_sand", "bg_map_sea", "bg_map_sky"}) {
    SCOPED_TRACE(name);
    Canvas c = Cut(name, name);
    // Mean colour change per pixel between two parallel lines, summed over red, green and blue.
    // With vertical set it compares rows y0 and y1 and ignores the x arguments; otherwise it
    // compares columns x0 and x1 and ignores the y arguments.
    auto step = [&](int x0, int y0, int x1, int y1, bool vertical) {
      double sum = 0;
      int n = vertical ? c.Width() : c.Height();
      for (int i = 0; i < n; ++i) {
        const float* a = vertical ? c.Pixel(i, y0) : c.Pixel(x0, i);
        const float* b = vertical ? c.Pixel(i, y1) : c.Pixel(x1, i);
        for (int k = 0; k < 3; ++k) sum += std::abs(a[k] - b[k]);
      }
      return sum / n;
    };
    int w = c.Width(), h = c.Height();
    // The yardstick is the larger change between neighbouring lines at the middle of the picture.
    double inside = std::max(step(w / 2, 0, w / 2 + 1, 0, false), step(0, h / 2, 0, h / 2 + 1, true));
    // Column w - 1 meets column 0 when the picture repeats. The added 0.01 leaves room for a flat
    // picture: an inside change of 0 still allows 0.01, and 0.004 allows 0.022.
    EXPECT_LT(step(w - 1, 0, 0, 0, false), 3 * inside + 0.01) << "left and right edges do not meet";
    EXPECT_LT(step(0, h - 1, 0, 0, true), 3 * inside + 0.01) << "top and bottom edges do not meet";
  }
}

TEST(ArtAtlas, PagePicturesAreTheirBackgroundsScaledDown) {
  // The map-pages window shows each page by its small picture: it must be that page's background
  // (a wrong kind or a crop shows as another mean colour).
  for (const char* name : {"bg_map_sand", "bg_map_sea", "bg_map_sky"}) {
    SCOPED_TRACE(name);
    Canvas page = Cut(name, name), picture = Cut("map_pages", name);
    EXPECT_LT(picture.Width(), page.Width());
    auto mean = [](const Canvas& c, int k) {
      double sum = 0;
      for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) sum += c.Pixel(x, y)[k];
      return sum / (double(c.Width()) * c.Height());
    };
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(mean(picture, k), mean(page, k), 1.5 / 255) << "channel " << k;
  }
}

TEST(ArtAtlas, GeneratingAgainWritesTheSameBytes) {
  // The build wrote the data folder with one thread per core; half as many here must match it.
  TempDir out("again");
  // At least two threads, also where hardware_concurrency returns 0 because the count is unknown.
  // 16 cores give 8, 2 cores give 2.
  int jobs = std::max(2, static_cast<int>(std::thread::hardware_concurrency()) / 2);
  tools::art::GenerateArt({fs::path(TP_SOURCE_DIR) / "content", out.path, jobs});
  for (const char* name : kAtlases)
    for (const char* ext : {".png", ".json"}) {
      std::string file = std::string(name) + ext;
      // The index is compared as well as the image, so a changed packing order shows even if the
      // pixels match. EXPECT lets one run name every file that differs.
      EXPECT_EQ(ReadAll(out.path / "resources" / "Atlas" / file), ReadAll(kAtlasDir / file)) << file;
    }
}

TEST(ArtAtlas, BrokenRecipesAreReportedWithTheirFile) {
  // Only white is defined, which is what makes the badge recipe in the last case fail on an
  // unknown colour.
  const std::string palette = R"({"colors": {"white": "#FFFFFF"}})";
  struct Case {
    const char* what;
    std::string palette, recipe, message;
  };
  // Opens the sprite list of one atlas, x; each case that uses it closes the brackets itself. The
  // bad colour case leaves the list empty, so the palette is the only thing wrong there.
  const std::string sprite = R"({"atlases": [{"name": "x", "sprites": [)";
  const Case cases[] = {
      {"unknown routine", palette, sprite + R"({"name": "a", "draw": "nothing", "size": [8, 8]}]}]})",
       "unknown draw routine"},
      {"size missing", palette, sprite + R"({"name": "a", "draw": "ui", "kind": "white"}]}]})", "size"},
      {"sprite twice", palette,
       sprite +
           R"({"name": "a", "draw": "ui", "kind": "white", "size": [8, 8]}, {"name": "a", "draw": "ui", "kind": "white", "size": [8, 8]}]}]})",
       "twice"},
      {"not json", palette, "{", "parse"},
      {"bad colour", R"({"colors": {"white": "#FFFFF"}})", sprite + "]}]}", "bad colour"},
      {"unknown colour", palette, sprite + R"({"name": "a", "draw": "ui", "kind": "badge", "size": [16, 16]}]}]})",
       "unknown colour"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Created inside the loop, so each case starts with an empty folder and no output of the case
    // before.
    TempDir dir("broken");
    fs::create_directories(dir.path / "content" / "art");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // generator reads it.
    std::ofstream(dir.path / "content" / "art" / "palette.json") << c.palette;
    std::ofstream(dir.path / "content" / "art" / "x.json") << c.recipe;
    try {
      // Only runtime_error is caught below. The JSON library's own parse_error is not one, so the
      // "not json" case passes only if the generator turns it into a runtime_error that names the
      // file.
      tools::art::GenerateArt({dir.path / "content", dir.path / "out", 2});
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      std::string m = e.what();
      EXPECT_NE(m.find(c.message), std::string::npos) << m;
      EXPECT_TRUE(m.find("x.json") != std::string::npos || m.find("palette.json") != std::string::npos) << m;
    }
    // A failed recipe must leave no image behind for its atlas.
    EXPECT_FALSE(fs::exists(dir.path / "out" / "resources" / "Atlas" / "x.png"));
  }
}

}  // namespace
