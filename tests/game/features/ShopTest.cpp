// The shop window over the shipped shop table on the fake host: prices as the store reports
// them, tabs, a purchase from a product button, every row's grant, and a picture of the window
// (build folder: test-output/features/shop.png).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/gfx/Button.h"
#include "game/data/DataShop.h"
#include "game/data/UserData.h"
#include "game/platform/SimNativeHost.h"
#include "game/screens/ShopUI.h"
#include "tests/game/features/FeatureTestSupport.h"

namespace game::featuretest {
namespace {

class ShopTest : public FeatureTest {
 protected:
  void SetUp() override {
    FeatureTest::SetUp();
    DataShop::Release();
    // isgb is static, so a value left by an earlier test would make the next shop open on its
    // second tab.
    ShopUI::isgb = false;
  }
  void TearDown() override {
    DataShop::Release();
    FeatureTest::TearDown();
  }
  // A failed ASSERT returns from Tap alone. The calling test goes on, so a wrong path shows up as
  // this failure and then as whatever the missing click would have changed.
  static void Tap(ShopUI* shop, const std::string& path) {
    tp::Node* n = shop->GetNode()->Find(path);
    ASSERT_NE(n, nullptr) << path;
    n->GetComponent<tp::Button>()->Click();
  }
  static std::string Label(ShopUI* shop, const std::string& path) {
    tp::Node* n = shop->GetNode()->Find(path);
    return n ? n->GetComponent<tp::Text>()->GetText() : "<none>";
  }
};

// The shipped table read on its own: row -> the eleven amounts and the product id.
struct Row {
  // Index 0 is coins; each index n from 1 to 10 is the PropsType of that value.
  int amounts[11];
  std::string product;
};
// Parses the text file without DataShop, so the grants are checked against the table itself and
// not against the loader under test. A file that can't be opened gives no rows, which the caller's
// row count catches.
std::vector<Row> ShippedRows() {
  std::ifstream in(fs::path(TP_SOURCE_DIR) / "content" / "tables" / "DataShop.txt");
  std::vector<Row> rows;
  std::string line;
  std::getline(in, line);  // description
  std::getline(in, line);  // column names
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream ss(line);
    for (std::string c; std::getline(ss, c, '|');) cells.push_back(c);
    // One leading cell, eleven amounts and the product id make 13. getline yields no cell after a
    // trailing separator, so a line with an empty product id has 12 and is skipped.
    if (cells.size() != 13) continue;
    Row r{};
    // The leading cell is passed over: amounts[0] comes from cells[1]. stoi throws on a cell that
    // isn't a number, so a blank amount can't pass as zero.
    for (int n = 0; n < 11; ++n) r.amounts[n] = std::stoi(cells[n + 1]);
    r.product = cells[12];
    rows.push_back(r);
  }
  return rows;
}

TEST_F(ShopTest, ShowsTheStorePricesTheCoinsAndOneTabAtATime) {
  if (!HasTables()) GTEST_SKIP() << "the generated data is not built";
  UserData::DB_Coin(12345);
  // Entries are split by | and hold id#price. "bad" has no # and the last | leaves an empty entry;
  // neither may spoil the two good prices.
  SDKVarnel::Instance->SDK_SetPrices("varnel.tripeaks.1#4,49 €|varnel.tripeaks.coins.2#2,29 €|bad|");
  auto* shop = MyUiManager::OpenUI<ShopUI>();
  ASSERT_NE(shop, nullptr);
  Frames(1);
  EXPECT_EQ(Label(shop, "rect/Coin/Text"), "12,345");
  EXPECT_EQ(Label(shop, "rect/Items/Panel0/Item0/Buy/Text"), "4,49 €");
  EXPECT_EQ(Label(shop, "rect/Items/Panel1/Item1/Buy/Text"), "2,29 €") << "row 4 is label 1 of the second tab";
  EXPECT_EQ(Label(shop, "rect/Items/Panel1/Item0/Buy/Text"), "$1.99") << "no price reported: the catalogue's own";
  EXPECT_EQ(Label(shop, "rect/Items/Panel1/Item1/Amount"), "13,000");
  for (int s = 0; s < ShopUI::kSections; ++s) EXPECT_EQ(shop->bottomItems[s]->ActiveSelf(), s == 0);
  Tap(shop, "rect/Tabs/Tab3");
  for (int s = 0; s < ShopUI::kSections; ++s) EXPECT_EQ(shop->bottomItems[s]->ActiveSelf(), s == 3);

  // Asked to open on the second tab: once.
  shop->Close();
  // Lets the closed window go before it is opened again. The checks below still use the old
  // pointer, so they rely on OpenUI bringing back the same ShopUI object.
  Frames(30);
  ShopUI::isgb = true;
  MyUiManager::OpenUI<ShopUI>();
  EXPECT_EQ(shop->currentTab, 1);
  shop->Close();
  Frames(30);
  MyUiManager::OpenUI<ShopUI>();
  EXPECT_EQ(shop->currentTab, 0);
}

TEST_F(ShopTest, AProductButtonAsksTheStoreAndOnlyItsSuccessPays) {
  if (!HasTables()) GTEST_SKIP() << "the generated data is not built";
  UserData::DB_Coin(1000);
  auto* shop = MyUiManager::OpenUI<ShopUI>();
  Frames(1);
  Tap(shop, "rect/Tabs/Tab1");
  Tap(shop, "rect/Items/Panel1/Item2/Buy");  // row 5
  auto calls = host->CallsOf("varnel_Pay");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, (HostArgs{std::string("varnel.tripeaks.coins.3")}));
  EXPECT_EQ(UserData::DB_Coin(), 1000) << "nothing before the store's answer";
  host->Fire("VarnelPaySuccessCallBack", "varnel.tripeaks.coins.3");
  // Row 5 pays 32,000 coins: 1000 + 32000. No frame runs after Fire, so the credit must happen
  // inside the callback.
  EXPECT_EQ(UserData::DB_Coin(), 33000);
  Seconds(6);
  EXPECT_EQ(Label(shop, "rect/Coin/Text"), "33,000");
  EXPECT_EQ(UserData::DB_Coin(), 33000) << "the reward window only shows it";
}

