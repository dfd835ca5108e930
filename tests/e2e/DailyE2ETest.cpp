// The sign-in, the lucky wheel and the free coins through the real binary: claims on simulated
// days, a paid spin that stops on its drawn segment, the gift's timer, and a video prize that
// is reported twice but paid once.
#include <map>

#include "tests/e2e/TableE2ESupport.h"

namespace e2e {
namespace {

class DailyE2E : public FolderE2E {
 protected:
  // The windows open over a card table that stays.
  std::vector<json> Run(const std::vector<std::string>& commands, const std::string& options = "") {
    return RunOn("GameScene", commands, options);
  }
};

// The path of the open window's button whose path ends with `tail`, from a `state` answer.
std::string Button(const json& state, const std::string& tail) {
  for (const json& w : state["windows"])
    for (const json& b : w["buttons"]) {
      const std::string p = b["path"];
      if (p.size() >= tail.size() && p.compare(p.size() - tail.size(), tail.size(), tail) == 0) return p;
    }
  return "";
}

std::string Day(int day, const char* time = "09:00:00") {
  char buf[64];
  std::snprintf(buf, sizeof buf, "clock 2026-03-%02dT%s+01:00", day, time);
  return buf;
}

// The sign-in window's claim button, opened on `day`; the claim and the reward window's show.
std::vector<std::string> ClaimOn(int day) {
  return {Day(day), "open Qiandao_KaPaiUI", "tap ui MyUiManager/UICanvas/_nor/Qiandao_KaPaiUI/rect/Bt", "advance 6",
          "state"};
}

TEST_F(DailyE2E, SevenClaimsPayTheCycleInOrderAndASkippedDayContinuesIt) {
  std::vector<std::string> commands{Day(2), "open Qiandao_KaPaiUI", "state", "close Qiandao_KaPaiUI", "advance 1"};
  // Days 2..8 with day 5 skipped, then the eighth claim on day 10 starts again.
  const int days[] = {2, 3, 4, 6, 7, 8, 9, 10};
  for (int d : days)
    for (const std::string& c : ClaimOn(d)) commands.push_back(c);
  commands.push_back("open Qiandao_KaPaiUI");
  commands.push_back("tap ui MyUiManager/UICanvas/_nor/Qiandao_KaPaiUI/rect/Bt");
  commands.push_back("advance 6");
  commands.push_back("state");
  const auto a = Run(commands);
  ASSERT_EQ(a.size(), commands.size());
  const json& first = a[2];
  ASSERT_EQ(Button(first, "/rect/Bt"), "MyUiManager/UICanvas/_nor/Qiandao_KaPaiUI/rect/Bt") << first["windows"].dump();
  const json days7 = first["signin"]["days"];
  int coins = first["coins"];
  for (size_t k = 0; k < std::size(days); ++k) {
    const json& s = a[5 + k * 5 + 4];
    const json& day = days7[k % 7];
    SCOPED_TRACE("claim " + std::to_string(k + 1));
    EXPECT_EQ(s["signin"]["number"], k % 7 + 1);
    EXPECT_EQ(s["signin"]["claimedToday"], true);
    const int now = s["coins"];
    // Coins pay their amount, an item leaves the coins alone; a box pays one of its entries.
    if (day.contains("type")) {
      EXPECT_EQ(now - coins, day["type"] == "Coins" ? day["count"].get<int>() : 0);
    }
    coins = now;
  }
  // A second claim the same day pays nothing.
  EXPECT_EQ(a.back()["coins"], coins);
  EXPECT_EQ(a.back()["signin"]["number"], 1);
}

TEST_F(DailyE2E, APaidSpinLandsOnTheDrawnSegmentAndPaysIt) {
  // The wheel scene loads under the transition's cover, which takes taps again 2.05 s after the tap.
  const auto a =
      Run({"open FreeCoinsUI", "tap ui MyUiManager/UICanvas/_nor/FreeCoinsUI/rect/Wheel", "advance 2.2", "state",
           "tap ui Canvas/ZhuanPanScene/Panel/btCoin", "advance 0.5", "state", "advance 8", "state"});
  ASSERT_EQ(a.size(), 9u);
  EXPECT_EQ(a[3]["scene"], "ZhuanPanScene") << a[3].dump();
  const int before = a[3]["coins"];
  const json spinning = a[6]["wheel"];
  EXPECT_EQ(spinning["spinning"], true);
  // The spin button hides while the disc turns, so a second tap finds nothing to press.
  EXPECT_EQ(a[3]["wheel"]["buttons"].dump().find("Panel/btCoin") != std::string::npos, true) << a[3]["wheel"].dump();
  EXPECT_EQ(spinning["buttons"].dump().find("Panel/btCoin"), std::string::npos);
  const json stopped = a[8]["wheel"];
  EXPECT_EQ(stopped["spinning"], false);
  EXPECT_EQ(stopped["pointerSegment"], stopped["drawn"]);
  const json prize = stopped["prize"];
  const int expected = before - 2500 + (prize["type"] == "Coins" ? prize["amount"].get<int>() : 0);
  EXPECT_EQ(a[8]["coins"], expected) << "charged or paid more than once";
  EXPECT_EQ(stopped["bar"], 1);
}

TEST_F(DailyE2E, TheGiftIsRefusedBeforeTwentyMinutesAndPaidAfter) {
  const std::string free = "tap ui MyUiManager/UICanvas/_nor/FreeCoinsUI/rect/Free";
  const auto a = Run({"clock 2026-03-02T10:00:00+01:00", "open FreeCoinsUI", "state", free, "advance 5", "state",
                      "clock 2026-03-02T10:19:00+01:00", "open FreeCoinsUI", "advance 1", free, "advance 5", "state",
                      "clock 2026-03-02T10:20:01+01:00", "open FreeCoinsUI", "advance 1", free, "advance 5", "state"});
  ASSERT_EQ(a.size(), 18u);
  const int start = a[2]["coins"];
  const int gift = a[5]["coins"].get<int>() - start;
  EXPECT_GE(gift, 1000);
  EXPECT_LE(gift, 4500);
  EXPECT_EQ(a[11]["coins"], start + gift);
  EXPECT_EQ(a[11]["freeCoins"]["gift"]["ready"], false);
  EXPECT_EQ(a[17]["coins"].get<int>() - a[11]["coins"].get<int>(), gift);
  EXPECT_EQ(a[17]["freeCoins"]["gift"]["ready"], false);
}

TEST_F(DailyE2E, AVideoPrizeIsPaidOnceAndASkippedVideoPaysNothing) {
  const std::string ads = "tap ui MyUiManager/UICanvas/_nor/FreeCoinsUI/rect/Ads";
  const auto a = Run({"clock 2026-03-02T10:00:00+01:00",
                      "host ready isloadedVideo_Varnel true",
                      "open FreeCoinsUI",
                      "state",
                      "host video skip",
                      ads,
                      "advance 4",
                      "state",
                      "host video watch",
                      "host ready isloadedVideo_Varnel true",
                      ads,
                      "advance 3",
                      "host fire VideoAdCallBack again",
                      "state",
                      "tap ui MyUiManager/UICanvas/_nor/AdwindowsUI/rect/Cards/Card1",
                      "advance 8",
                      "state",
                      "host ready isloadedVideo_Varnel false",
                      "clock 2026-03-02T10:04:00+01:00",
                      ads,
                      "advance 1",
                      "state"},
                     "--host sim");
  ASSERT_EQ(a.size(), 22u);
  const int start = a[3]["coins"];
  EXPECT_EQ(a[7]["coins"], start) << "a skipped video paid";
  EXPECT_EQ(a[7]["freeCoins"]["adsToday"], 0);
  EXPECT_EQ(a[13]["freeCoins"]["adsToday"], 1) << "a video reported twice counted twice";
  EXPECT_TRUE(HasWindow(a[13], "AdwindowsUI"));
  const int paid = a[16]["coins"].get<int>() - start;
  EXPECT_GE(paid, 5000);
  EXPECT_LT(paid, 6000);
  EXPECT_EQ(a[13]["coins"].get<int>() - start, paid) << "the prize was not in the record when the video ended";
  // No video ready: the notice, nothing paid, the timer not started.
  EXPECT_TRUE(HasWindow(a[21], "WarnUI"));
  EXPECT_EQ(a[21]["coins"], a[16]["coins"]);
  EXPECT_EQ(a[21]["freeCoins"]["adsToday"], 1);
}

TEST_F(DailyE2E, AClaimCutShortByAKillIsFinishedOnceAtTheNextStart) {
  // What a claim writes first: the whole batch, before a kill stops it in the save folder.
  Run({"clock 2026-03-02T10:00:00+01:00", "prefs set Coin int 700",
       R"(prefs set PendingRecordBatch str [{"k":"Coin","v":1200},{"k":"QianDaoNumber","v":1},{"k":"QianDaoNumber20260302","v":1}])"});
  const auto a = Run({"clock 2026-03-02T10:00:00+01:00", "state", "prefs get PendingRecordBatch"});
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a[1]["coins"], 1200);
  EXPECT_EQ(a[1]["signin"]["number"], 1);
  EXPECT_EQ(a[1]["signin"]["claimedToday"], true);
  EXPECT_EQ(a[2]["absent"], true);
}

}  // namespace
}  // namespace e2e
