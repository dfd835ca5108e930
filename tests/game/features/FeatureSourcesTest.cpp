// A feature talks to another only through the names the game gives them (a window's name, the
// record), never through the other's files: this scans every feature's includes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/game/SourcesSupport.h"

namespace game {
namespace {

namespace fs = std::filesystem;

TEST(FeatureSources, NoFeatureIncludesAnotherFeaturesFiles) {
  const fs::path features = fs::path(TP_SOURCE_DIR) / "game" / "features";
  const std::regex include(R"re(#include\s+"game/features/([A-Za-z0-9_]+)/)re");
  int scanned = 0;
  for (const auto& folder : fs::directory_iterator(features)) {
    if (!folder.is_directory()) continue;
    const std::string own = folder.path().filename().string();
    for (const fs::path& file : sources::Under(folder.path())) {
      ++scanned;
      std::ifstream in(file);
      int lineNumber = 0;
      for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        std::smatch m;
        if (std::regex_search(line, m, include) && m[1] != own)
          ADD_FAILURE() << fs::relative(file, TP_SOURCE_DIR).string() << ":" << lineNumber << " includes the " << m[1]
                        << " feature: " << line;
      }
    }
  }
  EXPECT_GT(scanned, 0) << "the features were found";
}

}  // namespace
}  // namespace game
