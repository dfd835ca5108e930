// Every shipped level, put into the editor's text form and converted back with itself as the
// template, deals the same tableau (positions, layers, covers, kinds, ranks, suits) and stock.
#include <gtest/gtest.h>

#include "game/data/EditorLevelText.h"
#include "tools/solver/LevelFolder.h"

namespace tools {
namespace {

TEST(EditorRoundTrip, EveryShippedLevelComesBackFromTheEditorForm) {
  for (const FolderLevel& level : LoadLevels(TP_DATA_DIR, "")) {
    const game::MyGameData& d = level.data;
    std::string where = level.line + std::to_string(level.number);
    game::MyGameData back = game::EditorToLevel(game::EditorLevelText::Parse(game::LevelToEditor(d).Write()), &d);
    ASSERT_EQ(back.myCardPost.size(), d.myCardPost.size()) << where;
    for (size_t i = 0; i < d.myCardPost.size(); ++i) {
      const game::MyCardData &a = d.myCardPost[i], &b = back.myCardPost[i];
      SCOPED_TRACE(where + " card " + std::to_string(i));
      EXPECT_EQ(b.pos, a.pos);
      EXPECT_EQ(b.upCards, a.upCards);
      EXPECT_EQ(b.downCards, a.downCards);
      EXPECT_EQ(b.myCardType, a.myCardType);
      EXPECT_EQ(b.myCardFaceValue, a.myCardFaceValue);
      EXPECT_EQ(b.cardColor, a.cardColor);
      // The editor keeps angles to a hundredth of a degree.
      EXPECT_LT(std::abs(tp::Quat::Dot(b.rot, a.rot)), 1.0f + 1e-6f);
      EXPECT_GT(std::abs(tp::Quat::Dot(b.rot, a.rot)), 1.0f - 1e-6f);
    }
    ASSERT_EQ(back.bottom2Data.size(), d.bottom2Data.size()) << where;
    for (size_t i = 0; i < d.bottom2Data.size(); ++i) {
      EXPECT_EQ(back.bottom2Data[i].myCardType, d.bottom2Data[i].myCardType) << where << " stock " << i;
      EXPECT_EQ(back.bottom2Data[i].myCardFaceValue, d.bottom2Data[i].myCardFaceValue) << where << " stock " << i;
      EXPECT_EQ(back.bottom2Data[i].cardColor, d.bottom2Data[i].cardColor) << where << " stock " << i;
    }
    EXPECT_EQ(back.bottom2CardCount, d.bottom2CardCount) << where;
    EXPECT_EQ(back.entryGameCoin, d.entryGameCoin) << where;
  }
}

}  // namespace
}  // namespace tools
