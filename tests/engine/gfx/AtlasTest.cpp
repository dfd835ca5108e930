#include "engine/gfx/Atlas.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/gfx/GfxTestSupport.h"

namespace {

class AtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = gfxtest::ScratchDir("atlas");
    std::filesystem::create_directories(dir_ / "resources/Atlas");
    gfxtest::WritePng(dir_ / "resources/Atlas/cards.png", 64, 32, {255, 0, 0, 255}, {0, 0, 255, 255});
    // The image is red on the left and blue on the right, matching the two rectangles. "red"
    // leaves out pivot and border so that the defaults are exercised.
    Write("cards.json", R"({"image": "cards.png", "pixelsPerUnit": 32, "sprites": {
      "red": {"x": 0, "y": 0, "w": 32, "h": 32},
      "blue": {"x": 32, "y": 0, "w": 32, "h": 32, "pivot": [0, 1], "border": [4, 5, 6, 7]}}})");
    // The sprite lacks y, w and h, which makes the whole index unusable; the next file has a valid
    // index but names an image that does not exist.
    Write("broken.json", R"({"image": "cards.png", "sprites": {"x": {"x": 0}}})");
    Write("noimage.json", R"({"image": "absent.png", "sprites": {"s": {"x": 0, "y": 0, "w": 1, "h": 1}}})");
    tp::DataFolder::SetRoot(dir_);
    // Drops whatever an earlier test cached, since sprite names such as "cards/red" repeat while
    // the folder differs.
    tp::Atlas::ClearCache();
    tp::Texture::ClearCache();
    tp::Log::Clear();
  }
  void TearDown() override {
    tp::Atlas::ClearCache();
    tp::Texture::ClearCache();
  }
  // The temporary stream closes at the end of the statement, so the file is complete before
  // anything loads it.
  void Write(const char* name, const char* text) { std::ofstream(dir_ / "resources/Atlas" / name) << text; }
  std::filesystem::path dir_;
};

TEST_F(AtlasTest, SpritesCarryRectPivotBorderAndScale) {
  tp::Sprite blue = tp::Atlas::GetSprite("cards/blue");
  ASSERT_FALSE(blue.Empty());
  EXPECT_EQ(blue.rect, (tp::TextureRect{32, 0, 32, 32}));
  EXPECT_EQ(blue.pivot, (tp::Vec2{0, 1}));
  EXPECT_EQ(blue.border[1], 5);
  // 32 pixels at 32 pixels per unit make 1 world unit.
  EXPECT_EQ(blue.WorldSize(), (tp::Vec2{1, 1}));
  EXPECT_EQ(blue.name, "cards/blue");
  tp::Sprite red = tp::Atlas::GetSprite("cards/red");
  EXPECT_EQ(red.pivot, (tp::Vec2{0.5f, 0.5f}));
  // One image for the whole atlas, loaded once.
  EXPECT_EQ(red.texture.get(), blue.texture.get());
}

// Every way a sprite can be missing gives the empty sprite and one log line, however often asked.
TEST_F(AtlasTest, MissingPiecesAreLoggedOnceAndHarmless) {
  struct Case {
    const char* name;
    const char* logged;
  } cases[] = {{"cards/green", "missing sprite cards/green"},
               {"nowhere/card", "missing atlas"},
               {"broken/x", "broken atlas"},
               {"noimage/s", "missing texture"}};
  for (const auto& c : cases) {
    // Cleared per case, so the count below covers this name's three requests alone.
    tp::Log::Clear();
    for (int i = 0; i < 3; ++i) {
      tp::Sprite s = tp::Atlas::GetSprite(c.name);
      // Either form passes: a sprite whose index was read but whose image is absent may keep its
      // rectangle and lack just the texture.
      EXPECT_TRUE(s.Empty() || !s.texture) << c.name;
    }
    int hits = 0;
    for (auto& l : tp::Log::Lines()) hits += l.find(c.logged) != std::string::npos;
    EXPECT_EQ(hits, 1) << c.name;
  }
}

TEST_F(AtlasTest, BrokenIndexThrowsNamingTheFile) {
  try {
    tp::Atlas::LoadFile(dir_ / "resources/Atlas/broken.json");
    // Reached only if LoadFile returns normally, which would otherwise let the test pass without
    // checking anything.
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("broken.json"), std::string::npos);
  }
}

