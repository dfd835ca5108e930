// The window manager's layer rules, lookups, closing paths, language refresh and the open
// pulse, on probe windows of each layer.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/Driver.h"
#include "engine/gfx/CanvasGroup.h"
#include "engine/gfx/Text.h"
#include "engine/scene/SceneManager.h"
#include "game/ui/AddCoinUI.h"
#include "tests/game/ui/UiTestSupport.h"

namespace game::uitest {
namespace {

using WindowManagerTest = UiTest;

// Pairs a probe window with the layer it opens on, so one loop can check the window itself and
// that layer's child count and last window.
struct LayerCase {
  const char* name;
  MyUILayer layer;
};

// A second Open of a single-instance name must keep the object: opens stays at 1, shows rises to 2
// and the new arguments replace the old ones. Each case uses a different layer, so one child per
// layer still holds while the windows of earlier cases stay open.
TEST_F(WindowManagerTest, ReopeningASingleInstanceWindowRerunsShowOnTheSameWindow) {
  for (const LayerCase& c : {LayerCase{"MenuB", MyUILayer::_meun}, LayerCase{"NorB", MyUILayer::_nor},
                             LayerCase{"MultiA", MyUILayer::_Multiple}}) {
    SCOPED_TRACE(c.name);
    ProbeUI* first = Open(c.name, {1});
    Frames(2);
    ProbeUI* again = Open(c.name, {2});
    // Ten frames outlast the 0.2 s fade (six frames), so a close started by the reopening would
    // have hidden the window before the checks below.
    Frames(10);
    ASSERT_EQ(first, again);
    EXPECT_EQ(first->opens, 1);
    EXPECT_EQ(first->shows, 2);
    EXPECT_EQ(*UIArg<int>(first->lastArgs, 0), 2);
    EXPECT_EQ(Layer(c.layer)->ChildCount(), 1u);
    EXPECT_TRUE(first->GetNode()->ActiveSelf()) << "a _meun window reopened while last must end up shown";
    EXPECT_EQ(MyUiManager::GetLastUi(c.layer), first);
    EXPECT_EQ(first->GetNode()->Name(), c.name);
  }
}

TEST_F(WindowManagerTest, MulWindowsGrowWhileAllAreShownAndReuseAHiddenOne) {
  ProbeUI* a = Open("MulA");
  ProbeUI* b = Open("MulA");
  ASSERT_NE(a, b);
  EXPECT_EQ(Layer(MyUILayer::_Mul)->ChildCount(), 2u);
  EXPECT_EQ(MyUiManager::pooledWindows["MulA"].size(), 2u);

  b->Close();
  // Close takes effect at the end of the frame, so one frame has to run before b is hidden and
  // free for reuse.
  Frames(1);
  ASSERT_FALSE(b->GetNode()->ActiveSelf());
  ProbeUI* c = Open("MulA", {7});
  EXPECT_EQ(c, b);
  EXPECT_EQ(b->opens, 1);
  EXPECT_EQ(b->shows, 2);
  EXPECT_TRUE(b->GetNode()->ActiveSelf());
  EXPECT_EQ(Layer(MyUILayer::_Mul)->ChildCount(), 2u);
  EXPECT_EQ(MyUiManager::GetLastUi(MyUILayer::_Mul), nullptr);

  // Destroying instances drops them from the name's list, the last one drops the name.
  a->Des();
  EXPECT_EQ(MyUiManager::pooledWindows["MulA"].size(), 1u);
  b->Des();
  // The list shrinks within the Des call, as the check on a shows with no frame between; the
  // layer's children are counted only after a frame.
  Frames(1);
  // Uses count because indexing with [] would itself add an empty list under the missing name.
  EXPECT_EQ(MyUiManager::pooledWindows.count("MulA"), 0u);
  EXPECT_EQ(Layer(MyUILayer::_Mul)->ChildCount(), 0u);
}

TEST_F(WindowManagerTest, MenuWindowClosesTheLastMenuWindowWithItsAnimationNorWindowsStack) {
  ProbeUI* menuA = Open("MenuA");
  Frames(3);
  ProbeUI* menuB = Open("MenuB");
  // The older one fades out (it has a dimmer): the panel goes at once, the window after 0.2 s.
  EXPECT_TRUE(menuA->IsClosing());
  EXPECT_TRUE(menuA->GetNode()->ActiveSelf());
  EXPECT_FALSE(menuA->rect->ActiveSelf());
  // Three frames are 0.1 s, half of the fade; the five after them make eight, past the sixth frame
  // where it ends.
  Frames(3);
  EXPECT_TRUE(menuA->GetNode()->ActiveSelf());
  Frames(5);
  EXPECT_FALSE(menuA->GetNode()->ActiveSelf());
  EXPECT_TRUE(menuB->GetNode()->ActiveSelf());
  EXPECT_EQ(MyUiManager::GetUI("MenuA"), menuA) << "closed windows stay registered";

  ProbeUI* norA = Open("NorA");
  ProbeUI* norB = Open("NorB");
  // A full second, so that a delayed close of any of the three windows would have finished by now.
  Frames(30);
  EXPECT_TRUE(norA->GetNode()->ActiveSelf());
  EXPECT_TRUE(norB->GetNode()->ActiveSelf());
  EXPECT_TRUE(menuB->GetNode()->ActiveSelf()) << "other layers are left alone";
  // The later window draws above the earlier one; reopening brings a window to the top.
  EXPECT_EQ(norB->GetNode()->SiblingIndex(), 1);
  Open("NorA");
  EXPECT_EQ(norA->GetNode()->SiblingIndex(), 1);
}

// A guide's window on a higher layer steps aside (hidden, letting the pointer through) while a
// window opened after it shows, and comes back when that one closes; a window that was open
// before the guide (the one it points into) leaves it on show.
TEST_F(WindowManagerTest, AGuideStepsAsideForAWindowOpenedAfterItOnly) {
  // Stepping aside shows in the CanvasGroup, not in the node's active flag. A window without that
  // component counts as not hidden.
  auto hidden = [](ProbeUI* w) {
    auto* g = w->GetNode()->GetComponent<tp::CanvasGroup>();
    return g && g->alpha == 0 && !g->blocksRaycasts;
  };
  ProbeUI* before = Open("NorB");
  ProbeUI* guide = Open("MultiA");
  guide->stepsAside = true;
  Frames(1);
  EXPECT_FALSE(hidden(guide)) << "the window it points into was there first";
  ProbeUI* after = Open("NorA");
  EXPECT_TRUE(hidden(guide)) << "hidden the moment the later window opens";
  after->Hide();
  // Called directly, so the guide's state is worked out again without running a frame after Hide.
  MyUiManager::StepAside();
  EXPECT_FALSE(hidden(guide)) << "back once the later window is gone";
  before->Close();
  // Lets the close finish first, so the next Open shows a window that was really gone, now later
  // than the guide.
  Frames(10);
  Open("NorB");
  EXPECT_TRUE(hidden(guide)) << "reopened after the guide, the window now covers it";
}

TEST_F(WindowManagerTest, GetUIFindsOnlyLiveSingleInstanceWindows) {
  EXPECT_EQ(MyUiManager::GetUI("NorA"), nullptr) << "never opened";
  MyUiManager::CloseUI(std::string("NorA"));  // never opened: nothing happens

  ProbeUI* nor = Open("NorA");
  EXPECT_EQ(MyUiManager::GetUI("NorA"), nor);
  MyUiManager::CloseUI(std::string("NorA"));
  // NorA has a fade, yet closing by name skips it and hides the window within the call, unlike the
  // window's own Close.
  EXPECT_FALSE(nor->GetNode()->ActiveSelf()) << "closing by name hides at once";
  EXPECT_EQ(MyUiManager::GetUI("NorA"), nor);

  nor->Des();
  EXPECT_EQ(MyUiManager::GetUI("NorA"), nullptr) << "destroyed";
  Frames(1);
  ProbeUI* fresh = Open("NorA");
  EXPECT_NE(fresh, nullptr);
  // The count proves the window is new; comparing pointers would not, since a new object may get
  // the address of the destroyed one.
  EXPECT_EQ(fresh->opens, 1) << "after Des the next open creates and opens a new window";

  ProbeUI* mul = Open("MulA");
  EXPECT_TRUE(mul->GetNode()->ActiveSelf());
  EXPECT_EQ(MyUiManager::GetUI("MulA"), nullptr) << "_Mul windows are never looked up";
  EXPECT_EQ(MyUiManager::gameUIPool.count("MulA"), 0u);
}

TEST_F(WindowManagerTest, CloseHidesAtTheEndOfTheFrameWithoutBackgroundAndAfterTheFadeWithOne) {
  struct Case {
    const char* name;
    int framesStillShown;  // frames after Close() in which the window is still active
  };
  // 0.2 s of fade is six frames; the window goes at the end of the sixth.
  for (const Case& c : {Case{"NorB", 0}, Case{"NorA", 5}}) {
    SCOPED_TRACE(c.name);
    ProbeUI* w = Open(c.name);
    Frames(10);
    w->Close();
    EXPECT_TRUE(w->GetNode()->ActiveSelf());
    // For NorB this runs no frame at all, so the single frame below is the one Close was called
    // in. For NorA five frames pass and the sixth hides it.
    Frames(c.framesStillShown);
    EXPECT_TRUE(w->GetNode()->ActiveSelf());
    Frames(1);
    EXPECT_FALSE(w->GetNode()->ActiveSelf());
    w->Close();  // already hidden: nothing
    Frames(10);
    EXPECT_FALSE(w->GetNode()->ActiveSelf());
  }
}

TEST_F(WindowManagerTest, AWindowReopenedDuringItsClosingAnimationEndsUpShown) {
  ProbeUI* w = Open("NorA");
  Frames(10);
  w->Close();
  // Stops halfway through the fade, when the panel is already off but the window is still active;
  // the reopening has to bring back both.
  Frames(3);
  Open("NorA", {5});
  // Far longer than the rest of the fade, so an old closing animation left running would hide the
  // window again and be caught.
  Frames(30);
  EXPECT_TRUE(w->GetNode()->ActiveSelf());
  EXPECT_TRUE(w->rect->ActiveSelf());
  EXPECT_FALSE(w->IsClosing());

  // A menu window with a dimmer, reopened while it is the last one: opening closes it first.
  ProbeUI* menu = Open("MenuA");
  Frames(10);
  EXPECT_EQ(Open("MenuA"), menu);
  Frames(30);
  EXPECT_TRUE(menu->GetNode()->ActiveSelf());
  EXPECT_TRUE(menu->rect->ActiveSelf());
}

TEST_F(WindowManagerTest, LabelsFollowTheLanguageWhenShownOrWhenAnOpenNorWindowIsRefreshed) {
  auto title = [](ProbeUI* w) { return w->GetNode()->Find("rect/Title")->GetComponent<tp::Text>()->GetText(); };
  ProbeUI* nor = Open("NorB");
  ProbeUI* menu = Open("MenuB");
  EXPECT_EQ(title(nor), "L0:Reward");
  // The window keeps the untranslated key, which lets the same label be translated again after the
  // language changes.
  EXPECT_EQ(nor->languageDefStr, std::vector<std::string>{"Reward"});

  // The language goes from 0 to 2 and so does the expected prefix, while the index moves by just
  // one step.
  gLanguage = 2;
  ++MyUiManager::langaugeIndex;
  EXPECT_EQ(title(nor), "L0:Reward") << "nothing changes by itself";
  // Closing any window refreshes the open _nor windows (not other layers).
  ProbeUI* other = Open("NorA");
  MyUiManager::CloseUI(other);
  EXPECT_EQ(title(nor), "L2:Reward");
  EXPECT_GE(nor->resets, 1);
  EXPECT_EQ(title(menu), "L0:Reward");
  // The menu window was left out of the refresh, so it takes the new language only when it is
  // shown again.
  Open("MenuB");
  EXPECT_EQ(title(menu), "L2:Reward");
}

TEST_F(WindowManagerTest, OpeningPulseScalesThePanelTo1005Then0995Then1) {
  ProbeUI* w = Open("NorB");
  tp::Node* panel = w->rect.Get();
  // Both start outside the range of the pulse, so the first frame sets them.
  float peak = 0, trough = 2;
  int peakFrame = -1, troughFrame = -1;
  for (int f = 1; f <= 12; ++f) {
    Frames(1);
    const float s = panel->LocalScale().x;
    EXPECT_FLOAT_EQ(panel->LocalScale().y, s);
    // The strict comparisons here and below keep the first frame that reaches an extreme, even if
    // the scale stays there.
    if (s > peak) peak = s, peakFrame = f;
    if (peakFrame > 0 && s < trough) trough = s, troughFrame = f;
  }
  EXPECT_NEAR(peak, 1.005f, 1e-5);
  EXPECT_EQ(peakFrame, 3) << "0.1 s";
  EXPECT_NEAR(trough, 0.995f, 1e-5);
  // 0.08 s is 2.4 frames, so counting from frame 3 the low point falls between frames; either
  // neighbouring frame is accepted.
  EXPECT_TRUE(troughFrame == 6 || troughFrame == 7) << "0.08 s after the peak, got frame " << troughFrame;
  EXPECT_FLOAT_EQ(panel->LocalScale().x, 1.0f);
}

TEST_F(WindowManagerTest, TheManagerIsOneObjectThatSurvivesSceneLoads) {
  MyUiManager* first = MyUiManager::action.Get();
  ProbeUI* w = Open("NorB");
  // The scene builds a manager of its own, so loading it makes a second copy while the first lives
  // under the persistent root. The second must go without disturbing the first or its open
  // windows.
  tp::SceneManager::Global().RegisterScene("UiTestScene", [](tp::Node& root) { MyUiManager::AddToScene(root); });
  tp::SceneManager::Global().LoadScene("UiTestScene");
  Frames(2);
  EXPECT_EQ(MyUiManager::action.Get(), first);
  EXPECT_EQ(tp::SceneManager::Global().PersistentRoot().Find("MyUiManager"), first->GetNode());
  EXPECT_EQ(tp::SceneManager::Global().SceneRoot().Find("MyUiManager"), nullptr) << "the second copy went";
  EXPECT_EQ(MyUiManager::GetUI("NorB"), w);
  EXPECT_TRUE(w->GetNode()->ActiveSelf());
}

TEST_F(WindowManagerTest, DriverStateListsOpenWindowsWithTheirTexts) {
  tp::Driver driver(*engine);
  MyUiManager::OpenUI<AddCoinUI>({11});
  Open("NorB");
  Open("MulA");
  auto windows = driver.State()["windows"];
  ASSERT_EQ(windows.size(), 3u);
  // The list does not follow the order of opening: AddCoinUI was opened first but comes second.
  EXPECT_EQ(windows[0]["name"], "NorB");
  EXPECT_EQ(windows[0]["texts"], nlohmann::json({"L0:Reward"}));
  EXPECT_EQ(windows[1]["name"], "AddCoinUI");
  EXPECT_EQ(windows[1]["texts"], nlohmann::json({"11 !!"}));
  EXPECT_EQ(windows[2]["name"], "MulA");
  MyUiManager::CloseUI(std::string("NorB"));
  // No frame is needed before this check, since closing by name hides at once.
  EXPECT_EQ(driver.State()["windows"].size(), 2u);
}

// Driver tests reach every window by name and press its buttons by the listed paths.
TEST_F(WindowManagerTest, DriverOpensAndClosesByNameAndListsButtonsTapUiCanPress) {
  tp::Driver driver(*engine);
  // The name must be registered and its template written before the driver can open the window by
  // name.
  MyUiManager::RegisterWindow<ProbeUI>("ButtonProbe");
  nlohmann::json templ = ProbeTemplate("ButtonProbe", "_nor", false);
  // The template's first child is the panel, so both buttons go inside it. The inactive one must
  // not appear in the driver's list.
  templ["root"]["children"][0]["children"].push_back(
      {{"name", "Ok"},
       {"type", "button"},
       {"size", {200, 80}},
       {"children", {{{"name", "Label"}, {"type", "text"}, {"text", "OK"}}}}});
  templ["root"]["children"][0]["children"].push_back({{"name", "Hidden"}, {"type", "button"}, {"active", false}});
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the open command below.
  std::ofstream(ScratchData() / "resources" / "UI" / "ButtonProbe.json") << templ.dump();

  auto opened = nlohmann::json::parse(driver.Execute("open ButtonProbe"));
  ASSERT_EQ(opened["name"], "ButtonProbe") << opened.dump();
  auto windows = driver.State()["windows"];
  ASSERT_EQ(windows.size(), 1u);
  ASSERT_EQ(windows[0]["buttons"].size(), 1u) << "only buttons that can be pressed";
  const auto& button = windows[0]["buttons"][0];
  EXPECT_EQ(button["label"], "OK");
  // The listed path must resolve from the persistent root as it stands, without any change by the
  // caller.
  tp::Node* node = tp::SceneManager::Global().PersistentRoot().Find(button["path"].get<std::string>());
  ASSERT_NE(node, nullptr) << button.dump();
  EXPECT_EQ(node->Name(), "Ok");
  EXPECT_EQ(dynamic_cast<ProbeUI*>(MyUiManager::GetUI("ButtonProbe"))->opens, 1);

  auto closed = nlohmann::json::parse(driver.Execute("close ButtonProbe"));
  EXPECT_EQ(closed["closed"], 1) << closed.dump();
  EXPECT_TRUE(driver.State()["windows"].empty());
  // An unknown name, a window already closed, a missing name and one name too many each give a
  // JSON reply with an error.
  for (const char* line : {"open NoSuchUI", "close ButtonProbe", "open", "close A B"})
    EXPECT_TRUE(nlohmann::json::parse(driver.Execute(line)).contains("error")) << line;
}

}  // namespace
}  // namespace game::uitest