// Every row of the shipped table, bought through its product id, credits exactly its amounts;
// the map-line rows also open their line.
TEST_F(ShopTest, EveryShopRowGrantsItsAmounts) {
  if (!HasTables()) GTEST_SKIP() << "the generated data is not built";
  const std::vector<Row> rows = ShippedRows();
  ASSERT_EQ(rows.size(), 34u);
  for (size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE(rows[r].product);
    // Balances carry over from row to row, so each purchase is measured as a difference from this
    // snapshot.
    int before[11];
    for (int n = 0; n < 11; ++n)
      before[n] = n == 0 ? UserData::DB_Coin() : UserData::DB_Props(static_cast<PropsType>(n));
    SDKVarnel::Instance->Pay(rows[r].product);
    host->Fire("VarnelPaySuccessCallBack", rows[r].product);
    for (int n = 0; n < 11; ++n) {
      const int now = n == 0 ? UserData::DB_Coin() : UserData::DB_Props(static_cast<PropsType>(n));
      // A negative amount in the table counts as no grant: -1 becomes max(0, -1) = 0, and the
      // balance must stay as it was.
      EXPECT_EQ(now - before[n], std::max(0, rows[r].amounts[n])) << "item " << n;
    }
    if (r >= 31) {
      EXPECT_TRUE(UserData::DB_IsBuyMapLine(static_cast<int>(r) - 30));
    }
    Seconds(8);  // the reward window has gone
  }
  EXPECT_TRUE(SDKVarnel::PendingPurchases().empty());
}

TEST_F(ShopTest, Screenshot) {
  if (!HasArt() || !HasTables()) GTEST_SKIP() << "the generated data is not built";
  PictureSetUp();
  UserData::DB_Coin(48250);
  engine->Advance(0);
  SDKVarnel::Instance->SDK_SetPrices(SimNativeHost::PriceList());
  auto* shop = MyUiManager::OpenUI<ShopUI>();
  Seconds(1);
  Picture("shop_packs");
  Tap(shop, "rect/Tabs/Tab3");
  Frames(1);
  Picture("shop_boosters");
}

}  // namespace
}  // namespace game::featuretest
