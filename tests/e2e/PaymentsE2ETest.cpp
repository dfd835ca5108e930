// Where coins come from outside the table, through the real binary: a build without a host pays
// no video and sells nothing (a developer's run stands in for both); a store's deliveries are
// granted once each, whenever they come; a save that cannot be written shows no claim as done;
// a clock that was set ahead locks nothing for longer than one wait. Coins are read from
// `state` and from the save after a restart.
#include <string>
#include <vector>

#include "tests/e2e/TableE2ESupport.h"

namespace e2e {
namespace {

constexpr const char* kShopRect = "MyUiManager/UICanvas/_nor/ShopUI/rect/";
constexpr const char* kFreeRect = "MyUiManager/UICanvas/_nor/FreeCoinsUI/rect/";

std::string TapIn(const std::string& root, const std::string& path) { return "tap ui " + root + path; }

bool WindowShows(const json& state, const std::string& window, const std::string& text) {
  for (const json& w : state["windows"])
    if (w["name"] == window)
      for (const json& t : w["texts"])
        if (t == text) return true;
  return false;
}

class PaymentsE2E : public FolderE2E {
 protected:
  std::vector<json> OnMap(const std::vector<std::string>& commands, const std::string& options = "") {
    return RunOn("MainScene", commands, options);
  }
  // The coins of the save as a fresh start reads them.
  int SavedCoins() {
    const auto a = OnMap({"state", "prefs get Coin"});
    EXPECT_EQ(a.size(), 2u);
    if (a.size() != 2) return -1;
    // A save that never wrote its coins holds the starting amount.
    if (!a[1].contains("absent")) {
      EXPECT_EQ(a[0]["coins"], a[1]["int"]);
    }
    return a[0]["coins"];
  }
};

// ---- No host -------------------------------------------------------------------------------

TEST_F(PaymentsE2E, WithoutAHostNoVideoPaysAndTheShopSellsNothing) {
  const std::string buyLargest = TapIn(kShopRect, "Items/Panel1/Item7/Buy");
  const std::vector<std::string> commands{
      "open FreeCoinsUI",
      "advance 0.5",
      "state",  // 0..2
      TapIn(kFreeRect, "Ads"),
      "advance 1",
      "state",  // 3..5
      "close FreeCoinsUI",
      "advance 2",  // 6..7
      "open ShopUI",
      "tap ui " + std::string(kShopRect) + "Tabs/Tab1",
      "state",  // 8..10
      buyLargest,
      "advance 0.2",
      buyLargest,
      "advance 0.2",
      "state",  // 11..15
  };
  const auto a = OnMap(commands);
  ASSERT_EQ(a.size(), commands.size());
  const int start = a[2]["coins"];
  EXPECT_EQ(a[2]["freeCoins"]["adsAvailable"], false);
  EXPECT_TRUE(WindowShows(a[2], "FreeCoinsUI", "NO ADS")) << a[2]["windows"].dump();
  EXPECT_EQ(a[5]["coins"], start) << "a video that could not be shown paid";
  EXPECT_EQ(a[5]["freeCoins"]["adsToday"], 0);
  EXPECT_FALSE(HasWindow(a[5], "AdwindowsUI"));
  EXPECT_TRUE(HasWindow(a[5], "WarnUI"));

  // The packs are on show at their list prices; two taps on the largest buy nothing.
  EXPECT_EQ(a[10]["shop"]["purchasesAvailable"], false);
  EXPECT_EQ(a[10]["shop"]["prices"][1],
            json({"$1.99", "$3.99", "$8.99", "$17.99", "$29.99", "$48.99", "$74.99", "$94.99"}));
  EXPECT_EQ(a[15]["coins"], start);
  EXPECT_EQ(a[15]["host"]["awaitingGrant"], json::array());
  EXPECT_TRUE(WindowShows(a[15], "WarnUI", "Purchases are not available in this version of the game"))
      << a[15]["windows"].dump();
  EXPECT_EQ(SavedCoins(), start);
}

TEST_F(PaymentsE2E, ADeveloperRunGrantsAPurchaseAtOnceAndCountsAVideoAsWatched) {
  const std::vector<std::string> commands{
      "open ShopUI",
      "tap ui " + std::string(kShopRect) + "Tabs/Tab1",
      "state",  // 0..2
      TapIn(kShopRect, "Items/Panel1/Item0/Buy"),
      "advance 3",
      "state",  // 3..5: row 3, 6000 coins
      "close ShopUI",
      "advance 2",
      "open FreeCoinsUI",
      "advance 0.5",
      "state",
      TapIn(kFreeRect, "Ads"),
      "advance 1",
      "state",  // 6..13
  };
  const auto a = OnMap(commands, "--developer");
  ASSERT_EQ(a.size(), commands.size());
  const int start = a[2]["coins"];
  EXPECT_EQ(a[2]["shop"]["purchasesAvailable"], true);
  EXPECT_EQ(a[5]["coins"], start + 6000);
  EXPECT_EQ(a[10]["freeCoins"]["adsAvailable"], true);
  EXPECT_EQ(a[13]["freeCoins"]["adsToday"], 1);
  EXPECT_TRUE(HasWindow(a[13], "AdwindowsUI"));
  const int prize = a[13]["coins"].get<int>() - start - 6000;
  EXPECT_GE(prize, 5000);
  EXPECT_LT(prize, 6000);
  EXPECT_EQ(SavedCoins(), start + 6000 + prize);
}

// Level 1 won from a fresh save: the win screen offers its x2 video only where one can be shown.
TEST_F(PaymentsE2E, TheWinScreenOffersItsVideoOnlyWithAHost) {
  const fs::path data = DataWithLevel(dir, "a", 1, FixedLevelData({5, 2, 7, 4}));
  const json moves = SolverLine(dir, data, "a", 1);
  ASSERT_TRUE(moves.is_array());
  const std::string videoButton = "MyUiManager/UICanvas/_nor/WinUI/rect/WinAdsBtn";
  for (const char* host : {"", "--host sim"}) {
    SCOPED_TRACE(std::string("host: ") + host);
    fs::remove_all(dir / "save");
    std::vector<std::string> commands{"frames 1", "advance 2.2", "advance 4"};
    AppendMoves(commands, moves);
    commands.insert(commands.end(), {"advance 8", "state", "quit"});
    std::string errors;
    const auto a = RunGame(dir, data, commands, errors, host);
    ASSERT_EQ(a.size(), commands.size()) << errors;
    const json& won = a[a.size() - 2];
    ASSERT_TRUE(HasWindow(won, "WinUI")) << won["windows"].dump();
    bool offered = false;
    for (const json& w : won["windows"])
      for (const json& b : w["buttons"]) offered = offered || b["path"] == videoButton;
    EXPECT_EQ(offered, std::string(host) == "--host sim");
  }
}

// ---- The store's deliveries -----------------------------------------------------------------

TEST_F(PaymentsE2E, EveryDeliveredPaymentIsGrantedOnceByItsOrder) {
  const std::string restore77 = "host restore varnel.tripeaks.coins.2 GPA.77";
  const std::vector<std::string> first{
      "advance 1",
      "open ShopUI",
      "tap ui " + std::string(kShopRect) + "Tabs/Tab1",
      "state",  // 0..3
      TapIn(kShopRect, "Items/Panel1/Item0/Buy"),
      "host pay failure-then-success",
      "advance 1",
      "state",  // 4..7: the failure
      "advance 6",
      "state",  // 8..9: the payment went through after all
      restore77,
      "advance 1",
      "state",  // 10..12: delivered with nothing asked
      restore77,
      "advance 1",
      "state",  // 13..15: the same order again
  };
  const auto a = OnMap(first, "--host sim");
  ASSERT_EQ(a.size(), first.size());
  const int start = a[3]["coins"];
  EXPECT_EQ(a[7]["coins"], start);
  EXPECT_EQ(a[9]["coins"], start + 6000) << "a payment delivered after its failure was lost";
  const int pack = a[12]["coins"].get<int>() - a[9]["coins"].get<int>();
  EXPECT_GT(pack, 0) << "a restored payment was lost";
  EXPECT_EQ(a[15]["coins"], a[12]["coins"]) << "one order paid twice";
  EXPECT_EQ(a[15]["host"]["awaitingGrant"], json::array());
  EXPECT_EQ(a[15]["host"]["grantedOrders"].size(), 2u);

  // Started again: the store delivers the old order at start (nothing), then a new one.
  const std::vector<std::string> second{restore77,   "advance 1",
                                        "state",     "host restore varnel.tripeaks.coins.2 GPA.78",
                                        "advance 1", "state"};
  const auto b = OnMap(second, "--host sim");
  ASSERT_EQ(b.size(), second.size());
  EXPECT_EQ(b[2]["coins"], a[15]["coins"]);
  EXPECT_EQ(b[5]["coins"].get<int>(), a[15]["coins"].get<int>() + pack);
  EXPECT_EQ(SavedCoins(), a[15]["coins"].get<int>() + pack);
}

// ---- A save that cannot be written ---------------------------------------------------------

TEST_F(PaymentsE2E, WithTheSaveFullNoClaimIsShownAsDoneAndEachIsTakenOnceItWritesAgain) {
  const std::string signIn = "tap ui MyUiManager/UICanvas/_nor/Qiandao_KaPaiUI/rect/Bt";
  const std::string buy = TapIn(kShopRect, "Items/Panel1/Item0/Buy");  // row 3: 6000 coins
  const std::vector<std::string> commands{
      "clock 2026-03-02T10:00:00+01:00",
      "advance 1",
      "state",
      "prefs full on",  // 0..3
      "open Qiandao_KaPaiUI",
      signIn,
      "advance 1",
      "state",
      "advance 4",  // 4..8
      "open FreeCoinsUI",
      TapIn(kFreeRect, "Free"),
      "advance 1",
      "state",
      "close FreeCoinsUI",  // 9..13
      "advance 4",
      "open ShopUI",
      "tap ui " + std::string(kShopRect) + "Tabs/Tab1",
      buy,  // 14..17
      "advance 1",
      "state",  // 18..19
      "prefs full off",
      "advance 4",
      buy,
      "prefs full on",
      "host pay success",
      "advance 1",
      "state",  // 20..26
      "close ShopUI",
      "advance 4",
      "prefs full off",  // 27..29
      "open Qiandao_KaPaiUI",
      signIn,
      "advance 1",
      "state",  // 30..33
      "open FreeCoinsUI",
      TapIn(kFreeRect, "Free"),
      "advance 1",
      "state",
      "close FreeCoinsUI",  // 34..38
      "host fire VarnelPaySuccessCallBack varnel.tripeaks.coins.1",
      "advance 1",
      "state",  // 39..41
  };
  const auto a = OnMap(commands, "--host sim");
  ASSERT_EQ(a.size(), commands.size());
  const int start = a[2]["coins"];
  for (size_t i : {7u, 12u, 19u, 26u}) {
    SCOPED_TRACE("while full, state " + std::to_string(i));
    EXPECT_EQ(a[i]["coins"], start);
    EXPECT_FALSE(HasWindow(a[i], "RewardUI")) << "a claim shown as done";
    EXPECT_TRUE(WindowShows(a[i], "WarnUI",
                            "Your progress cannot be saved: the device is out of space. Nothing was lost; free some "
                            "space and try again."))
        << a[i]["windows"].dump();
  }
  EXPECT_EQ(a[7]["signin"]["claimedToday"], false);
  EXPECT_EQ(a[12]["freeCoins"]["gift"]["ready"], true);
  EXPECT_EQ(a[19]["host"]["pendingPurchase"], nullptr) << "a payment asked for while the save was full";
  // A payment that arrives while the save is full stays waiting for the store's next delivery.
  EXPECT_EQ(a[26]["host"]["awaitingGrant"], json::array({"varnel.tripeaks.coins.1"}));

  // Space again: each is claimed once, shown as it is credited.
  EXPECT_EQ(a[33]["signin"]["claimedToday"], true);
  EXPECT_TRUE(HasWindow(a[33], "RewardUI"));
  EXPECT_GE(a[33]["coins"].get<int>(), start);
  const int gift = a[37]["coins"].get<int>() - a[33]["coins"].get<int>();
  EXPECT_GE(gift, 1000);
  EXPECT_EQ(a[41]["coins"], a[37]["coins"].get<int>() + 6000);
  EXPECT_EQ(a[41]["host"]["awaitingGrant"], json::array());
  EXPECT_EQ(SavedCoins(), a[41]["coins"]);
}

// ---- A clock that was set ahead ------------------------------------------------------------

TEST_F(PaymentsE2E, ClaimsMadeUnderAClockSetAheadLockNothingForMoreThanOneWait) {
  const std::vector<std::string> signIn{"open Qiandao_KaPaiUI",
                                        "tap ui MyUiManager/UICanvas/_nor/Qiandao_KaPaiUI/rect/Bt", "advance 6"};
  const std::vector<std::string> gift{"open FreeCoinsUI", TapIn(kFreeRect, "Free"), "advance 5", "close FreeCoinsUI",
                                      "advance 3"};
  const std::vector<std::string> mail{
      "open MessageRewardUI",
      "advance 1",
      "tap ui MyUiManager/UICanvas/_nor/MessageRewardUI/rect/Scroll/Content/Msg0/Button",
      "advance 4",
      "close MessageRewardUI",
      "advance 3"};
  // Not the first day of play, so the mail has its daily message.
  std::vector<std::string> c{"clock 2030-06-01T10:00:00+01:00", "prefs set GameDayTime int 3"};
  auto add = [&c](const std::vector<std::string>& more) { c.insert(c.end(), more.begin(), more.end()); };
  auto mark = [&c] {
    c.push_back("state");
    return c.size() - 1;
  };
  add(signIn);
  add(gift);
  add(mail);
  const size_t ahead = mark();
  c.push_back("clock 2026-03-02T10:00:00+01:00");  // set right again
  c.push_back("advance 1");
  const size_t back = mark();
  c.push_back("clock 2026-03-02T10:20:01+01:00");
  const size_t twentyMinutes = mark();
  add(gift);
  const size_t giftAgain = mark();
  c.push_back("clock 2026-03-03T10:00:00+01:00");
  const size_t nextDay = mark();
  add(signIn);
  add(mail);
  const size_t claimed = mark();
  add(signIn);
  const size_t again = mark();
  const auto a = OnMap(c);
  ASSERT_EQ(a.size(), c.size());

  EXPECT_EQ(a[ahead]["signin"]["number"], 1);
  EXPECT_EQ(a[back]["signin"]["canClaim"], false) << "claimed within the last day";
  EXPECT_EQ(a[back]["messages"], json::array());
  EXPECT_GT(a[back]["freeCoins"]["gift"]["remaining"].get<int>(), 0);
  EXPECT_LE(a[back]["freeCoins"]["gift"]["remaining"].get<int>(), 20 * 60) << "locked for more than one wait";
  EXPECT_EQ(a[twentyMinutes]["freeCoins"]["gift"]["ready"], true);
  EXPECT_GE(a[giftAgain]["coins"].get<int>() - a[twentyMinutes]["coins"].get<int>(), 1000);
  EXPECT_EQ(a[nextDay]["signin"]["canClaim"], true);
  ASSERT_EQ(a[nextDay]["messages"].size(), 1u);
  EXPECT_EQ(a[claimed]["signin"]["number"], 2);
  EXPECT_EQ(a[claimed]["messages"], json::array());
  EXPECT_GE(a[claimed]["coins"].get<int>() - a[nextDay]["coins"].get<int>(),
            a[nextDay]["messages"][0]["reward"]["Coins"].get<int>());
  // Nothing pays twice for it.
  EXPECT_EQ(a[again]["coins"], a[claimed]["coins"]);
  EXPECT_EQ(a[again]["signin"]["number"], 2);
  EXPECT_EQ(a[again]["messages"], json::array());
  EXPECT_EQ(SavedCoins(), a[again]["coins"]);
}

}  // namespace
}  // namespace e2e
