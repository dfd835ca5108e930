/*
 * Runs JSON templates through TemplateLoader and checks the node trees, properties and errors that
 * come out. The fixture writes an atlas, a window, a map page and two broken files into a scratch
 * folder, then points DataFolder at it. Tests name a template by its path below resources, without
 * the extension, and call Load for its header or Instantiate for a new tree. The translator,
 * skeleton hook and caches are static, so they outlast a single test and have to be reset around
 * it.
 */
#include "engine/res/TemplateLoader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/gfx/Atlas.h"
#include "engine/gfx/Button.h"
#include "engine/gfx/CanvasGroup.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/RectTransform.h"
#include "engine/gfx/ScrollRect.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/gfx/Text.h"
#include "engine/res/NodeProps.h"
#include "tests/engine/gfx/GfxTestSupport.h"

namespace {
using tp::TemplateLoader;

// A canvas template with one child for each thing the window test reads back: colour alpha, sliced
// sprite, translated text, button, radial fill, scroll content and an inactive group. Changing a
// value here means changing the matching expectation there.
constexpr const char* kWindow = R"({
  "name": "RewardUI", "layer": "Normal", "space": "canvas",
  "root": {"name": "RewardUI", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0], "children": [
    {"name": "Bg", "type": "image", "color": "#00000080", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
    {"name": "Panel", "type": "panel", "sprite": "ui/panel", "sliced": true, "size": [800, 600], "children": [
      {"name": "Title", "type": "text", "key": "Reward", "fontSize": 48, "align": "left", "outline": "#302010"},
      {"name": "Ok", "type": "button", "sprite": "ui/button", "pos": [0, -200], "size": [300, 100]},
      {"name": "Bar", "type": "image", "fill": {"method": "radial", "origin": 2, "amount": 0.25}},
      {"name": "List", "type": "scroll", "children": [{"name": "Content"}]},
      {"name": "Fade", "type": "group", "alpha": 0.5, "active": false}
    ]}
  ]}})";

// A world-space template: position has two numbers with the depth given apart as z, and props
// carries free data for the game.
constexpr const char* kPage = R"({"name": "Map1", "space": "world", "root": {"name": "Map1", "children": [
  {"name": "Node12", "type": "sprite", "sprite": "ui/button", "pos": [1.5, -2], "z": 3, "sortingOrder": 7,
   "rotation": 90, "props": {"level": 12}}]}})";

class TemplateLoaderTest : public ::testing::Test {
 protected:
  // The caches are emptied after the root has moved, so nothing loaded under an earlier test's
  // folder is served again. The log is cleared last, which lets a test count its own lines from
  // zero.
  void SetUp() override {
    dir_ = gfxtest::ScratchDir("templates");
    auto res = dir_ / "resources";
    std::filesystem::create_directories(res / "UI");
    std::filesystem::create_directories(res / "Prefab/Map0");
    std::filesystem::create_directories(res / "Atlas");
    // The image is 64 x 32 so that the two sprites listed below each take one 32-pixel half.
    gfxtest::WritePng(res / "Atlas/ui.png", 64, 32, {10, 200, 10, 255}, {200, 10, 10, 255});
    // Each stream is a temporary that closes at the end of its statement, so the file is complete
    // on disk before any loader opens it.
    std::ofstream(res / "Atlas/ui.json")
        << R"({"image": "ui.png", "sprites": {"panel": {"x": 0, "y": 0, "w": 32, "h": 32, "border": [8, 8, 8, 8]},
                                              "button": {"x": 32, "y": 0, "w": 32, "h": 32}}})";
    std::ofstream(res / "UI/RewardUI.json") << kWindow;
    std::ofstream(res / "Prefab/Map0/Map1.json") << kPage;
    std::ofstream(res / "UI/Broken.json") << R"({"root": {"name": "x", "children": [{"type": "wobble"}]}})";
    std::ofstream(res / "UI/BadJson.json") << R"({"root": )";
    tp::DataFolder::SetRoot(dir_);
    TemplateLoader::ClearCache();
    tp::Atlas::ClearCache();
    // The brackets tell a translated label from a raw key: "Reward" must show up as "[Reward]".
    TemplateLoader::SetTranslator([](const std::string& key) { return "[" + key + "]"; });
    tp::Log::Clear();
  }
  void TearDown() override {
    TemplateLoader::SetTranslator(nullptr);
    TemplateLoader::ClearCache();
    tp::Atlas::ClearCache();
  }
  std::filesystem::path dir_;
};

