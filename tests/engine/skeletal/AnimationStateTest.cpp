/*
 * Checks skeleton parsing and animation playback against one small JSON tree. Parsing yields
 * shared skeleton data, from which an AnimationState and a Skeleton are built; Update advances the
 * tracks and fires callbacks, and Apply then writes the pose into the skeleton, whose bones and
 * quads the tests read. Pose checks therefore need Update before Apply.
 */
#include <gtest/gtest.h>

#include "engine/skeletal/AnimationState.h"

namespace tp::skeletal {
namespace {

// A tree: trunk bone with a crown child; "tap" (1 s, event "hit" at 0.5), "idle" (2 s, looping
// sway with an event at 0), and a skin "empty" that hides the fruit.
const char* kTree = R"({
  "name": "tree", "width": 2, "height": 3,
  "bones": [{"name": "root"}, {"name": "crown", "parent": "root", "y": 2}],
  "slots": [{"name": "trunk", "bone": "root", "attachment": "trunk"},
            {"name": "fruit", "bone": "crown", "attachment": "fruit", "color": "#ff0000"}],
  "skins": {
    "default": {"trunk": {"trunk": {"sprite": "skel/trunk", "width": 0.5, "height": 2}},
                "fruit": {"fruit": {"sprite": "skel/fruit", "width": 0.4, "height": 0.4}}},
    "empty": {"trunk": {"trunk": {"sprite": "skel/trunk", "width": 0.5, "height": 2}}}
  },
  "animations": {
    "tap": {"duration": 1, "events": [{"time": 0.5, "name": "hit"}],
            "bones": {"crown": {"rotate": [{"time": 0, "value": 350}, {"time": 1, "value": 10}]}}},
    "idle": {"duration": 2, "events": [{"time": 0, "name": "sway"}],
             "bones": {"crown": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 2, "x": 1, "y": 0}]}}}
  }
})";

// Parses afresh on each call, so a test that needs a state and a skeleton over the same data keeps
// the result and passes it to both.
std::shared_ptr<const SkeletonData> Tree() { return ParseSkeletonJson(kTree, "tree"); }

