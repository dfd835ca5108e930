// The replay file: what the writer puts down reads back input for input, and a file damaged
// anywhere or cut short is refused with a reason, never half read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/Replay.h"
#include "engine/store/MemoryStore.h"

namespace tp {
namespace {

namespace fs = std::filesystem;

// The values strain the text form: the largest unsigned 64-bit seed, a negative offset, a negative
// int, and a string whose quotes need escaping and whose ë takes more than one byte. The damage
// cases search the written file for the seed and content literals, so a change here must be made
// there too.
ReplayHeader Header() {
  ReplayHeader h;
  h.seed = 18446744073709551615ull;  // the whole range of a seed survives the text form
  h.content = "00ff00ff00ff00ff";
  h.clockMs = 1798156800000;
  h.offsetSeconds = -18000;
  h.winnableDeals = false;
  h.ints = {{"Coin", 2500}, {"PassLevel", -1}};
  h.strings = {{"Name", "Zoë \"the\" player"}};
  return h;
}

// Frame numbers never go down, since a line with an earlier frame is refused. 1.0 / 30 has no
// exact binary form, so comparing it with == also proves that the written digits are enough to
// restore the same double. The damage cases look for 640.25, 641 and the key "h" in the written
// text.
std::vector<ReplayEvent> Inputs() {
  using K = ReplayEvent::Kind;
  return {{0, K::Drive, "scene GameScene"},
          {0, K::Frame, "", 1.0 / 30},
          {1, K::Press, "", 640.25, 360.5, 0, 0, 0},
          {1, K::Release, "", 641, 361, 0, 0, 0},
          {2, K::Move, "", 10, 20, 0, 0, 2},
          {2, K::Scroll, "", 10, 20, 0.5, -1, 0},
          {3, K::Key, "h"},
          {3, K::KeyName, "Return"},
          {3, K::Text, "12"},
          {4, K::Resize, "", 1024, 768}};
}

fs::path Scratch(const char* name) {
  const fs::path dir = fs::path(TP_BINARY_DIR) / "test-output" / "replay";
  fs::create_directories(dir);
  return dir / name;
}

std::string Written() {
  const fs::path file = Scratch("written.jsonl");
  {
    // The inner block ends the writer's life before the file is opened for reading, so no output
    // can still be waiting in it.
    ReplayWriter w(file, Header());
    for (const ReplayEvent& e : Inputs()) w.Write(e);
    w.Finish();
  }
  // Binary mode keeps the bytes as they are on disk, which the cuts by position rely on.
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Replay, WhatTheWriterWritesReadsBackInputForInput) {
  const Replay r = ParseReplay(Written());
  EXPECT_EQ(r.events, Inputs());
  EXPECT_EQ(r.header.seed, Header().seed);
  EXPECT_EQ(r.header.content, Header().content);
  EXPECT_EQ(r.header.clockMs, Header().clockMs);
  EXPECT_EQ(r.header.offsetSeconds, Header().offsetSeconds);
  EXPECT_EQ(r.header.winnableDeals, Header().winnableDeals);
  EXPECT_EQ(r.header.ints, Header().ints);
  EXPECT_EQ(r.header.strings, Header().strings);
}

TEST(Replay, ADamagedOrCutFileIsRefusedWithItsReason) {
  const std::string good = Written();
  // The file ends in a newline, so the search starts one byte before it and finds the newline that
  // closes the line above. In "a\nb\n" it starts at 2, finds 1 and gives 2, the start of "b".
  const size_t endLine = good.rfind('\n', good.size() - 2) + 1;
  // Only the first match is changed, in a copy. A pattern that is not found fails the check and
  // then makes std::string::replace throw, so no row can pass on undamaged bytes.
  auto replace = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
  };
  // Changing a line also upsets the checksum, so the rows that expect another reason prove that
  // the more specific check reports first. Turning 641 into 642 stays valid JSON and in range,
  // which leaves the checksum to notice it. The long frame keeps the remaining digits of
  // 0.0333..., so its dt becomes 9 followed by a row of threes.
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "empty"},
      {"cut inside a line", good.substr(0, good.size() / 2), "cut short"},
      {"cut before the end line", good.substr(0, endLine), "end line is missing"},
      {"an input changed", replace("641", "642"), "checksum"},
      {"an input taken out", replace("{\"f\":3,\"key\":\"h\"}\n", ""), "input count"},
      {"something after the end", good + good.substr(endLine), "after the end"},
      {"not JSON", replace("{\"f\":2,\"move\"", "{\"f\":2;\"move\""), "not a JSON object"},
      {"frames going back", replace("{\"f\":3,\"key\"", "{\"f\":0,\"key\""), "earlier"},
      {"a pointer far off", replace("640.25", "1e300"), "out of range"},
      {"a frame too long", replace("\"dt\":0.03", "\"dt\":9"), "out of range"},
      {"two kinds at once", replace("\"key\":\"h\"", "\"key\":\"h\",\"text\":\"h\""), "one kind"},
      {"an unknown format", replace("\"tripeaksReplay\":1", "\"tripeaksReplay\":2"), "format"},
      {"a seed that is no number", replace("18446744073709551615", "12x"), "seed"},
      {"no content hash", replace("\"content\":\"00ff00ff00ff00ff\",", ""), "content"},
  };
  for (const Case& c : cases) {
    try {
      ParseReplay(c.bytes);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const ReplayError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

TEST(Replay, TheSaveComesBackWithEveryKeyOfItsOwnKind) {
  MemoryStore from, to;
  from.SetInt("Coin", 1);  // reads as the default 1 of a string probe too
  from.SetInt("Level", 2);
  from.SetString("Day", "20261224");
  from.SetString("Empty", "");
  // This key exists only in the target, so it shows whether restoring clears what was there
  // before.
  to.SetInt("Stale", 5);
  ReplayHeader h;
  SnapshotSave(from, h);
  // The header line gets an end line for zero inputs, because the parser refuses a text without
  // one.
  RestoreSave(ParseReplay(WithEnd(ToJson(h).dump() + "\n", 0)).header, to);
  EXPECT_EQ(to.Keys(), from.Keys());
  // The fallbacks 9 and "x" differ from the stored values, so a key that is lost or restored as
  // the other kind shows up. For "Empty" this tells a stored empty string from an absent key.
  EXPECT_EQ(to.GetInt("Coin", 9), 1);
  EXPECT_EQ(to.GetInt("Level", 9), 2);
  EXPECT_EQ(to.GetString("Day", "x"), "20261224");
  EXPECT_EQ(to.GetString("Empty", "x"), "");
  EXPECT_FALSE(to.HasKey("Stale"));
}

}  // namespace
}  // namespace tp
