// A record that cannot be written: every claim answers that nothing was paid, leaves the coins
// and the claim as they were, tells the player once, and pays once when the record writes again.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/RecordBatch.h"
#include "game/data/UserData.h"
#include "game/features/events/Events.h"
#include "game/features/freecoins/FreeCoins.h"
#include "game/features/mail/MailBox.h"
#include "game/features/signin/SignIn.h"
#include "tests/game/features/FeatureTestSupport.h"

namespace game::featuretest {
namespace {

class SaveFull : public FeatureTest {};

TEST_F(SaveFull, AClaimTheRecordCannotTakePaysNothingAndIsThereToClaimAgain) {
  struct Case {
    const char* name;
    std::function<bool()> claim;
    bool once;  // a second claim pays nothing
  };
  const Case cases[] = {
      {"the sign-in", [] { return SignIn::Claim().has_value(); }, true},
      {"the daily mail", [] { return MailBox::ClaimDaily(0).has_value(); }, true},
      {"the free-coins gift", [] { return FreeCoins::TakeGift(1000); }, true},
      {"a video prize", [] { return FreeCoins::PayAdsPrize().has_value(); }, false},
      {"the one-time event gift", [] { return Events::ClaimGift(1); }, true},
  };
  if (!HasTables()) GTEST_SKIP() << "no generated tables";
  tp::Log::SetEcho(false);
  tp::PreferenceStore& store = tp::PreferenceStore::Current();
  int notices = 0;
  RecordBatch::SetSaveFailedNotice([&notices] { ++notices; });
  UserData::DB_GameDayTime(2);  // the mail's daily message exists from the second day of play
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notices = 0;
    const int coins = UserData::DB_Coin();
    const int freePlay = UserData::DB_Props(PropsType::FreePlay);
    store.RefuseWrites(true);
    EXPECT_FALSE(c.claim());
    store.RefuseWrites(false);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(UserData::DB_Coin(), coins);
    EXPECT_EQ(UserData::DB_Props(PropsType::FreePlay), freePlay);
    EXPECT_FALSE(store.HasKey(RecordBatch::kJournalKey));
    EXPECT_TRUE(c.claim()) << "not there to claim once the record writes again";
    EXPECT_EQ(notices, 1);
    if (c.once) {
      EXPECT_FALSE(c.claim());
    }
  }
  RecordBatch::SetSaveFailedNotice(nullptr);
}

}  // namespace
}  // namespace game::featuretest
