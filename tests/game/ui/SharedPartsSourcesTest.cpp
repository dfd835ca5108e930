// Pieces that every window or scene needs are written once in the window framework: a coin or
// star burst takes its look from game/ui/Bursts.h (four places once wrote their own ten lines of
// particle numbers, and a celebration looked different in each), and a scene's camera and canvas
// come from game/ui/SceneSkeleton (five scenes built them by hand, and a new one forgot the bars'
// picture). This scans the game's sources for a piece built by hand outside its one place.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/game/SourcesSupport.h"

namespace game {
namespace {

namespace fs = std::filesystem;

struct SharedPart {
  const char* written;            // how building the piece by hand reads
  std::set<std::string> allowed;  // its one place, and the uses that are something else
  const char* instead;
};

TEST(SharedPartsSources, BurstsAndSceneSkeletonsComeFromTheFramework) {
  const fs::path root = TP_SOURCE_DIR;
  const SharedPart parts[] = {
      // The flying card's star trail is a stream, not a burst.
      {"AddComponent<tp::ParticleBurst>",
       {"game/ui/Bursts.h", "game/table/CardResources.cpp"},
       "a look of game/ui/Bursts.h"},
      {"\"Main Camera\"", {"game/ui/SceneSkeleton.h", "game/ui/SceneSkeleton.cpp"}, "AddSceneCamera"},
      // The window manager's own camera draws the windows, not a scene.
      {"AddComponent<tp::Camera>", {"game/ui/SceneSkeleton.cpp", "game/ui/MyUiManager.cpp"}, "AddSceneCamera"},
  };
  std::vector<std::string> found;
  size_t scanned = 0;
  for (const fs::path& p : sources::Under(root / "game")) {
    ++scanned;
    const std::string rel = fs::relative(p, root).generic_string();
    const std::string text = sources::Read(p);
    for (const SharedPart& part : parts)
      if (!part.allowed.count(rel) && text.find(part.written) != std::string::npos)
        found.push_back(rel + " writes " + part.written + " (use " + part.instead + ")");
  }
  ASSERT_GT(scanned, 0u);
  std::string report;
  for (const auto& f : found) report += "\n  " + f;
  EXPECT_TRUE(found.empty()) << "a shared piece built by hand:" << report;
}

}  // namespace
}  // namespace game
