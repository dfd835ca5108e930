#include <gtest/gtest.h>

#include <sstream>

#include "engine/app/Driver.h"
#include "engine/store/MemoryStore.h"
#include "tests/engine/scene/EngineFixture.h"

namespace tp::testing {
namespace {

using Json = Driver::Json;

class DriverTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    PreferenceStore::Install(std::make_unique<MemoryStore>());
    driver = std::make_unique<Driver>(*engine);
  }
  Json Ask(const std::string& line) { return Json::parse(driver->Execute(line)); }
  std::unique_ptr<Driver> driver;
};

TEST_F(DriverTest, LaterSubsystemsAddCommandsAndStateFields) {
  // Until the part that provides it registers, a command says so.
  EXPECT_EQ(Ask("sounds"), (Json{{"error", "sounds not available"}}));
  std::vector<std::string> seen;
  Driver::AddCommand("tap", [&](Driver&, const Driver::Request& r) {
    seen.push_back("tap:" + r.words);
    return Json();
  });
  Driver::AddCommand("tap  card", [&](Driver&, const Driver::Request& r) {
    if (r.args.size() != 1) throw DriverError("usage: tap card SLOT");
    seen.push_back("card " + r.args[0]);
    return Json{{"slot", Driver::ParseInteger(r.args[0], "SLOT")}};
  });
  Driver::AddStateField("coins", [] { return 250; });
  Driver::AddStateField("broken", []() -> Json { throw std::runtime_error("no table"); });

  EXPECT_EQ(Ask("tap card 7"), (Json{{"slot", 7}}));  // the longer registered phrase wins
  EXPECT_EQ(Ask("tap stock"), (Json{{"ok", true}}));  // a null answer means ok
  EXPECT_EQ(seen, (std::vector<std::string>{"card 7", "tap:tap"}));
  EXPECT_EQ(Ask("tap card x")["error"], "tap card: SLOT must be an integer, not \"x\"");
  EXPECT_EQ(Ask("tap card")["error"], "tap card: usage: tap card SLOT");

  Json state = Ask("state");
  EXPECT_EQ(state["coins"], 250);
  EXPECT_EQ(state["broken"]["error"], "no table");  // one failing field does not cost the answer
  EXPECT_TRUE(state.contains("scene"));
}

TEST_F(DriverTest, PreferencesKeepTheirKind) {
  struct Case {
    std::string set;
    std::string get;
    Json expected;
  };
  const Case cases[] = {
      {"prefs set a int -7", "prefs get a", Json{{"key", "a"}, {"int", -7}}},
      {"prefs set b str 12", "prefs get b", Json{{"key", "b"}, {"str", "12"}}},
      {"prefs set c str  spaced   out ", "prefs get c", Json{{"key", "c"}, {"str", "spaced   out"}}},
      {"prefs set d int 2147483647", "prefs get d", Json{{"key", "d"}, {"int", 2147483647}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ask(c.set), (Json{{"ok", true}})) << c.set;
    EXPECT_EQ(Ask(c.get), c.expected) << c.get;
  }
  for (const char* bad : {"prefs set e int 2147483648", "prefs set e int 1.5", "prefs set e float 1", "prefs set e"})
    EXPECT_TRUE(Ask(bad).contains("error")) << bad;
  EXPECT_FALSE(PreferenceStore::Current().HasKey("e"));
}

TEST_F(DriverTest, RunStopsAtQuitAndAnswersEveryLine) {
  std::istringstream in("frames 2\r\n\nnonsense\nquit\nframes 5\n");
  std::ostringstream out;
  driver->Run(in, out);
  std::istringstream lines(out.str());
  std::vector<Json> answers;
  for (std::string l; std::getline(lines, l);) answers.push_back(Json::parse(l));
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(answers[0]["frame"], 2);
  EXPECT_TRUE(answers[1].contains("error"));
  EXPECT_TRUE(answers[2].contains("error"));
  EXPECT_EQ(engine->FrameCount(), 2u);
}

TEST_F(DriverTest, SceneCommandLoadsAtOnce) {
  SceneManager::Global().RegisterScene("MainScene", [](Node& root) { root.AddChild("map"); });
  Json j = Ask("scene MainScene");
  EXPECT_EQ(j["scene"], "MainScene");
  EXPECT_NE(SceneManager::Global().SceneRoot().Find("map"), nullptr);
  EXPECT_TRUE(Ask("scene Elsewhere").contains("error"));
  EXPECT_TRUE(Ask("advance -1").contains("error"));
  EXPECT_TRUE(Ask("advance 1e9").contains("error"));
}

}  // namespace
}  // namespace tp::testing
