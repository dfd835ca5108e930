// Helpers shared by the data-file subcommands: whole-file reads and writes, JSON output.
#pragma once
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/xml/XmlSchema.h"
#include "tools/cli/Command.h"

namespace tools::data {

inline std::string ReadWhole(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error(p.string() + ": cannot read the file");
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void WriteWhole(const std::filesystem::path& p, const std::string& bytes) {
  tools::WriteFileReplacing(p, bytes);
}

inline void Usage(const std::vector<std::string>& args, size_t count, const char* usage) {
  if (args.size() != count) throw std::runtime_error(std::string("usage: ") + usage);
}

// A float as a JSON number, or as its XML form when it has none (INF, -INF, NaN).
inline nlohmann::ordered_json Number(float v) {
  if (std::isfinite(v)) return std::stod(tp::XmlSchema::FormatFloat(v));  // the digits the file shows
  return tp::XmlSchema::FormatFloat(v);
}

inline int Print(const nlohmann::ordered_json& j) {
  std::cout << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  return 0;
}

}  // namespace tools::data
