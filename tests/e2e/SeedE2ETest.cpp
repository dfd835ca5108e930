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
    std::vector<std::string> commands = {"prefs set ChooseLevel int " + std::to_string(level), "scene GameScene",
                                         "advance 4"};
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
