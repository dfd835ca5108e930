// Every gain and spend of the daily features reaches the bridge's resource event once, with
// its source and item id.
#include <gtest/gtest.h>

#include "game/data/UserData.h"
#include "game/features/freecoins/FreeCoins.h"
#include "game/features/signin/SignIn.h"
#include "game/features/wheel/ZhuanPan.h"
#include "tests/game/features/FeatureTestSupport.h"

namespace game::featuretest {
namespace {

using FeatureAnalyticsTest = FeatureTest;

// The cases run in order on one shared store with the clock standing at noon, so each refused case
// depends on the paying case just before it. Reordering them would change which one reports.
TEST_F(FeatureAnalyticsTest, EachPaymentReportsOneResourceEvent) {
  if (!HasTables() || !HasArt()) GTEST_SKIP() << "the generated data is not built";
  // The seed source is static and outlives the test, so it is pinned here for a repeatable spin
  // and cleared again at the end.
  ZhuanPan::seedSource = [] { return 7u; };
  // 3000 covers the 2500 the paid spin costs, even without the gains of the earlier cases.
  UserData::DB_Coin(3000);
  struct Case {
    const char* what;
    std::function<void()> act;
    HostArgs first;  // the first event the action reports
    size_t events;
  };
  const SignInDay day1 = SignIn::Day(0);
  const Case cases[] = {
      {"sign-in day 1",
       [] { SignIn::Claim(); },
       {1, std::string("金币"), day1.count, std::string("签到"), std::string("0")},
       1},
      {"second sign-in the same day", [] { SignIn::Claim(); }, {}, 0},
      {"gift",
       [] { FreeCoins::TakeGift(1200); },
       {1, std::string("金币"), 1200, std::string("免费奖励"), std::string("0")},
       1},
      {"gift refused", [] { FreeCoins::TakeGift(1200); }, {}, 0},
      {"paid spin",
       [this] {
         tp::SceneManager::Global().LoadScene("ZhuanPanScene");
         Frames(2);
         ZhuanPan::instance->Click();
       },
       {0, std::string("金币"), 2500, std::string("转盘"), std::string("0")},
       2},
  };
  // The first case expects a single coin event carrying the day's count, which holds only if day 1
  // is a plain reward and not a box.
  ASSERT_FALSE(day1.IsBox());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host->calls.clear();
    c.act();
    const auto events = host->CallsOf("AaddResourceEventWithFlowType");
    ASSERT_EQ(events.size(), c.events);
    // Refused actions leave the list empty, so indexing is skipped for them. The paid spin reports
    // two events, of which only the first, the 2500 spent, is compared.
    if (c.events) {
      EXPECT_EQ(events[0].args, c.first);
    }
  }
  ZhuanPan::seedSource = nullptr;
}

}  // namespace
}  // namespace game::featuretest
