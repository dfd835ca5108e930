// The "skeletal" content generator: expands the figure recipes of content/skeletal/figures.json
// (templates with variables, motions such as waves and shakes) into one skeletal package per
// figure under AnimAndroid/ (format in docs/formats.md, "Skeletal packages").
#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "tools/cli/Command.h"

namespace tools::skeletal {

// Every package by figure name, as the text written to AnimAndroid/<name>. Throws
// std::runtime_error naming the recipe and the problem.
std::map<std::string, std::string> BuildFigures(const std::filesystem::path& recipeFile);

void GenerateFigures(const GenerateContext& ctx);

}  // namespace tools::skeletal
