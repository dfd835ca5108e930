/*
 * Drives the engine through text command lines and checks the JSON answers. Execute takes one line
 * and returns one answer, turning errors into an "error" field, while Run does the same for a
 * whole stream until quit. Commands and state fields are registered on Driver itself, and each
 * handler receives the matched words and the remaining arguments. The tests cover matching, number
 * limits, preferences, dates, scenes and the size of error answers.
 */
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
  // The base set-up comes first because the driver is built on the inherited engine. A new
  // MemoryStore for each test means that no key is left over from the one before.
  void SetUp() override {
    EngineTest::SetUp();
    PreferenceStore::Install(std::make_unique<MemoryStore>());
    driver = std::make_unique<Driver>(*engine);
  }
  // The parse throws on text that is not JSON, so a malformed answer fails whichever test asked.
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
  // The double space is deliberate: the phrase must still match "tap card" typed with one, and
  // errors name it that way.
  Driver::AddCommand("tap  card", [&](Driver&, const Driver::Request& r) {
    // The exception does not leave Execute; it comes back as an error with the command's phrase in
    // front, as the "usage" check below shows.
    if (r.args.size() != 1) throw DriverError("usage: tap card SLOT");
    seen.push_back("card " + r.args[0]);
    return Json{{"slot", Driver::ParseInteger(r.args[0], "SLOT")}};
  });
  Driver::AddStateField("coins", [] { return 250; });
  Driver::AddStateField("broken", []() -> Json { throw std::runtime_error("no table"); });

  EXPECT_EQ(Ask("tap card 7"), (Json{{"slot", 7}}));  // the longer registered phrase wins
  EXPECT_EQ(Ask("tap stock"), (Json{{"ok", true}}));  // a null answer means ok
  EXPECT_EQ(seen, (std::vector<std::string>{"card 7", "tap:tap"}));
  EXPECT_EQ(Ask("tap card x")["error"],
            "tap card: SLOT must be a whole number from -2147483648 to 2147483647, not \"x\"");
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
  // The kind is stored with the value, so the string "12" does not come back as a number. A string
  // keeps its inner spaces and loses those at both ends.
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
  // 2147483648 is one more than the largest 32-bit int. The other lines have a fraction, an
  // unknown kind and a missing value.
  for (const char* bad : {"prefs set e int 2147483648", "prefs set e int 1.5", "prefs set e float 1", "prefs set e"})
    EXPECT_TRUE(Ask(bad).contains("error")) << bad;
  EXPECT_FALSE(PreferenceStore::Current().HasKey("e"));
}

// Every command takes its numbers through the one bounded parse: nothing wraps or saturates.
TEST_F(DriverTest, NumbersOutOfRangeAreRefusedAndChangeNothing) {
  // The third argument raises the lower bound to 0, which is why -1 is refused. The cast loses
  // nothing, as the parse has already limited the value to the int range.
  Driver::AddCommand("tap card", [](Driver&, const Driver::Request& r) {
    return Json{{"slot", static_cast<int>(Driver::ParseInteger(r.args.at(0), "SLOT", 0))}};
  });
  EXPECT_EQ(Ask("tap card 18"), (Json{{"slot", 18}}));
  const char* refused[] = {
      "tap card 4294967314",  // 2^32 + 18: an int cast would tap slot 18
      "tap card -1",
      "tap card 99999999999999999999",
      "frames 108001",
      "frames -1",
      "frames 0x10",
      "frames 1e3",
      "frames 3.0",
      "advance 3600.5",
      "advance -0.1",
      "advance nan",
      "advance inf",
      "advance 1e400",
      "seed -1",
      "seed 9223372036854775808",
      "prefs set e int 2147483648",
      "prefs set e int -2147483649",
  };
  for (const char* line : refused) {
    const Json answer = Ask(line);
    ASSERT_TRUE(answer.contains("error")) << line << " -> " << answer.dump();
    // The words "must be" show that the number itself was refused; an unknown command would also
    // give an error, but without them.
    EXPECT_NE(answer["error"].get<std::string>().find("must be"), std::string::npos) << line;
  }
  // The refused lines include frames and advance, so a count of 0 proves that none of them ran
  // even part of its work.
  EXPECT_EQ(engine->FrameCount(), 0u);
  EXPECT_FALSE(PreferenceStore::Current().HasKey("e"));
}

TEST_F(DriverTest, ErrorAnswersQuoteLongInputShort) {
  // 10 << 20 is 10,485,760 bytes, so an answer that echoed its input in full would be far over the
  // limit of 2048.
  const std::string huge(10 << 20, 'x');
  for (const std::string& line : {huge, "frames " + huge, "scene " + huge, "clock " + huge,
                                  "scene " + std::string(200, '\xe4') /* lead bytes with no rest */,
                                  std::string(100, '\xc3') + std::string(100, '\xa4')}) {
    const std::string answer = driver->Execute(line);
    EXPECT_LT(answer.size(), 2048u) << line.substr(0, 20);
    // With exceptions off, the parser returns a discarded value for bad text. The inputs made of
    // broken UTF-8 must therefore be repaired before they are quoted.
    EXPECT_FALSE(Json::parse(answer, nullptr, false).is_discarded()) << answer;
  }
  EXPECT_EQ(Ask("frobnicate")["error"], "unknown command: \"frobnicate\"");
}

TEST_F(DriverTest, ClockRefusesImpossibleDates) {
  EXPECT_TRUE(Ask("clock 2026-02-30T10:00:00Z").contains("error"));
  // 2024 is a leap year, so 29 February exists and must be accepted.
  EXPECT_EQ(Ask("clock 2024-02-29T10:00:00Z")["utcMs"], 1709200800000LL);
}

TEST_F(DriverTest, RunStopsAtQuitAndAnswersEveryLine) {
  // The input mixes a Windows line end, an empty line, an unknown command and a line after quit.
  std::istringstream in("frames 2\r\n\nnonsense\nquit\nframes 5\n");
  std::ostringstream out;
  driver->Run(in, out);
  std::istringstream lines(out.str());
  std::vector<Json> answers;
  for (std::string l; std::getline(lines, l);) answers.push_back(Json::parse(l));
  // Four answers: frames, the empty line, nonsense and quit. The empty line gets an error and is
  // not skipped, so callers can pair answers with lines by counting.
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(answers[0]["frame"], 2);
  EXPECT_TRUE(answers[1].contains("error"));
  EXPECT_TRUE(answers[2].contains("error"));
  // Still 2, so the "frames 5" after quit never ran.
  EXPECT_EQ(engine->FrameCount(), 2u);
}

TEST_F(DriverTest, SceneCommandLoadsAtOnce) {
  // No frame is stepped between the command and the checks, so the scene's nodes must exist when
  // the answer comes back.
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
