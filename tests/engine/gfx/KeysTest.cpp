// Key handlers: highest priority first, newest first among equals, the first that takes the key
// ends its round, and a handler removed during a round is not asked.
#include "engine/input/Keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Keys, HandlersAreAskedByPriorityThenNewestFirstUntilOneTakesTheKey) {
  tp::Keys::Reset();
  std::string log;
  int late = 0;
  tp::Keys::AddHandler([&](tp::Key k) {
    log += "old:" + std::string(tp::Keys::Name(k)) + " ";
    return k != tp::Key::Escape;
  });
  tp::Keys::AddHandler([&](tp::Key k) {
    log += "new:" + std::string(tp::Keys::Name(k)) + " ";
    // Takes only Escape, and on it removes the late handler before its turn comes.
    if (k == tp::Key::Escape) tp::Keys::RemoveHandler(late);
    return false;
  });
  tp::Keys::AddHandler(
      [&](tp::Key k) {
        log += "window:" + std::string(tp::Keys::Name(k)) + " ";
        return k == tp::Key::F11;
      },
      10);
  late = tp::Keys::AddHandler(
      [&](tp::Key) {
        log += "late ";
        return false;
      },
      -5);
  tp::Keys::Inject(tp::Key::F11);
  tp::Keys::Inject(tp::Key::Space);
  tp::Keys::Inject(tp::Key::Escape);
  EXPECT_EQ(log, "") << "keys wait for the frame's input step";
  tp::Keys::Process();
  EXPECT_EQ(log, "window:f11 window:space new:space old:space window:escape new:escape old:escape ");
  tp::Keys::Reset();
}

TEST(Keys, NamesReadInAnyCase) {
  for (auto [name, key] : {std::pair{"Space", tp::Key::Space}, std::pair{"ENTER", tp::Key::Enter},
                           std::pair{"z", tp::Key::Z}, std::pair{"backspace", tp::Key::Backspace},
                           std::pair{"Escape", tp::Key::Escape}, std::pair{"F11", tp::Key::F11}}) {
    ASSERT_TRUE(tp::Keys::FromName(name)) << name;
    EXPECT_EQ(*tp::Keys::FromName(name), key) << name;
  }
  EXPECT_FALSE(tp::Keys::FromName("f12"));
  EXPECT_FALSE(tp::Keys::FromName(""));
}

}  // namespace
