// For the tests that read the game's own sources to keep a rule of its structure (no static
// flag between scenes, no old name, no feature into another): the C++ files under a folder and
// their text.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace game::sources {

inline std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every .cpp and .h below the folder.
inline std::vector<std::filesystem::path> Under(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    const auto ext = e.path().extension();
    if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) out.push_back(e.path());
  }
  return out;
}

}  // namespace game::sources
