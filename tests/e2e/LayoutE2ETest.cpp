// Every window over the map and over the card table, and both scenes' HUDs, in each of the seven
// languages at four window shapes (4:3 among them), measured by the driver's `layout`: no text's
// glyphs leave the box it is given, no two texts of one window cover each other, and no text lies across a
// picture of its window that it does not belong to. At 1280x720 the English
// and Russian screens are also written as pictures for people to look at (build folder:
// test-output/layout/<language>/<scene>-<window>.png). The windows are also measured with what a
// player sees in them: a full task list, a filled leaderboard, the mailbox with and without mail,
// every shop tab, the result screens after a real win and a real loss, the level dialog on the
// map and the table's messages (pictures: test-output/layout/<language>/content/).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SessionE2ESupport.h"
#include "TableE2ESupport.h"

namespace {

namespace fs = std::filesystem;
using e2e::Session;
using nlohmann::json;

struct Box {
  double x = 0, y = 0, w = 0, h = 0;
  static Box Of(const json& a) { return {a[0], a[1], a[2], a[3]}; }
  Box Cut(const Box& o) const {
    const double x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const double x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return {x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)};
  }
  bool Empty() const { return w <= 0 || h <= 0; }
  // Covers the other by more than `slack` pixels both ways.
  bool Overlaps(const Box& o, double slack) const {
    const Box c = Cut(o);
    return c.w > slack && c.h > slack;
  }
  bool Inside(const Box& o, double slack) const {
    return x >= o.x - slack && y >= o.y - slack && x + w <= o.x + o.w + slack && y + h <= o.y + o.h + slack;
  }
};

std::string Describe(const json& t) {
  std::ostringstream out;
  out << t["window"].get<std::string>() << " " << t["path"].get<std::string>() << " \"" << t["text"].get<std::string>()
      << "\" box " << t["box"].dump() << " drawn " << t["drawn"].dump();
  return out.str();
}

// The faults of one layout, one line each.
std::vector<std::string> Faults(const json& layout, double width, double height) {
  const Box screen{0, 0, width, height};
  struct Shown {
    const json* text;
    Box glyphs;
  };
  std::vector<Shown> shown;
  std::vector<std::string> faults;
  for (const json& t : layout["texts"]) {
    Box glyphs = Box::Of(t["drawn"]);
    if (t.contains("clip")) glyphs = glyphs.Cut(Box::Of(t["clip"]));
    glyphs = glyphs.Cut(screen);
    // A panel parked off the screen, or a row scrolled out of its view, shows nothing.
    if (glyphs.Empty()) continue;
    if (!Box::Of(t["drawn"]).Inside(Box::Of(t["box"]), 1.0)) faults.push_back("leaves its box: " + Describe(t));
    shown.push_back({&t, glyphs});
  }
  // A text over a picture of its window that it does not stand on: not an ancestor of it, not
  // below the picture it stands on, not a badge of the same group (both in one part below the
  // window's content), and not wholly under the text (a label on its pill).
  for (const Shown& t : shown) {
    const std::string& path = (*t.text)["path"];
    const std::string parent = path.substr(0, path.rfind('/'));
    const std::string& window = (*t.text)["window"];
    const size_t at = path.find("/" + window + "/");
    const std::string content = at == std::string::npos ? "" : path.substr(0, path.find('/', at + window.size() + 2));
    int standsOn = -1;
    for (const json& i : layout["images"])
      if (path.rfind(i["path"].get<std::string>() + "/", 0) == 0) standsOn = std::max(standsOn, i["order"].get<int>());
    for (const json& i : layout["images"]) {
      const std::string& image = i["path"];
      if (i["window"] != window || path.rfind(image + "/", 0) == 0 || i["order"].get<int>() < standsOn) continue;
      if (image.substr(0, image.rfind('/')) == parent && parent != content) continue;
      Box r = Box::Of(i["rect"]);
      if (i.contains("clip")) r = r.Cut(Box::Of(i["clip"]));
      const Box c = t.glyphs.Cut(r);
      if (c.w <= 2 || c.h <= 2 || (c.w >= t.glyphs.w - 1 && c.h >= t.glyphs.h - 1)) continue;
      faults.push_back("over a picture it does not stand on: " + Describe(*t.text) + " and " + image + " " +
                       i["rect"].dump());
    }
  }
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j)
      if ((*shown[i].text)["window"] == (*shown[j].text)["window"] && shown[i].glyphs.Overlaps(shown[j].glyphs, 2.0))
        faults.push_back("overlap: " + Describe(*shown[i].text) + " and " + Describe(*shown[j].text));
  return faults;
}

// The windows a template exists for, as the driver's `open` takes them.
std::vector<std::string> WindowNames() {
  std::set<std::string> names;
  for (const auto& f : fs::directory_iterator(fs::path(TP_DATA_DIR) / "resources" / "UI"))
    if (f.path().extension() == ".json") names.insert(f.path().stem().string());
  return {names.begin(), names.end()};
}

