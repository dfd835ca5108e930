// A coin or star burst takes its look from one of the presets in game/ui/Bursts.h: four places
// once wrote their own ten lines of particle numbers, and a celebration looked different in each.
// The one burst outside the presets is the flying card's star trail, a stream and not a burst.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/game/SourcesSupport.h"

namespace game {
namespace {

namespace fs = std::filesystem;

TEST(BurstLooksSources, BurstsAreMadeFromTheSharedLooks) {
  const fs::path root = TP_SOURCE_DIR;
  const std::set<std::string> allowed = {"game/ui/Bursts.h", "game/table/CardResources.cpp"};
  std::vector<std::string> found;
  size_t scanned = 0;
  for (const fs::path& p : sources::Under(root / "game")) {
    ++scanned;
    const std::string rel = fs::relative(p, root).generic_string();
    if (allowed.count(rel)) continue;
    if (sources::Read(p).find("AddComponent<tp::ParticleBurst>") != std::string::npos) found.push_back(rel);
  }
  ASSERT_GT(scanned, 0u);
  std::string report;
  for (const auto& f : found) report += "\n  " + f;
  EXPECT_TRUE(found.empty()) << "a burst built field by field instead of from game/ui/Bursts.h:" << report;
}

}  // namespace
}  // namespace game
