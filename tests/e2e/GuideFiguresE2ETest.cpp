// The hazard introductions of levels 10, 19 and 28 through the real game binary: each shows its
// hazard as a moving skeletal figure, not a still picture, and the cobweb's figure tears before
// it goes. Pictures go to test-output/guide/.
#include <gtest/gtest.h>

#include "tests/e2e/TableE2ESupport.h"

namespace e2e {
namespace {

class GuideFiguresE2E : public FolderE2E {};

TEST_F(GuideFiguresE2E, EachHazardIntroductionPlaysItsSkeletalFigure) {
  struct Case {
    int level;
    const char* holder;
    const char* animation;  // the loop it plays while introduced
    const char* later;      // what it shows 1.5 s on ("" for gone)
  };
  const fs::path shots = fs::path(TP_BINARY_DIR) / "test-output" / "guide";
  fs::create_directories(shots);
  for (const Case& c : {Case{10, "cobwebObj", "idle", "active"}, Case{19, "fishObj", "fish_1.1", "fish_1.1"},
                        Case{28, "bombObj", "add", "add"}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    fs::remove_all(dir / "save");
    const std::string level = std::to_string(c.level);
    const auto a = Run({"scene GameScene", "prefs set OnePlayLevel1 int 1", "prefs set PassLevel int " + level,
                        "play " + level, "advance 0.8", "state",
                        "screenshot " + (shots / ("intro" + level + ".png")).string(), "advance 1.5", "state", "quit"},
                       "--seed 7");
    ASSERT_EQ(a.size(), 10u);
    const json& guide = a[5]["guide"];
    ASSERT_TRUE(guide.is_object()) << a[5].dump();
    EXPECT_EQ(guide["window"], "OneSkillCardGuideAnim");
    ASSERT_TRUE(guide["figure"].is_object()) << "a figure, not a still picture: " << guide.dump();
    EXPECT_EQ(guide["figure"]["holder"], c.holder);
    EXPECT_EQ(guide["figure"]["animation"], c.animation);
    const json& later = a[8]["guide"];
    ASSERT_TRUE(later.is_object()) << a[8].dump();
    ASSERT_TRUE(later["figure"].is_object()) << later.dump();
    EXPECT_EQ(later["figure"]["animation"], c.later);
  }
}

}  // namespace
}  // namespace e2e
