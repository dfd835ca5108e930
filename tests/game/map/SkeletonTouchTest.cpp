// Tapped decorations: each kind reacts with its own animations, repeated taps during the reaction
// are ignored, a tapped tree keeps its "empty" skin and a tapped balloon goes away.
#include <gtest/gtest.h>

#include "engine/skeletal/SkeletonAnimation.h"
#include "game/effects/AnimSkeleton.h"
#include "tests/game/map/MapTestSupport.h"

namespace game::maptest {
namespace {

// Puts one decoration at a time under the scene root, taps it by calling OnTouch directly, and
// follows the animation on track 0 while frames pass. Figure stores its node in the fixture and
// Touch acts on that node, so Figure has to come first and a later figure becomes the new target.
// The tests check names, track time, skin and the node's lifetime, and skip without the generated
// art.
class SkeletonTouchTest : public MapTest {
 protected:
  tp::skeletal::SkeletonAnimation* Figure(SkeletonAnimName name, TouchType kind, const char* start) {
    node = tp::SceneManager::Global().SceneRoot().AddChild("Decoration");
    auto* anim = AnimSkeleton::AddToNode(node, name);
    anim->SetAnimation(0, start, true);
    // The kind is set before the first frame runs, so the component already has it at its first
    // update.
    node->AddComponent<SkeletonTouch>()->touchType = kind;
    Frames(1);
    return anim;
  }
  // With nothing playing this gives an empty name, so a comparison fails instead of reading
  // through a null entry.
  std::string Current(tp::skeletal::SkeletonAnimation* a) const {
    auto e = a->State()->GetCurrent(0);
    return e && e->animation ? e->Name() : "";
  }
  void Touch() { node->GetComponent<SkeletonTouch>()->OnTouch(); }
  // Plays on until `name` is the current animation, at most `seconds`.
  bool Until(tp::skeletal::SkeletonAnimation* a, const std::string& name, double seconds = 10) {
    // The limit counts 30 frames to a second, so the default of 10 seconds allows 300 frames. A
    // name that already matches returns without stepping.
    for (int f = 0; f < seconds * 30; ++f) {
      if (Current(a) == name) return true;
      Frames(1);
    }
    // The loop looks before it steps, so the state after the last frame is checked here.
    return Current(a) == name;
  }
  // Set by Figure and not cleared on Destroy, so Touch may be called only while the latest figure
  // is alive.
  tp::Node* node = nullptr;
};

TEST_F(SkeletonTouchTest, EachKindPlaysItsReactionAndReturnsToItsLoop) {
  if (!HasArt()) GTEST_SKIP() << "the generated figures are not built";
  struct Case {
    SkeletonAnimName figure;
    TouchType kind;
    const char* loop;
    std::vector<std::string> reaction;  // the animations in order, the last one looping
  };
  const Case cases[] = {
      {SkeletonAnimName::varnel_tree1, TouchType::Tree2, "idle", {"touch", "idle"}},
      {SkeletonAnimName::varnel_tree17, TouchType::Tree1, "idle", {"collect", "idle"}},
      {SkeletonAnimName::varnel_cao, TouchType::Flower1, "producing", {"touchAnimation", "producing"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reaction.front());
    auto* a = Figure(c.figure, c.kind, c.loop);
    Touch();
    EXPECT_EQ(Current(a), c.reaction.front());
    // The names are awaited in order. In the first case "touch" matches at once, and "idle" is
    // then reached only when the reaction has given way to the loop.
    for (const auto& name : c.reaction) EXPECT_TRUE(Until(a, name)) << name;
    node->Destroy();
    Frames(1);
  }
}

TEST_F(SkeletonTouchTest, ASecondTapDuringTheReactionIsIgnoredAndATappedTreeKeepsItsEmptySkin) {
  if (!HasArt()) GTEST_SKIP() << "the generated figures are not built";
  auto* a = Figure(SkeletonAnimName::varnel_tree17, TouchType::Tree1, "idle");
  a->SetSkin("default");
  Touch();
  Frames(3);
  // Three frames have moved the track time above zero, so a restart by the second tap would show
  // as a smaller value.
  const float played = a->State()->GetCurrent(0)->trackTime;
  Touch();
  EXPECT_EQ(Current(a), "collect");
  EXPECT_GE(a->State()->GetCurrent(0)->trackTime, played) << "the second tap did not restart it";
  ASSERT_TRUE(Until(a, "idle"));
  Frames(1);
  EXPECT_EQ(a->GetSkeleton()->SkinName(), "empty");
  Seconds(5);
  EXPECT_EQ(a->GetSkeleton()->SkinName(), "empty");
}

TEST_F(SkeletonTouchTest, ATappedBalloonIsDestroyedOnceItsFlightHasPlayed) {
  if (!HasArt()) GTEST_SKIP() << "the generated figures are not built";
  auto* a = Figure(SkeletonAnimName::varnel_balloon, TouchType::Balloon, "animation");
  // The node is expected to be destroyed, so the test holds a reference that can be asked
  // afterwards, not the raw pointer.
  const tp::NodeRef ref(node);
  Touch();
  Touch();
  // The animation belongs to the node, so it is read only up to this point, before the wait in
  // which the node goes away.
  ASSERT_TRUE(Until(a, "animation2"));
  Seconds(10);
  EXPECT_FALSE(ref.Get());
}

}  // namespace
}  // namespace game::maptest
