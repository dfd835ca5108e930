// tripeaks-data sheet OUT.png [--data DIR]: every sprite of every atlas of a data folder with its
// name, on a neutral background, plus rows of cards shrunk to 60 pixels wide to judge legibility
// at phone size.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "tools/art/ArtText.h"
#include "tools/art/Canvas.h"
#include "tools/cli/Command.h"
#include "tools/solver/LevelFolder.h"

namespace tools::art {
namespace {
// All four are pixels. A sprite whose longer side exceeds twice kMaxCell, that is 440, is shrunk
// to 440 in Sheet, so even the widest cell fits a row of 2400.
constexpr int kSheetWidth = 2400, kMaxCell = 220, kMargin = 16, kLabel = 13;

struct AtlasImage {
  std::string name;
  Canvas image{0, 0};
  nlohmann::json sprites;
};

// Copies the rectangle pixel by pixel, four channel values at a time. Pixels past the right or
// bottom edge of src are skipped and keep the initial value of out; x and y must not be negative,
// as just the upper bounds are tested.
Canvas Crop(const Canvas& src, int x, int y, int w, int h) {
  Canvas out(w, h);
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx)
      if (x + xx < src.Width() && y + yy < src.Height()) std::copy_n(src.Pixel(x + xx, y + yy), 4, out.Pixel(xx, yy));
  return out;
}

std::vector<AtlasImage> ReadAtlases(const std::filesystem::path& dataDir) {
  auto dir = dataDir / "resources" / "Atlas";
  if (!std::filesystem::is_directory(dir)) throw std::runtime_error(dir.string() + ": no atlases");
  std::vector<std::filesystem::path> files;
  for (auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".json") files.push_back(e.path());
  // directory_iterator gives entries in no fixed order, so the sort keeps the sections in the same
  // order from run to run.
  std::sort(files.begin(), files.end());
  std::vector<AtlasImage> out;
  for (auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    auto j = nlohmann::json::parse(ss.str());
    // The image path is taken relative to the Atlas folder. The file stem becomes the name that
    // Sheet prints as a title and compares with "cards"; at() throws if a key is missing.
    out.push_back({f.stem().string(), LoadPng((dir / j.at("image").get<std::string>()).string()), j.at("sprites")});
  }
  return out;
}

// "face_2" before "face_10": runs of digits compare by value.
bool NaturalLess(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
      size_t i2 = i, j2 = j;
      while (i2 < a.size() && std::isdigit(static_cast<unsigned char>(a[i2]))) ++i2;
      while (j2 < b.size() && std::isdigit(static_cast<unsigned char>(b[j2]))) ++j2;
      // std::stol throws out_of_range on a run too long for a long, so numbers in names must fit
      // one. Equal values with different zeros, as in "a1" and "a01", go on and compare as equal.
      long va = std::stol(a.substr(i, i2 - i)), vb = std::stol(b.substr(j, j2 - j));
      if (va != vb) return va < vb;
      i = i2, j = j2;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i, ++j;
    }
  }
  // One string has run out here, and the one with less left sorts first: "star" against "star2"
  // leaves 0 < 1.
  return a.size() - i < b.size() - j;
}

struct Cell {
  Canvas image;
  std::string label;
};

// Lays cells out in rows; returns the height used. With draw false it only measures.
int Layout(Canvas* sheet, int y, const std::vector<Cell>& cells, int labelHeight) {
  int x = kMargin, rowH = 0;
  for (auto& c : cells) {
    // A sprite narrower than 40 still takes 40 pixels plus the margin, which leaves its label some
    // width.
    int w = std::max(c.image.Width(), 40) + kMargin;
    if (x + w > kSheetWidth - kMargin) {
      x = kMargin;
      y += rowH;
      rowH = 0;
    }
    if (sheet) {
      sheet->Draw(c.image, x, y);
      if (!c.label.empty())
        DrawText(*sheet, FontStyle::Sans, kLabel, c.label, x + c.image.Width() / 2.f,
                 y + c.image.Height() + kLabel * 0.9f, Solid({1, 1, 1, 1}), float(w - 4));
    }
    rowH = std::max(rowH, c.image.Height() + labelHeight + kMargin);
    x += w;
  }
  // The loop adds a row's height only when the next row starts, so the last row is added here. An
  // empty list returns y unchanged.
  return y + rowH;
}

