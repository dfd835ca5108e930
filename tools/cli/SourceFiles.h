// Reading the content sources: whole files, JSON files, and rows split into cells. A file that
// cannot be read or parsed throws, naming the file.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tools {

std::string ReadTextFile(const std::filesystem::path& path);
nlohmann::json ReadJsonFile(const std::filesystem::path& path);
// Every piece between separators, empty ones included.
std::vector<std::string> Split(const std::string& s, char sep);

}  // namespace tools
