// The shop through the real binary on the simulated host: a coin pack bought once, a cancelled
// purchase, a success reported twice, and a success that arrives only after the game was
// started again; a success nobody asked for pays nothing; a map line bought once.
#include "tests/e2e/TableE2ESupport.h"

namespace e2e {
namespace {

// The shop opens over the map, which stays.
class ShopE2E : public FolderE2E {
 protected:
  std::vector<json> Run(const std::vector<std::string>& commands, const std::string& options = "") {
    return RunOn("MainScene", commands, options);
  }
};

constexpr const char* kShop = "MyUiManager/UICanvas/_nor/ShopUI/rect/";
const std::string kBuyCoins1 = std::string("tap ui ") + kShop + "Items/Panel1/Item0/Buy";  // row 3: 6000 coins
constexpr const char* kProduct = "varnel.tripeaks.coins.1";

TEST_F(ShopE2E, EachStoreAnswerPaysOnceOrNotAtAll) {
  const std::vector<std::string> first{
      "advance 1",  // the store's prices arrive
      "open ShopUI",
      "tap ui " + std::string(kShop) + "Tabs/Tab1",
      "state",
      kBuyCoins1,
      "state",
      "host pay success",
      "advance 6",
      "state",  // 3..8
      kBuyCoins1,
      "host pay cancel",
      "advance 1",
      "state",  // 9..12
      kBuyCoins1,
      "host pay duplicate",
      "advance 6",
      "state",  // 13..16
      "host fire VarnelPaySuccessCallBack varnel.tripeaks.coins.2",
      "advance 6",
      "state",  // 17..19
      kBuyCoins1,
      "host pay late",
      "close ShopUI",
      "advance 1",
      "state",  // 20..24: killed before it arrives
  };
  const auto a = Run(first, "--host sim");
  ASSERT_EQ(a.size(), first.size());
  const json& open = a[3];
  EXPECT_EQ(open["shop"]["tab"], 1);
  EXPECT_EQ(open["shop"]["prices"][1][0], "US$1.99") << open["shop"].dump();
  bool listed = false;
  for (const json& w : open["windows"])
    for (const json& b : w["buttons"]) listed = listed || b["path"] == std::string(kShop) + "Items/Panel1/Item0/Buy";
  EXPECT_TRUE(listed) << open["windows"].dump();

  const int start = open["coins"];
  EXPECT_EQ(a[5]["host"]["pendingPurchase"], kProduct);
  EXPECT_EQ(a[5]["coins"], start) << "nothing before the store answers";
  EXPECT_EQ(a[8]["coins"], start + 6000) << "bought";
  EXPECT_EQ(a[12]["coins"], start + 6000) << "cancelled";
  EXPECT_EQ(a[16]["coins"], start + 12000) << "a success reported twice pays once";
  EXPECT_EQ(a[19]["coins"], start + 12000) << "a success nobody asked for";
  EXPECT_EQ(a[24]["coins"], start + 12000);
  EXPECT_EQ(a[24]["host"]["awaitingGrant"], json::array({kProduct}));

  // Started again: the store delivers the late success (twice); it pays once.
  const std::vector<std::string> second{"state",     std::string("host fire VarnelPaySuccessCallBack ") + kProduct,
                                        "advance 6", std::string("host fire VarnelPaySuccessCallBack ") + kProduct,
                                        "advance 6", "state"};
  const auto b = Run(second, "--host sim");
  ASSERT_EQ(b.size(), second.size());
  EXPECT_EQ(b[0]["coins"], start + 12000);
  EXPECT_EQ(b[5]["coins"], start + 18000);
  EXPECT_EQ(b[5]["host"]["awaitingGrant"], json::array());
}

TEST_F(ShopE2E, BuyingLineBOpensItAndPaysItsCoinsOnce) {
  const std::string buy = "MyUiManager/UICanvas/_nor/BuyMapUI/rect/Buy";
  const std::vector<std::string> commands{"advance 1",          "open BuyMapUI", "state", "tap ui " + buy,
                                          "host pay duplicate", "advance 6",     "state"};
  const auto a = Run(commands, "--host sim");
  ASSERT_EQ(a.size(), commands.size());
  bool listed = false;
  for (const json& w : a[2]["windows"])
    for (const json& b : w["buttons"]) listed = listed || b["path"] == buy;
  EXPECT_TRUE(listed) << a[2]["windows"].dump();
  EXPECT_EQ(a[2]["shop"]["linesBought"], json::array({false, false, false}));
  EXPECT_EQ(a[6]["shop"]["linesBought"], json::array({true, false, false}));
  EXPECT_EQ(a[6]["coins"].get<int>() - a[2]["coins"].get<int>(), 5000);
}

}  // namespace
}  // namespace e2e
