// The bridge against the recording fake host in Android mode and with no host on a desktop
// build: advertisements, purchases, prices, the social account, the log lines and bad input.
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/data/RecordBatch.h"
#include "game/data/UserData.h"
#include "tests/game/platform/PlatformTestSupport.h"

namespace game::platformtest {
namespace {

using FieldList = std::vector<std::pair<std::string, std::string>>;

// ---- Interstitials -------------------------------------------------------------------------

TEST_F(BridgeTest, InterstitialRuleByLevelPurchaseGapAndReadiness) {
  // One row per condition. `shown` and `lastMoved` are separate because an advertisement that was
  // not ready still takes the time without being shown.
  struct Case {
    const char* what;
    int passLevel;
    bool bought;
    int lastAgo;  // seconds since the last interstitial; -1 = never
    bool ready;
    bool shown;
    bool lastMoved;
    const char* entry;  // the log entry sent, or ""
  };
  // The limits are tried from both sides: level 49 against 50, and 299 s against 300 s. The
  // purchase row uses level 200 and no earlier advertisement, so only the purchase can be what
  // stops it.
  const Case cases[] = {
      {"level 49 never", 49, false, -1, true, false, false, ""},
      {"level 50 first time", 50, false, -1, true, true, true, "chaping"},
      {"after a purchase never", 200, true, -1, true, false, false, ""},
      {"299 s after the last", 50, false, 299, true, false, false, ""},
      {"300 s after the last", 50, false, 300, true, true, true, "chaping"},
      {"none ready: time still taken", 50, false, -1, false, false, true, "chaping2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Installs an empty store and a new fake host, so neither the purchase mark nor the last time
    // carries over from the row before.
    StartBridge(true);
    UserData::DB_PassLevel(c.passLevel);
    // The same mark a successful purchase leaves, set directly to keep the store flow out of this
    // test.
    if (c.bought) Prefs().SetInt("payremenber", 1);
    // The manual clock stands still during the call, so `now` is exactly the time showinsads
    // writes. With lastAgo 299, `before` is now - 299; with -1 the key stays unset and 0 stands
    // for it.
    const int now = SDKVarnel::GetNowTime();
    const int before = c.lastAgo < 0 ? 0 : now - c.lastAgo;
    if (c.lastAgo >= 0) Prefs().SetInt("LastAdsInsTime", before);
    host->SetBool("isloaded_Ins_My__Varnel", c.ready);

    EXPECT_EQ(bridge->showinsads("胜利"), c.shown);
    EXPECT_EQ(CallCount("ShowInsADVarnel"), c.shown ? 1u : 0u);
    // A refusal by level, purchase or gap must leave the old time, or every refused try would push
    // the next advertisement further away.
    EXPECT_EQ(Prefs().GetInt("LastAdsInsTime", 0), c.lastMoved ? now : before);
    auto entries = Entries();
    // An empty string in the row means no entry at all. Entries() keeps only VarnelLog lines, so
    // the log-in line sent at the start does not count here.
    if (*c.entry) {
      ASSERT_EQ(entries.size(), 1u);
      EXPECT_EQ(entries[0], std::make_pair(std::string(c.entry), std::string("胜利")));
    } else {
      EXPECT_TRUE(entries.empty());
    }
    // Taken down by hand so the next row can start its own engine. The test framework calls
    // TearDown once more after the last row, so it has to stand being run twice.
    TearDown();
  }
}

// Follows one run over time, where the table above sets up each state on its own: shown at 0 s,
// refused at 299 s, shown at 300 s, then refused for good once something is bought.
TEST_F(BridgeTest, InterstitialAtMostOncePer300SecondsAndNeverAfterAPurchase) {
  StartBridge(true);
  UserData::DB_PassLevel(50);
  ASSERT_TRUE(bridge->showinsads("失败"));
  const int first = Prefs().GetInt("LastAdsInsTime", 0);
  // 299 s and then 1 s more make exactly 300. If the refused try at 299 had moved the stored time,
  // the one at 300 would be refused too.
  tp::Clock::Advance(299);
  EXPECT_FALSE(bridge->showinsads("失败"));
  EXPECT_EQ(Prefs().GetInt("LastAdsInsTime", 0), first);
  tp::Clock::Advance(1);
  EXPECT_TRUE(bridge->showinsads("重玩"));

  bridge->Pay("varnel.tripeaks.coins.1");
  host->Fire("VarnelPaySuccessCallBack", "varnel.tripeaks.coins.1");
  // A higher level and 10000 s of waiting satisfy the level and gap rules, which leaves the
  // purchase as the only reason to refuse.
  UserData::DB_PassLevel(210);
  tp::Clock::Advance(10000);
  EXPECT_FALSE(bridge->showinsads("退出"));
  // The two are those at 0 s and at 300 s.
  EXPECT_EQ(CallCount("ShowInsADVarnel"), 2u);
}

TEST_F(BridgeTest, InterstitialOffAndroidShowsNothingButTakesTheTime) {
  StartBridge(false);
  UserData::DB_PassLevel(80);
  EXPECT_FALSE(bridge->showinsads("胜利"));
  // The time is written although the answer was false, just as when a host has no advertisement
  // ready.
  EXPECT_EQ(Prefs().GetInt("LastAdsInsTime", 0), SDKVarnel::GetNowTime());
  // A development build on a host-less Android answers "shown" without any host.
  TearDown();
  // The arguments are platform, host and development build: Android, none, yes.
  StartBridge(PlatformKind::Android, false, true);
  UserData::DB_PassLevel(80);
  EXPECT_TRUE(bridge->showinsads("胜利"));
}

// ---- Rewarded videos -----------------------------------------------------------------------

TEST_F(BridgeTest, VideoFlowPaysThePlacementAskedForOrWarnsWhenNotReady) {
  // All four get a payer below, so a reward that reached the wrong window would show up as an
  // extra key in `paid`.
  const char* placements[] = {"FreeUIAds", "WinAdsUI", "LoseAdsUI", "LoseBuyMoreCard"};
  for (const char* placement : placements) {
    for (bool ready : {true, false}) {
      SCOPED_TRACE(std::string(placement) + (ready ? " ready" : " not ready"));
      StartBridge(true);
      std::map<std::string, int> paid;
      // The comma expression counts the payment and then returns true, which tells the bridge that
      // the window was there to take it.
      for (const char* p : placements) SDKVarnel::SetVideoReward(p, [&paid, p] { return ++paid[p], true; });
      host->SetBool("isloadedVideo_Varnel", ready);

      bridge->ShowVideoAd(placement);
      // The placement is remembered here because the host's callback does not have to name it.
      EXPECT_EQ(bridge->lastid, placement);
      using E = std::pair<std::string, std::string>;
      // showvideo1 records the request; the second entry tells how it went, showvideo2 for a video
      // that was ready and showvideo0 for one that was not.
      EXPECT_EQ(Entries(),
                (std::vector<E>{{"showvideo1", placement}, {ready ? "showvideo2" : "showvideo0", placement}}));
      EXPECT_EQ(CallCount("ShowVideoVarnel"), ready ? 1u : 0u);
      EXPECT_EQ(warnings, ready ? std::vector<std::string>{} : std::vector<std::string>{"Ad loading..."});
      if (ready) {
        // The payload is deliberately meaningless: the reward must follow lastid, not what the
        // host sends.
        host->Fire("VideoAdCallBack", "anything at all");
        // Comparing the whole map proves both that the right placement was paid once and that no
        // other payer ran, since a key appears only when its payer is called.
        EXPECT_EQ(paid, (std::map<std::string, int>{{placement, 1}}));
      } else {
        EXPECT_TRUE(paid.empty());
      }
      TearDown();
    }
  }
}

TEST_F(BridgeTest, VideoCallbackWithItsWindowGoneOrUnknownPlacementPaysNothing) {
  StartBridge(true);
  // A payer that returns false reports that it could not pay; the bridge then only logs it.
  SDKVarnel::SetVideoReward("WinAdsUI", [] { return false; });  // the win screen has closed
  bridge->ShowVideoAd("WinAdsUI");
  host->Fire("VideoAdCallBack", "");
  EXPECT_TRUE(tp::Log::Contains("its window is gone"));
  // No payer was set for this name, which is a different case from a payer that refuses, and it
  // has its own log text.
  bridge->ShowVideoAd("SomewhereElse");
  host->Fire("VideoAdCallBack", "");
  EXPECT_TRUE(tp::Log::Contains("pays nothing"));

  // The test callback names its own placement; lastid then stays until the next video.
  int lose = 0;
  SDKVarnel::SetVideoReward("LoseAdsUI", [&lose] { return ++lose, true; });
  // This callback pays the placement in its payload and leaves it in lastid, replacing
  // "SomewhereElse". The plain callback after it therefore pays LoseAdsUI again, which makes 2.
  host->Fire("VideoAdCallBackTest", "LoseAdsUI");
  host->Fire("VideoAdCallBack", "");
  EXPECT_EQ(lose, 2);
}

// The desktop build claims a video is available, yet the request ends after its first entry: no
// showvideo2 or showvideo0 follows and no notice comes up.
TEST_F(BridgeTest, VideoWithoutHostOnDesktopOnlyLogsTheRequest) {
  StartBridge(false);
  EXPECT_TRUE(bridge->checkVideoad());
  bridge->ShowVideoAd("FreeUIAds");
  using E = std::pair<std::string, std::string>;
  EXPECT_EQ(Entries(), (std::vector<E>{{"showvideo1", "FreeUIAds"}}));
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(bridge->lastid, "FreeUIAds");
}

// ---- Purchases -----------------------------------------------------------------------------

TEST_F(BridgeTest, PurchaseGrantsTheShopRowOfTheProduct) {
  // One resource event expected at the host: the currency's name in the log and the amount.
  struct Grant {
    std::string currency;
    int amount;
  };
  // `reward` is what the window shows and the record gains, `events` what analytics hears, in the
  // order of the calls.
  struct Case {
    const char* sku;
    RewardMap reward;
    std::vector<Grant> events;
    int lineOpened;  // 0 = none
  };
  // The christmas products pay rows 29 and 30 although the test table names those rows "xmas.a"
  // and "xmas.b", so they cannot be found by PayStr. Goods go by column: row 29 is 20000, 5, 0, 0,
  // 4, which gives coins, Wild and, in the fifth column, Times. The zeros between appear neither
  // in the reward nor in the events.
  const Case cases[] = {
      {"varnel.tripeaks.coins.1", {{PropsType::Coins, 5000}}, {{"金币", 5000}}, 0},
      {"varnel.tripeaks.wild.1", {{PropsType::Wild, 3}, {PropsType::Volcano, 2}}, {{"Wild", 3}, {"Volcano", 2}}, 0},
      {"varnel.tripeaks.christmas.1",
       {{PropsType::Coins, 20000}, {PropsType::Wild, 5}, {PropsType::Times, 4}},
       {{"金币", 20000}, {"Wild", 5}, {"Times", 4}},
       0},
      {"varnel.tripeaks.christmas.2",
       {{PropsType::Coins, 50000}, {PropsType::Wild, 10}},
       {{"金币", 50000}, {"Wild", 10}},
       0},
      {"varnel.tripeaks.open.1", {{PropsType::Coins, 800}}, {{"金币", 800}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sku);
    StartBridge(true);
    std::vector<int> linesTold;
    // Stands in for the map, which is told when a purchase opens a line.
    SDKVarnel::SetMapLineBought([&linesTold](int line) { linesTold.push_back(line); });

    bridge->Pay(c.sku);
    EXPECT_EQ(host->CallsOf("varnel_Pay").size(), 1u);
    EXPECT_TRUE(rewards.empty()) << "nothing is granted before the store says so";
    EXPECT_EQ(Prefs().GetInt("payremenber", 0), 0);

    // Coins are compared by difference, because the balance need not start at 0. The other goods
    // are compared by their full count, as the store is new for each row.
    const int coinsBefore = UserData::DB_Coin();
    host->Fire("VarnelPaySuccessCallBack", c.sku);
    EXPECT_EQ(Prefs().GetInt("payremenber", 0), 1);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0], c.reward);
    // Credited by the purchase itself: the reward window only shows it.
    for (const auto& [type, count] : c.reward)
      EXPECT_EQ(type == PropsType::Coins ? UserData::DB_Coin() - coinsBefore : UserData::DB_Props(type), count);
    using E = std::pair<std::string, std::string>;
    EXPECT_EQ(Entries(), (std::vector<E>{{"clickpay", c.sku}, {"payok", c.sku}}));
    auto native = host->CallsOf("AaddResourceEventWithFlowType");
    // Has to hold before the loop, which reads native[i] for each expected event.
    ASSERT_EQ(native.size(), c.events.size());
    for (size_t i = 0; i < c.events.size(); ++i)
      EXPECT_EQ(native[i].args,
                (HostArgs{1, c.events[i].currency, c.events[i].amount, std::string("内购"), std::string(c.sku)}));
    // Checks all three lines, so a purchase that opened the wrong one fails too. With lineOpened 0
    // each of them has to be closed.
    for (int line = 1; line <= 3; ++line) EXPECT_EQ(UserData::DB_IsBuyMapLine(line), line == c.lineOpened);
    EXPECT_EQ(linesTold, c.lineOpened ? std::vector<int>{c.lineOpened} : std::vector<int>{});
    TearDown();
  }
}

TEST_F(BridgeTest, FailedPurchaseChangesNothing) {
  StartBridge(true);
  bridge->Pay("varnel.tripeaks.coins.1");
  host->Fire("VarnelPayFailureCallBack", "varnel.tripeaks.coins.1");
  EXPECT_TRUE(rewards.empty());
  // The mark matters beyond the purchase itself: once set, it turns interstitials off for good.
  EXPECT_EQ(Prefs().GetInt("payremenber", 0), 0);
}

// The desktop development build stands in for the store and grants inside Pay, so no callback is
// fired. iOS without a host does not, and the same call grants nothing there.
TEST_F(BridgeTest, PurchaseWithoutNativeSideSucceedsAtOnceExceptOnIOS) {
  StartBridge(false);
  bridge->Pay("varnel.tripeaks.wild.1");
  EXPECT_EQ(rewards, (std::vector<RewardMap>{{{PropsType::Wild, 3}, {PropsType::Volcano, 2}}}));
  // With no host the resource event goes to the diagnostic log, where its last two fields before
  // the tail can be read.
  EXPECT_TRUE(tp::Log::Contains("itemType:内购|itemid:varnel.tripeaks.wild.1|"));
  TearDown();

  StartBridge(PlatformKind::IOS, false, false);
  bridge->Pay("varnel.tripeaks.coins.1");
  EXPECT_TRUE(rewards.empty());
  // Called on the bridge directly, as there is no fake host to fire it. A success without an order
  // id needs a recorded request, and Pay left none.
  bridge->VarnelPaySuccessCallBack("varnel.tripeaks.coins.1");
  EXPECT_TRUE(rewards.empty()) << "nothing was asked of a store";
}

TEST_F(BridgeTest, WithoutAStoreTheShopSaysPurchasesAreNotAvailable) {
  struct Case {
    const char* what;
    PlatformKind platform;
    bool developmentBuild;
    const char* notice;
  };
  // The desktop development build is missing here on purpose: it grants at once, as the test above
  // shows.
  const Case cases[] = {
      {"Android without its host", PlatformKind::Android, false, SDKVarnel::kPurchasesNotAvailable},
      {"Android development build without its host", PlatformKind::Android, true, SDKVarnel::kPurchasesNotAvailable},
      {"a desktop release build", PlatformKind::Other, false, SDKVarnel::kNoStoreInThisBuild},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartBridge(c.platform, false, c.developmentBuild);
    const int coins = UserData::DB_Coin();
    bridge->Pay("varnel.tripeaks.coins.1");
    EXPECT_EQ(warnings, std::vector<std::string>{c.notice});
    EXPECT_TRUE(rewards.empty());
    EXPECT_EQ(UserData::DB_Coin(), coins);
    // A request left behind here would let a later success without an order id be paid.
    EXPECT_TRUE(SDKVarnel::PendingPurchases().empty());
    TearDown();
  }
}

// A purchase pays once per payment the store delivers: by its order id when the store names one
// (whatever came before it, asked for or not), else only against a purchase the player asked for.
TEST_F(BridgeTest, PurchaseSuccessPaysOnlyWhatWasAskedForAndOnlyOnce) {
  // The things that can happen to a purchase, in whatever order a case lists them.
  enum Kind { kPay, kSuccess, kFailure, kRestart };
  // For kSuccess, `sku` is the store's whole payload, which may be a product alone or
  // "product#order". kRestart does not use it.
  struct Step {
    Kind kind;
    const char* sku;
  };
  // `stillPending` holds the requests left after the last step, in the form PendingPurchases()
  // returns them.
  struct Case {
    const char* what;
    std::vector<Step> steps;
    int coinsGained;
    size_t rewardsShown;
    std::vector<std::string> stillPending;
  };
  const char* coins = "varnel.tripeaks.coins.1";  // 5000 coins
  const char* wild = "varnel.tripeaks.wild.1";    // no coins
  // Without an order id each success uses up one request: two requests and three successes pay
  // twice, 2 x 5000 = 10000. With an id, the id alone decides: GPA.1 pays even after a failure or
  // with no request, but only the first time, while GPA.1 and GPA.2 pay 5000 each. A "#" with
  // nothing after it counts as neither form, so it pays nothing and the request stays.
  const Case cases[] = {
      {"asked and paid", {{kPay, coins}, {kSuccess, coins}}, 5000, 1, {}},
      {"a success reported twice", {{kPay, coins}, {kSuccess, coins}, {kSuccess, coins}}, 5000, 1, {}},
      {"a success nobody asked for", {{kSuccess, coins}}, 0, 0, {}},
      {"a success for another product", {{kPay, wild}, {kSuccess, coins}}, 0, 0, {wild}},
      {"a success after the failure", {{kPay, coins}, {kFailure, coins}, {kSuccess, coins}}, 0, 0, {}},
      {"a late success after a restart", {{kPay, coins}, {kRestart, ""}, {kSuccess, coins}}, 5000, 1, {}},
      {"bought twice",
       {{kPay, coins}, {kPay, coins}, {kSuccess, coins}, {kSuccess, coins}, {kSuccess, coins}},
       10000,
       2,
       {}},
      {"an unknown product", {{kPay, "no.such.product"}, {kSuccess, "no.such.product"}}, 0, 0, {}},
      {"an order delivered after the failure",
       {{kPay, coins}, {kFailure, coins}, {kSuccess, "varnel.tripeaks.coins.1#GPA.1"}},
       5000,
       1,
       {}},
      {"an order nobody asked for in this run", {{kSuccess, "varnel.tripeaks.coins.1#GPA.1"}}, 5000, 1, {}},
      {"an order delivered twice, across a restart",
       {{kPay, coins},
        {kSuccess, "varnel.tripeaks.coins.1#GPA.1"},
        {kRestart, ""},
        {kSuccess, "varnel.tripeaks.coins.1#GPA.1"}},
       5000,
       1,
       {}},
      {"two orders",
       {{kSuccess, "varnel.tripeaks.coins.1#GPA.1"}, {kSuccess, "varnel.tripeaks.coins.1#GPA.2"}},
       10000,
       2,
       {}},
      {"an order without an id", {{kPay, coins}, {kSuccess, "varnel.tripeaks.coins.1#"}}, 0, 0, {coins}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartBridge(true);
    const int before = UserData::DB_Coin();
    // Replays the steps on one bridge. Restart() replaces the bridge but keeps the store and the
    // host, so requests and granted orders have to survive in the record.
    for (const Step& s : c.steps) {
      if (s.kind == kPay) bridge->Pay(s.sku);
      if (s.kind == kSuccess) host->Fire("VarnelPaySuccessCallBack", s.sku);
      if (s.kind == kFailure) host->Fire("VarnelPayFailureCallBack", s.sku);
      if (s.kind == kRestart) Restart();
    }
    EXPECT_EQ(UserData::DB_Coin() - before, c.coinsGained);
    EXPECT_EQ(rewards.size(), c.rewardsShown);
    // Shows that a request is neither lost nor left over: a success for coins must not use up the
    // request for wild.
    EXPECT_EQ(SDKVarnel::PendingPurchases(), c.stillPending);
    TearDown();
  }
}

TEST_F(BridgeTest, AGrantCutShortByAKillLandsOnceAtTheNextStart) {
  StartBridge(true);
  // Leaves a request in the record, which the journal below empties as part of the same grant.
  bridge->Pay("varnel.tripeaks.open.1");
  // The run died with the grant written whole to the journal but not yet applied.
  Prefs().SetString(
      RecordBatch::kJournalKey,
      R"([{"k":"payremenber","v":1},{"k":"Coin","v":10800},{"k":"IsBuyMapLine1","v":1},{"k":"PendingPurchases","v":""}])");
  Restart();
  // The journal holds final values, not additions, so landing it gives exactly 10800 however often
  // it were applied.
  EXPECT_EQ(UserData::DB_Coin(), 10800);
  EXPECT_TRUE(UserData::DB_IsBuyMapLine(1));
  // Carries no order id, and the landed journal has emptied PendingPurchases, so there is no
  // request left for it to use up.
  host->Fire("VarnelPaySuccessCallBack", "varnel.tripeaks.open.1");  // the store reports it again
  EXPECT_EQ(UserData::DB_Coin(), 10800);
  EXPECT_TRUE(rewards.empty());
}

// Killed with the grant of an order in the journal: the next start lands it, order included, so
// the store's delivery of the same order at that start pays nothing more.
TEST_F(BridgeTest, AnOrderCutShortByAKillIsGrantedOnceAtTheNextStart) {
  StartBridge(true);
  // Besides the coins, the journal carries the list of granted orders, each closed by a bar. Coins
  // and order land together, so the order cannot be forgotten once its coins are there.
  Prefs().SetString(RecordBatch::kJournalKey,
                    R"([{"k":"payremenber","v":1},{"k":"Coin","v":15000},{"k":"PendingPurchases","v":""},)"
                    R"({"k":"GrantedPurchaseOrders","v":"GPA.9|"}])");
  Restart();
  EXPECT_EQ(UserData::DB_Coin(), 15000);
  // GPA.9 is in the list the journal brought, so the balance stays at 15000.
  host->Fire("VarnelPaySuccessCallBack", "varnel.tripeaks.coins.1#GPA.9");
  EXPECT_EQ(UserData::DB_Coin(), 15000);
  EXPECT_TRUE(rewards.empty());
  // A new id shows that the list blocks only the orders it names: 15000 + 5000 = 20000, with no
  // request pending.
  host->Fire("VarnelPaySuccessCallBack", "varnel.tripeaks.coins.1#GPA.10");
  EXPECT_EQ(UserData::DB_Coin(), 20000);
  EXPECT_EQ(SDKVarnel::GrantedOrders(), (std::vector<std::string>{"GPA.9", "GPA.10"}));
}

TEST_F(BridgeTest, PurchaseCallbackWithoutItsTableFailsQuietly) {
  StartBridge(true);
  // A data folder without DataShop.txt. The process id in its name keeps test runs side by side
  // apart.
  const fs::path empty = fs::path(TP_BINARY_DIR) / "test-output" / "platform" / ("empty-" + std::to_string(::getpid()));
  fs::create_directories(empty);
  tp::DataFolder::SetRoot(empty);
  // Needed after the change of folder: a table already loaded would otherwise go on serving the
  // purchase.
  DataShop::Release();
  bridge->Pay("varnel.tripeaks.coins.1");
  host->Fire("VarnelPaySuccessCallBack", "varnel.tripeaks.coins.1");
  EXPECT_TRUE(rewards.empty());
  // The failure ends at the callback's dispatch, which logs the callback's name instead of letting
  // the error out to the host.
  EXPECT_TRUE(tp::Log::Contains("callback VarnelPaySuccessCallBack failed"));
}

// ---- Prices --------------------------------------------------------------------------------

TEST_F(BridgeTest, SetPricesStoresWellFormedEntriesOfOurProductsOnly) {
  struct Case {
    const char* payload;
    const char* coins1;  // GetPayPrice("varnel.tripeaks.coins.1") afterwards
  };
  // Entries end at "|", and "#" parts the product from its label. "A#B" gives "A", as the label
  // stops at the next "#". Short or foreign entries such as "x#1" are skipped without spoiling the
  // good one after them.
  const Case cases[] = {
      {"varnel.tripeaks.coins.1#€2,29|x|", "€2,29"},
      {"", "$..."},
      {"|||", "$..."},
      {"varnel.tripeaks.coins.1", "$..."},   // no "#"
      {"varnel.tripeaks.coins.1#", "$..."},  // an empty label reads as unknown
      {"x#1|abcd#2|varnel.tripeaks.coins.1#A#B|", "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payload);
    StartBridge(true);
    // "$..." is the answer while the store has not sent a price, so the refused payloads have to
    // lead back to the same text.
    EXPECT_EQ(bridge->GetPayPrice("varnel.tripeaks.coins.1"), "$...");
    host->Fire("SDK_SetPrices", c.payload);
    EXPECT_EQ(bridge->GetPayPrice("varnel.tripeaks.coins.1"), c.coins1);
    // Another product of ours, not in the payload, keeps its unknown price.
    EXPECT_EQ(bridge->GetPayPrice("varnel.tripeaks.coins.2"), "$...");
    TearDown();
  }
}

// Prices are kept in the same preference store as the game's record, under the product's name. An
// entry is therefore stored only for a product of the catalogue; otherwise a product called "Coin"
// would write over the player's balance.
TEST_F(BridgeTest, SetPricesCannotWriteOtherPreferenceKeys) {
  StartBridge(true);
  UserData::DB_Coin(300);
  host->Fire("SDK_SetPrices", "Coin#999999|payremenber#1|unknown.product#$1");
  EXPECT_EQ(UserData::DB_Coin(), 300);
  EXPECT_EQ(Prefs().GetInt("payremenber", 0), 0);
  EXPECT_FALSE(Prefs().HasKey("unknown.product"));
  // payPrice is the built-in list price, which is separate from the label GetPayPrice returns.
  EXPECT_EQ(bridge->payPrice.at("varnel.tripeaks.coins.1"), "$1.99") << "the list price stays as catalogued";
}

// ---- The social account ----------------------------------------------------------------------

TEST_F(BridgeTest, AccountInfoUnescapesItsFieldsAndIgnoresShortPayloads) {
  StartBridge(true);
  // The fields are parted by "-", so a dash inside a field travels as "Varnel": "AnnVarnelMarie"
  // is stored as "Ann-Marie" and "aVarnelb.jpg" as "a-b.jpg". The order is id, name, one unused
  // field, picture and link. The "@" in the addresses is stored as it came.
  host->Fire("SDKFBinfo",
             "1234-AnnVarnelMarie-unused-https@//pics.example/aVarnelb.jpg-https@//social.example/AnnVarnelMarie");
  EXPECT_EQ(Prefs().GetString("SDKFBFID"), "1234");
  EXPECT_EQ(Prefs().GetString("SDKFBname"), "Ann-Marie");
  EXPECT_EQ(Prefs().GetString("SDKFBFImage"), "https@//pics.example/a-b.jpg");
  EXPECT_EQ(Prefs().GetString("SDKFBFlinnk"), "https@//social.example/Ann-Marie");

  // None, two and four fields, against the five needed. A short payload must not be stored in
  // part, so the earlier name has to stand.
  for (const char* bad : {"", "99-Bob", "99-Bob-x-https@//p.example/b.png"}) {
    SCOPED_TRACE(bad);
    // Cleared for each payload, so that the message found below belongs to this one.
    tp::Log::Clear();
    host->Fire("SDKFBinfo", bad);
    EXPECT_EQ(Prefs().GetString("SDKFBname"), "Ann-Marie");
    EXPECT_TRUE(tp::Log::Contains("SDKFBinfo with"));
    EXPECT_FALSE(tp::Log::Contains("Bob")) << "account data stays out of the diagnostic log";
  }
}

TEST_F(BridgeTest, QuestionsAnswerTrueWithoutHostAndAskTheHostOnAndroid) {
  // With nobody to ask, each question has a fixed answer, and it is yes.
  StartBridge(false);
  EXPECT_TRUE(bridge->fbloginstates());
  EXPECT_TRUE(bridge->SDK_isloaded_Ins_My_Trelvex_Android());
  EXPECT_EQ(bridge->GETDEBUG(), 1);
  TearDown();
  StartBridge(true);
  // Both answers are the opposite of those without a host, so a match proves that they came from
  // the host.
  host->SetBool("fbcheckloginstate", false);
  host->SetInt("DebugVarnel", 0);
  EXPECT_FALSE(bridge->fbloginstates());
  EXPECT_EQ(bridge->GETDEBUG(), 0);
  bridge->haoping1();
  bridge->ClickLogin();
  EXPECT_EQ(CallCount("varnel_haoping"), 1u);
  EXPECT_EQ(CallCount("fblogin"), 1u);
}

// ---- Log lines -------------------------------------------------------------------------------

// Every analytics operation's line, field by field: what comes before the common tail and after.
void CheckLogLines(BridgeTest& t, SDKVarnel& bridge, const std::function<std::vector<std::string>()>& sent,
                   bool android) {
  // `head` and `after` are the fields before and after the common tail. They are lists, not maps,
  // because the order counts and "currencys" appears twice in a resource line.
  struct Case {
    const char* what;
    std::function<void()> act;
    FieldList head;
    FieldList after;
  };
  // Only the level lines change their words with the platform. The resource lines below expect the
  // same words on both.
  const std::string enter = android ? "Enter" : "进入";
  const std::string win = android ? "Win" : "过关";
  const std::string fail = android ? "Fail" : "失败";
  // The level number sent runs on across the lines: line a adds 0, b 214, c 414 and d 564. So
  // level 5 of line b goes out as 219, 12 of c as 426 and 7 of d as 571.
  const std::vector<Case> cases{
      {"gain",
       [&] { bridge.AaddResourceEventWithFlowType(1, "金币", 250, "任务", "7"); },
       {{"ALIType", "ResourceData"},
        {"thisState", "获得"},
        {"currencys", "金币"},
        {"amount", "250"},
        {"currencys", "金币"},
        {"itemType", "任务"},
        {"itemid", "7"}},
       {}},
      {"spend",
       [&] { bridge.AaddResourceEventWithFlowType(0, "FreePlay", 1, "玩", "Lv.12"); },
       {{"ALIType", "ResourceData"},
        {"thisState", "消耗"},
        {"currencys", "FreePlay"},
        {"amount", "1"},
        {"currencys", "FreePlay"},
        {"itemType", "玩"},
        {"itemid", "Lv.12"}},
       {}},
      {"named entry",
       [&] { bridge.Upmylog("PlayUI_NoCoins", 12); },
       {{"ALIType", "VarnelLog"}, {"lognames", "PlayUI_NoCoins"}},
       {{"logvalue", "12"}}},
      // The entered line keeps its odd "score:0 | " field as it has always been sent.
      {"entered, line b",
       [&] { bridge.GAengterlevel(5, 1234, LevelType::UI1); },
       {{"ALIType", "LevelDataA"},
        {"thisState", enter},
        {"level", "219"},
        {"score", "0 "},
        {" thislevelusegold", "0"},
        {"shengyucard", "0"},
        {"ingamegold", "1234"}},
       {}},
      {"won, line c",
       [&] { bridge.GACompletelevel(12, 300, 40, 6, 1234, LevelType::UI2); },
       {{"ALIType", "LevelDataC"},
        {"thisState", win},
        {"level", "426"},
        {"score", "300"},
        {"thislevelusegold", "40"},
        {"shengyucard", "6"},
        {"ingamegold", "1234"}},
       {}},
      {"lost, line d",
       [&] { bridge.GAFaillevel(7, 90, 20, 0, 1234, LevelType::UI3); },
       {{"ALIType", "LevelDataD"},
        {"thisState", fail},
        {"level", "571"},
        {"score", "90"},
        {"thislevelusegold", "20"},
        {"shengyucard", "0"},
        {"ingamegold", "1234"}},
       {}},
      {"won, line a",
       [&] { bridge.GACompletelevel(20, 5, 1, 2, 1234, LevelType::Gamel); },
       {{"ALIType", "LevelDataA"},
        {"thisState", win},
        {"level", "20"},
        {"score", "5"},
        {"thislevelusegold", "1"},
        {"shengyucard", "2"},
        {"ingamegold", "1234"}},
       {}},
  };
  // The first-use time is in seconds and was taken at the start of the bridge, when the manual
  // clock stood at kStartMs.
  const std::string regtime = std::to_string(kStartMs / 1000);
  int logNumber = 2;  // the log-in line took 1
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t before = sent().size();
    c.act();
    auto lines = sent();
    // One operation sends exactly one line. It also makes lines.back() below the line of this
    // case.
    ASSERT_EQ(lines.size(), before + 1);
    FieldList expected = c.head;
    // The tail reads the state the caller set: maxid is the passed level and nowgold the coins.
    // LOGID joins the device id, the current time, a dash and the running number, which goes up by
    // one with each line.
    FieldList tail{{"maxid", "60"},
                   {"nowgold", "1234"},
                   {"regtime", regtime},
                   {"regday", "20260310"},
                   {"LOGID", "dev7" + std::to_string(UserData::GetNowTime()) + "-" + std::to_string(logNumber++)}};
    expected.insert(expected.end(), tail.begin(), tail.end());
    // The named entry is the case that needs this: its logvalue comes after the tail, not next to
    // its name.
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    EXPECT_EQ(Fields(lines.back()), expected) << lines.back();
    // Checked on its own because Fields() gives the same list with or without the closing bar.
    EXPECT_EQ(lines.back().back(), '|');
  }
  (void)t;
  // The store keeps the next number to use: the seven cases take 2 to 8, which leaves 9.
  EXPECT_EQ(tp::PreferenceStore::Current().GetInt("logid", 0), logNumber);
}

TEST_F(BridgeTest, LogLinesFieldByFieldOnAndroidAndOnDesktop) {
  for (bool android : {true, false}) {
    SCOPED_TRACE(android ? "android, fake host" : "desktop, no host");
    StartBridge(android);
    // Level, coins and device id are the values CheckLogLines expects in the tail. The log-in line
    // went out before they were set, so it is not compared there.
    UserData::DB_PassLevel(60);
    UserData::DB_Coin(1234);
    bridge->Receive("setUIDDEVID", "dev7");
    // Sent() is a protected member of the fixture, so the free function gets it wrapped in a
    // lambda.
    CheckLogLines(
        *this, *bridge, [this] { return Sent(); }, android);
    TearDown();
  }
}

TEST_F(BridgeTest, LoginLineAtStartAndFirstUseTimeKeptForGood) {
  StartBridge(true);
  auto lines = Sent();
  ASSERT_EQ(lines.size(), 1u);
  auto f = Fields(lines[0]);
  // Guards the reads of f[0] and f[1] below.
  ASSERT_GE(f.size(), 3u);
  EXPECT_EQ(f[0], (std::pair<std::string, std::string>{"ALIType", "login"}));
  EXPECT_EQ(f[1], (std::pair<std::string, std::string>{"lognames", "SDKVarnel"}));
  EXPECT_EQ(Prefs().GetInt("kapaiRegTimeint", 0), kStartMs / 1000);
  EXPECT_EQ(Prefs().GetString("kapaiRegTime"), "20260310");
  // A later run keeps the first-use values and the running log number.
  tp::Clock::Advance(86400 * 3);
  // Drops the bridge but not the preference store, so the next Create() acts as a later run over
  // the same record.
  SDKVarnel::ResetForTests();
  engine->StepFrames(1);
  bridge = &SDKVarnel::Create();
  engine->StepFrames(1);
  bridge->Upmylog("x", "1");
  auto last = Fields(Sent().back());
  // In a named entry the fields run ALIType, lognames, maxid, nowgold, regtime, regday, LOGID, so
  // 4 to 6 are the ones checked. regtime still shows the first day although the clock is three
  // days on.
  EXPECT_EQ(last[4], (std::pair<std::string, std::string>{"regtime", std::to_string(kStartMs / 1000)}));
  EXPECT_EQ(last[5], (std::pair<std::string, std::string>{"regday", "20260310"}));
  // The first log-in took 1, the second 2, and this entry takes 3.
  EXPECT_TRUE(last[6].second.ends_with("-3"));
}

// On Android a line goes to the host or nowhere. Unlike on the desktop, it is not written to the
// diagnostic log instead.
TEST_F(BridgeTest, AndroidWithoutHostDropsTheLines) {
  StartBridge(PlatformKind::Android, false, false);
  bridge->Upmylog("clickpay", "x");
  EXPECT_FALSE(tp::Log::Contains("ALIType:"));
}

TEST_F(BridgeTest, CompletedLevelMilestonesAndLevelNumbersAcrossLines) {
  StartBridge(true);
  // Level 12 of line c goes out as 414 + 12 = 426 and sets off no ggevent3.
  bridge->GACompletelevel(12, 300, 0, 0, 0, LevelType::UI2);
  EXPECT_EQ(host->CallsOf("Completelevel")[0].args, (HostArgs{426, 300}));
  EXPECT_TRUE(host->CallsOf("ggevent3").empty());

  // Finished twice, so that the second time shows the milestone is sent once. The mark under its
  // own name in the store is what remembers it.
  bridge->GACompletelevel(3, 10, 0, 0, 0, LevelType::Gamel);
  bridge->GACompletelevel(3, 10, 0, 0, 0, LevelType::Gamel);
  EXPECT_EQ(host->CallsOf("ggevent3").size(), 1u);
  EXPECT_EQ(Prefs().GetInt("ggevent3", 0), 1);
  // The milestone goes out before the level's own call.
  size_t milestone = 0, completed = 0;
  // Finds the place of each call in the host's record. `completed` takes the first Completelevel
  // for level 3, passing over the one for 426, and 0 means not found yet. If it were never found
  // it would stay 0 and the comparison below would fail.
  for (size_t i = 0; i < host->calls.size(); ++i) {
    if (host->calls[i].method == "ggevent3") milestone = i;
    if (host->calls[i].method == "Completelevel" && completed == 0 && i > 0 && host->calls[i].args[0] == HostArg(3))
      completed = i;
  }
  EXPECT_LT(milestone, completed);

  // Levels 1 and 11 have milestones and level 2 has none, so not every early level sends one.
  for (int level : {1, 11, 2, 10}) bridge->GACompletelevel(level, 0, 0, 0, 0, LevelType::Gamel);
  EXPECT_EQ(host->CallsOf("ggevent1").size(), 1u);
  EXPECT_EQ(host->CallsOf("ggevent11").size(), 1u);
  EXPECT_TRUE(host->CallsOf("ggevent2").empty());
  bridge->GAengterlevel(100, 0, LevelType::UI3);
  bridge->GAFaillevel(1, 7, 0, 0, 0, LevelType::UI1);
  // The start and the failure use the same running numbers: 564 + 100 = 664 for line d and 214 + 1
  // = 215 for line b.
  EXPECT_EQ(host->CallsOf("engterlevel")[0].args, (HostArgs{664}));
  EXPECT_EQ(host->CallsOf("Faillevel")[0].args, (HostArgs{215, 7}));
}

TEST_F(BridgeTest, NamedEntryWithYesOrNoSendsNothing) {
  StartBridge(true);
  const size_t before = Sent().size();
  // The number is checked as well as the lines: a withheld entry must not use one up, or the
  // sequence would show a gap.
  const int logid = Prefs().GetInt("logid", 0);
  bridge->Upmylog("Lv.3", "Yes");
  bridge->Upmylog("Lv.3", "No");
  EXPECT_EQ(Sent().size(), before);
  EXPECT_EQ(Prefs().GetInt("logid", 0), logid);
  bridge->Upmylog("Lv.3", "yes");  // only the exact words are withheld
  EXPECT_EQ(Sent().size(), before + 1);
}

// ---- Life and bad input ----------------------------------------------------------------------

TEST_F(BridgeTest, OneBridgeSurvivesSceneChangesAndASecondDestroysItself) {
  StartBridge(true);
  auto& scenes = tp::SceneManager::Global();
  scenes.RegisterScene("PlatformTestA", [](tp::Node&) {});
  // Building this scene adds a second bridge while the first is alive.
  scenes.RegisterScene("PlatformTestB", [](tp::Node& root) { root.AddChild("Bridge2")->AddComponent<SDKVarnel>(); });
  // Set to a value the bridge does not use, so the 30 read at the end must have been set during
  // the scene changes.
  engine->SetTargetFrameRate(60);
  scenes.LoadScene("PlatformTestA");
  engine->StepFrames(1);
  scenes.LoadScene("PlatformTestB");
  engine->StepFrames(2);
  // The first bridge has to stay the instance. If the second had taken its place before going,
  // Instance would no longer match `bridge`.
  EXPECT_EQ(SDKVarnel::Instance.Get(), bridge);
  EXPECT_EQ(scenes.SceneRoot().Find("Bridge2"), nullptr);
  EXPECT_EQ(engine->TargetFrameRate(), 30);
  EXPECT_EQ(Sent().size(), 1u) << "the second bridge sent no log-in line";
  // The host's callbacks must still reach the first bridge after the second is gone.
  host->Fire("SDK_SetPrices", "varnel.tripeaks.open.1#X1|");
  EXPECT_EQ(bridge->GetPayPrice("varnel.tripeaks.open.1"), "X1");
}

TEST_F(BridgeTest, CallbacksThatCannotBeServedAreLoggedNotFatal) {
  StartBridge(true);
  host->Fire("NoSuchCallback", "x");
  EXPECT_TRUE(tp::Log::Contains("unknown callback NoSuchCallback"));
  // An empty payload is fine for this callback; that it arrived shows in iosdebugint.
  host->Fire("iosdebug", "");
  EXPECT_EQ(bridge->iosdebugint, 1);
  bridge->GetNode()->Destroy();
  // The destroyed bridge is gone after this frame, so the check of Instance has to wait for it.
  engine->StepFrames(1);
  EXPECT_FALSE(SDKVarnel::Instance.Alive());
  // The host outlives the bridge, so a late callback can find nobody to take it. It is then logged
  // and pays nothing.
  host->Fire("VideoAdCallBack", "");
  host->Fire("VarnelPaySuccessCallBack", "varnel.tripeaks.coins.1");
  EXPECT_TRUE(rewards.empty());
  EXPECT_TRUE(tp::Log::Contains("no bridge"));
}

}  // namespace
}  // namespace game::platformtest
