// Runs the content tool's data subcommands as a person would, on files written by a .NET peer
// and on broken input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// An exit code of -1 means that the command did not end by a normal exit, so it can never be taken
// for success.
struct ToolRun {
  int exitCode = -1;
  std::string out, err;
};

// Gives each test a folder named after it, emptied at the start and not at the end, so the files
// of the last run stay there to look at.
class DataToolE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(TP_BINARY_DIR) / "e2e-tool" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  // Runs the tool through the shell and waits for it. `args` is pasted in as it stands, so callers
  // quote their paths. A run of more than 60 seconds is ended by `timeout`, which gives a non-zero
  // exit code and so shows up as a failed command.
  ToolRun Tool(const std::string& args) {
    fs::path out = dir / "out.txt", err = dir / "err.txt";
    std::string cmd =
        "timeout 60 '" + std::string(TP_TOOL_BIN) + "' " + args + " > '" + out.string() + "' 2> '" + err.string() + "'";
    int status = std::system(cmd.c_str());
    ToolRun r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Two streams are used because inserting an empty file sets the stream's fail bit, and a
    // shared stream would then drop whatever came after it.
    std::stringstream o, e;
    o << std::ifstream(out).rdbuf();
    e << std::ifstream(err).rdbuf();
    r.out = o.str();
    r.err = e.str();
    return r;
  }
  // The path comes back already in single quotes, ready for a command line but not for use as a
  // file path.
  static std::string Fixture(const char* name) {
    return "'" + (fs::path(TP_FIXTURES_DIR) / "dotnet" / name).string() + "'";
  }
  fs::path dir;
};

TEST_F(DataToolE2E, LevelShowPrintsTheDotNetLevel) {
  ToolRun r = Tool("level show " + Fixture("a001"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  json level = json::parse(r.out);
  EXPECT_EQ(level["entryGameCoin"], 1200);
  EXPECT_EQ(level["myCardPost"].size(), 28u);
  auto flowers = level["mySTable"]["flowers"];
  ASSERT_EQ(flowers.size(), 3u);
  // One row per flower: its showCount, then its myBonusAmount.
  const int expected[3][2] = {{2, 10}, {4, 20}, {6, 30}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(flowers[i]["showCount"], expected[i][0]);
    EXPECT_EQ(flowers[i]["myBonusAmount"], expected[i][1]);
  }
}

// Each command reads what the one before it wrote, so a failure stops the test there. The round
// trip is judged by the card count, 28 before and after, not by comparing bytes.
TEST_F(DataToolE2E, DecodeEncodeRoundTripAndTheLanguageFile) {
  ToolRun decoded = Tool("level decode " + Fixture("a001") + " --out '" + (dir / "a001.xml").string() + "'");
  ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
  ToolRun encoded = Tool("level encode '" + (dir / "a001.xml").string() + "' '" + (dir / "again").string() + "'");
  ASSERT_EQ(encoded.exitCode, 0) << encoded.err;
  ToolRun shown = Tool("level show '" + (dir / "again").string() + "'");
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_EQ(json::parse(shown.out)["myCardPost"].size(), 28u);

  ToolRun lang = Tool("nrbf read " + Fixture("DataLangauge.data"));
  ASSERT_EQ(lang.exitCode, 0) << lang.err;
  std::string text = json::parse(lang.out)["data1"];
  EXPECT_NE(text.find("Key|English|French|Spanish|Portuguese|Italian|Russian|Chinese"), std::string::npos);
}

TEST_F(DataToolE2E, BadInputExitsNonZeroWithOneLine) {
  std::ofstream(dir / "garbage") << "not a level";
  // This is well-formed XML with a word where a number belongs, so it takes reading the value to
  // find the error.
  std::ofstream(dir / "bad.xml") << "<MyGameData><entryGameCoin>lots</entryGameCoin></MyGameData>";
  std::ofstream(dir / "nodeal.json") << R"({"line": "Gamel", "level": 3, "tableau": []})";
  std::ofstream(dir / "badstate.json")
      << R"({"line": "UI1", "level": 3, "tableau": [{"slot": 0, "rank": 5, "suit": 1, "coveredBy": []}],
             "stock": [{"rank": 4, "suit": 0}], "deck": null, "pool": [], "lastCardHelp": false,
             "specials": {"Red": {"min": 0, "max": 0, "chance": 0}, "Black": {"min": 0, "max": 0, "chance": 0},
                          "Golden": {"min": 0, "max": 0, "chance": 0}, "AddCard_3": {"min": 0, "max": 0, "chance": 0},
                          "Volcanic": {"min": 0, "max": 0, "chance": 0}},
             "random": {"seed": 1, "state": "not numbers"}})";
  // The document is complete up to its closing tag, and only the text after it is wrong. A parser
  // that stopped at the end of the root element would accept it.
  std::ofstream(dir / "trailing.xml") << "<MyGameData><mySTable><flowers/></mySTable><myCardPost/><bottom2Data/>"
                                         "</MyGameData>left over";
  const std::string cases[] = {
      "level show '" + (dir / "garbage").string() + "'",
      "level show '" + (dir / "missing").string() + "'",
      "level encode '" + (dir / "bad.xml").string() + "' '" + (dir / "out").string() + "'",
      "level encode '" + (dir / "trailing.xml").string() + "' '" + (dir / "out").string() + "'",
      "level show " + Fixture("a001") + " --iv 87654321",
      "nrbf read '" + (dir / "garbage").string() + "'",
      "level show " + Fixture("a001") + " --key short",
      "solve --deal '" + (dir / "garbage").string() + "'",
      "solve --deal '" + (dir / "nodeal.json").string() + "'",
      "solve --deal '" + (dir / "badstate.json").string() + "'",
      "no-such-command",
  };
  for (const auto& c : cases) {
    ToolRun r = Tool(c);
    EXPECT_NE(r.exitCode, 0) << c;
    // One newline means one line of message: silence gives 0 and a printout of several lines gives
    // more, and both fail.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c << ": " << r.err;
  }
  // Both encode cases name this file as their output. It is not the out.txt that Tool itself
  // writes in the same folder.
  EXPECT_FALSE(fs::exists(dir / "out")) << "a level that does not parse must not be enciphered";
}

