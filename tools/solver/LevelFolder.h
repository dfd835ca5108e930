// Reading the level files of a data folder for the solver commands.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/data/MyGameData.h"
#include "game/solver/Solver.h"

namespace tools {

struct LineInfo {
  std::string letter;
  game::LevelType family;
  int count;
};
// The four lines and their number of level files.
const std::vector<LineInfo>& Lines();
const LineInfo& LineByLetter(const std::string& letter);

struct FolderLevel {
  std::string line;
  game::LevelType family;
  int number;
  game::MyGameData data;
};

// The data folder the build generates beside the tool.
std::filesystem::path DefaultDataDir();
// The difficulty curve the level generator records for a data folder. It sits beside the folder,
// not in it: the game never reads it, so it does not ship.
std::filesystem::path CurveFile(const std::filesystem::path& dataDir);
// One level file; throws (naming the file) when it is missing or broken.
FolderLevel LoadLevel(const std::filesystem::path& dataDir, const std::string& line, int number);
// Every level of one line, or of all lines for "".
std::vector<FolderLevel> LoadLevels(const std::filesystem::path& dataDir, const std::string& line);

// Runs work(i, solver) for i in [0, count) on up to jobs threads, each with its own solver.
void RunParallel(size_t count, int jobs, const std::function<void(size_t, Solver&)>& work);

}  // namespace tools
