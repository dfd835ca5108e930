// A main-line level won through the real game binary the way a player has to win it: nothing on
// the table fits the stock, so a wild card takes the queen; a stock turn is taken back for coins;
// the stock runs out under the two, five more cards are bought from the end-of-stock panel, and
// the last of them (the help the game gives once cards were bought) lets the two go.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "TableE2ESupport.h"
#include "game/ui/CoinText.h"

namespace {

using namespace e2e;

// Above level 60 the stock gets one card more than bottom2CardCount, and above 30 the last stock
// card is only helped to fit once cards were bought.
constexpr int kWinLevel = 70;
constexpr int kEntryCost = 1000;
constexpr int kUndoPrice = kEntryCost / 2;  // myUBMLevelCost 0.5, the first paid undo
constexpr int kBuyPrice = 2 * kEntryCost;   // moreBottom2BaseMultiOfLevelCost 2, the first purchase
constexpr int kStartCoins = 20000;
constexpr int kQueen = 12, kTwo = 2;
// Stock ranks, the first one turned by the game itself: none fits a queen or a two (no jack,
// king, ace or three), so neither tableau card can be played from the stock.
const std::vector<int> kStockRanks = {7, 5, 9, 4, 8, 6, 10, 5, 9};

const std::string kHud = "HUD/GameUI/";
const std::string kWildBt = kHud + "Buttons/WildSlot/WildBt";
const std::string kBackBt = kHud + "Buttons/BackSlot/BackBt";
const std::string kBuyMore = kHud + "readyEndObj/buyMoreCardObj";

// The .NET-written level with our layout: two free cards, a queen and a two, and a listed stock.
game::MyGameData Level() {
  game::MyGameData level = DotnetLevel();
  level.entryGameCoin = kEntryCost;
  level.bottom2CardCount = int(kStockRanks.size()) - 1;
  level.moreBottom2BaseMultiOfLevelCost = 2;
  level.moreBottom2AddMultiOfLevelCost = 1;
  level.myUBMLevelCost = 0.5f;
  level.myUAMOLevelCost = 0.5f;
  WithoutSpecials(level);
  level.myCardPost.clear();
  for (auto [x, rank, suit] : {std::tuple{-1.f, kQueen, 2}, std::tuple{1.f, kTwo, 1}}) {
    game::MyCardData card = CardOf(rank, suit);
    card.pos = {x, 0.75f, 3};
    level.myCardPost.push_back(card);
  }
  level.bottom2Data.clear();
  for (size_t k = 0; k < kStockRanks.size(); ++k) level.bottom2Data.push_back(CardOf(kStockRanks[k], int(k % 4)));
  return level;
}

bool Fits(int a, int b) { return a - b == 1 || b - a == 1 || (a == 13 && b == 1) || (a == 1 && b == 13); }

std::vector<int> Slots(const json& state) {
  std::vector<int> slots;
  for (const json& c : state["table"]["tableau"]) slots.push_back(c["slot"]);
  return slots;
}

class TableWinE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(TP_BINARY_DIR) / "e2e-table-win";
    fs::remove_all(dir);
    fs::create_directories(dir);
  }

  // The built data folder with main level `kWinLevel` replaced by the encoded `xml`.
  fs::path DataWith(const game::MyGameData& level) { return e2e::DataWithLevel(dir, "a", kWinLevel, level); }

  // Adds a command and returns the index of its answer.
  size_t Do(const std::string& command) {
    commands.push_back(command);
    return commands.size() - 1;
  }
  // A player's action, time for it to settle, and a look at the table.
  size_t Act(const std::string& command, double settle) {
    Do(command);
    Do("advance " + std::to_string(settle));
    return Do("state");
  }

  std::vector<json> Game(const fs::path& data, std::string& errors) {
    return e2e::RunGame(dir, data, commands, errors, "--seed 7");
  }

  fs::path dir;
  std::vector<std::string> commands;
};

