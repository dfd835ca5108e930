// Signals: listeners hear an emit in the order they connected; a disconnected one or one whose
// owner is being destroyed hears nothing more; the list may change while an emit runs.
#include "engine/scene/Signal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "tests/engine/scene/EngineFixture.h"

namespace tp::testing {
namespace {

using SignalTest = EngineTest;

struct Listener : Component {
  std::string TypeName() const override { return "Listener"; }
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Listener>(*this); }
};

TEST_F(SignalTest, ListenersHearInOrderUntilDisconnectedOrTheirOwnerGoes) {
  Signal<int, const std::string&> coins;
  std::vector<std::string> heard;
  Node* node = Make("hud");
  auto* owner = node->AddComponent<Listener>();
  Connection first =
      coins.Connect([&](int n, const std::string& why) { heard.push_back("a" + std::to_string(n) + why); });
  coins.Connect(owner, [&](int n, const std::string&) { heard.push_back("b" + std::to_string(n)); });
  coins.Emit(5, "win");
  EXPECT_EQ(heard, (std::vector<std::string>{"a5win", "b5"}));

  first.Disconnect();
  EXPECT_FALSE(first.Connected());
  node->Destroy();  // dying at once, gone at the end of the frame: already deaf
  coins.Emit(6, "undo");
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_EQ(coins.Listeners(), 0u) << "the dead owner's listener is dropped";
  first.Disconnect();  // twice is harmless
}

TEST_F(SignalTest, AnEmitWalksTheListAsItStoodButSkipsOnesDisconnectedOnTheWay) {
  Signal<> ended;
  std::vector<int> order;
  Connection second;
  ended.Connect([&] {
    order.push_back(1);
    second.Disconnect();
    ended.Connect([&] { order.push_back(3); });
  });
  second = ended.Connect([&] { order.push_back(2); });
  ended.Emit();
  EXPECT_EQ(order, (std::vector<int>{1})) << "the disconnected one is skipped, the new one waits";
  ended.Emit();
  EXPECT_EQ(order, (std::vector<int>{1, 1, 3}));
}

// A signal seldom emitted does not gather the listeners of owners long gone.
TEST_F(SignalTest, ConnectingDropsTheListenersOfOwnersThatWent) {
  Signal<> seldom;
  for (int scene = 0; scene < 5; ++scene) {
    Node* node = Make("table");
    seldom.Connect(node->AddComponent<Listener>(), [] {});
    node->Destroy();
  }
  EXPECT_EQ(seldom.Listeners(), 1u) << "only the last owner's, still dying, is left";
}

TEST_F(SignalTest, AConnectionOutlivingItsSignalDisconnectsSafely) {
  Connection c;
  {
    Signal<int> gone;
    c = gone.Connect([](int) {});
    EXPECT_TRUE(c.Connected());
  }
  EXPECT_FALSE(c.Connected());
  c.Disconnect();
}

}  // namespace
}  // namespace tp::testing
