// The loading scene through the real game binary, frame by frame: the bar is drawn full, reading
// 100%, before the game moves on, on a first start and on a later one.
#include <gtest/gtest.h>

#include "tests/e2e/TableE2ESupport.h"

namespace e2e {
namespace {

class LoadingE2E : public FolderE2E {};

TEST_F(LoadingE2E, TheFullBarIsDrawnBeforeTheSceneChanges) {
  struct Start {
    const char* name;
    std::vector<std::string> save;  // set before the run; none is a first start
    const char* next;
  };
  for (const Start& s :
       {Start{"first start", {}, "GameScene"},
        Start{"later start", {"prefs set OneInGame int 1", "prefs set PassLevel int 12"}, "MainScene"}}) {
    SCOPED_TRACE(s.name);
    fs::remove_all(dir / "save");
    if (!s.save.empty()) {
      std::vector<std::string> save = s.save;
      save.push_back("quit");
      Run(save);
    }
    std::vector<std::string> commands;
    // Two seconds of bar at 60 frames a second, and some frames over.
    for (int i = 0; i < 150; ++i) commands.insert(commands.end(), {"frames 1", "state"});
    commands.push_back("quit");
    const auto a = Run(commands);
    ASSERT_EQ(a.size(), commands.size());
    ASSERT_EQ(a[1]["scene"], "LoadingScene");
    const json* last = nullptr;
    std::string after;
    for (size_t i = 1; i < a.size(); i += 2) {
      if (a[i]["scene"] != "LoadingScene") {
        after = a[i]["scene"];
        break;
      }
      last = &a[i];
    }
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(after, s.next);
    EXPECT_EQ((*last)["loading"]["label"], "100%") << "the last frame drawn of the loading scene";
    EXPECT_EQ((*last)["loading"]["progress"], 1.0);
  }
}

}  // namespace
}  // namespace e2e