TEST_F(TemplateLoaderTest, WindowTemplateBuildsItsNodeTree) {
  const tp::TemplateInfo* info = TemplateLoader::Load("UI/RewardUI");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->layer, "Normal");
  EXPECT_EQ(info->space, tp::TemplateSpace::Canvas);

  auto root = TemplateLoader::Instantiate("UI/RewardUI");
  EXPECT_EQ(root->Name(), "RewardUI");
  auto* rootRt = root->GetComponent<tp::RectTransform>();
  EXPECT_EQ(rootRt->anchorMax, (tp::Vec2{1, 1}));

  auto* bg = root->Find("Bg")->GetComponent<tp::Image>();
  // The last hex pair of #00000080 is the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(bg->color.a, 128 / 255.0f, 1e-6);
  EXPECT_TRUE(bg->sprite.Empty());

  auto* panel = root->Find("Panel")->GetComponent<tp::Image>();
  EXPECT_TRUE(panel->sliced);
  // The sprite keeps its full name with the atlas prefix, although ui.json lists it only as
  // "panel"; the border comes from that list too.
  EXPECT_EQ(panel->sprite.name, "ui/panel");
  EXPECT_EQ(panel->sprite.border[0], 8);

  auto* title = root->Find("Panel/Title")->GetComponent<tp::Text>();
  // The label shows the translator's result but also keeps the key, which a later language change
  // needs.
  EXPECT_EQ(title->text, "[Reward]");
  EXPECT_EQ(title->key, "Reward");
  EXPECT_EQ(title->align, tp::TextAlign::Left);
  EXPECT_EQ(title->outlineColor, tp::Color::Rgba8(0x30, 0x20, 0x10));

  tp::Node* ok = root->Find("Panel/Ok");
  EXPECT_TRUE(ok->GetComponent<tp::Button>());
  // A pos of two numbers leaves the depth at 0.
  EXPECT_EQ(ok->LocalPosition(), (tp::Vec3{0, -200, 0}));
  EXPECT_EQ(ok->GetComponent<tp::RectTransform>()->sizeDelta, (tp::Vec2{300, 100}));

  auto* bar = root->Find("Panel/Bar")->GetComponent<tp::Image>();
  EXPECT_EQ(bar->fill.method, tp::FillMethod::Radial360);
  EXPECT_EQ(bar->fill.origin, 2);
  EXPECT_FLOAT_EQ(bar->GetFillAmount(), 0.25f);

  // The JSON holds no explicit link from the list to its content, so the loader has to wire the
  // child node itself.
  EXPECT_EQ(root->Find("Panel/List")->GetComponent<tp::ScrollRect>()->content.Get(), root->Find("Panel/List/Content"));
  tp::Node* fade = root->Find("Panel/Fade");
  // Find also has to reach inactive nodes, or this lookup would give nothing to test.
  EXPECT_FALSE(fade->ActiveSelf());
  EXPECT_FLOAT_EQ(fade->GetComponent<tp::CanvasGroup>()->alpha, 0.5f);

  // Each instance is a separate tree.
  auto second = TemplateLoader::Instantiate("UI/RewardUI");
  second->Find("Panel/Title")->GetComponent<tp::Text>()->text = "changed";
  EXPECT_EQ(title->text, "[Reward]");
}

// In world space a node gets no RectTransform. Its pos [1.5, -2] and z 3 join into one local
// position, and rotation 90 is in degrees about the z axis.
TEST_F(TemplateLoaderTest, MapPageTemplateUsesWorldPlacementAndProps) {
  auto page = TemplateLoader::Instantiate("Prefab/Map0/Map1");
  tp::Node* node = page->Find("Node12");
  ASSERT_TRUE(node);
  EXPECT_FALSE(node->GetComponent<tp::RectTransform>());
  EXPECT_EQ(node->LocalPosition(), (tp::Vec3{1.5f, -2, 3}));
  EXPECT_NEAR(node->LocalEulerAngles().z, 90, 1e-3);
  auto* s = node->GetComponent<tp::SpriteRenderer>();
  EXPECT_EQ(s->sortingOrder, 7);
  EXPECT_FALSE(s->sprite.Empty());
  EXPECT_EQ(node->GetComponent<tp::NodeProps>()->GetInt("level"), 12);
}

TEST_F(TemplateLoaderTest, LanguageChangeRefreshesLiveKeyedLabels) {
  auto a = TemplateLoader::Instantiate("UI/RewardUI");
  { auto gone = TemplateLoader::Instantiate("UI/RewardUI"); }  // a destroyed window's labels must not be touched
  // By now the label reads "[Reward]", which this translator would not match. The new text can
  // only come out right if the refresh looks up the stored key.
  TemplateLoader::SetTranslator([](const std::string& key) { return key == "Reward" ? "Награда" : key; });
  TemplateLoader::RefreshTexts();
  EXPECT_EQ(a->Find("Panel/Title")->GetComponent<tp::Text>()->text, "Награда");
}

