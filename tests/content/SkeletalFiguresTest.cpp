// The generated skeletal figures: every figure the game names loads, carries the animations and
// skins the game plays on it, shows only sprites that exist, and a scene of them playing is
// written as a picture for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/DataFolder.h"
#include "engine/gfx/Atlas.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/SceneRenderer.h"
#include "engine/scene/Node.h"
#include "game/effects/AnimSkeleton.h"
#include "tools/skeletal/FigureGenerator.h"

namespace game {
namespace {
namespace fs = std::filesystem;

// Checks the skeletal figures by walking the SkeletonAnimName values and loading each one through
// AnimSkeleton. The tests compare the loaded animations, skins and sprites with what the game asks
// for, rebuild the figures from their source to compare bytes, and finally play a selection of
// them in a headless scene. Before each test the fixture sets the data root and resets
// AnimSkeleton, so no test relies on figures loaded by another.
class SkeletalFigures : public ::testing::Test {
 protected:
  void SetUp() override {
    tp::DataFolder::SetRoot(TP_DATA_DIR);
    AnimSkeleton::ResetForTests();
  }
};

// What the game plays on its figures.
const std::map<SkeletonAnimName, std::vector<std::string>> kPlayed = {
    {SkeletonAnimName::varnel_web, {"idle", "active", "tap"}},
    {SkeletonAnimName::varnel_bomb, {"add"}},
    {SkeletonAnimName::varnel_loading_screen, {"appear", "disappear"}},
    {SkeletonAnimName::varnel_balloon, {"st3", "animation2"}},
    {SkeletonAnimName::varnel_button, {"idle_green", "idle_gold", "pin_disable"}},
    {SkeletonAnimName::varnel_dower_chest, {"collect", "cooldown"}},
    {SkeletonAnimName::varnel_dower_chestui, {"collect", "cooldown"}},
    {SkeletonAnimName::varnel_fireworks_liga, {"animation"}},
    {SkeletonAnimName::varnel_tree1, {"idle", "collect", "touch"}},
    {SkeletonAnimName::varnel_tree2, {"idle", "collect", "touch"}},
    {SkeletonAnimName::varnel_tree17, {"idle", "collect", "touch"}},
    {SkeletonAnimName::varnel_cao, {"producing", "touchAnimation"}},
    {SkeletonAnimName::varnel_fish,
     {"fish_1.1", "fish_1.2", "fish_1.3", "fish_1.4", "fish_1.5", "fish_2.1", "fish_2.2", "fish_2.3", "fish_2.4",
      "fish_2.5", "splash_1.1"}},
    {SkeletonAnimName::varnel_airdancer, {"girl_walk_down", "girl_walk_up", "girl_stand1"}},
};

TEST_F(SkeletalFigures, EveryFigureLoadsWithTheAnimationsAndSkinsTheGamePlays) {
  // Counting up and casting relies on the enum values running from 0 to kSkeletonAnimNameCount - 1
  // without gaps.
  for (int i = 0; i < kSkeletonAnimNameCount; ++i) {
    auto name = static_cast<SkeletonAnimName>(i);
    auto data = AnimSkeleton::GetAnimData(name);
    ASSERT_NE(data, nullptr) << Name(name);
    EXPECT_FALSE(data->animations.empty()) << Name(name) << " has no animation to loop";
    auto it = kPlayed.find(name);
    // A figure without an entry in kPlayed only has to load and own at least one animation.
    if (it == kPlayed.end()) continue;
    for (const auto& anim : it->second)
      EXPECT_NE(data->FindAnimation(anim), nullptr) << Name(name) << " lacks " << anim;
  }
  for (auto tree : {SkeletonAnimName::varnel_tree1, SkeletonAnimName::varnel_tree17})
    EXPECT_NE(AnimSkeleton::GetAnimData(tree)->FindSkin("empty"), nullptr);
  // Skin names are a crop name followed by a digit, from bamboo1 to rose3: 19 crops with 3 digits
  // each make 57 skins. The spellings garlik and rise are part of the names looked up, so changing
  // them here alone would fail the test.
  auto cao = AnimSkeleton::GetAnimData(SkeletonAnimName::varnel_cao);
  for (const char* crop :
       {"bamboo", "bean", "beet", "blueberry", "carrot", "clover", "corn", "cotton", "garlik", "grape", "guarana",
        "onion", "peanut", "peas", "pepper", "potato", "pumpkin", "rise", "rose"})
    for (int digit = 1; digit <= 3; ++digit)
      EXPECT_NE(cao->FindSkin(std::string(crop) + std::to_string(digit)), nullptr) << crop << digit;
}

TEST_F(SkeletalFigures, EverySpriteAFigureShowsExists) {
  for (int i = 0; i < kSkeletonAnimNameCount; ++i) {
    auto data = AnimSkeleton::GetAnimData(static_cast<SkeletonAnimName>(i));
    ASSERT_NE(data, nullptr);
    // Goes through each skin, slot and attachment of the figure, so sprites in skins that the
    // other tests never select are covered too.
    for (const auto& skin : data->skins)
      for (const auto& [slot, atts] : skin.attachments)
        for (const auto& [n, a] : atts)
          EXPECT_FALSE(tp::Atlas::GetSprite(a.sprite).Empty()) << data->name << ": " << a.sprite;
  }
}

TEST_F(SkeletalFigures, GeneratingAgainGivesTheSameBytes) {
  auto built = tools::skeletal::BuildFigures(fs::path(TP_SOURCE_DIR) / "content" / "skeletal" / "figures.json");
  // The generator must build exactly one file per enum value, so a new figure needs both an enum
  // entry and a source entry.
  ASSERT_EQ(built.size(), static_cast<size_t>(kSkeletonAnimNameCount));
  for (const auto& [name, text] : built) {
    // Read in binary so that line ends are compared as they are. A file missing from the data
    // folder gives an empty string and fails. A difference here means that the data folder does
    // not match what the generator makes from the current source.
    std::ifstream in(fs::path(TP_DATA_DIR) / "AnimAndroid" / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), text) << name;
  }
}

TEST_F(SkeletalFigures, SceneOfFiguresPlayingIsDrawn) {
  auto renderer = tp::Renderer::Headless(1280, 720);
  tp::Node root("Root");
  auto* cam = root.AddChild("Camera")->AddComponent<tp::Camera>();
  cam->orthographicSize = 4.5f;
  cam->backgroundColor = tp::Color::Rgba8(126, 214, 226);
  struct Placed {
    SkeletonAnimName name;
    const char* anim;
    float x, y;
  };
  const Placed placed[] = {
      {SkeletonAnimName::varnel_tree1, "idle", -6.5f, 0.5f},
      {SkeletonAnimName::varnel_tree9, "collect", -4.2f, 0.5f},
      {SkeletonAnimName::varnel_tree4, "touch", -2.0f, 0.5f},
      {SkeletonAnimName::varnel_balloon, "st3", 0.3f, 1.0f},
      {SkeletonAnimName::varnel_airdancer, "girl_stand1", 2.3f, 0.6f},
      {SkeletonAnimName::varnel_ship6, "idle", 4.6f, 0.6f},
      {SkeletonAnimName::varnel_dower_chest, "collect", 6.6f, 0.6f},
      {SkeletonAnimName::varnel_fish, "fish_1.3", -6.0f, -2.6f},
      {SkeletonAnimName::varnel_fishes2, "idle", -3.8f, -2.8f},
      {SkeletonAnimName::varnel_wave2, "idle", -1.0f, -3.2f},
      {SkeletonAnimName::varnel_haicao, "idle", 1.3f, -3.6f},
      {SkeletonAnimName::varnel_cao, "producing", 3.0f, -3.2f},
      {SkeletonAnimName::varnel_web, "idle", 4.8f, -3.0f},
      {SkeletonAnimName::varnel_bomb, "add", 6.6f, -2.8f},
      {SkeletonAnimName::varnel_fireworks_liga, "animation", 0.0f, 3.0f},
      {SkeletonAnimName::varnel_clouds, "idle", -5.0f, 3.4f},
  };
  std::vector<tp::skeletal::SkeletonAnimation*> players;
  for (const auto& p : placed) {
    tp::Node* n = root.AddChild(std::string(Name(p.name)));
    n->SetLocalPosition({p.x, p.y, 0});
    auto* player = AnimSkeleton::AddToNode(n, p.name);
    // A null result means the figure lacks that animation; stopping here names the figure and the
    // animation.
    ASSERT_NE(player->SetAnimation(0, p.anim, true), nullptr) << Name(p.name) << " " << p.anim;
    players.push_back(player);
  }
  // Index 11 follows the order of the placed table, where varnel_cao is the twelfth row. A row
  // added above it would send the skin to another figure. pumpkin3 is among the skins required
  // earlier.
  players[11]->SetSkin("pumpkin3");
  // 20 steps of 1/30 s bring each figure about 0.67 s into its animation, so the picture shows
  // poses in motion and not the first frame.
  for (int frame = 0; frame < 20; ++frame)
    for (auto* pl : players) pl->Advance(1.0f / 30);
  tp::SceneRenderer::Render(*renderer, {&root});
  fs::path out = fs::path(TP_BINARY_DIR) / "test-output" / "content" / "figures.png";
  // The output folder may not exist yet in a fresh build tree, so it is made before the picture is
  // saved.
  fs::create_directories(out.parent_path());
  ASSERT_TRUE(renderer->SavePng(out));
  // A lower bound only: 16 figures of a single quad each would give 16 and fail, so several must
  // draw more than one part. The picture itself is not compared.
  EXPECT_GT(renderer->QuadsDrawn(), 40);
}

}  // namespace
}  // namespace game
