// The card table reports entering a level to the native side, with the level number shown to
// the player across the lines, through the recording host of the real game binary.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(TableAnalyticsE2E, EnteringALevelReportsItsNumberAcrossTheLines) {
  struct Case {
    int line;
    int level;
    int shown;
  };
  const Case cases[] = {{0, 1, 1}, {1, 3, 217}, {2, 12, 426}};
  const fs::path dir = fs::path(TP_BINARY_DIR) / "e2e-analytics";
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const auto& c : cases) {
    const fs::path in = dir / "in.txt", out = dir / "out.txt";
    std::ofstream(in) << "prefs set GameLevelType int " << c.line << "\nplay " << c.level
                      << "\nadvance 1\nhost calls\nquit\n";
    const std::string cmd = "timeout 60 '" + std::string(TP_GAME_BIN) + "' --headless --drive --host fake --data '" +
                            std::string(TP_DATA_DIR) + "' --save '" +
                            (dir / ("save" + std::to_string(c.line))).string() + "' < '" + in.string() + "' > '" +
                            out.string() + "' 2> /dev/null";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    std::ifstream o(out);
    std::string line, calls;
    while (std::getline(o, line))
      if (line.find("\"calls\"") != std::string::npos) calls = line;
    ASSERT_FALSE(calls.empty());
    int entered = 0;
    bool logged = false;
    const json answer = json::parse(calls);
    for (const auto& call : answer["calls"]) {
      if (call["method"] == "engterlevel" && call["args"] == json::array({c.shown})) ++entered;
      if (call["method"] == "upaliyun_sdk" &&
          call["args"][0].get<std::string>().find("thisState:Enter|level:" + std::to_string(c.shown) + "|") !=
              std::string::npos)
        logged = true;
    }
    // The scene the driver loaded is the table's only start: one report, not one per frame.
    EXPECT_EQ(entered, 1) << "line " << c.line << ": " << calls;
    EXPECT_TRUE(logged) << "line " << c.line << ": " << calls;
  }
  fs::remove_all(dir);
}

}  // namespace
