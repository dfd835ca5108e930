// The random source through the real game binary: every fresh start deals differently, the seed
// shows in the state, and a start with that seed replays the same deal.
#include <unistd.h>

#include <string>
#include <vector>

#include "TableE2ESupport.h"

namespace {

using namespace e2e;

class SeedE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(testing::TempDir()) / ("tp_seed_" + std::to_string(::getpid()));
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A fresh save in its own folder, level `level` of the main line dealt; the dealt state.
  json Deal(const std::string& run, int level, const std::string& options, const std::string& extra = "") {
    const fs::path d = dir / run;
    fs::create_directories(d);
    std::vector<std::string> commands = {"play " + std::to_string(level), "advance 4"};
    if (!extra.empty()) commands.push_back(extra);
    commands.push_back("state");
    commands.push_back("quit");
    std::string errors;
    const std::vector<json> answers = RunGame(d, TP_DATA_DIR, commands, errors, options);
    EXPECT_EQ(answers.size(), commands.size()) << errors;
    return answers.size() < 2 ? json() : answers[answers.size() - 2];  // the state before quit
  }

  // What was dealt: every tableau and stock card's rank and suit.
  static json Cards(const json& state) {
    json cards = json::array();
    for (const char* pile : {"tableau", "stock"})
      for (const json& c : state["table"][pile]) cards.push_back({c["rank"], c["suit"]});
    return cards;
  }

  fs::path dir;
};

TEST_F(SeedE2E, FreshStartsDealDifferentlyAndTheShownSeedReplaysTheDeal) {
  for (int level : {30, 100}) {
    SCOPED_TRACE(level);
    const json first = Deal("first" + std::to_string(level), level, "");
    const json second = Deal("second" + std::to_string(level), level, "");
    ASSERT_TRUE(first.contains("seed")) << first.dump();
    EXPECT_NE(first["seed"], second["seed"]);
    EXPECT_NE(Cards(first), Cards(second)) << "two fresh starts dealt the same cards";
    const json replay = Deal("replay" + std::to_string(level), level, "--seed " + first["seed"].dump());
    EXPECT_EQ(replay["seed"], first["seed"]);
    EXPECT_EQ(Cards(replay), Cards(first)) << "the shown seed must replay the deal";
  }
}

TEST_F(SeedE2E, TheDriversSeedShowsInTheState) {
  const fs::path d = dir / "driver";
  fs::create_directories(d);
  std::string errors;
  const std::vector<json> answers = RunGame(d, TP_DATA_DIR, {"seed 42", "state", "quit"}, errors, "--seed 7");
  ASSERT_EQ(answers.size(), 3u) << errors;
  EXPECT_EQ(answers[1]["seed"], 42);
}

}  // namespace

// "--winnable-deals" stores the setting in the save, later starts keep it, the state shows it,
// and only a checked deal writes the check's line to the log; a bad value is refused.
TEST_F(SeedE2E, TheWinnableDealSettingIsStoredShownAndLogged) {
  struct Step {
    const char* options;
    bool shown, logged;
  };
  const fs::path d = dir / "setting";
  fs::create_directories(d);
  // A level played before deals every card from chance.
  const std::vector<std::string> commands = {"prefs set OnePlayLevel100 int 1", "play 100", "advance 4", "state",
                                             "quit"};
  for (const Step& s : {Step{"", true, true}, Step{"--winnable-deals off", false, false}, Step{"", false, false},
                        Step{"--winnable-deals on", true, true}}) {
    SCOPED_TRACE(s.options);
    std::string errors;
    // The check's line is an information line: --verbose puts it on standard error.
    const std::vector<json> answers = RunGame(d, TP_DATA_DIR, commands, errors, std::string(s.options) + " --verbose");
    ASSERT_EQ(answers.size(), commands.size()) << errors;
    EXPECT_EQ(answers[3]["options"]["winnableDeals"], s.shown);
    EXPECT_EQ(errors.find("Deal check: level 100,") != std::string::npos, s.logged) << errors;
  }
  std::string errors;
  EXPECT_TRUE(RunGame(d, TP_DATA_DIR, {"quit"}, errors, "--winnable-deals maybe").empty());
  EXPECT_NE(errors.find("--winnable-deals needs on or off"), std::string::npos) << errors;
}
