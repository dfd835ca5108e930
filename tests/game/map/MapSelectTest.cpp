// The lines and their pages: which line finishing opens, the line switch and what it remembers,
// the grid buttons of a screen; the map-pages window on fifteen small pages of three levels
// (its tabs, screens, locked panel, the page change after a win, a page tap reloading the map,
// a grid tap opening the dialog); the map's start on a grid line after a level; the shop
// chooser and a shop closing back to the level dialog.
#include <gtest/gtest.h>

#include "engine/gfx/Button.h"
#include "engine/scene/SceneManager.h"
#include "game/data/LevelManage.h"
#include "game/features/shop/BuyMapUI.h"
#include "game/features/shop/ShopOffers.h"
#include "game/map/MapLines.h"
#include "game/map/MapSelectUI.h"
#include "game/screens/LoseUI.h"
#include "game/screens/PlayUI.h"
#include "game/screens/ShopUI.h"
#include "game/screens/WinUI.h"
#include "game/table/GameManage.h"
#include "game/ui/Route.h"
#include "game/ui/Transition.h"
#include "tests/game/map/MapTestSupport.h"

namespace game::maptest {
namespace {

using nlohmann::json;

// --- The rules ---------------------------------------------------------------------------

class MapLinesTest : public MapTest {};

// Each row gives a line, its passed level and whether the next line is already open, then expects
// the number of the line that finishing opens, or 0. The limits show in pairs: Gamel gives 0 at
// 214 and 1 at 215, UI1 turns at 200 and UI2 at 151. UI3 is the last line, so even 601 opens
// nothing.
TEST_F(MapLinesTest, FinishingALineOpensTheNextOnlyWhileItIsShut) {
  struct Case {
    LevelType line;
    int pass;     // the line's passed level
    bool bought;  // the next line already open
    int opens;
  };
  const Case cases[] = {
      {LevelType::Gamel, 214, false, 0}, {LevelType::Gamel, 215, false, 1}, {LevelType::Gamel, 215, true, 0},
      {LevelType::UI1, 199, false, 0},   {LevelType::UI1, 200, false, 2},   {LevelType::UI2, 150, false, 0},
      {LevelType::UI2, 151, false, 3},   {LevelType::UI3, 601, false, 0},
  };
  for (const Case& c : cases) {
    // The trace number joins line and level, so a failure under 2151 is UI2 at level 151.
    SCOPED_TRACE(static_cast<int>(c.line) * 1000 + c.pass);
    // A new store for each row keeps the levels passed and lines opened by one row from deciding
    // the next.
    tp::PreferenceStore::Install(std::make_unique<tp::MemoryStore>());
    // The line is set first because neither DB_PassLevel nor FinishedLineToOpen is told which line
    // is meant.
    GameManage::levelType(c.line);
    UserData::DB_PassLevel(c.pass);
    const int next = static_cast<int>(c.line) + 1;
    // Line numbers end at 3, so for UI3, where next is 4, there is nothing to mark as open.
    if (c.bought && next <= 3) UserData::DB_IsBuyMapLine(next, true, true);
    EXPECT_EQ(MapLines::FinishedLineToOpen(), c.opens);
  }
}

// A screen has 24 buttons, so the level is 24 * (screen - 1) + k: button 1 of screen 3 is 49 and
// button 7 of screen 7 is 151. The label adds a fixed amount per line, 414 for UI2 and 564 for
// UI3, which makes 565 and 613 of those two. A level above the passed one is locked, and one past
// the line's limit, such as 152 on UI2, is hidden.
TEST_F(MapLinesTest, GridButtonsNumberAcrossTheLinesAndStopAtTheLimit) {
  struct Case {
    LevelType line;
    int k, screen, pass;
    int level;
    bool hidden, locked;
    const char* label;
  };
  const Case cases[] = {
      {LevelType::UI3, 1, 3, 49, 49, false, false, "613"},     {LevelType::UI3, 2, 3, 49, 50, false, true, "614"},
      {LevelType::UI3, 24, 3, 49, 72, false, true, "636"},     {LevelType::UI2, 7, 7, 151, 151, false, false, "565"},
      {LevelType::UI2, 8, 7, 151, 152, true, true, "566"},     {LevelType::UI3, 1, 25, 601, 577, false, false, "1141"},
      {LevelType::UI3, 2, 25, 601, 578, false, false, "1142"}, {LevelType::UI3, 2, 26, 601, 602, true, true, "1166"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto b = MapLines::Grid(c.k, c.screen, c.pass, MapLines::MaxLevel(c.line), c.line);
    EXPECT_EQ(b.level, c.level);
    EXPECT_EQ(b.hidden, c.hidden);
    // A hidden button is never seen, so its locked flag is left out of the comparison.
    if (!b.hidden) {
      EXPECT_EQ(b.locked, c.locked);
    }
    EXPECT_EQ(b.label, c.label);
  }
  // The page holding a level: the last whose earlier pages hold fewer levels.
  const std::map<int, int> starts{{1, 0}, {2, 15}, {3, 30}, {4, 45}};
  struct PageCase {
    int pass, page, screen;
  };
  // With 15 levels a page, 15 still belongs to page 1 because page 2 needs more than 15 before it;
  // 16 moves on to page 2, and 46 is past the 45 before page 4. With 0 no page qualifies and the
  // answer falls back to page 1.
  for (const PageCase& c :
       {PageCase{1, 1, 1}, PageCase{15, 1, 1}, PageCase{16, 2, 1}, PageCase{46, 4, 1}, PageCase{0, 1, 1}}) {
    EXPECT_EQ(MapLines::PassPage(starts, c.pass), c.page) << c.pass;
    EXPECT_EQ(MapLines::ScreenOfPage(MapLines::PassPage(starts, c.pass)), c.screen);
  }
  // Five pages make a screen, so page 6 is the first of screen 2; the grid turns over after 24
  // levels in the same way.
  EXPECT_EQ(MapLines::ScreenOfPage(6), 2);
  EXPECT_EQ(MapLines::GridScreen(24), 1);
  EXPECT_EQ(MapLines::GridScreen(25), 2);
}

// --- The window ----------------------------------------------------------------------------

// Fifteen pages of three levels: page p holds levels 3p - 2 ... 3p.
class MapSelectTest : public MapTest {
 protected:
  // Extends the base fixture to fifteen pages. Only templates 3 to 15 are written, as MapTest can
  // already open pages 1 and 2 without this step.
  void SetUp() override {
    MapTest::SetUp();
    // An output stream creates no folders, so Map0 has to exist by the time the templates are
    // written.
    const fs::path dir = ScratchData() / "resources" / "Prefab" / "Map0";
    for (int page = 3; page <= 15; ++page)
      std::ofstream(dir / ("Map" + std::to_string(page) + ".json")) << FixturePage(page).dump();
    // MaxMapNumber is static and the line switch changes it, so each test sets it again.
    UserData::MaxMapNumber = 15;
    // Links the built level data of lines a and c into the scratch folder. Creating a link that
    // exists would throw, hence the first check; without built data no link is made, and the tests
    // that need line c skip themselves.
    for (const char* line : {"a", "c"}) {
      const fs::path levels = ScratchData() / line;
      if (!fs::exists(levels) && fs::exists(fs::path(TP_DATA_DIR) / line))
        fs::create_directory_symlink(fs::path(TP_DATA_DIR) / line, levels);
    }
    LevelManage::ClearCache();
    // An empty builder is enough: the tests only need a scene of this name to be current, not a
    // card table.
    tp::SceneManager::Global().RegisterScene("GameScene", [](tp::Node&) {});
  }
  void TearDown() override {
    tp::SceneManager::Global().UnregisterScene("GameScene");
    // The scratch folder is shared by the program's tests; others rely on page 3 being absent.
    for (int page = 3; page <= 15; ++page)
      fs::remove(ScratchData() / "resources" / "Prefab" / "Map0" / ("Map" + std::to_string(page) + ".json"));
    MapTest::TearDown();
  }
  // The args carry the page the player was on before a win; left empty, the window opens with no
  // page change to play.
  MapSelectUI* OpenSelect(UIArgs args = {}) {
    auto* ui = MyUiManager::OpenUI<MapSelectUI>(args);
    Frames(1);
    return ui;
  }
  static json State() { return MapSelectState(); }
  // A window may still be known to the manager while its node is inactive, so being found is not
  // enough to count as open.
  static bool IsOpen(const char* name) {
    MyUIBase* w = MyUiManager::GetUI(name);
    return w && w->GetNode()->ActiveInHierarchy();
  }
  // Clicks the button component directly, so no window lying above can catch the tap. A missing or
  // inactive node fails the test instead of being clicked, and the path must lead to a node that
  // carries a Button. The assertions leave only this helper; the calling test runs on.
  static void Tap(MapSelectUI* ui, const std::string& path) {
    tp::Node* n = ui->GetNode()->Find(path);
    ASSERT_NE(n, nullptr) << path;
    ASSERT_TRUE(n->ActiveInHierarchy()) << path;
    n->GetComponent<tp::Button>()->Click();
  }
  // Gives the entry of one page, or null if that page is not on the screen shown, since the state
  // lists only the current screen's pages.
  static json Page(const json& state, int page) {
    for (const json& p : state["pages"])
      if (p["page"] == page) return p;
    return nullptr;
  }
};

// Lines a and b have the big map, c and d only grids. Going from UI1 to UI3 therefore leaves the
// remembered index at 1 and the page count at line b's 14, while going from UI3 to Gamel sets them
// to 0 and 15.
TEST_F(MapSelectTest, TheSwitchRemembersOnlyTheBigMapLinesAndTheirPageIndex) {
  struct Case {
    LevelType from, to;
    int lastLine;  // DB_MapLastLineIndex afterwards
    int maxPages;  // MaxMapNumber afterwards
  };
  const Case cases[] = {{LevelType::Gamel, LevelType::UI2, 0, 15},
                        {LevelType::UI1, LevelType::UI3, 1, 14},
                        {LevelType::UI2, LevelType::UI1, 1, 14},
                        {LevelType::UI3, LevelType::Gamel, 0, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.to));
    // The starting line goes through the same switch, so that it leaves its own index and page
    // count behind for the second switch to keep or replace.
    MapLines::SwitchTo(c.from);
    MapLines::SwitchTo(c.to);
    EXPECT_EQ(GameManage::levelType(), c.to);
    EXPECT_EQ(UserData::DB_MapLastLineIndex(), c.lastLine);
    EXPECT_EQ(UserData::MaxMapNumber, c.maxPages);
    // The map numbers its nodes from this index: line a's last page must be in it.
    EXPECT_EQ(UserData::startBtNumber_Dic.size(), static_cast<size_t>(c.maxPages));
    // Three levels a page put 42 levels before page 15 and 39 before page 14.
    EXPECT_EQ(UserData::startBtNumber_Dic[c.maxPages], 3 * (c.maxPages - 1));
  }
}

// Progress 49 lies on screen 3, which holds levels 49 to 72, so only its first button is unlocked.
TEST_F(MapSelectTest, GridScreensShowTheLevelsReachedWithTheirStarsAndStopAtTheLimit) {
  // Both lines must be open, or their tabs would show the lock panel instead of a grid.
  UserData::DB_IsBuyMapLine(2, true, true);
  UserData::DB_IsBuyMapLine(3, true, true);
  UserData::DB_PassLevelUI3(49);
  UserData::DB_LevelStar(LevelType::UI3, 48, "1,0,1");
  UserData::DB_LevelStar(LevelType::UI3, 49, "1,1,1");  // a replayed level keeps its stars
  GameManage::levelType(LevelType::UI3);
  MapSelectUI* ui = OpenSelect();
  json s = State();
  EXPECT_EQ(s["tab"], 3);
  EXPECT_EQ(s["screen"], 3);
  ASSERT_EQ(s["levels"].size(), 24u);
  EXPECT_EQ(s["levels"][0], json({{"level", 49}, {"label", "613"}, {"locked", false}, {"stars", 3}}));
  for (size_t k = 1; k < 24; ++k) EXPECT_TRUE(s["levels"][k]["locked"]) << k;
  // Screen 2 holds levels 25 to 48, so index 23 is level 48, and its record 1,0,1 counts as two
  // stars.
  Tap(ui, "rect/Up");
  EXPECT_EQ(State()["levels"][23]["stars"], 2) << "level 48";

  // Line c's last screen holds 151 only up to its seventh button.
  UserData::DB_PassLevelUI2(151);
  // The six screens before hold 144 levels, which leaves seven buttons up to 151. The hidden ones
  // are missing from the state altogether, and Down is off because no screen follows.
  Tap(ui, "rect/Tabs/Tab2");
  s = State();
  EXPECT_EQ(s["screen"], 7);
  EXPECT_FALSE(s["down"]);
  ASSERT_EQ(s["levels"].size(), 7u);
  EXPECT_EQ(s["levels"][6]["level"], 151);
  EXPECT_EQ(s["levels"][6]["locked"], false);
}

TEST_F(MapSelectTest, AShutTabShowsWhatOpensItAndTheScreenButtonsStopAtTheEnds) {
  // The Buy button further down opens BuyMapUI, which has to be registered by then.
  RegisterBuyMap();
  UserData::DB_PassLevelGame(4);
  MapSelectUI* ui = OpenSelect();
  json s = State();
  EXPECT_EQ(s["tab"], 0);
  EXPECT_EQ(s["screen"], 1);
  EXPECT_FALSE(s["up"]);
  EXPECT_TRUE(s["down"]);
  EXPECT_TRUE(ui->lineIconObjs[1]->ActiveSelf());
  struct Case {
    int tab;
    const char* text;
  };
  // Each shut tab names the line before it as the one to finish. The two spaces after Seas belong
  // to the text compared.
  for (const Case& c :
       {Case{1, "Finish Beaches to unlock 200+ levels!"}, Case{2, "Finish Skies to unlock 150+ levels!"},
        Case{3, "Finish Seas  to unlock 600+ levels!"}}) {
    SCOPED_TRACE(c.tab);
    Tap(ui, "rect/Tabs/Tab" + std::to_string(c.tab));
    s = State();
    EXPECT_TRUE(s["locked"]);
    EXPECT_EQ(s["lockText"], "L0:" + std::string(c.text));
    EXPECT_FALSE(s["up"]);
    EXPECT_FALSE(s["down"]);
    EXPECT_FALSE(s.contains("pages") || s.contains("levels"));
    EXPECT_FALSE(ui->lineIconObjs[c.tab]->ActiveSelf()) << "the tab on show has no lock icon";
  }
  // The loop ends on tab 3, so this is the Buy button of line d's lock panel.
  Tap(ui, "rect/LockPanel/Buy");
  Frames(1);
  EXPECT_TRUE(IsOpen("BuyMapUI"));
  Tap(ui, "rect/Tabs/Tab0");
  // Fifteen pages make three screens. Two taps lead from screen 1 to screen 3, which starts at
  // page 11 and is the last, so Down goes off and Up comes on.
  for (int k = 0; k < 2; ++k) Tap(ui, "rect/Down");
  s = State();
  EXPECT_EQ(s["screen"], 3);
  EXPECT_FALSE(s["down"]);
  EXPECT_TRUE(s["up"]);
  EXPECT_EQ(s["pages"][0]["page"], 11);
}

// At three levels a page, progress 10 is the first level of page 4, still on screen 1, while 16
// starts page 6 on screen 2. The window shows the state before the win first, then checks the old
// page at 0.7 s and unlocks the new one at 1.5 s; the test looks at 0.8 s and 1.6 s, just after
// each step.
TEST_F(MapSelectTest, AWinOntoANewPageChecksTheOldOneThenOpensTheNewOne) {
  struct Case {
    int lastPage;  // the page before the win
    int newPass;   // the progress after it
    int screen;    // the screen the window opens on
  };
  for (const Case& c : {Case{3, 10, 1}, Case{5, 16, 2}}) {
    SCOPED_TRACE(c.lastPage);
    UserData::DB_PassLevelGame(c.newPass);
    UserData::DB_CurrentMapPages(1);
    MapSelectUI* ui = OpenSelect({c.lastPage});
    const int next = c.lastPage + 1;
    json s = State();
    EXPECT_EQ(s["screen"], c.screen) << "the new page is on show";
    EXPECT_TRUE(s["arrow"]);
    // In the second round the old page 5 is on screen 1 while screen 2 is shown, so the state has
    // no entry for it to look at.
    if (c.screen == 1) {
      EXPECT_FALSE(Page(s, c.lastPage)["checked"]);
    }
    EXPECT_TRUE(Page(s, next)["locked"]);
    Seconds(0.8);
    s = State();
    if (c.screen == 1) {
      EXPECT_TRUE(Page(s, c.lastPage)["checked"]) << "after 0.7 s";
    }
    EXPECT_TRUE(Page(s, next)["locked"]);
    Seconds(0.8);
    s = State();
    EXPECT_FALSE(Page(s, next)["locked"]) << "after 1.5 s";
    EXPECT_TRUE(Page(s, next)["highlight"]);
    // The window of this round has to be gone before the next one opens with its own page.
    MyUiManager::DesUI(ui);
    Frames(2);
  }
}

// Here Close means a scene change: the window stays up under the closing cover and goes when
// MainScene replaces GameScene.
TEST_F(MapSelectTest, OverTheCardTableItsCloseGoesBackToTheMap) {
  UserData::DB_PassLevelGame(10);
  tp::SceneManager::Global().LoadScene("GameScene");
  Frames(2);
  MapSelectUI* ui = OpenSelect({3});
  Tap(ui, "rect/Close");
  Frames(1);
  EXPECT_TRUE(IsOpen("MapSelectUI")) << "open while the cover closes";
  Seconds(2.5);
  EXPECT_EQ(tp::SceneManager::Global().CurrentSceneName(), "MainScene");
  EXPECT_FALSE(IsOpen("MapSelectUI"));
}

TEST_F(MapSelectTest, FinishingTheMainLineOpensTheSecondForFreeOnTheWindowsNextShow) {
  UserData::DB_PassLevelGame(214);
  MapSelectUI* ui = OpenSelect();
  EXPECT_FALSE(UserData::DB_IsBuyMapLine(1));
  MyUiManager::CloseUI(ui);
  Seconds(1);
  UserData::DB_PassLevelGame(215);
  OpenSelect();
  EXPECT_TRUE(UserData::DB_IsBuyMapLine(1));
  EXPECT_FALSE(UserData::DB_IsBuyMapLine(2));
}

// Progress 8 is on page 3, levels 7 to 9. Page 4 has an active button all the same, so it is the
// click that gets refused; page 2 reloads the map with level 4 as its first node.
TEST_F(MapSelectTest, AReachedPageReloadsTheMapOnItAShutOneIsRefused) {
  UserData::DB_PassLevelGame(8);  // page 3
  OpenMap(8);
  MapSelectUI* ui = OpenSelect();
  Tap(ui, "rect/map_BigImg_a/MapList/Group1/Page4");
  Frames(2);
  EXPECT_FALSE(Transition::IsRunning()) << "page 4 is not reached";
  Tap(ui, "rect/map_BigImg_a/MapList/Group1/Page2");
  Seconds(2.5);
  EXPECT_EQ(tp::SceneManager::Global().CurrentSceneName(), "MainScene");
  EXPECT_EQ(UserData::DB_MapSelectNumber(), 2);
  EXPECT_EQ(MapState()["page"], 2);
  EXPECT_EQ(MapState()["nodes"][0]["level"], 4);
  EXPECT_FALSE(IsOpen("MapSelectUI")) << "closed by the scene change";
}

TEST_F(MapSelectTest, AGridLevelSwitchesTheLineAndOpensItsDialog) {
  // The dialog is for level 5 of line c, so without that level's data the test has nothing to
  // open.
  if (!fs::exists(ScratchData() / "c" / "c005")) GTEST_SKIP() << "the generated data is not built";
  UserData::DB_IsBuyMapLine(1, true, true);
  UserData::DB_IsBuyMapLine(2, true, true);
  // Progress 6 puts both items on screen 1, where the item number equals the level: 5 is reached
  // and 7 is not.
  UserData::DB_PassLevelUI2(6);
  GameManage::levelType(LevelType::UI1);
  OpenMap(1);
  MapSelectUI* ui = OpenSelect();
  Tap(ui, "rect/Tabs/Tab2");
  Tap(ui, "rect/map_LittleImg_c/Item7");  // level 7: not reached
  Frames(1);
  EXPECT_FALSE(IsOpen("PlayUI"));
  Tap(ui, "rect/map_LittleImg_c/Item5");
  Frames(2);
  EXPECT_EQ(GameManage::levelType(), LevelType::UI2);
  EXPECT_EQ(Route::Level(), 5);
  EXPECT_EQ(UserData::DB_MapLastLineIndex(), 1) << "the big map still resumes on line b";
  auto* play = MyUiManager::GetUI<PlayUI>();
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->chooseLevel, 5);
}

// Both arrivals come from level 4 of line c. The win goes on to level 5; the refused replay stays
// at 4 although progress is 5, so the dialog's level there follows the arrival and not the
// progress.
TEST_F(MapSelectTest, BackOnTheMapFromAGridLevelTheGridAndTheNextDialogOpen) {
  if (!fs::exists(ScratchData() / "c" / "c005")) GTEST_SKIP() << "the generated data is not built";
  struct Case {
    bool win;
    int chosen;  // afterwards
  };
  for (const Case& c : {Case{true, 5}, Case{false, 4}}) {
    SCOPED_TRACE(c.win);
    UserData::DB_IsBuyMapLine(2, true, true);
    UserData::DB_PassLevelUI2(5);
    GameManage::levelType(LevelType::UI2);
    Route::Load(
        "MainScene",
        c.win
            ? Arrival{.from = From::Table, .line = LevelType::UI2, .level = 4, .result = GameResult::Won, .next = true}
            : Arrival{.from = From::Table,
                      .line = LevelType::UI2,
                      .level = 4,
                      .result = GameResult::Lost,
                      .replayRefused = true});
    Seconds(1);  // the map waits for the win screen's cover to clear
    EXPECT_TRUE(IsOpen("MapSelectUI"));
    EXPECT_TRUE(IsOpen("PlayUI"));
    EXPECT_EQ(Route::Level(), c.chosen);
    // The arrival's request must be used up once the dialog is open, or it would still be pending
    // on the map.
    EXPECT_FALSE(Route::Here().WinNext() || Route::Here().LoseNext());
    // Both windows are closed, with time to finish, so that the next round cannot take them for
    // its own.
    MyUiManager::CloseUI("PlayUI");
    MyUiManager::CloseUI("MapSelectUI");
    Seconds(1);
  }
}

TEST_F(MapSelectTest, ShopWindowsOpenedFromTheMapBringTheDialogBack) {
  RegisterShopOffers();
  OpenMap(4);
  // The chooser's turn is static, so it is set here to make the order below certain.
  Map::secondOfferNext = true;
  // The chooser alternates: the seasonal pair, then the shop (no limited-time offer runs).
  const char* expected[] = {"Shop02WindowsUI", "ShopUI", "Shop02WindowsUI"};
  for (const char* name : expected) {
    SCOPED_TRACE(name);
    Map::OpenShopsUI();
    Frames(1);
    MyUIBase* w = MyUiManager::GetUI(name);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(IsOpen("PlayUI"));
    // The window is left by its own Close button, the way a player would, since closing is what
    // brings the dialog back.
    w->GetNode()->Find("rect/Close")->GetComponent<tp::Button>()->Click();
    Seconds(1);
    EXPECT_TRUE(IsOpen("PlayUI")) << "the dialog comes back";
    // The wish to reopen the dialog must be cleared once served; otherwise the shop opened
    // directly at the end would bring it back too.
    EXPECT_FALSE(Map::instance->ReopensPlayAfterShop());
    MyUiManager::CloseUI("PlayUI");
    Seconds(1);
  }
  // Opened any other way, the shop closes to the map.
  MyUiManager::OpenUI<ShopUI>()->Close();
  Seconds(1);
  EXPECT_FALSE(IsOpen("PlayUI"));
}

}  // namespace
}  // namespace game::maptest
