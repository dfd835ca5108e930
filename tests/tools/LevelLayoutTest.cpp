// Layout families, the cover relation worked out from geometry, and layout validation.
#include <gtest/gtest.h>

#include <string>

#include "game/data/LevelFile.h"
#include "tools/levels/Layout.h"

namespace tools {
namespace {

using nlohmann::json;

// Cards are compared index by index, cover lists included, so the builder has to keep the
// fixture's card order and the order within each list, not just the same shape.
TEST(LevelLayout, ClassicPeaksCoverMatchesTheDotNetFixture) {
  // The fixture holds the classic three peaks with its cover lists written out by hand.
  game::MyGameData fixture = game::LevelFile::Load(std::string(TP_FIXTURES_DIR) + "/dotnet/a001");
  Layout l = BuildLayout("peaks3", json{{"family", "peaks"}, {"peaks", 3}, {"height", 4}});
  ASSERT_EQ(l.cards.size(), fixture.myCardPost.size());
  for (size_t i = 0; i < l.cards.size(); ++i) {
    const game::MyCardData& f = fixture.myCardPost[i];
    EXPECT_FLOAT_EQ(l.cards[i].x, f.pos.x) << "card " << i;
    EXPECT_FLOAT_EQ(l.cards[i].y, f.pos.y) << "card " << i;
    EXPECT_EQ(float(l.cards[i].z), f.pos.z) << "card " << i;
    EXPECT_EQ(std::vector<int32_t>(l.cards[i].up.begin(), l.cards[i].up.end()), f.upCards) << "card " << i;
    EXPECT_EQ(std::vector<int32_t>(l.cards[i].down.begin(), l.cards[i].down.end()), f.downCards) << "card " << i;
  }
}

// One family with its parameters and what it must produce. freeAtStart counts the cards with
// nothing lying on them.
struct FamilyCase {
  json spec;
  size_t cards;
  int freeAtStart;
};

class LayoutFamily : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(LayoutFamily, BuildsASoundTableauThatFitsTheTable) {
  const FamilyCase& c = GetParam();
  Layout l = BuildLayout("x", c.spec);
  EXPECT_EQ(ValidateLayout(l), "");
  EXPECT_EQ(l.cards.size(), c.cards);
  int free = 0;
  for (const LayoutCard& card : l.cards) {
    // An empty up list means that no card covers this one, so it adds one to the free cards.
    free += card.up.empty();
    // Within the area the table shows without shrinking the cards further.
    EXPECT_LE(std::abs(card.x), 3.3f);
    EXPECT_LE(std::abs(card.y), 1.35f);
  }
  EXPECT_EQ(free, c.freeAtStart);
}

// The numbers follow from the shapes. A pyramid of 6 rows has 1+2+...+6 = 21 cards with its last
// row of 6 free, and twin doubles that to 42 and 12. A wall of 6 rows alternates 9 and 8 cards,
// 27+24 = 51, and ends on a free row of 8. A spiral has 4 arms of 7 cards, each with one free end.
INSTANTIATE_TEST_SUITE_P(
    Families, LayoutFamily,
    ::testing::Values(FamilyCase{{{"family", "peaks"}, {"peaks", 4}, {"height", 3}}, 21, 9},
                      FamilyCase{{{"family", "pyramid"}, {"rows", 6}}, 21, 6},
                      FamilyCase{{{"family", "funnel"}, {"rows", 7}}, 28, 7},
                      FamilyCase{{{"family", "twin"}, {"rows", 6}}, 42, 12},
                      FamilyCase{{{"family", "diamond"}, {"half", 5}}, 25, 5},
                      FamilyCase{{{"family", "wall"}, {"rows", 6}, {"cols", 9}}, 51, 8},
                      FamilyCase{{{"family", "towers"}, {"towers", 4}, {"height", 5}}, 32, 8},
                      FamilyCase{{{"family", "fan"}, {"arcs", 3}, {"inner", 1.4}, {"spread", 120}}, 21, 5},
                      FamilyCase{{{"family", "spiral"}, {"arms", 4}, {"length", 7}}, 28, 4}));

TEST(LevelLayout, TiltedCardsStillCoverWhatTheyOverlap) {
  // Tilting the outer peaks changes how the cards look, not which cards lie on which.
  Layout flat = BuildLayout("a", json{{"family", "peaks"}, {"peaks", 3}});
  Layout tilted = BuildLayout("b", json{{"family", "peaks"}, {"peaks", 3}, {"tilt", 10}});
  ASSERT_EQ(flat.cards.size(), tilted.cards.size());
  // Makes sure that the tilt took effect; with two flat layouts the comparison below would prove
  // nothing.
  EXPECT_NE(tilted.cards[0].angle, 0.0f);
  for (size_t i = 0; i < flat.cards.size(); ++i) EXPECT_EQ(flat.cards[i].up, tilted.cards[i].up) << i;
}

// Cards that break a cover rule, and the words by which the message must name it.
struct BadLayout {
  std::string name;
  json cards;
  std::string problem;  // part of the message
};

class InvalidLayout : public ::testing::TestWithParam<BadLayout> {};

// The custom family takes the cover lists as written, so building succeeds and it is
// ValidateLayout that has to report the problem. An empty string from it would mean a sound
// layout.
TEST_P(InvalidLayout, IsRefusedWithTheProblemNamed) {
  Layout l = BuildLayout("custom", json{{"family", "custom"}, {"cards", GetParam().cards}});
  EXPECT_NE(ValidateLayout(l).find(GetParam().problem), std::string::npos) << ValidateLayout(l);
}

// Each cover must be listed from both sides: up on the lower card, down on the upper one. In Cycle
// the lists do agree, but 0 lies under 1, 1 under 2 and 2 under 0, so only a search for cycles can
// refuse it.
INSTANTIATE_TEST_SUITE_P(
    Problems, InvalidLayout,
    ::testing::Values(
        BadLayout{"Dangling", json::parse(R"([{"up": [5]}, {}])"), "names card 5 in upCards, which does not exist"},
        BadLayout{"SelfCover", json::parse(R"([{"up": [0], "down": [0]}])"), "names itself"},
        BadLayout{"OneSided", json::parse(R"([{"up": [1]}, {}])"), "does not list it in downCards"},
        BadLayout{"OneSidedDown", json::parse(R"([{}, {"down": [0]}])"), "is not in its upCards"},
        BadLayout{"Twice", json::parse(R"([{"up": [1, 1]}, {"down": [0]}])"), "twice"},
        BadLayout{"Cycle",
                  json::parse(R"([{"up": [1], "down": [2]}, {"up": [2], "down": [0]}, {"up": [0], "down": [1]}])"),
                  "cycle"},
        BadLayout{"Empty", json::array(), "no cards"}),
    [](const auto& info) { return info.param.name; });

// A bad family or parameter stops the build itself with an exception, unlike bad cover lists,
// which are reported as text afterwards.
TEST(LevelLayout, UnknownFamiliesAndParametersOutOfRangeAreRefused) {
  EXPECT_THROW(BuildLayout("x", json{{"family", "hexagon"}}), std::invalid_argument);
  EXPECT_THROW(BuildLayout("x", json{{"family", "pyramid"}, {"rows", 40}}), std::invalid_argument);
}

}  // namespace
}  // namespace tools
