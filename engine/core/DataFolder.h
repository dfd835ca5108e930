// The read-only data folder: level files, the language file, skeletal packages and sounds as
// files, and the built-in resources (tables, window templates, map pages, atlases) in its
// "resources/" subfolder.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tp {

class DataFolder {
 public:
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& Root();
  // A file of the data folder by relative path ("a/a001", "GameData/DataLangauge.data").
  static std::filesystem::path File(std::string_view relative);
  // A built-in resource by name ("GameData/DataTask", "UI/RewardUI") and extension (".txt").
  static std::filesystem::path Resource(std::string_view name, std::string_view extension);
  // Whole file as bytes; none when it cannot be read.
  static std::optional<std::string> ReadBytes(const std::filesystem::path& path);
};

}  // namespace tp
