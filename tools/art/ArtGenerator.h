// The "art" content generator: reads the recipes in content/art/ (a palette plus one file per
// group of atlases), draws every sprite with the routine its recipe names, packs each atlas and
// writes resources/Atlas/<atlas>.png and .json (atlas index format, docs/formats.md).
#pragma once
#include <array>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/art/Canvas.h"
#include "tools/cli/Command.h"

namespace tools::art {

// Named colours of content/art/palette.json.
class Palette {
 public:
  void Add(const std::string& name, Rgba c) { colors_[name] = c; }
  // A palette name or a "#RRGGBB[AA]" literal; throws naming the colour when unknown.
  Rgba Get(const std::string& nameOrHex) const;

 private:
  std::map<std::string, Rgba> colors_;
};

// What a draw routine gets: its sprite's recipe entry (with "size" and any parameters) and the palette.
struct Recipe {
  const nlohmann::json& params;
  const Palette& palette;
  int W() const { return params.at("size").at(0).get<int>(); }
  int H() const { return params.at("size").at(1).get<int>(); }
  Rgba Color(const char* key, const char* fallback) const;
  float Num(const char* key, float fallback) const { return params.value(key, fallback); }
  int Int(const char* key, int fallback) const { return params.value(key, fallback); }
  std::string Str(const char* key, const std::string& fallback) const { return params.value(key, fallback); }
};

using DrawFn = std::function<Canvas(const Recipe&)>;
using RoutineTable = std::map<std::string, DrawFn>;
// Each art file fills in its routines; called by name so static linking never drops one.
void AddCardRoutines(RoutineTable& t);
void AddIconRoutines(RoutineTable& t);
void AddUiRoutines(RoutineTable& t);
void AddBackgroundRoutines(RoutineTable& t);
void AddFigureRoutines(RoutineTable& t);
bool HasDrawRoutine(const std::string& name);

// Runs the generator (also the entry point for tests). Throws std::runtime_error naming the recipe
// file and the reason when a recipe is malformed or names an unknown routine.
void GenerateArt(const GenerateContext& ctx);

// Atlas names the generator writes, in recipe order (the contact sheet walks them).
std::vector<std::string> AtlasNames(const std::filesystem::path& contentDir);

}  // namespace tools::art
