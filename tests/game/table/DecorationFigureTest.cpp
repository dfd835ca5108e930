// The moving figures on hazard decorations: the cobweb idles, twitches on a wrong tap and bursts
// before it goes; the bomb bobs while its ring empties with the countdown.
#include "SkillTableFixture.h"
#include "engine/gfx/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeRef.h"
#include "engine/skeletal/SkeletonAnimation.h"
#include "game/table/Bomb.h"

namespace game::testing {
namespace {

using K = CardSkillType;

// Both tests deal a hazard card, then step the engine and compare the name of the running
// animation with the state of the card. They keep weak references to the decoration or bomb,
// because it can be destroyed while the test still asks about it.
class DecorationFigure : public SpecialTable {
 protected:
  // The figure is expected on the decoration's first child. A missing node, child or component
  // reads "(no figure)" rather than crashing.
  static std::string Playing(const tp::Node* deco) {
    const tp::Node* child = deco ? deco->GetChild(0) : nullptr;
    auto* anim = child ? child->GetComponent<tp::skeletal::SkeletonAnimation>() : nullptr;
    return anim ? anim->CurrentName() : "(no figure)";
  }
};

TEST_F(DecorationFigure, CobwebIdlesTwitchesOnAWrongTapAndBurstsWhenCleared) {
  Start({{-1, 0, {}, FaceValue::Eight, Suit::Club, K::Cobweb}, {1, 0, {}, FaceValue::Two, Suit::Club}});
  // The card drops its pointer when the web is cleared, but the node lives on for the burst, so
  // the test needs a handle of its own.
  tp::NodeRef deco(InSlot(0)->cardShowTypeObj);
  ASSERT_TRUE(deco.Alive());
  ASSERT_NE(InSlot(0)->DecorationAnim(), nullptr);
  ASSERT_TRUE(InSlot(0)->DecorationAnim()->HasData()) << "the web figure must load from the data folder";
  EXPECT_EQ(Playing(deco.Get()), "idle");

  // Kept so that the same card can be tapped again later with a current card that fits. The tapped
  // card is the Eight in slot 0, and 3 is not next to it.
  const int rank = Gm().currentCard->number;
  Gm().currentCard->number = 3;  // a two on the table does not fit a four
  Run("tap card 0");
  engine->StepFrames(2);
  EXPECT_EQ(Playing(deco.Get()), "tap");
  Run("advance 0.7");
  EXPECT_EQ(Playing(deco.Get()), "tap") << "idle comes back only after a one-second pause";
  Run("advance 1.2");
  EXPECT_EQ(Playing(deco.Get()), "idle");

  Gm().currentCard->number = rank;
  Run("tap card 0");
  engine->StepFrames(2);
  // The card is free of its cobweb within two frames, well before the picture is gone: rules and
  // animation end at different times.
  EXPECT_EQ(InSlot(0)->cardSkillType, K::None);
  EXPECT_EQ(InSlot(0)->cardShowTypeObj, nullptr);
  ASSERT_TRUE(deco.Alive()) << "the web stays for its burst";
  EXPECT_EQ(Playing(deco.Get()), "active");
  Run("advance 1");
  EXPECT_FALSE(deco.Alive()) << "the web goes once the burst is over";
}

TEST_F(DecorationFigure, BombFigureLoopsWhileTheRingFollowsTheCountdown) {
  Start({{0, 0, {}, FaceValue::Two, Suit::Club, K::Bomb}, {3, 0, {}, FaceValue::Queen, Suit::Club}});
  const Card* card = InSlot(0);
  auto* bomb = card->cardShowTypeObj->GetComponent<game::Bomb>();
  ASSERT_NE(bomb, nullptr);
  ASSERT_NE(bomb->ring, nullptr);
  EXPECT_FALSE(bomb->ring->sprite.Empty()) << "icons/bomb_ring";
  EXPECT_EQ(bomb->ring->fill.method, tp::FillMethod::Radial360);
  auto* figure = bomb->bombObj ? bomb->bombObj->GetComponent<tp::skeletal::SkeletonAnimation>() : nullptr;
  ASSERT_NE(figure, nullptr);
  EXPECT_TRUE(figure->HasData());

  // The advances add up, so the second look comes after 25 s in all.
  for (double seconds : {5.0, 20.0}) {
    Run("advance " + std::to_string(seconds));
    EXPECT_EQ(figure->CurrentName(), "add") << "after " << seconds << " s";
    EXPECT_LT(bomb->fill, 1.0f);
    // The ring has no countdown of its own to test: its fill amount must equal the bomb's at both
    // moments.
    EXPECT_FLOAT_EQ(bomb->ring->GetFillAmount(), bomb->fill);
  }
  // The raw pointer would dangle if the explosion destroyed the bomb, so from here the weak
  // reference is tested before each use.
  tp::ComponentRef<game::Bomb> alive(bomb);
  // The 3000-frame cap ends the test with a failure instead of a hang if the bomb never explodes.
  for (int frame = 0; frame < 3000 && alive && !alive->exploded; ++frame) engine->StepFrames(1);
  ASSERT_TRUE(alive && alive->exploded);
  EXPECT_FALSE(alive->ring->GetNode()->ActiveSelf()) << "the ring goes with the explosion";
}

}  // namespace
}  // namespace game::testing
