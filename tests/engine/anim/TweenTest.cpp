/*
 * Tests tweens and tween sequences by creating them on nodes, stepping the engine a known number
 * of frames, and comparing positions, angles and callback counts. Most tests use frames of 0.1 s
 * through Tenths and linear easing, so expected values can be worked out by hand. Creating a tween
 * changes nothing yet: values move when frames run, or when Complete or a completing Kill is
 * called. The fixture gives a test a fresh node, and FakeSprite stands in where a tween needs an
 * alpha or text target. Callbacks capture locals by reference, so those locals must live as long
 * as the frames that may call them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/anim/TweenManager.h"
#include "tests/engine/scene/EngineFixture.h"

namespace tp::testing {
namespace {

class TweenTest : public EngineTest {
 protected:
  // Frames of exactly 0.1 s keep the arithmetic readable.
  void Tenths(int n) { Frames(n, 0.1); }
  Node* node = nullptr;
  // The base fixture is set up first because Make belongs to it.
  void SetUp() override {
    EngineTest::SetUp();
    node = Make("n");
  }
};

// A sprite-like component for fades, fills and count-ups.
class FakeSprite : public Component, public IAlphaTarget, public ITextTarget {
 public:
  float alpha = 1;
  // Keeps all texts in order, so a value that was set twice would show up.
  std::vector<std::string> texts;
  float GetAlpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
  void SetText(std::string t) override { texts.push_back(std::move(t)); }
};

TEST_F(TweenTest, ASpeedScopeMakesTheTweensCreatedInsideItFaster) {
  struct Case {
    double speed;
    // One second divided by the speed, rounded up to whole frames. At speed 1000 the move takes a
    // millisecond but still needs one frame, as creation alone does not finish it.
    int tenthsToEnd;  // of a one-second move
  };
  for (const Case& c : {Case{1, 10}, Case{2, 5}, Case{1000, 1}}) {
    SCOPED_TRACE(c.speed);
    node->SetLocalPosition({0, 0, 0});
    bool done = false;
    {
      // The scope is closed again before any frame runs, so the speed has to be fixed when the
      // tween is created.
      const TweenSpeedScope scope(c.speed);
      node->DOMove({10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    }
    Tenths(c.tenthsToEnd - 1);
    EXPECT_FALSE(done);
    Tenths(1);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(node->Position().x, 10.0f);
  }
  // Outside every scope, and after nested ones, tweens run at their own pace.
  {
    // At speed 4 the move takes 0.25 s and ends in the third frame. Had the inner scope left its 2
    // behind, it would take 0.5 s and miss the check.
    const TweenSpeedScope outer(4);
    { const TweenSpeedScope inner(2); }
    bool done = false;
    node->DOMove({0, 0, 0}, 1.0f).OnComplete([&] { done = true; });
    Tenths(3);
    EXPECT_TRUE(done) << "the outer scope's speed is back after the inner one";
  }
  bool done = false;
  node->DOMove({10, 0, 0}, 1.0f).OnComplete([&] { done = true; });
  Tenths(9);
  EXPECT_FALSE(done);
}

TEST_F(TweenTest, MoveFollowsItsCurveAndEndsExactlyOnTime) {
  node->SetLocalPosition({0, 0, 0});
  int completions = 0;
  node->DOMove({10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  Tenths(5);
  EXPECT_NEAR(node->Position().x, 5.0f, 1e-4);
  Tenths(4);
  EXPECT_EQ(completions, 0);
  // Adding 0.1 ten times in double arithmetic gives slightly less than 1, yet the move must
  // complete in the tenth frame and not the eleventh.
  Tenths(1);
  EXPECT_EQ(completions, 1);
  EXPECT_FLOAT_EQ(node->Position().x, 10.0f);
  // More frames after the end must not report completion again.
  Tenths(3);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DefaultCurveIsOutQuadAndDelayCarriesIntoTheTween) {
  // The third frame reaches 0.3 s, so 0.05 s go into the move instead of being lost. OutQuad gives
  // 1 - 0.95^2 = 0.0975 there, and so x = 0.39.
  node->DOLocalMoveX(4, 1.0f).SetDelay(0.25f);
  Tenths(2);
  EXPECT_FLOAT_EQ(node->LocalPosition().x, 0);
  Tenths(1);  // 0.05 s into the move
  EXPECT_NEAR(node->LocalPosition().x, 4 * EvaluateEase(Ease::OutQuad, 0.05f), 1e-4);
}

TEST_F(TweenTest, StartValueIsTakenWhenTheTweenStarts) {
  node->DOLocalMoveX(10, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
  Tenths(2);
  node->SetLocalPosition({6, 0, 0});  // moved by someone else before the delay ran out
  Tenths(8);                          // 0.5 s into the move
  // Halfway from 6 to 10. A start value taken at creation would give 5, halfway from 0.
  EXPECT_NEAR(node->LocalPosition().x, 8.0f, 1e-4);
}

TEST_F(TweenTest, TweenCreatedInsideAFrameFirstAdvancesInTheNext) {
  auto* s = node->AddComponent<FakeSprite>();
  auto* driver = Make("driver")->AddComponent<Recorder>(&log, "d");
  bool made = false;
  driver->onUpdate = [&](Recorder&) {
    // The callback runs on each update, so without the flag a new fade would be created every
    // frame.
    if (!made) {
      made = true;
      DOFade(s, 0.0f, 0.3f).SetEase(Ease::Linear);
    }
  };
  // Had the fade already advanced in the frame that created it, alpha would be about 0.67 here.
  Tenths(1);
  EXPECT_FLOAT_EQ(s->alpha, 1.0f);
  Tenths(3);
  EXPECT_FLOAT_EQ(s->alpha, 0.0f);
}

TEST_F(TweenTest, RelativeEndIsAnOffset) {
  node->SetLocalPosition({1, 1, 0});
  // The y offset of 0 keeps y at 1; taken as an absolute end, the move would lead to (2, 0).
  node->DOLocalMove({2, 0, 0}, 0.2f).SetRelative();
  Tenths(2);
  EXPECT_FLOAT_EQ(node->LocalPosition().x, 3);
  EXPECT_FLOAT_EQ(node->LocalPosition().y, 1);
}

TEST_F(TweenTest, LoopTypes) {
  struct Case {
    LoopType type;
    // Halfway through the second pass Restart is at 5 again, Yoyo is at 5 on the way back, and
    // Incremental has added half a pass to the 10 it reached.
    float afterOneAndHalf;  // value after 1.5 passes
    float atEnd;            // after all 3 passes
  };
  const Case cases[] = {
      {LoopType::Restart, 5, 10},
      {LoopType::Yoyo, 5, 10},
      {LoopType::Incremental, 15, 30},
  };
  for (const Case& c : cases) {
    node->SetLocalPosition({0, 0, 0});
    int steps = 0, done = 0;
    node->DOLocalMoveX(10, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(3, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++done; });
    Tenths(15);
    EXPECT_NEAR(node->LocalPosition().x, c.afterOneAndHalf, 1e-3) << static_cast<int>(c.type);
    Tenths(15);
    EXPECT_NEAR(node->LocalPosition().x, c.atEnd, 1e-3) << static_cast<int>(c.type);
    // Three passes report only two steps, because the end of the last pass is reported by
    // OnComplete alone.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(done, 1);
  }
  // Yoyo with an even count ends where it began.
  node->SetLocalPosition({0, 0, 0});
  node->DOLocalMoveX(10, 1.0f).SetLoops(2, LoopType::Yoyo);
  Tenths(20);
  EXPECT_NEAR(node->LocalPosition().x, 0, 1e-4);
}

TEST_F(TweenTest, EndlessLoopRunsUntilKilled) {
  int completes = 0, kills = 0;
  // A loop count of -1 never runs out, so OnComplete has no occasion to fire and only a kill ends
  // the tween.
  Tween t = node->DOLocalRotate({0, 0, 90}, 0.2f, RotateMode::LocalAxisAdd)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Incremental)
                .OnComplete([&] { ++completes; })
                .OnKill([&] { ++kills; });
  Tenths(5);  // 2.5 passes: 225 degrees
  EXPECT_NEAR(node->LocalEulerAngles().z, 225, 1e-2);
  EXPECT_TRUE(t.IsPlaying());
  t.Kill();
  // The angle must stay where the kill left it, neither moving on nor jumping to the end of a
  // pass.
  Tenths(3);
  EXPECT_NEAR(node->LocalEulerAngles().z, 225, 1e-2);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
  struct Case {
    bool complete;
    float x;
    int completes;
  };
  // Killed halfway, the node stays at 5 with no completion, or jumps to 10 and completes once.
  // OnKill fires once either way.
  for (const Case& c : {Case{false, 5, 0}, Case{true, 10, 1}}) {
    node->SetLocalPosition({0, 0, 0});
    int completes = 0, kills = 0;
    Tween t =
        node->DOLocalMoveX(10, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Tenths(5);
    t.Kill(c.complete);
    t.Kill(c.complete);  // a second kill does nothing
    Tenths(2);
    EXPECT_NEAR(node->LocalPosition().x, c.x, 1e-4);
    EXPECT_EQ(completes, c.completes);
    EXPECT_EQ(kills, 1);
  }
}

TEST_F(TweenTest, KillTweensOfANodeLeavesOtherNodesAlone) {
  Node* other = Make("other");
  node->DOLocalMoveX(10, 1.0f);
  node->DOScale(2.0f, 1.0f);
  Tween keep = other->DOLocalMoveX(10, 1.0f);
  // The result is the number of tweens ended. No frame has run yet, so completing has to reach the
  // end values even for tweens that never started.
  EXPECT_EQ(node->KillTweens(true), 2);
  EXPECT_FLOAT_EQ(node->LocalPosition().x, 10);
  EXPECT_FLOAT_EQ(node->LocalScale().x, 2);
  EXPECT_TRUE(keep.IsActive());
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
  Tween t = node->DOLocalMoveX(10, 1.0f).SetEase(Ease::Linear);
  Tenths(3);
  t.Pause();
  // Half a second passes while paused; it must not count towards the move, which still needs its
  // remaining 0.7 s afterwards.
  Tenths(5);
  EXPECT_NEAR(node->LocalPosition().x, 3, 1e-4);
  t.Play();
  Tenths(7);
  EXPECT_FLOAT_EQ(node->LocalPosition().x, 10);
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstStep) {
  int done = 0;
  // With no time to divide, the tween goes straight to its end value in the first frame and
  // completes once.
  node->DOLocalMoveX(7, 0).OnComplete([&] { ++done; });
  Tenths(1);
  EXPECT_FLOAT_EQ(node->LocalPosition().x, 7);
  EXPECT_EQ(done, 1);
}

// The target going away mid-tween: no callback of any kind, no access to freed memory (the
// sanitizer build checks the latter), and the handle stays safe to use.
TEST_F(TweenTest, DestroyedTargetEndsTheTweenSilently) {
  int calls = 0;
  Tween t =
      node->DOLocalMoveX(10, 1.0f).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
  auto* s = Make("sprite")->AddComponent<FakeSprite>();
  Tween fade = DOFade(s, 0.0f, 1.0f).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
  // A delayed call has no target of its own, so the link is what ties its life to the node.
  Tween linked = DelayedCall(0.5f, [&] { ++calls; }).SetLink(node);
  Tenths(3);
  // OnUpdate has been counting during the first three frames; from here on any call at all is an
  // error.
  calls = 0;
  node->Destroy();
  // Only the component is destroyed, not its node, so the fade must follow the component itself.
  s->Destroy();
  Tenths(1);  // still in memory during this frame's tweens, but pending: nothing fires
  Tenths(10);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(linked.IsActive());
  // The handles outlive their tweens, so calls on them, chained ones included, must do nothing and
  // fire no callbacks.
  t.Kill(true);
  t.Complete();
  t.Pause().Play().SetEase(Ease::Linear);
  EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, CallbackDestroyingItsOwnTargetIsSafe) {
  int completes = 0;
  // The first pass ends at 0.2 s and destroys the node from within the tween's own callback. The
  // two remaining passes would be over by 0.6 s, so a tween that carried on would be noticed.
  node->DOLocalMoveX(1, 0.2f).SetLoops(3).OnStepComplete([&] { node->Destroy(); }).OnComplete([&] { ++completes; });
  Tenths(10);
  EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, SequenceHandsLeftoverTimeToTheNextStep) {
  node->SetLocalPosition({0, 0, 0});
  auto seq = TweenSequence::Create();
  // The first move fills 0 to 0.25 s, with the callback at its end. The second move and the joined
  // scale share 0.25 to 0.75 s, and the inserted y move runs from 0.1 to 0.2 s without lengthening
  // the whole.
  seq.Append(node->DOLocalMoveX(1, 0.25f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("a"); }))
      .AppendCallback([&] { log.push_back("cb"); })
      .Append(node->DOLocalMoveX(3, 0.5f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("b"); }))
      .Join(node->DOScale(2.0f, 0.5f).SetEase(Ease::Linear))
      .Insert(0.1f, node->DOLocalMoveY(5, 0.1f).SetEase(Ease::Linear))
      .OnComplete([&] { log.push_back("seq"); });
  Tenths(3);  // the boundary at 0.25 falls inside the third frame: 0.05 s of the second step
  EXPECT_EQ(log, (std::vector<std::string>{"a", "cb"}));
  // The second move is 0.05 / 0.5 = 0.1 of the way from 1 to 3, giving 1.2. It starts from where
  // the first one ended, not from the 0 it was created at.
  EXPECT_NEAR(node->LocalPosition().x, 1 + 2 * 0.1f, 1e-4);
  EXPECT_NEAR(node->LocalScale().x, 1 + 0.1f, 1e-4);
  EXPECT_FLOAT_EQ(node->LocalPosition().y, 5);
  EXPECT_FLOAT_EQ(seq.Duration(), 0.75f);
  Tenths(5);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "cb", "b", "seq"}));
  EXPECT_FLOAT_EQ(node->LocalPosition().x, 3);
}

TEST_F(TweenTest, SequenceWithZeroLengthStepsAndRestartLoops) {
  node->SetLocalPosition({0, 0, 0});
  int passes = 0;
  auto seq = TweenSequence::Create();
  // A pass lasts 0.2 s in all: a jump to 5 that takes no time, then the move to 10, then the
  // callback.
  seq.Append(node->DOLocalMoveX(5, 0)).Append(node->DOLocalMoveX(10, 0.2f).SetEase(Ease::Linear)).AppendCallback([&] {
    ++passes;
  });
  seq.SetLoops(2);
  Tenths(1);
  EXPECT_NEAR(node->LocalPosition().x, 7.5f, 1e-4);  // the jump to 5 took no time
  // At 0.3 s the second pass is half done. It reads 7.5 again only because the jump to 5 was
  // replayed.
  Tenths(2);
  EXPECT_EQ(passes, 1);
  EXPECT_NEAR(node->LocalPosition().x, 7.5f, 1e-4);  // second pass starts over
  Tenths(1);
  EXPECT_EQ(passes, 2);
  EXPECT_FLOAT_EQ(node->LocalPosition().x, 10);
}

TEST_F(TweenTest, SequenceKilledOrCompletedAsAWhole) {
  int childDone = 0;
  auto seq = TweenSequence::Create();
  seq.Append(node->DOLocalMoveX(10, 1.0f).OnComplete([&] { ++childDone; })).AppendCallback([&] {
    log.push_back("cb");
  });
  Tenths(2);
  // Completing the whole also runs what has not been reached yet: the child's own completion and
  // the callback behind it.
  seq.Complete();
  EXPECT_FLOAT_EQ(node->LocalPosition().x, 10);
  EXPECT_EQ(childDone, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"cb"}));

  auto seq2 = TweenSequence::Create();
  Tween child = node->DOLocalMoveX(0, 1.0f).OnComplete([&] { ++childDone; });
  seq2.Append(child);
  Tenths(2);
  // Killing the whole ends its child as well, without completing it, so the counter keeps the 1
  // from the first sequence.
  seq2.Kill();
  Tenths(10);
  EXPECT_FALSE(child.IsActive());
  EXPECT_EQ(childDone, 1);
}

TEST_F(TweenTest, RotationsTakeTheShortWayOrAddTurns) {
  node->SetLocalEulerAngles({0, 0, 350});
  node->DOLocalRotate({0, 0, 10}, 1.0f).SetEase(Ease::Linear);
  Tenths(5);
  // Near zero the angle may read as 359.99 or as 0.01, so the distance to the nearer full turn is
  // compared.
  float z = node->LocalEulerAngles().z;
  EXPECT_NEAR(std::min(z, 360 - z), 0, 1e-2) << "passes through 0, not 180";

  Node* spin = Make("spin");
  spin->SetLocalEulerAngles({0, 0, 30});
  spin->DOLocalRotate({0, 0, 720}, 1.0f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
  Tenths(3);  // 216 degrees added
  EXPECT_NEAR(spin->LocalEulerAngles().z, 246, 1e-2);
  Tenths(7);
  // Two whole turns bring the angle back to the 30 it started from.
  EXPECT_NEAR(spin->LocalEulerAngles().z, 30, 1e-2);

  Node* beyond = Make("beyond");
  // The 540 degrees are travelled in full, not first reduced to 180, so half the time gives 270.
  beyond->DORotate({0, 0, 540}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  Tenths(5);  // half of 540
  EXPECT_NEAR(beyond->EulerAngles().z, 270, 1e-2);
}

TEST_F(TweenTest, CardFlipAboutTheVerticalAxis) {
  node->SetLocalEulerAngles({10, 180, 0});
  node->DOLocalRotate({10, 0, 0}, 0.3f);
  // Nine frames of 1/30 s make up the whole 0.3 s. Only the end is checked, since a half turn is
  // equally long both ways.
  Frames(9);
  Vec3 e = node->LocalEulerAngles();
  EXPECT_NEAR(e.x, 10, 1e-2);
  EXPECT_NEAR(std::min(e.y, 360 - e.y), 0, 1e-2);
}

TEST_F(TweenTest, CatmullRomPathPassesItsWaypoints) {
  node->SetLocalPosition({0, 0, 5});
  // Both waypoints have a z other than the node's 5, so a path that followed them in depth would
  // be caught.
  const Vec3 mid{2, 1, 0}, end{4, 0, -3};
  std::vector<Vec3> seen;
  node->DOPath({mid, end}, 1.0f, PathType::CatmullRom, PathMode::TopDown2D, 10).SetEase(Ease::Linear).OnUpdate([&] {
    seen.push_back(node->Position());
  });
  Frames(30);
  ASSERT_FALSE(seen.empty());
  float closest = 1e9f;
  for (Vec3 p : seen) {
    EXPECT_FLOAT_EQ(p.z, 5) << "top-down paths keep z";
    // The waypoint is compared at the node's own z, because the path keeps it.
    closest = std::min(closest, Vec3::Distance(p, {mid.x, mid.y, 5}));
  }
  // The frames need not land exactly on the waypoint. The path is at least 4.47 long, so 30
  // samples lie about 0.15 apart and the nearest should be within half of that.
  EXPECT_LT(closest, 0.1f);
  EXPECT_NEAR(node->Position().x, 4, 1e-4);
  EXPECT_NEAR(node->Position().y, 0, 1e-4);
  // Even speed: equal time steps cover about equal distances along the curve.
  float first = Vec3::Distance(seen[1], seen[2]), later = Vec3::Distance(seen[20], seen[21]);
  // A tolerance of a fifth allows for chords being measured instead of the curve itself.
  EXPECT_NEAR(first, later, 0.2f * first);
}

TEST_F(TweenTest, CountUpReportsEveryIntegerOnce) {
  auto* s = node->AddComponent<FakeSprite>();
  // Half a second is 15 frames for six values, so the number often stays the same from one frame
  // to the next and must not be reported again.
  DOCount(s, 0, 5, 0.5f).SetEase(Ease::Linear);
  Frames(30);
  EXPECT_EQ(s->texts, (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
  std::vector<int> values;
  // Counting down works too; only the final value is checked here, not the ones in between.
  DOCount(10, 7, 0.1f, [&](int v) { values.push_back(v); });
  Frames(30);
  EXPECT_EQ(values.back(), 7);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
  float scaled = 0, unscaled = 0;
  DOVirtual(0, 1, 1.0f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
  DOVirtual(0, 1, 1.0f, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUpdate(true);
  // Set after both tweens were created, so the scale has to act while they run. Over 0.4 s of real
  // time the first advances 0.2 s and the second the full 0.4 s.
  engine->SetTimeScale(0.5f);
  Tenths(4);
  EXPECT_NEAR(scaled, 0.2f, 1e-4);
  EXPECT_NEAR(unscaled, 0.4f, 1e-4);
}

}  // namespace
}  // namespace tp::testing
