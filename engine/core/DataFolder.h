// The read-only data folder: level files, the language file, skeletal packages and sounds as
// files, and the built-in resources (tables, window templates, map pages, atlases) in its
// "resources/" subfolder.
//
// Every read of it goes through Open, which is built on SDL_RWops: on the desktop that reads the
// folder; on Android, with an empty root, a relative path is a file packed in the application's
// assets, which no other kind of file access can reach. Nothing else in the engine or the game
// opens a data file (a test over the sources keeps it so).
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct SDL_RWops;

namespace tp {

struct RWopsCloser {
  void operator()(SDL_RWops* rw) const;
};
// An open file; hand it to an SDL loader (IMG_Load_RW, TTF_OpenFontRW, Mix_LoadWAV_RW) with
// release() and let the loader close it.
using RWopsHandle = std::unique_ptr<SDL_RWops, RWopsCloser>;

class DataFolder {
 public:
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& Root();
  // A file of the data folder by relative path ("a/a001", "GameData/DataLangauge.data").
  static std::filesystem::path File(std::string_view relative);
  // A built-in resource by name ("GameData/DataTask", "UI/RewardUI") and extension (".txt").
  static std::filesystem::path Resource(std::string_view name, std::string_view extension);

  // The one way to open a file for reading: a path made by File or Resource (or a font the
  // system holds). None when it cannot be opened; nothing is logged here.
  static RWopsHandle Open(const std::filesystem::path& path);
  // Whole file as bytes, through Open; none when it cannot be read.
  static std::optional<std::string> ReadBytes(const std::filesystem::path& path);
  // Whether Open would find the file (asset files cannot be asked about any other way).
  static bool Exists(const std::filesystem::path& path);
};

}  // namespace tp
