// The map page templates in the data folder: level counts of both lines, the children the map code
// looks up, and a layout a player can read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/DataFolder.h"
#include "engine/store/MemoryStore.h"
#include "game/data/UserData.h"
#include "game/effects/AnimSkeleton.h"
#include "tools/cli/Command.h"
#include "tools/content/MapPages.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// Reads in binary so that bytes compare exactly. A path that cannot be opened gives an empty
// string instead of an error, so callers notice a missing file through a failed parse or
// comparison.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Page numbers start at 1, as in the file names. A missing file reads as empty text, which the
// parser rejects by throwing, so the calling test fails at once.
json Page(int k) {
  return json::parse(
      ReadFile(fs::path(TP_DATA_DIR) / "resources" / "Prefab" / "Map0" / ("Map" + std::to_string(k) + ".json")));
}

// Walks `path` one slash-separated name at a time through the "children" arrays and gives null as
// soon as a step has no match. "Stars/Star2/Star" takes three steps. The result points into
// `node`, so the document must outlive it.
const json* Child(const json& node, const std::string& path) {
  const json* cur = &node;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const json* next = nullptr;
    auto children = cur->find("children");
    if (children == cur->end()) return nullptr;
    // The loop does not stop at a match, so among siblings of the same name the last one is taken.
    for (auto& c : *children)
      if (c.value("name", "") == name) next = &c;
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return cur;
}

TEST(MapsPages, LinesFindTheirLevelCountsThroughThePlayerRecord) {
  // The store, the data root and the page count are static settings shared by the whole process,
  // and they are put in place before LoadMapData is called.
  tp::PreferenceStore::Install(std::make_unique<tp::MemoryStore>());
  tp::DataFolder::SetRoot(TP_DATA_DIR);
  game::UserData::MaxMapNumber = tools::kMapPageCount;
  game::UserData::LoadMapData();
  // Line b plays pages 1..14: page 15 starts after its 200 levels.
  EXPECT_EQ(game::UserData::startBtNumber_Dic.at(1), 0);
  // The entry for a page is the number of levels on the pages before it, which is why page 1 has 0
  // and page 15 has the whole of line b.
  EXPECT_EQ(game::UserData::startBtNumber_Dic.at(15), tools::kLevelsLineB);
  // Kept in a named variable because the pointer taken from it below refers to its contents.
  const json page15 = Page(tools::kMapPageCount);
  const auto last = Child(page15["root"], "LevelButtons");
  ASSERT_NE(last, nullptr);
  // Levels before the last page plus the buttons on it must give the whole of line a: with 200
  // before it and 14 buttons, the total would be 214.
  EXPECT_EQ(game::UserData::startBtNumber_Dic.at(15) + static_cast<int>((*last)["children"].size()),
            tools::kLevelsLineA);
}

TEST(MapsPages, EveryLevelNodeHasWhatTheMapShowsOnIt) {
  for (int k = 1; k <= tools::kMapPageCount; ++k) {
    SCOPED_TRACE("page " + std::to_string(k));
    json doc = Page(k);
    EXPECT_EQ(doc["space"], "world");
    const json& root = doc["root"];
    // Stops the test at a missing group, since the lookups below dereference Child's result
    // directly.
    for (const char* group : {"Lines", "Trees", "Flowers", "Fishes", "LevelButtons"})
      ASSERT_NE(Child(root, group), nullptr) << group;
    const json& nodes = (*Child(root, "LevelButtons"))["children"];
    // A path needs two ends, and the unsigned `nodes.size() - 1` below would wrap round to a huge
    // number on an empty page.
    ASSERT_GE(nodes.size(), 2u);
    // One path renderer per pair of consecutive nodes.
    EXPECT_EQ((*Child(root, "Lines"))["children"].size(), nodes.size() - 1);
    for (auto& node : nodes) {
      SCOPED_TRACE(node.value("name", ""));
      EXPECT_NE(Child(node, "LevelText"), nullptr);
      for (int j = 1; j <= 3; ++j) {
        EXPECT_NE(Child(node, "Stars/Star" + std::to_string(j) + "/Star"), nullptr);
        EXPECT_NE(Child(node, "RedStars/Star" + std::to_string(j) + "/Star"), nullptr);
      }
    }
  }
}

