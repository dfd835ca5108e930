// The level dialog through the real game binary, where the player's coins fall short of the
// entry: the go-to-shop prompt says why first, nothing is charged, and its button leads on to
// the shop.
#include <gtest/gtest.h>

#include "tests/e2e/TableE2ESupport.h"

namespace e2e {
namespace {

const std::string kPlayUiRoot = "MyUiManager/UICanvas/_nor/";

class PlayUIE2E : public FolderE2E {};

TEST_F(PlayUIE2E, PlayWithoutTheCoinsOpensTheShopPromptThenTheShop) {
  for (const char* button : {"rect/Go", "rect/Close"}) {
    SCOPED_TRACE(button);
    fs::remove_all(dir / "save");
    Run({"prefs set PassLevel int 37", "prefs set Coin int 10", "quit"});
    const auto a =
        RunOn("MainScene", {"frames 3", "advance 2", "tap node 37", "advance 0.5",
                            "tap ui " + kPlayUiRoot + "PlayUI/rect/Play", "advance 1", "state", "prefs get Coin",
                            "tap ui " + kPlayUiRoot + "GOShopTipUI/" + button, "advance 1", "state", "quit"});
    ASSERT_EQ(a.size(), 12u);
    const json& prompt = a[6];
    EXPECT_EQ(prompt["scene"], "MainScene");
    EXPECT_TRUE(HasWindow(prompt, "GOShopTipUI")) << prompt["windows"].dump();
    EXPECT_FALSE(HasWindow(prompt, "ShopUI")) << "the prompt comes before the shop";
    EXPECT_EQ(a[7]["int"], 10) << "nothing is charged";
    const json& shop = a[10];
    EXPECT_FALSE(HasWindow(shop, "GOShopTipUI"));
    EXPECT_TRUE(HasWindow(shop, "ShopUI")) << shop["windows"].dump();
  }
}

}  // namespace
}  // namespace e2e