int Sheet(std::vector<std::string> args) {
  std::string data = TakeOption(args, "--data", DefaultDataDir().string());
  if (args.size() != 1) throw std::runtime_error("usage: sheet OUT.png [--data DIR]");
  auto atlases = ReadAtlases(data);
  struct Section {
    std::string title;
    std::vector<Cell> cells;
    int labelHeight;
  };
  std::vector<Section> sections;
  size_t spriteCount = 0;
  for (auto& a : atlases) {
    Section sec{a.name, {}, kLabel + 6};
    std::vector<std::string> names;
    for (auto& [name, s] : a.sprites.items()) names.push_back(name);
    // A json object iterates its keys in plain string order, which puts "face_10" before "face_2",
    // hence the second sort.
    std::sort(names.begin(), names.end(), NaturalLess);
    for (auto& name : names) {
      auto& s = a.sprites[name];
      Canvas img = Crop(a.image, s.at("x"), s.at("y"), s.at("w"), s.at("h"));
      int big = std::max(img.Width(), img.Height());
      // Scales the longer side to 440 and keeps the proportions: 880 by 300 becomes 440 by 150.
      // The floor of 1 matters for thin strips, where 2 * 440 / 2000 would give 0.
      if (big > kMaxCell * 2)
        img =
            img.Resized(std::max(1, img.Width() * kMaxCell * 2 / big), std::max(1, img.Height() * kMaxCell * 2 / big));
      sec.cells.push_back({std::move(img), name});
      ++spriteCount;
    }
    sections.push_back(std::move(sec));
  }
  // Phone-size check: the faces as they appear 60 pixels wide.
  for (auto& a : atlases) {
    if (a.name != "cards") continue;
    for (const char* prefix : {"face_", "coinface_", "face4_"}) {
      Section sec{std::string("cards at 60 px: ") + prefix, {}, 0};
      for (int i = 0; i < 52; ++i) {
        auto it = a.sprites.find(prefix + std::to_string(i));
        // Missing indices are skipped, and a prefix without sprites still yields a title with no
        // cells under it.
        if (it == a.sprites.end()) continue;
        auto& s = *it;
        Canvas img = Crop(a.image, s.at("x"), s.at("y"), s.at("w"), s.at("h"));
        sec.cells.push_back({img.Resized(60, std::max(1, img.Height() * 60 / img.Width())), ""});
      }
      sections.push_back(std::move(sec));
    }
  }
  int height = kMargin;
  // This measuring pass must advance exactly like the drawing pass below, with 30 pixels for the
  // title and a margin after the cells, or the sections would not match the height of the sheet.
  for (auto& sec : sections) height = Layout(nullptr, height + 30, sec.cells, sec.labelHeight) + kMargin;
  Canvas sheet(kSheetWidth, height);
  sheet.Fill(RoundRect(0, 0, float(kSheetWidth), float(height), 0), ParseColor("#7D8790"));
  int y = kMargin;
  for (auto& sec : sections) {
    DrawText(sheet, FontStyle::SansBold, 20, sec.title, kMargin + 6.f * float(sec.title.size()), y + 12.f,
             Solid(ParseColor("#FFFFFF")));
    y = Layout(&sheet, y + 30, sec.cells, sec.labelHeight) + kMargin;
  }
  WriteFileIfChanged(args[0], EncodePng(sheet.ToRgba8(), sheet.Width(), sheet.Height()));
  std::printf("{\"ok\": true, \"sheet\": \"%s\", \"atlases\": %zu, \"sprites\": %zu, \"width\": %d, \"height\": %d}\n",
              args[0].c_str(), atlases.size(), spriteCount, sheet.Width(), sheet.Height());
  return 0;
}

CommandRegistrar gSheet("sheet", "sheet OUT.png [--data DIR]",
                        [](const std::vector<std::string>& a) { return Sheet(a); });
}  // namespace
}  // namespace tools::art