TEST(SkeletonData, RejectsBrokenPackagesNamingTheProblem) {
  struct Case {
    const char* json;
    const char* fragment;
  };
  // Each fragment is part of the expected message. The third row does define "b", but after its
  // child: a parent has to be listed before the bones that use it.
  const Case cases[] = {
      {"not json", "not a JSON object"},
      {R"({"bones": []})", "no bones"},
      {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", "unknown or later parent"},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "x"}]})", "unknown bone"},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "red"}]})", "bad colour"},
      {R"({"bones": [{"name": "a"}], "animations": {"x": {"duration": 0}}})", "no positive duration"},
      {R"({"bones": [{"name": "a"}], "animations": {"x": {"duration": 1, "bones": {"a": {"rotate": [{"time": 0.8}, {"time": 0.2}]}}}}})",
       "out of order"},
      {R"({"bones": [{"name": "a"}], "animations": {"x": {"duration": 1, "bones": {"a": {"rotate": [{"time": 3}]}}}}})",
       "outside the animation"},
      {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "repeated"},
  };
  for (const auto& c : cases) {
    try {
      ParseSkeletonJson(c.json, "pkg");
      // Reached only if parsing did not throw, so wrongly accepted input fails the test too.
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const SkeletonLoadError& e) {
      EXPECT_NE(std::string(e.what()).find("pkg: "), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
  }
}

TEST(AnimationState, QueuedLoopStartsADelayAfterTheEndOfThePreviousAnimation) {
  AnimationState state(Tree());
  std::vector<std::string> log;
  state.onStart = [&](TrackEntry& e) { log.push_back("start " + e.Name()); };
  state.onComplete = [&](TrackEntry& e) { log.push_back("complete " + e.Name()); };
  state.onEvent = [&](TrackEntry&, const EventData& ev) { log.push_back("event " + ev.name); };
  state.SetAnimation(0, "tap", false);
  // The delay counts from the end of "tap": 1 s of animation plus 1 s of delay makes "idle" due at
  // 2 s.
  state.AddAnimation(0, "idle", true, 1.0f);

  for (int i = 0; i < 60; ++i) state.Update(1.0f / 30);  // 2 s: tap done, idle not yet due
  EXPECT_EQ(state.GetCurrent(0)->Name(), "tap");
  state.Update(0.1f);  // 2.1 s
  ASSERT_EQ(state.GetCurrent(0)->Name(), "idle");
  EXPECT_NEAR(state.GetCurrent(0)->trackTime, 0.1f, 1e-4f);  // leftover time carried
  // Forty steps take the track time from 0.1 to 4.1, past the loop ends at 2 and 4. The event at
  // time 0 fires at the start and again after each loop, giving three sways and two completions.
  for (int i = 0; i < 40; ++i) state.Update(0.1f);           // two full loops of idle

  std::vector<std::string> expected = {"start tap",     "event hit",  "complete tap",  "start idle", "event sway",
                                       "complete idle", "event sway", "complete idle", "event sway"};
  EXPECT_EQ(log, expected);
}

TEST(AnimationState, CallbacksMayQueueAnimationsAndSwitchSkins) {
  auto data = Tree();
  Skeleton sk(data);
  AnimationState state(data);
  auto tap = state.SetAnimation(0, "tap", false);
  // Runs inside Update, so the track must accept a new entry while it is being advanced. The
  // callbacks here belong to single entries, not to the whole state.
  tap->onComplete = [&](TrackEntry&) {
    auto idle = state.AddAnimation(0, "idle", true, 1.0f);
    idle->onStart = [&](TrackEntry&) { sk.SetSkin("empty"); };
  };
  for (int i = 0; i < 30; ++i) state.Update(1.0f / 30);
  EXPECT_EQ(sk.SkinName(), "default");
  // One step more than a second, about 2.03 s in total, so rounding in the summed steps cannot
  // leave "idle" just short of its start.
  for (int i = 0; i < 31; ++i) state.Update(1.0f / 30);
  EXPECT_EQ(state.GetCurrent(0)->Name(), "idle");
  EXPECT_EQ(sk.SkinName(), "empty");
  // The skin changed in a callback, and the quads are read after applying the pose: only the trunk
  // is left.
  state.Apply(sk);
  EXPECT_EQ(sk.Quads().size(), 1u) << "the fruit has no attachment in the empty skin";
}

TEST(AnimationState, PoseInterpolatesRotationTheShortWayAndHoldsTheLastFrame) {
  auto data = Tree();
  Skeleton sk(data);
  AnimationState state(data);
  state.SetAnimation(0, "tap", false);
  state.Update(0.5f);
  state.Apply(sk);
  // Folds the angle into -180 to 180, so that 360 and 0 count as the same rotation.
  float r = std::remainder(sk.Bones()[1].rotation, 360.0f);
  EXPECT_NEAR(r, 0.0f, 1e-3f);  // halfway from 350 to 10 through 0, not through 180
  // Takes the track to 5.5 s, far beyond the 1 s duration; a non-looping animation keeps its final
  // value of 10.
  state.Update(5.0f);
  state.Apply(sk);
  EXPECT_NEAR(std::remainder(sk.Bones()[1].rotation, 360.0f), 10.0f, 1e-3f);
  // The crown's world position follows the root.
  auto quads = sk.Quads();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[1].color, Color(1, 0, 0, 1));
  // The midpoint of two opposite corners is the quad's centre whatever its rotation, so the
  // crown's turn does not disturb the check. It sits at y = 2, the crown's offset from the root.
  Vec2 centre = (quads[1].corners[0] + quads[1].corners[2]) * 0.5f;
  EXPECT_NEAR(centre.y, 2.0f, 1e-4f);
}

TEST(AnimationState, UnknownAnimationsAndEmptyTracksAreHarmless) {
  AnimationState state(Tree());
  // An unknown name yields a null entry instead of an exception, so callers must test the result
  // before using it.
  EXPECT_EQ(state.SetAnimation(0, "dance", true), nullptr);
  EXPECT_EQ(state.AddAnimation(3, "dance", true, 0), nullptr);
  EXPECT_EQ(state.GetCurrent(5), nullptr);
  state.ClearTrack(7);
  state.Update(1.0f);
  // Queued on an empty track: waits for its delay, then starts.
  auto e = state.AddAnimation(1, "idle", true, 0.5f);
  state.Update(0.4f);
  EXPECT_FALSE(e->started);
  // By now 0.6 s have passed against a delay of 0.5, so the entry starts with the remaining 0.1 s
  // already on its track time.
  state.Update(0.2f);
  EXPECT_TRUE(e->started);
  EXPECT_NEAR(e->trackTime, 0.1f, 1e-4f);
}

}  // namespace
}  // namespace tp::skeletal