TEST(MapsPages, NodesAreSpreadOnThePageAndDecorationsKeepClearOfThem) {
  for (int k = 1; k <= tools::kMapPageCount; ++k) {
    SCOPED_TRACE("page " + std::to_string(k));
    json doc = Page(k);
    const json& root = doc["root"];
    // Used in the order left, bottom, right, top. With a left edge of -5 and a right edge of 5, a
    // node's x must lie strictly between -4 and 4.
    auto bounds = root["props"]["bounds"].get<std::vector<double>>();
    ASSERT_EQ(bounds.size(), 4u);
    std::vector<std::pair<double, double>> nodes;
    for (auto& n : (*Child(root, "LevelButtons"))["children"]) nodes.push_back({n["pos"][0], n["pos"][1]});
    for (size_t i = 0; i < nodes.size(); ++i) {
      auto [x, y] = nodes[i];
      // Fully on the page, and never so close to another node that their buttons overlap.
      EXPECT_GT(x, bounds[0] + 1);
      EXPECT_LT(x, bounds[2] - 1);
      EXPECT_GT(y, bounds[1] + 1);
      EXPECT_LT(y, bounds[3] - 1);
      // Starting at i + 1 tests each pair once and never a node against itself. Nodes 2 across and
      // 1 up from each other are about 2.24 apart and pass; at 1 and 1 they are about 1.41 apart
      // and fail.
      for (size_t j = i + 1; j < nodes.size(); ++j)
        EXPECT_GT(std::hypot(x - nodes[j].first, y - nodes[j].second), 2.0) << i << " and " << j;
    }
    // The path climbs: the map's camera follows the player upwards page by page.
    EXPECT_LT(nodes.front().second, nodes.back().second);
    for (const char* group : {"Trees", "Flowers", "Fishes", "Decorations"}) {
      for (auto& d : (*Child(root, group))["children"]) {
        double x = d["pos"][0], y = d["pos"][1];
        for (auto& [nx, ny] : nodes) {
          EXPECT_GT(std::hypot(x - nx, y - ny), 1.5) << d["name"];
        }
        if (d.value("type", "") == "skeleton") {
          EXPECT_TRUE(game::ParseSkeletonAnimName(d.value("skeleton", ""))) << d["skeleton"];
        }
      }
    }
  }
}

// Every kind of tappable decoration stands on some page, each on a figure that has the animations
// its tap plays.
TEST(MapsPages, EveryTappableDecorationKindIsOnSomePage) {
  struct Kind {
    const char* touchType;
    const char* skeleton;  // for the decorations that carry their own figure; empty: any
  };
  // Each kind is searched for over all pages, so one page holding it is enough.
  for (const Kind& kind : {Kind{"Tree1", ""}, Kind{"Flower1", ""}, Kind{"Tree2", ""}, Kind{"Surf", "varnel_airdancer"},
                           Kind{"Balloon", "varnel_balloon"}}) {
    SCOPED_TRACE(kind.touchType);
    int found = 0;
    for (int k = 1; k <= tools::kMapPageCount; ++k) {
      const json page = Page(k);
      for (const char* group : {"Trees", "Flowers", "Decorations"}) {
        const json* g = Child(page["root"], group);
        // A page may lack one of these groups here; it then adds nothing to the count.
        if (!g) continue;
        for (const json& d : (*g)["children"]) {
          // The check for "props" comes first because indexing a const json object with an absent
          // key is not allowed.
          if (!d.contains("props") || d["props"].value("touchType", "") != kind.touchType) continue;
          if (*kind.skeleton) {
            EXPECT_EQ(d.value("skeleton", ""), kind.skeleton) << d.dump();
          }
          ++found;
        }
      }
    }
    EXPECT_GT(found, 0);
  }
}

TEST(MapsPages, GeneratorRefusesPagesWhoseCountsMissALine) {
  fs::path base = fs::path(TP_BINARY_DIR) / "scratch" / ("maps_counts_" + std::to_string(::getpid()));
  fs::remove_all(base);
  // An output stream does not create folders, so the path must exist before the changed
  // configuration is written.
  fs::create_directories(base / "content" / "maps");
  json cfg = json::parse(ReadFile(fs::path(TP_SOURCE_DIR) / "content" / "maps" / "pages.json"));
  cfg["levelsPerPage"][0] = 14;  // line b would end at level 199
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // generator reads it.
  std::ofstream(base / "content" / "maps" / "pages.json") << cfg.dump();
  try {
    // The call has to throw: reaching the next line means that the wrong counts were accepted.
    tools::RunGenerators({base / "content", base / "out", 1}, {"maps"});
    ADD_FAILURE() << "accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("pages 1-14 must hold 200 levels"), std::string::npos) << e.what();
  }
  fs::remove_all(base);
}

TEST(ContentOutput, GeneratingTwiceWritesTheSameBytes) {
  fs::path base = fs::path(TP_BINARY_DIR) / "scratch" / ("maps_twice_" + std::to_string(::getpid()));
  fs::remove_all(base);
  for (const char* run : {"a", "b"})
    tools::RunGenerators({fs::path(TP_SOURCE_DIR) / "content", base / run, 1}, {"maps", "tables", "lang", "lottery"});
  size_t files = 0;
  for (auto& e : fs::recursive_directory_iterator(base / "a")) {
    if (!e.is_regular_file()) continue;
    ++files;
    // Swaps the run's folder and keeps the rest of the path, so a/x/y.json is compared with
    // b/x/y.json.
    auto other = base / "b" / fs::relative(e.path(), base / "a");
    EXPECT_EQ(ReadFile(e.path()), ReadFile(other)) << other;
  }
  // Without this, a run that wrote no files would pass, as the loop would have compared nothing.
  EXPECT_GT(files, 0u);
  fs::remove_all(base);
}

}  // namespace