// Leaving a scene that asked for it lets go of the art only that scene drew, once the new scene has
// had its first frame; what the new scene or anything else still holds stays, dropped art loads
// again, and scenes that did not ask keep the art of the scenes before them.
TEST_F(AtlasTest, LeavingASceneThatAskedLetsGoOfTheArtNothingDrawsAndReloadsItLater) {
  gfxtest::WritePng(dir_ / "resources/Atlas/icons.png", 8, 8, {0, 255, 0, 255}, {0, 255, 0, 255});
  Write("icons.json", R"({"image": "icons.png", "sprites": {"x": {"x": 0, "y": 0, "w": 8, "h": 8}}})");
  tp::Engine engine;
  auto& scenes = tp::SceneManager::Global();
  scenes.RegisterScene("Cards", [](tp::Node& root) {
    tp::Atlas::ReleaseWithScene();
    root.AddChild("Drawn")->AddComponent<tp::SpriteRenderer>()->sprite = tp::Atlas::GetSprite("cards/red");
  });
  scenes.RegisterScene("Icons", [](tp::Node& root) {
    root.AddChild("Drawn")->AddComponent<tp::SpriteRenderer>()->sprite = tp::Atlas::GetSprite("icons/x");
  });
  scenes.RegisterScene("Both", [](tp::Node& root) {
    tp::Atlas::ReleaseWithScene();
    root.AddChild("A")->AddComponent<tp::SpriteRenderer>()->sprite = tp::Atlas::GetSprite("cards/blue");
    root.AddChild("B")->AddComponent<tp::SpriteRenderer>()->sprite = tp::Atlas::GetSprite("icons/x");
  });
  auto serial = [](const char* sprite) { return tp::Atlas::GetSprite(sprite).texture->Serial(); };
  auto show = [&](const char* scene) {
    scenes.LoadScene(scene);
    engine.StepFrames(3);
  };

  show("Both");
  const uint64_t cards = serial("cards/red"), icons = serial("icons/x");
  show("Icons");
  EXPECT_EQ(serial("icons/x"), icons) << "what the new scene draws is kept";
  const uint64_t reloaded = serial("cards/red");
  EXPECT_NE(reloaded, cards) << "what only the old scene drew was let go, and loads again";
  EXPECT_FALSE(tp::Atlas::GetSprite("cards/red").Empty());

  // A sprite held outside any scene (a service's art) keeps its atlas through every change.
  const tp::Sprite held = tp::Atlas::GetSprite("cards/blue");
  show("Cards");
  show("Icons");
  EXPECT_EQ(serial("cards/red"), held.texture->Serial());
  // Icons asked nothing: its art outlives it, though the scene after it draws none of it.
  show("Cards");
  EXPECT_EQ(serial("icons/x"), icons);
  scenes.UnregisterScene("Cards");
  scenes.UnregisterScene("Icons");
  scenes.UnregisterScene("Both");
  scenes.Reset();
}

// Art decoded ahead on worker threads is the art a load on first use gives, and what is missing
// is still reported once, by that first use.
TEST_F(AtlasTest, PrefetchedArtIsTheSameAsArtLoadedOnFirstUse) {
  auto pixels = [](const tp::Sprite& s) {
    SDL_Surface* surface = s.texture->Surface();
    return std::vector<uint32_t>(static_cast<uint32_t*>(surface->pixels),
                                 static_cast<uint32_t*>(surface->pixels) + surface->w * surface->h);
  };
  const auto direct = pixels(tp::Atlas::GetSprite("cards/red"));
  tp::Atlas::ClearCache();
  tp::Texture::ClearCache();
  tp::Atlas::Prefetch({"cards", "noimage", "nowhere"});
  EXPECT_TRUE(tp::Log::Lines().empty()) << "nothing is reported ahead of a use";
  const tp::Sprite red = tp::Atlas::GetSprite("cards/red");
  ASSERT_FALSE(red.Empty());
  EXPECT_EQ(pixels(red), direct);
  EXPECT_EQ(tp::Atlas::GetSprite("cards/blue").texture, red.texture) << "one image for the atlas";
  EXPECT_TRUE(tp::Atlas::GetSprite("noimage/s").Empty());
  EXPECT_TRUE(tp::Log::Contains("missing texture"));
  // Clearing while a decode may still run waits for it.
  tp::Atlas::ClearCache();
  tp::Texture::ClearCache();
  tp::Atlas::Prefetch({"cards"});
  tp::Texture::ClearCache();
  EXPECT_FALSE(tp::Atlas::GetSprite("cards/red").Empty());
}

}  // namespace