TEST_F(TableWinE2E, WinsWithAWildCardAnUndoAndFiveBoughtCards) {
  const fs::path data = DataWith(Level());

  // Set-up only: a main-line player past the first levels (undo is not free), no free undos or
  // purchases, one wild card, and the one-time tutorials already seen.
  Do("advance 1");  // the first scene starts, with its first-start grants, before we set up
  const size_t setUpFrom = commands.size();
  const std::vector<std::string> setUp = {"GameLevelType int 0",
                                          "PassLevel int " + std::to_string(kWinLevel),
                                          "Coin int " + std::to_string(kStartCoins),
                                          "Props_Wild int 1",
                                          "FreeGoBackCount int 0",
                                          "FreeBuyMoreCardCount int 0",
                                          "IsOneBack int 1",
                                          "IsOneBuyMoreCard int 1",
                                          "SongWild2_3 int 1"};
  for (const std::string& p : setUp) Do("prefs set " + p);
  const size_t setUpTo = commands.size();
  Do("play " + std::to_string(kWinLevel));
  Do("advance 4");
  const size_t start = Do("state");

  const size_t wild = Act("tap ui " + kWildBt, 0.6);
  const size_t stockWhileWild = Act("tap stock", 0.1);
  Do("advance 2.5");  // the notice closes by itself
  const size_t queen = Act("tap card 0", 0.8);

  const size_t turned = Act("tap stock", 0.5);
  const size_t undone = Act("tap ui " + kBackBt, 0.5);

  const int left = static_cast<int>(kStockRanks.size()) - 1;  // the first card was turned by the game
  std::vector<size_t> turns;
  for (int i = 0; i < left; ++i) turns.push_back(Act("tap stock", 0.5));
  const size_t bought = Act("tap ui " + kBuyMore, 0.5);
  const size_t boughtCount = Do("prefs get SameLevelBuyMoreCard");
  std::vector<size_t> boughtTurns;
  for (int i = 0; i < 5; ++i) boughtTurns.push_back(Act("tap stock", 0.5));
  const size_t won = Act("tap card 1", 8);
  Do("quit");

  std::string errors;
  const std::vector<json> r = Game(data, errors);
  ASSERT_EQ(r.size(), commands.size()) << errors;
  for (size_t i = 0; i < r.size(); ++i) ASSERT_FALSE(r[i].is_discarded()) << commands[i];
  for (size_t i = setUpFrom; i < setUpTo; ++i) ASSERT_EQ(r[i], json({{"ok", true}})) << commands[i];
  // Every player action is taken by the driver (the game may still refuse it).
  for (size_t i : {wild, stockWhileWild, queen, turned, undone, bought, won})
    ASSERT_FALSE(r[i - 2].contains("error")) << commands[i - 2] << " -> " << r[i - 2].dump();
  for (const auto* list : {&turns, &boughtTurns})
    for (size_t i : *list) ASSERT_FALSE(r[i - 2].contains("error")) << commands[i - 2] << " -> " << r[i - 2].dump();

  // The level as written: two free cards, eight stock cards under a seven, nothing fits.
  const json& s0 = r[start];
  ASSERT_EQ(s0["scene"], "GameScene") << errors;
  ASSERT_EQ(s0["table"]["line"], 0);
  ASSERT_EQ(s0["table"]["level"], kWinLevel);
  ASSERT_EQ(Slots(s0), (std::vector<int>{0, 1}));
  ASSERT_EQ(s0["table"]["current"]["rank"], kStockRanks[0]);
  ASSERT_EQ(s0["table"]["stock"].size(), static_cast<size_t>(left));
  ASSERT_TRUE(s0["hud"]["buttons"]["wild"]);
  ASSERT_EQ(s0["hud"]["owned"]["Wild"], 1);
  ASSERT_EQ(s0["coins"], kStartCoins);
  EXPECT_EQ(s0["hud"]["badges"]["Wild"], "1");

  // The wild button spends the one wild card: the count badge gives way to the buy badge, the
  // wild card lies on the waste pile and waits, and the stock refuses to turn meanwhile.
  const json& sw = r[wild];
  EXPECT_EQ(sw["hud"]["owned"]["Wild"], 0);
  EXPECT_EQ(sw["hud"]["badges"]["Wild"], "buy");
  EXPECT_TRUE(sw["table"]["wild"]);
  EXPECT_EQ(sw["table"]["waste"].size(), s0["table"]["waste"].size() + 1);
  EXPECT_EQ(sw["table"]["current"], s0["table"]["current"]) << "the wild card is not the current card";
  EXPECT_FALSE(sw["hud"]["buttons"]["undo"]);
  const json& sr = r[stockWhileWild];
  EXPECT_EQ(sr["table"]["stock"], sw["table"]["stock"]);
  EXPECT_TRUE(HasWindow(sr, "WarnUI")) << sr["windows"].dump();
  EXPECT_TRUE(sr["table"]["wild"]);

  // The waiting wild lets the queen go; the wild card itself leaves the waste pile.
  const json& sq = r[queen];
  ASSERT_EQ(Slots(sq), std::vector<int>{1});
  EXPECT_FALSE(sq["table"]["wild"]);
  EXPECT_EQ(sq["table"]["current"]["rank"], kQueen);
  EXPECT_EQ(sq["table"]["waste"].size(), s0["table"]["waste"].size() + 1);
  // The streak coins of the play show on the counter.
  EXPECT_EQ(sq["hud"]["coins"], sq["coins"]);

  // A plain stock turn arms undo at the price of half an entry cost; taking it back charges
  // exactly that and puts the card back on top of the stock.
  const json& st = r[turned];
  ASSERT_EQ(st["table"]["stock"].size(), static_cast<size_t>(left - 1));
  ASSERT_TRUE(st["hud"]["buttons"]["undo"]);
  EXPECT_EQ(st["hud"]["undoLabel"], game::CoinText(kUndoPrice));
  const json& su = r[undone];
  EXPECT_EQ(su["coins"].get<int>(), st["coins"].get<int>() - kUndoPrice);
  EXPECT_EQ(su["table"]["stock"], sq["table"]["stock"]);
  EXPECT_EQ(su["table"]["current"]["rank"], kQueen);
  EXPECT_EQ(su["table"]["backBtCount"], 0);
  EXPECT_FALSE(su["hud"]["buttons"]["undo"]);
  EXPECT_EQ(su["hud"]["coins"], su["coins"]);

  // The rest of the stock runs out under the two, which nothing fits.
  for (size_t i = 0; i < turns.size(); ++i) {
    const json& s = r[turns[i]];
    ASSERT_EQ(s["table"]["stock"].size(), static_cast<size_t>(left - 1 - static_cast<int>(i))) << "turn " << i;
    ASSERT_FALSE(Fits(s["table"]["current"]["rank"], kTwo)) << "turn " << i;
    EXPECT_EQ(s["hud"]["endOfStockPanel"], i + 1 == turns.size()) << "turn " << i;
  }
  EXPECT_EQ(r[turns.front()]["hud"]["undoLabel"], game::CoinText(2 * kUndoPrice)) << "the second paid undo costs more";
  const json& se = r[turns.back()];
  ASSERT_EQ(Slots(se), std::vector<int>{1});
  ASSERT_TRUE(se["hud"]["endOfStockPanel"]);
  EXPECT_EQ(se["hud"]["buyMoreLabel"], std::to_string(kBuyPrice));
  EXPECT_TRUE(se["hud"]["buttons"]["wild"]) << "the wild button stays, offering to buy";

  // Five more cards for the price on the label.
  const json& sb = r[bought];
  ASSERT_EQ(sb["table"]["stock"].size(), 5u);
  for (const json& c : sb["table"]["stock"]) EXPECT_EQ(c["kind"], "None");
  EXPECT_EQ(sb["coins"].get<int>(), se["coins"].get<int>() - kBuyPrice);
  EXPECT_EQ(sb["hud"]["coins"], sb["coins"]);
  EXPECT_FALSE(sb["hud"]["endOfStockPanel"]);
  EXPECT_EQ(r[boughtCount], json({{"key", "SameLevelBuyMoreCard"}, {"int", 1}}));

  // The bought cards repeat ranks already turned, so the first four fit nothing either; the last
  // one is made to fit the two.
  for (size_t i = 0; i < boughtTurns.size(); ++i) {
    const json& s = r[boughtTurns[i]];
    ASSERT_EQ(s["table"]["stock"].size(), 4 - i) << "bought card " << i;
    ASSERT_EQ(Fits(s["table"]["current"]["rank"], kTwo), i + 1 == boughtTurns.size())
        << "bought card " << i << ": " << s["table"]["current"].dump();
  }
  const json& sLast = r[boughtTurns.back()];
  EXPECT_EQ(sLast["table"]["current"]["rank"], 1);
  EXPECT_EQ(sLast["hud"]["buyMoreLabel"], std::to_string(kBuyPrice + kEntryCost)) << "the next purchase costs more";

  const json& sEnd = r[won];
  EXPECT_TRUE(HasWindow(sEnd, "WinUI")) << sEnd["windows"].dump() << "\n" << sEnd["table"].dump();
  EXPECT_TRUE(sEnd["table"]["tableau"].empty());
  EXPECT_TRUE(sEnd["table"]["outGame"]);
  for (const char* button : {"undo", "wild", "volcanic"}) EXPECT_FALSE(sEnd["hud"]["buttons"][button]) << button;
  EXPECT_GT(sEnd["coins"].get<int>(), sLast["coins"].get<int>()) << "a won level pays";
}

}  // namespace
