// The reward window (tile layout, coin shower, crediting, closing) and the floating coin labels.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/gfx/Text.h"
#include "game/data/UserData.h"
#include "game/ui/AddCoinTextUI.h"
#include "game/ui/AddCoinUI.h"
#include "game/ui/RewardUI.h"
#include "game/ui/WarnUI.h"
#include "tests/game/ui/UiTestSupport.h"

namespace game::uitest {
namespace {

using RewardWindowsTest = UiTest;

// Returns the tiles still alive, in child order, so index 0 is the tile that came out first.
// Children marked destroyed are skipped, which keeps the counts to what the window shows now, and
// other children of posRect are dropped by name.
std::vector<tp::Node*> Tiles(RewardUI* ui) {
  std::vector<tp::Node*> out;
  for (const auto& ch : ui->posRect->Children())
    if (ch->Name() == "Tile" && !ch->IsDestroyed()) out.push_back(ch.get());
  return out;
}

// Both n (how many tiles) and k (which one) count from 1. A row is centred with its tiles 300
// apart, so two sit at -150 and 150 and four run from -450 to 450. A short row goes on top: of 10
// tiles, tile 2 ends a row of two at 150 and tile 3 starts a row of four at -450. Thirteen tiles
// have no layout and land on the centre.
TEST(RewardTileLayout, PositionsByCountAndIndex) {
  struct Case {
    int n, k;
    float x, y;
  };
  for (const Case& c :
       std::initializer_list<Case>{{1, 1, 0, 0},       {2, 1, -150, 0},     {2, 2, 150, 0},    {3, 1, -300, 0},
                                   {3, 3, 300, 0},     {4, 1, -450, 0},     {4, 4, 450, 0},    {5, 1, 0, 180},
                                   {5, 4, -150, -180}, {6, 4, -300, -180},  {7, 2, -300, 0},   {7, 7, 300, -180},
                                   {8, 4, 450, 100},   {8, 5, -450, -100},  {9, 1, 0, 180},    {9, 9, 450, -180},
                                   {10, 2, 150, 180},  {10, 3, -450, 0},    {11, 3, 300, 180}, {11, 11, 450, -180},
                                   {12, 1, -450, 180}, {12, 12, 450, -180}, {13, 1, 0, 0},     {13, 13, 0, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.n << "/" << c.k);
    const tp::Vec2 p = RewardUI::TilePosition(c.n, c.k);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
  }
}

// The rows fit one coin per full 500, held between 10 and 30. 2500 would give 5 and is raised to
// 10, 7000 gives 14, 9999 is cut down to 19, and 15500 would give 31 and stays at 30. The amounts
// sit on both sides of each bound.
TEST(RewardCoinShower, CoinsByAmount) {
  struct Case {
    int added, coins;
  };
  for (const Case& c : std::initializer_list<Case>{{500, 10},
                                                   {2500, 10},
                                                   {4999, 10},
                                                   {5000, 10},
                                                   {7000, 14},
                                                   {9999, 19},
                                                   {15499, 30},
                                                   {15500, 30},
                                                   {20000, 30}}) {
    EXPECT_EQ(RewardUI::CoinCount(c.added), c.coins) << c.added;
  }
}

TEST_F(RewardWindowsTest, CoinsAndAWildShowTwoTilesCreditBothAndCloseAfterTheLastTile) {
  UserData::DB_Coin(1000);
  // The global random source is seeded so that each run draws the same numbers.
  tp::Random::Global().Seed(3);
  RewardUI* ui = MyUiManager::OpenUI<RewardUI>({RewardMap{{PropsType::Coins, 500}, {PropsType::Wild, 1}}});
  ASSERT_NE(ui, nullptr);
  // The opening waits for the end of its frame, then 0.2 s per tile.
  EXPECT_EQ(UserData::DB_Coin(), 1500) << "credited when given";
  EXPECT_EQ(UserData::DB_Props(PropsType::Wild), 1);
  // At 30 frames a second 0.2 s is six frames, and the wait for the opening frame's end adds one.
  // The first tile is therefore out on the seventh frame and the second six frames later.
  Frames(6);
  EXPECT_EQ(Tiles(ui).size(), 0u);
  Frames(1);
  ASSERT_EQ(Tiles(ui).size(), 1u);
  Frames(6);
  auto tiles = Tiles(ui);
  ASSERT_EQ(tiles.size(), 2u);
  // Showing the Wild tile must not credit it again: the count was already 1 at the opening.
  EXPECT_EQ(UserData::DB_Props(PropsType::Wild), 1);
  EXPECT_EQ(tiles[0]->LocalPosition().x, -150);
  EXPECT_EQ(tiles[1]->LocalPosition().x, 150);
  EXPECT_EQ(tiles[0]->Find("Text")->GetComponent<tp::Text>()->GetText(), "500");
  EXPECT_EQ(tiles[1]->Find("Text")->GetComponent<tp::Text>()->GetText(), "1");
  // 1 x 0.25 + 0.3 s after the second tile the window starts closing.
  Frames(16);
  // 0.55 s is 16.5 frames, so 16 frames are too few and 18 are enough.
  EXPECT_FALSE(ui->IsClosing());
  Frames(2);
  EXPECT_TRUE(ui->IsClosing());
  // Ten coins for 500: all spawned and on their way home by now, the counter counted up.
  EXPECT_EQ(ui->list.size(), 10u);
  // The window must outlive its coins' flight, since coinText is still read through ui after this
  // wait.
  Seconds(1.2);
  EXPECT_EQ(ui->coinText->GetText(), "1,500");
  EXPECT_EQ(UserData::DB_Coin(), 1500) << "nothing is credited twice";
  Seconds(4);
  // From here ui may not be touched, because the window has destroyed itself; only the manager's
  // tables are asked.
  EXPECT_EQ(MyUiManager::normalWindows.count("RewardUI"), 0u);
  EXPECT_TRUE(MyUiManager::OpenWindows().empty()) << "the window destroyed itself";
}

TEST_F(RewardWindowsTest, ListFormShowsOneTilePerCountAndTheDictionaryWinsWhenBothAreGiven) {
  // The empty first argument keeps the dictionary's place, so the list arrives as the second. Its
  // three counts make three tiles and are credited as their sum, 1 + 2 + 3 = 6.
  RewardUI* ui = MyUiManager::OpenUI<RewardUI>({std::any(), RewardListMap{{PropsType::Wild, {1, 2, 3}}}});
  Seconds(0.8);
  ASSERT_EQ(Tiles(ui).size(), 3u);
  EXPECT_EQ(Tiles(ui)[0]->LocalPosition().x, -300);
  EXPECT_EQ(UserData::DB_Props(PropsType::Wild), 6);
  // Lets the first reward run out, so that the next opening is judged on its own.
  Seconds(6);

  RewardUI* both =
      MyUiManager::OpenUI<RewardUI>({RewardMap{{PropsType::Volcano, 2}}, RewardListMap{{PropsType::Wild, {1, 2, 3}}}});
  Seconds(0.8);
  // One tile and an unchanged Wild count of 6 show that the list was neither displayed nor
  // credited.
  ASSERT_EQ(Tiles(both).size(), 1u);
  EXPECT_EQ(UserData::DB_Props(PropsType::Volcano), 2);
  EXPECT_EQ(UserData::DB_Props(PropsType::Wild), 6);
  EXPECT_EQ(both->list.size(), 0u) << "no coins, no shower";
}

TEST_F(RewardWindowsTest, DestroyingTheWindowMidShowEndsItsAnimationsAndKeepsWhatWasCredited) {
  RewardUI* ui =
      MyUiManager::OpenUI<RewardUI>({RewardMap{{PropsType::Coins, 3000}, {PropsType::Wild, 1}, {PropsType::Bomb, 2}}});
  Seconds(0.3);  // the coin tile is out, its shower about to start
  EXPECT_EQ(UserData::DB_Coin(), 3000);
  // Two tiles, the shower and the closing are still pending here. The five seconds that follow run
  // past all of their times, so a step that outlived the window would act within them.
  ui->Des();
  Seconds(5);
  EXPECT_EQ(UserData::DB_Coin(), 3000);
  EXPECT_EQ(UserData::DB_Props(PropsType::Wild), 1) << "tiles not yet shown were credited all the same";
  EXPECT_EQ(UserData::DB_Props(PropsType::Bomb), 2);
  // Nothing the window made may stay behind on its layer.
  EXPECT_EQ(MyUiManager::action->GetLayer_Transform(MyUILayer::_nor)->ChildCount(), 0u);
}

TEST_F(RewardWindowsTest, ARewardShownOverAnotherLosesNeitherOfThem) {
  // One pair of rewards, the second opened while the first is still being shown.
  struct Case {
    const char* name;
    RewardMap first, second;
    double gap;          // seconds between the two
    bool firstCredited;  // the first was credited by its giver (a video reward), the window only shows it
  };
  const RewardMap pack{{PropsType::Wild, 3}, {PropsType::Volcano, 2}, {PropsType::Coin2, 1}, {PropsType::Times, 1},
                       {PropsType::Warn, 1}, {PropsType::Cobweb, 1},  {PropsType::Fish, 1},  {PropsType::Bomb, 1}};
  const Case cases[] = {
      {"an item pack, then a coin pack half a second later", pack, {{PropsType::Coins, 5000}}, 0.5, false},
      {"a coin claim, then an item reward in the same frame",
       {{PropsType::Coins, 800}},
       {{PropsType::Wild, 1}},
       0,
       false},
      {"the same item twice, during the first one's coin shower",
       {{PropsType::Coins, 300}, {PropsType::Wild, 2}},
       {{PropsType::Wild, 2}},
       1.0,
       false},
      {"a video reward's coins, then a purchase on top", {{PropsType::Coins, 600}}, pack, 0.3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture is rebuilt by hand for each case, as the test framework does it just once per
    // test. Without it the items of one case would count towards the next.
    TearDown();
    SetUp();
    UserData::DB_Coin(100);
    // Stands in for the giver: DB_Coin sets the whole balance, so 600 coins on top of 100 are
    // written as 700. Such a case needs a Coins entry in its first map, because at() throws
    // without one.
    if (c.firstCredited) UserData::DB_Coin(100 + c.first.at(PropsType::Coins));
    MyUiManager::OpenUI<RewardUI>({c.first, std::any(), c.firstCredited});
    Seconds(c.gap);
    MyUiManager::OpenUI<RewardUI>({c.second});
    Seconds(8);
    // The expected totals are the starting 100 coins plus both maps, with a shared item added up:
    // the third case ends with 2 + 2 = 4 Wild and 400 coins.
    RewardMap expected{{PropsType::Coins, 100}};
    for (const RewardMap* m : {&c.first, &c.second})
      for (const auto& [key, count] : *m) expected[key] += count;
    for (const auto& [key, count] : expected)
      EXPECT_EQ(key == PropsType::Coins ? UserData::DB_Coin() : UserData::DB_Props(key), count)
          << static_cast<int>(key);
    EXPECT_TRUE(MyUiManager::OpenWindows().empty()) << "the window still closes itself";
  }
}

TEST_F(RewardWindowsTest, ShowerSizeFollowsTheCoinAmount) {
  RewardUI* ui = MyUiManager::OpenUI<RewardUI>({RewardMap{{PropsType::Coins, 7000}}});
  // The tile at 0.2 s, the shower 0.5 s later, three groups of five 0.1 s apart.
  Seconds(1.2);
  // The last group is a short one, 5 + 5 + 4 = 14, and is out after roughly 0.9 s.
  EXPECT_EQ(ui->list.size(), 14u);
  EXPECT_EQ(UserData::DB_Coin(), 7000);
}

TEST_F(RewardWindowsTest, AddCoinUICreditsItsCoinsAndFloatsTheLabel) {
  struct Case {
    UIArgs args;
    int credited;
    const char* label;
    float rise;
  };
  // Without a camera a world position is the screen's centre: from there a label rises only up
  // to below the table's title and streak meter (the canvas is 1080 tall).
  const float capped = 540 - AddCoinUI::kTopBand;
  // The cases share one store, so the balance carries over and each case is checked against what
  // the last one left.
  int before = 0;
  for (const Case& c :
       {Case{{}, 0, "", 300}, Case{{100}, 100, "100 !!", 300}, Case{{7, tp::Vec3{1, 2, 3}}, 7, "7 !!", capped}}) {
    SCOPED_TRACE(c.label);
    AddCoinUI* ui = MyUiManager::OpenUI<AddCoinUI>(c.args);
    EXPECT_EQ(UserData::DB_Coin(), before + c.credited) << "credited at once";
    before = UserData::DB_Coin();
    EXPECT_EQ(ui->text->GetText(), c.label);
    // By now the rise is over but the fade is not, so the label can still be read at its final
    // height.
    Seconds(1.6);
    EXPECT_NEAR(ui->pos->LocalPosition().y, c.rise, 1e-3);
    Seconds(1.0);
    EXPECT_TRUE(MyUiManager::OpenWindows().empty()) << "gone after its float and fade";
    EXPECT_EQ(UserData::DB_Coin(), before);
  }
}

// The rows fit 300 times the coins' share of the entry cost, cut to a whole number and held
// between 1 and 20. 30 of 1000 gives 9, 5 of 1000 gives 1.5 and so 1, and 100 of 1000 would give
// 30 and is held at 20. A cost of zero gives the full 20 instead of a division.
TEST(AddCoinBurst, ParticlesByCoinsAndEntryCost) {
  struct Case {
    int coins, cost, particles;
  };
  for (const Case& c :
       std::initializer_list<Case>{{100, 1000, 20}, {5, 1000, 1}, {30, 1000, 9}, {0, 1000, 1}, {50, 0, 20}})
    EXPECT_EQ(AddCoinUI::BurstCount(c.coins, c.cost), c.particles) << c.coins << " of " << c.cost;
}

TEST_F(RewardWindowsTest, AddCoinTextUIShowsItsCaptionAndFloatsLower) {
  AddCoinTextUI* ui = MyUiManager::OpenUI<AddCoinTextUI>({250, tp::Vec3{0, 0, 0}, std::string("GOOD GAME!"), true});
  EXPECT_EQ(UserData::DB_Coin(), 250);
  EXPECT_EQ(ui->text->GetText(), "250 !!");
  // The caption goes through the translator, hence the prefix, while the amount is shown as it is.
  EXPECT_EQ(ui->textData->GetText(), "L0:GOOD GAME!");
  EXPECT_GT(ui->par->ParticleCount(), 0u);
  // Ease-in over 2 s towards 270 (at the centre, less: up to below the title and the meter),
  // from the frame after the opening; the window goes right after.
  Seconds(1.9);
  // The share of the 2 s float that has passed, about 0.933. Squared for the ease-in it is about
  // 0.871, which on an uncapped rise of 270 would be a height of 235.
  const double t = (1.9 - 1.0 / 30) / 2;
  EXPECT_NEAR(ui->pos->LocalPosition().y, std::min(270.0f, 540 - AddCoinUI::kTopBand) * t * t, 1);
  // Opened while the first label is still up, so a reused window would return the same pointer.
  // Without a caption the text stays empty and gets no translation prefix.
  AddCoinTextUI* plain = MyUiManager::OpenUI<AddCoinTextUI>({5});
  EXPECT_NE(plain, ui) << "floating labels stack";
  EXPECT_EQ(plain->textData->GetText(), "");
}

TEST_F(RewardWindowsTest, WarnUIShowsItsTextAndClosesAfterTwoSeconds) {
  WarnUI* ui = MyUiManager::OpenUI<WarnUI>({std::string("Ad loading...")});
  EXPECT_EQ(ui->text->GetText(), "L0:Ad loading...");
  Seconds(1.9);
  EXPECT_TRUE(ui->GetNode()->ActiveSelf());
  Seconds(0.2);
  // The closed window is switched off, not destroyed, so its node can still be asked.
  EXPECT_FALSE(ui->GetNode()->ActiveSelf());
}

}  // namespace
}  // namespace game::uitest