TEST_F(TemplateLoaderTest, SkeletonNodesGoThroughTheHook) {
  std::ofstream(dir_ / "resources/UI/Figure.json")
      << R"({"root": {"name": "F", "children": [{"name": "Fox", "type": "skeleton", "skeleton": "fox", "animation": "idle", "loop": false}]}})";
  std::string seen;
  // The hook gets the node already named, and the flag is written out as ":once" or ":loop" so
  // that one string covers all four arguments.
  TemplateLoader::SetSkeletonHook([&](tp::Node& n, const std::string& skel, const std::string& anim, bool loop) {
    seen = n.Name() + ":" + skel + ":" + anim + (loop ? ":loop" : ":once");
  });
  TemplateLoader::Instantiate("UI/Figure");
  EXPECT_EQ(seen, "Fox:fox:idle:once");
  // The hook captures the local variable seen by reference, so it must be gone before the test
  // returns.
  TemplateLoader::SetSkeletonHook(nullptr);
}

TEST_F(TemplateLoaderTest, MissingTemplateIsLoggedOnceAndGivesAnEmptyNode) {
  // The second round asks for the same missing name again and must add no log line. The empty node
  // takes the last part of the path as its name.
  for (int i = 0; i < 2; ++i) {
    auto n = TemplateLoader::Instantiate("UI/NoSuchUI");
    EXPECT_EQ(n->Name(), "NoSuchUI");
    EXPECT_EQ(n->ChildCount(), 0u);
  }
  int lines = 0;
  for (auto& l : tp::Log::Lines()) lines += l.find("missing template UI/NoSuchUI") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

// Each case gives the file, the path to the faulty element and the reason. A path starts at "root"
// whatever that node is called, goes on by names, and uses children[0] for a child that has none.
// The size 1e300 is valid JSON but far beyond the range of a float, so it is refused like a
// non-number.
TEST_F(TemplateLoaderTest, BrokenTemplatesThrowTheLoadersErrorNamingFileElementAndReason) {
  struct Case {
    const char* name;
    const char* text;   // written as the template; null for the set-up's own files
    const char* where;  // the element's path, empty for a file that is no JSON
    const char* reason;
  } cases[] = {
      {"UI/Broken", nullptr, "root/children[0]", "unknown node type \"wobble\""},
      {"UI/BadJson", nullptr, "", "parse error"},
      {"UI/NumberName", R"({"root": {"name": 5}})", "root", "\"name\" must be a string"},
      {"UI/BadFont", R"({"root": {"children": [{"name": "Panel", "children": [{"name": "Title", "type": "text",
        "fontSize": "big"}]}]}})",
       "root/Panel/Title", "\"fontSize\" must be a number"},
      {"UI/HugeSize", R"({"root": {"children": [{"name": "Bg", "size": [1e300, 5]}]}})", "root/Bg",
       "\"size\" must be a number"},
      {"UI/FillNumber", R"({"root": {"children": [{"name": "Bar", "type": "image", "fill": 3}]}})", "root/Bar",
       "\"fill\" must be an object"},
      {"UI/OrderText", R"({"root": {"children": [{"name": "Icon", "type": "image", "sortingOrder": 1.5}]}})",
       "root/Icon", "\"sortingOrder\" must be a whole number"},
      {"UI/ChildrenObject", R"({"root": {"children": {"name": "Bg"}}})", "root", "\"children\" must be an array"},
  };
  for (const auto& c : cases) {
    if (c.text) std::ofstream(dir_ / "resources" / (std::string(c.name) + ".json")) << c.text;
    try {
      TemplateLoader::Load(c.name);
      ADD_FAILURE() << c.name << " loaded";
    } catch (const tp::TemplateError& e) {
      std::string what = e.what();
      // For UI/BadFont this builds "UI/BadFont.json: root/Panel/Title: "; with an empty path only
      // the file part remains.
      const std::string place = std::string(c.name) + ".json: " + (*c.where ? std::string(c.where) + ": " : "");
      EXPECT_NE(what.find(place), std::string::npos) << what;
      EXPECT_NE(what.find(c.reason), std::string::npos) << what;
    } catch (const std::exception& e) {
      // Another exception type is reported as a failure of this case, and the loop goes on to the
      // next one.
      ADD_FAILURE() << c.name << " escaped as another error: " << e.what();
    }
  }
}

TEST(TemplateColorTest, ParsesHexColours) {
  struct Case {
    const char* text;
    bool ok;
    tp::Color color;
  } cases[] = {{"#FF8000", true, tp::Color::Rgba8(255, 128, 0)},
               {"#ff800040", true, tp::Color::Rgba8(255, 128, 0, 64)},
               {"FF8000", false, {}},
               {"#FF80", false, {}},
               {"#GG8000", false, {}}};
  for (const auto& c : cases) {
    auto got = TemplateLoader::ParseColor(c.text);
    // This has to be a fatal check: the line below reads the optional, which is only allowed when
    // it holds a value.
    ASSERT_EQ(got.has_value(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(*got, c.color) << c.text;
    }
  }
}

}  // namespace
