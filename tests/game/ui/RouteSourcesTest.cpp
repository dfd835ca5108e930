// What one scene tells the next travels in the scene change's route (game/ui/Route.h), never in
// a static flag that one scene sets and another reads: a flag outlives the change it was meant
// for (a win still pending on a map reached another way, an entry kept by a level that never
// started). This scans the sources for the flags the route replaced and for new static flags of
// the windows, the map and the features. The same goes for the level a table plays (the route
// brings it, the player record keeps none) and the figures of a finished game (handed to the
// result screen, never left in statics of the table); and the window framework stays under the
// game it serves.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/game/SourcesSupport.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The places found, one a line, for a failure's message.
std::string RouteFindings(const std::vector<std::string>& found) {
  std::string report;
  for (const auto& f : found) report += "\n  " + f;
  return report;
}

TEST(RouteSources, NoStaticFlagCarriesStateFromOneSceneToTheNext) {
  const fs::path root = TP_SOURCE_DIR;
  // The flags the route replaced: a win's "next", a refused replay, the lottery's end, the first
  // map of a start, the shop's way back to the level dialog, the table's replay mark.
  const std::regex replaced(R"(\b(isWinNext|isLoseNext|isLotteryEnd|isLoading|closeopenplay|replayclick)\b)");
  // Static flags that stay, each with why it is no message between scenes.
  const std::map<std::string, std::string> allowed = {
      {"isgb", "the shop's tab, set by the map just before it opens the shop and read by that opening"},
      {"isInitTCPos", "the map's own chest placement, kept in memory across its visits"},
      {"secondOfferNext", "the map's own rotation of its offer windows, kept across its visits"},
  };
  const std::regex staticFlag(R"(static\s+(inline\s+)?bool\s+([A-Za-z_]\w*)\s*[=;{])");
  std::vector<std::string> found;
  size_t scanned = 0;
  for (const char* top : {"game", "app"})
    for (const fs::path& p : sources::Under(root / top)) {
      ++scanned;
      const std::string rel = fs::relative(p, root).generic_string();
      const std::string text = sources::Read(p);
      for (std::sregex_iterator m(text.begin(), text.end(), replaced), end; m != end; ++m)
        found.push_back(rel + ": " + m->str() + " (carried by the route now)");
      const bool flagsChecked =
          p.extension() == ".h" && (rel.starts_with("game/ui/") || rel.starts_with("game/screens/") ||
                                    rel.starts_with("game/map/") || rel.starts_with("game/features/"));
      if (!flagsChecked) continue;
      for (std::sregex_iterator m(text.begin(), text.end(), staticFlag), end; m != end; ++m)
        if (!allowed.count((*m)[2].str()))
          found.push_back(rel + ": static bool " + (*m)[2].str() + " (hand it to the next scene in its route)");
    }
  ASSERT_GT(scanned, 0u) << "no sources under " << root;
  EXPECT_TRUE(found.empty()) << "state for the next scene goes in its route:" << RouteFindings(found);
}

TEST(RouteSources, TheLevelPlayedAndTheFinishedGameTravelByValue) {
  const fs::path root = TP_SOURCE_DIR;
  struct Gone {
    const char* under;  // the folder it is looked for in
    std::regex pattern;
    const char* instead;
  };
  const Gone gone[] = {
      {"", std::regex(R"(\bDB_ChooseLevel\w*)"), "the route's level (Route::Level, Route::Choose)"},
      {"", std::regex(R"(\bGameManage::(coal|streak|speed|completionBonus|timeBonus|totalBonus)\b)"),
       "the FinishedGame the table hands its result screen"},
      {"", std::regex(R"(\bstarList\b)"), "FinishedGame::stars"},
      // The same figures back as statics of the table under any name, read from inside.
      {"game/table/", std::regex(R"(static\s+inline\s+int\s+(coal|totalBonus)\b)"), "FinishedGame"},
      {"game/table/", std::regex(R"(static\s+inline\s+std::map<int,\s*bool>\s+\w+)"), "FinishedGame::stars"},
  };
  std::vector<std::string> found;
  for (const char* top : {"game", "app", "bench", "tools"})
    for (const fs::path& p : sources::Under(root / top)) {
      const std::string rel = fs::relative(p, root).generic_string();
      const std::string text = sources::Read(p);
      for (const Gone& g : gone) {
        if (!rel.starts_with(g.under)) continue;
        for (std::sregex_iterator m(text.begin(), text.end(), g.pattern), end; m != end; ++m)
          found.push_back(rel + ": " + m->str() + " (" + g.instead + ")");
      }
    }
  EXPECT_TRUE(found.empty()) << "what one scene hands the next goes with the change:" << RouteFindings(found);
}

TEST(RouteSources, TheFrameworkAndTheTableIncludeNothingThatBuildsOnThem) {
  const fs::path root = TP_SOURCE_DIR;
  struct Layer {
    const char* folder;
    std::regex above;  // includes of what builds on it
    const char* why;
  };
  const Layer layers[] = {
      // The window framework: the screens, the table, the map, the features, the guide, the
      // editor and the bridge build on it.
      {"game/ui", std::regex(R"re(#include\s+"(game/(screens|table|map|features|guide|editor|platform)/[^"]+)")re"),
       "the framework knows nothing of what uses it"},
      // The card table tells its screens of the game's end by a value and opens windows by name.
      {"game/table", std::regex(R"re(#include\s+"(game/(screens|map|features|editor)/[^"]+)")re"),
       "the table hands a value, opens a window by its name or emits a signal"},
  };
  std::vector<std::string> found;
  for (const Layer& layer : layers) {
    size_t scanned = 0;
    for (const fs::path& p : sources::Under(root / layer.folder)) {
      ++scanned;
      const std::string rel = fs::relative(p, root).generic_string();
      const std::string text = sources::Read(p);
      for (std::sregex_iterator m(text.begin(), text.end(), layer.above), end; m != end; ++m)
        found.push_back(rel + " includes " + (*m)[1].str() + " (" + layer.why + ")");
    }
    ASSERT_GT(scanned, 0u) << "no sources under " << layer.folder;
  }
  EXPECT_TRUE(found.empty()) << "an include that runs back up:" << RouteFindings(found);
}

}  // namespace
}  // namespace game