TEST_F(DataToolE2E, AWriteThatFailsIsAnErrorAndLeavesTheOldFileWhole) {
  // A file size limit stands in for a full disk: the write fails only when the buffer is flushed.
  std::ofstream(dir / "text.txt") << std::string(3000, 'x');
  std::ofstream(dir / "out.data") << "the old file";
  // Going over the limit normally kills the process with SIGXFSZ. Ignoring the signal, which stays
  // ignored across `exec`, turns that into a failed write that the tool can report. The 3000
  // characters are more than one block whether the shell counts in 512 or 1024 bytes.
  const std::string cmd = "sh -c \"trap '' XFSZ; ulimit -f 1; exec '" + std::string(TP_TOOL_BIN) + "' nrbf write '" +
                          (dir / "text.txt").string() + "' '" + (dir / "out.data").string() + "'\" > /dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "the failed write was reported as success";
  std::stringstream kept;
  kept << std::ifstream(dir / "out.data").rdbuf();
  EXPECT_EQ(kept.str(), "the old file");
  // The failed write must not leave a partial temporary file beside the target either.
  EXPECT_FALSE(fs::exists(dir / "out.data.tmp"));
}

}  // namespace

// A command told to write to a pipe (or a device) writes through it: the pipe stays a pipe and
// its reader gets the bytes, as `> /dev/stdout` would.
TEST_F(DataToolE2E, EveryWriteGoesThroughAPipeInsteadOfReplacingIt) {
  ASSERT_EQ(Tool("nrbf read '" + (fs::path(TP_DATA_DIR) / "GameData/DataLangauge.data").string() + "' > '" +
                 (dir / "lang.txt").string() + "'")
                .exitCode,
            0);
  const fs::path fifo = dir / "pipe";
  struct Case {
    const char* what;
    std::string args;  // with the pipe as the file written
  } cases[] = {
      {"nrbf write", "nrbf write '" + (dir / "lang.txt").string() + "' '" + fifo.string() + "'"},
      {"level to-editor", "level to-editor " + Fixture("a001") + " '" + fifo.string() + "'"},
      {"preview-template", "preview-template WarnUI '" + fifo.string() + "'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with a new pipe, since mkfifo fails when the name is already taken.
    fs::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Both ends are held here, so neither the tool's open nor this side's reads wait on the other.
    const int rd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    // This open returns at once because the read end is already open; a write-only open of a pipe
    // without a reader would block.
    const int wr = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(rd, 0);
    ASSERT_GE(wr, 0);
    // Reads must wait for data from here on. In non-blocking mode the first read of the still
    // empty pipe would fail, and the loop would end with nothing received.
    fcntl(rd, F_SETFL, fcntl(rd, F_GETFL) & ~O_NONBLOCK);
    std::string received;
    // Drains the pipe while the tool runs. A pipe holds a limited amount, so the tool would
    // otherwise stall on a larger output until the timeout.
    std::thread reader([&] {
      char buf[4096];
      for (ssize_t n; (n = read(rd, buf, sizeof buf)) > 0;) received.append(buf, static_cast<size_t>(n));
    });
    const ToolRun r = Tool(c.args);
    // Has to come before the join: the reader ends only at end of file, which a pipe gives once
    // every write end is closed, this one included.
    close(wr);
    reader.join();
    close(rd);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::is_fifo(fifo)) << "the pipe was replaced";
    EXPECT_FALSE(received.empty());
  }
}

// A write error on a device is reported. Only once pipes are known to be written through, so a
// regression cannot replace the system's /dev/full with a regular file.
TEST_F(DataToolE2E, AWriteErrorOnADeviceIsReported) {
  const fs::path fifo = dir / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Held open so that the tool's own open finds a reader and does not wait. Nothing is read from
  // it, so the output has to fit in the pipe's buffer.
  const int rd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(rd, 0);
  ASSERT_EQ(Tool("level to-editor " + Fixture("a001") + " '" + fifo.string() + "'").exitCode, 0);
  close(rd);
  ASSERT_TRUE(fs::is_fifo(fifo)) << "pipes are replaced: /dev/full is left alone";
  ASSERT_TRUE(fs::is_character_file("/dev/full"));
  // On Linux, /dev/full opens normally and fails each write as if the disk were full, so the error
  // can only come from writing.
  const ToolRun r = Tool("level to-editor " + Fixture("a001") + " /dev/full");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("/dev/full: cannot write the file"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}