struct Language {
  int key;
  const char* name;
  bool pictures;
};

class LayoutE2E : public ::testing::TestWithParam<Language> {};

TEST_P(LayoutE2E, NoTextLeavesItsBoxOrCoversAnotherInAnyWindowAtAnyShape) {
  const Language lang = GetParam();
  const std::vector<std::string> windows = WindowNames();
  ASSERT_FALSE(windows.empty());
  struct Shape {
    int w, h;
  };
  for (const Shape size : {Shape{1280, 720}, Shape{1920, 1080}, Shape{2560, 1080}, Shape{1024, 768}}) {
    const std::string shape = std::to_string(size.w) + "x" + std::to_string(size.h);
    SCOPED_TRACE(shape);
    const bool pictures = lang.pictures && size.w == 1280;
    const fs::path shots = fs::path(TP_BINARY_DIR) / "test-output" / "layout" / lang.name;
    if (pictures) fs::create_directories(shots);
    const fs::path save = fs::path(TP_BINARY_DIR) / "e2e-layout" / (std::string(lang.name) + "-" + shape);
    fs::remove_all(save);
    fs::create_directories(save);
    Session game(save, "--seed 5 --size " + shape);
    ASSERT_FALSE(game.Ask("prefs set LanguageKey int " + std::to_string(lang.key)).contains("error"));
    // A player past the first levels: the table deals its cards, the map shows its HUD whole.
    ASSERT_FALSE(game.Ask("prefs set PassLevel int 30").contains("error"));
    int opened = 0;
    for (const char* scene : {"MainScene", "GameScene"}) {
      SCOPED_TRACE(scene);
      ASSERT_FALSE(game.Ask(std::string("scene ") + scene).contains("error"));
      game.Ask("advance 4");
      for (const std::string& f : Faults(game.Ask("layout"), size.w, size.h)) ADD_FAILURE() << f;
      if (pictures) game.Ask("screenshot " + (shots / (std::string(scene) + ".png")).string());
      for (const std::string& name : windows) {
        const json open = game.Ask("open " + name);
        if (open.contains("error")) continue;  // a scene's own template, not a window
        ++opened;
        game.Ask("advance 1");
        for (const std::string& f : Faults(game.Ask("layout"), size.w, size.h)) ADD_FAILURE() << name << ": " << f;
        if (pictures) game.Ask("screenshot " + (shots / (std::string(scene) + "-" + name + ".png")).string());
        game.Ask("close " + name);
        game.Ask("advance 1");
      }
    }
    EXPECT_GT(opened, 0) << "windows open over the scenes";
  }
}

// One look at a window with its typical content: the commands that make it from a fresh save,
// and the picture's name (after the window).
struct Content {
  const char* picture;
  std::vector<std::string> commands;
  const char* window = "";  // open at the end, when given
};

const std::string kUi = "tap ui MyUiManager/UICanvas/_nor/";
// A player at level 30 with a week's mail, a leaderboard and tasks under way.
const std::vector<std::string> kPlayer{"clock 2026-12-23T10:00:00+01:00", "prefs set PassLevel int 30",
                                       "prefs set Props_Coin2 int 2", "prefs set PHBRedStarCount-100 int 900",
                                       "prefs set GetTaskCompleteSchedule7ClearQCard int 5"};
const std::vector<std::string> kMail{"prefs set GameDayTime int 3", "prefs set MessageNumber int 20790"};
// The daily coins claimed and no day since: nothing in the mailbox.
const std::vector<std::string> kNoMail{"prefs set MessageNumber int 20810", "prefs set MessageLastGetDay0 int 20810"};
const std::vector<std::string> kOnMap{"scene MainScene", "advance 4"};
const std::vector<std::string> kOnTable{"play 30", "advance 4"};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

class LayoutContentE2E : public ::testing::TestWithParam<Language> {};

TEST_P(LayoutContentE2E, WindowsWithTheirTypicalContentKeepEveryTextInItsBox) {
  const Language lang = GetParam();
  const fs::path dir = fs::path(TP_BINARY_DIR) / "e2e-layout-content" / lang.name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Level 30 fixed, so that the solver's line wins it and a stock turned to its end loses it.
  const fs::path data = e2e::DataWithLevel(dir, "a", 30, e2e::FixedLevelData({5, 2, 7, 4}));
  const json moves = e2e::SolverLine(dir, data, "a", 30);
  ASSERT_TRUE(moves.is_array());
  // The undo guide's bubble waits for its tap: a player past it.
  std::vector<std::string> win = Join({kPlayer,
                                       {"prefs set IsOneBack int 1"},
                                       kOnMap,
                                       {"open PlayUI", "advance 1", kUi + "PlayUI/rect/Items/Item1", "advance 0.5",
                                        kUi + "PlayUI/rect/Play", "advance 7"}});
  e2e::AppendMoves(win, moves);
  win.push_back("advance 8");
  // The first turn of the stock brings the undo guide's bubble; past it, the stock turns to its
  // end and the table says it is out of cards.
  const std::vector<std::string> undoBubble = Join({kPlayer, kOnTable, {"tap stock", "advance 1"}});
  std::vector<std::string> outOfCards = Join({kPlayer, {"prefs set IsOneBack int 1"}, kOnTable});
  // More turns than the stock holds: the ones past its end answer that it is empty.
  for (int k = 0; k < 2 * e2e::kStockCount; ++k) outOfCards.insert(outOfCards.end(), {"tap stock", "advance 0.4"});
  outOfCards.push_back("advance 1");
  const std::vector<Content> contents{
      {"TaskRewardUI", Join({kPlayer, kOnMap, {"open TaskRewardUI", "advance 1"}})},
      {"PaiHangUI", Join({kPlayer, kOnMap, {"open PaiHangUI", "advance 1.5"}})},
      {"MessageRewardUI-mail", Join({kPlayer, kMail, kOnMap, {"open MessageRewardUI", "advance 1"}})},
      {"RewardUI",
       Join({kPlayer,
             kMail,
             kOnMap,
             {"open MessageRewardUI", "advance 1", kUi + "MessageRewardUI/rect/Scroll/Content/Msg0/Button",
              "advance 0.8"}}),
       "RewardUI"},
      {"MessageRewardUI-empty", Join({kPlayer, kNoMail, kOnMap, {"open MessageRewardUI", "advance 1"}})},
      {"ShopUI-0", Join({kPlayer, kOnMap, {"open ShopUI", "advance 1", kUi + "ShopUI/rect/Tabs/Tab0", "advance 0.5"}})},
      {"ShopUI-1", Join({kPlayer, kOnMap, {"open ShopUI", "advance 1", kUi + "ShopUI/rect/Tabs/Tab1", "advance 0.5"}})},
      {"ShopUI-2", Join({kPlayer, kOnMap, {"open ShopUI", "advance 1", kUi + "ShopUI/rect/Tabs/Tab2", "advance 0.5"}})},
      {"ShopUI-3", Join({kPlayer, kOnMap, {"open ShopUI", "advance 1", kUi + "ShopUI/rect/Tabs/Tab3", "advance 0.5"}})},
      {"PlayUI", Join({kPlayer, kOnMap, {"open PlayUI", "advance 1"}})},
      {"WinUI", win, "WinUI"},
      {"GameUI-UndoBubble", undoBubble},
      {"GameUI-OutOfCards", outOfCards},
      {"LoseUI", Join({outOfCards, {"table giveup", "advance 3"}}), "LoseUI"},
  };
  struct Shape {
    int w, h;
  };
  for (const Shape size : {Shape{1280, 720}, Shape{1920, 1080}}) {
    const std::string shape = std::to_string(size.w) + "x" + std::to_string(size.h);
    SCOPED_TRACE(shape);
    const bool pictures = lang.pictures && size.w == 1280;
    const fs::path shots = fs::path(TP_BINARY_DIR) / "test-output" / "layout" / lang.name / "content";
    if (pictures) fs::create_directories(shots);
    for (const Content& c : contents) {
      SCOPED_TRACE(c.picture);
      const fs::path save = dir / (shape + "-" + c.picture);
      fs::remove_all(save);
      fs::create_directories(save);
      Session game(save, "--seed 5 --size " + shape, data);
      ASSERT_FALSE(game.Ask("prefs set LanguageKey int " + std::to_string(lang.key)).contains("error"));
      for (const std::string& command : c.commands) {
        const json answer = game.Ask(command);
        if (command != "tap stock") {
          ASSERT_FALSE(answer.contains("error")) << command << ": " << answer.dump();
        }
      }
      if (*c.window) {
        EXPECT_TRUE(e2e::HasWindow(game.Ask("state"), c.window)) << c.window << " is open";
      }
      for (const std::string& f : Faults(game.Ask("layout"), size.w, size.h)) ADD_FAILURE() << f;
      if (pictures) game.Ask("screenshot " + (shots / (std::string(c.picture) + ".png")).string());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, LayoutE2E,
                         ::testing::Values(Language{1, "English", true}, Language{2, "French", false},
                                           Language{3, "Spanish", false}, Language{4, "Portuguese", false},
                                           Language{5, "Italian", false}, Language{6, "Russian", true},
                                           Language{7, "Chinese", false}),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Languages, LayoutContentE2E,
                         ::testing::Values(Language{1, "English", true}, Language{2, "French", false},
                                           Language{3, "Spanish", false}, Language{4, "Portuguese", false},
                                           Language{5, "Italian", false}, Language{6, "Russian", true},
                                           Language{7, "Chinese", false}),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

}  // namespace
