// Sections: helpers, a page of the picker, the picker, a grid button, the grid, the window,
// the driver's view and registration.
#include "game/map/MapSelectUI.h"
#include "game/ui/WindowParts.h"

#include <algorithm>
#include <exception>

#include "engine/anim/Tween.h"
#include "engine/app/Driver.h"
#include "engine/core/Log.h"
#include "engine/gfx/Atlas.h"
#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/RectTransform.h"
#include "engine/res/TemplateLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/AudioManage.h"
#include "game/audio/SoundNames.h"
#include "game/data/UserData.h"
#include "game/features/shop/BuyMapUI.h"
#include "game/map/MapLines.h"
#include "game/screens/PlayUI.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/Route.h"
#include "game/ui/Transition.h"

namespace game {

namespace {

constexpr float kPageStep = 250;  // canvas units between page items
constexpr float kGridStepX = 160, kGridStepY = 165;
constexpr int kGridColumns = 8;
const tp::Color kLockedTint{0, 1, 1, 1};  // a shut page looks washed out in blue

// A missing node or one without a Button is passed over, so a template that lacks a part loses
// only that control. Each call adds a further listener, so wire a node once.
void OnClick(tp::Node* n, std::function<void()> fn) {
  if (n)
    if (auto* b = n->GetComponent<tp::Button>()) b->AddListener(std::move(fn));
}

void SetLabel(tp::Node* n, const std::string& text) {
  if (n)
    if (auto* t = n->GetComponent<tp::Text>()) t->SetText(text);
}

// Unlike the two helpers above, this one needs a node that exists; callers check first.
void Place(tp::Node* n, tp::Vec2 at) {
  if (auto* rt = n->GetComponent<tp::RectTransform>()) rt->SetAnchoredPosition(at);
}

LevelType LineOf(int index) { return static_cast<LevelType>(std::clamp(index, 0, 3)); }

// The picture of the background the map page is drawn on, for the picker: the small copy in
// "map_pages" (the full backgrounds would decode 4 MB each as the window opens).
tp::Sprite PageSprite(int page) {
  std::string name;
  try {
    name = UserData::MapPageBackground(page);
  } catch (const std::exception& e) {
    tp::Log::Warning(std::string("map pages: no picture of page ") + std::to_string(page) + ": " + e.what());
  }
  // Covers both a failed lookup, which leaves the name empty, and a page whose background name is
  // itself empty.
  if (name.empty()) name = "bg_map_sand/bg_map_sand";
  // Keeps what follows the first slash: "bg_map_sand/bg_map_sand" becomes "map_pages/bg_map_sand".
  // A name without a slash is kept whole, since npos + 1 wraps to 0.
  return tp::Atlas::GetSprite("map_pages/" + name.substr(name.find('/') + 1));
}

}  // namespace

// --- A page of the picker ------------------------------------------------------------------

void MapSelectItem::SetRot(bool on) {
  // The wish is stored before the star is looked up, because OnEnable restarts the turn from it
  // and MapSelectState reports it as the highlight.
  isAnimRot = on;
  tp::Node* star = anim.Get();
  if (!star) return;
  star->SetActive(on);
  // The old tween goes before the angle is reset; otherwise it would keep turning the star beside
  // the new one.
  rot_.Kill();
  star->SetLocalEulerAngles({0, 0, 0});
  if (on)
    rot_ = star->DOLocalRotate({0, 0, -360}, 4, tp::RotateMode::LocalAxisAdd)
               .SetEase(tp::Ease::Linear)
               .SetLoops(-1, tp::LoopType::Incremental);
}

void MapSelectItem::Tint(bool lockedLook) {
  for (const auto& img : coloreds)
    if (tp::Image* i = img.Get()) i->color = lockedLook ? kLockedTint : tp::Color::White();
}

// Throws every child of par outwards: each grows from 0.2 to 1.3 in 0.35 s, then fades for 0.5 s,
// so the burst ends after 0.85 s. The node stays active with transparent sparks until Init hides
// it.
void MapSelectItem::Sparkle() {
  tp::Node* p = par.Get();
  if (!p) return;
  p->SetActive(true);
  for (const auto& c : p->Children()) {
    tp::Node* spark = c.get();
    spark->SetLocalScale({0.2f, 0.2f, 1});
    spark->DOScale(1.3f, 0.35f).SetEase(tp::Ease::OutBack);
    if (auto* img = spark->GetComponent<tp::Image>()) {
      // An earlier burst left the alpha at 0, and without this reset a second one would be
      // invisible.
      img->color.a = 1;
      tp::DOFade(img, 0, 0.5f).SetDelay(0.35f);
    }
  }
}

// Puts the page straight into its resting state, with no animation. Pages up to and including
// passPage are open and checked: with passPage 6, page 6 can be tapped and page 7 is shut.
void MapSelectItem::Init(int page, int passPage, LevelType line) {
  // A page change still waiting would otherwise wake later and overwrite the state set here.
  step_.Stop();
  i = page;
  levelType = line;
  SetRot(false);
  SetActive(par, false);
  locked = page > passPage;
  SetActive(gouObj, !locked);
  SetActive(lockObj, locked);
  Tint(locked);
  // Both pickers number their pages from 1, so the line has to match as well as the page, or the
  // same number would light up on both.
  if (page == UserData::DB_MapSelectNumber() && line == UserData::DB_LevelType()) SetRot(true);
}

void MapSelectItem::OnEnable() {
  // The tween of a hidden star stops with it; shown again, the highlight turns on where it was.
  if (anim.Alive()) SetRot(isAnimRot);
}

// Plays the page the player has just left: it starts highlighted and without its check, as it
// looked before the win, and ReachedLater then swaps the highlight for the check.
void MapSelectItem::PlayReached() {
  step_.Stop();
  locked = false;
  SetRot(true);
  SetActive(lockObj, false);
  SetActive(gouObj, false);
  Tint(false);
  step_ = StartSequence(ReachedLater());
}

tp::Coroutine MapSelectItem::ReachedLater() {
  co_await tp::Wait(kReachedSeconds);
  SetActive(gouObj, true);
  Sparkle();
  SetRot(false);
}

void MapSelectItem::PlayNewPage() {
  step_.Stop();
  // Shut until the animation opens it, so an early tap is refused like any shut page.
  locked = true;
  // The page on show is this one already (the win moved it), but it lights up only as it opens.
  SetRot(false);
  Tint(true);
  SetActive(lockObj, true);
  SetActive(gouObj, false);
  // Map_BigImg::Init starts this together with PlayReached on the page left behind. That one
  // changes at 0.7 s and this one at 1.5 s, so the two are seen one after the other.
  step_ = StartSequence(NewPageLater());
}

// Opens the page for real. Taps are refused until locked is cleared here, and an Init in between
// stops the sequence and sets the state itself.
tp::Coroutine MapSelectItem::NewPageLater() {
  co_await tp::Wait(kNewPageSeconds);
  Sparkle();
  SetRot(true);
  SetActive(gouObj, false);
  SetActive(lockObj, false);
  Tint(false);
  locked = false;
}

void MapSelectItem::Click() {
  if (locked) {
    AudioManage::PlayME(Sound::Refusal(2));
    return;
  }
  UserData::MaxMapNumber = MapLines::Pages(levelType);
  // The choice is saved before the window is told, because ClickPageChange takes no page number;
  // it only switches the line and loads the map scene.
  UserData::DB_MapSelectNumber(i);
  if (MapSelectUI* ui = MapSelectUI::instance.Get()) ui->ClickPageChange();
}

// --- The picker ----------------------------------------------------------------------------

void Map_BigImg::Init(int passPage, int last, LevelType line) {
  levelType = line;
  SetActive(arrowObj, false);
  // Read from the saved value, so ChangeMapIndexs has to store the screen before this runs.
  const int screen = UserData::DB_CurrentMapPages();
  for (const auto& ref : mapSelectItems) {
    MapSelectItem* item = ref.Get();
    if (!item) continue;
    const int page = item->i;
    // Tested before passPage: if both are the same page, it only plays the reached animation and
    // no arrow appears.
    if (last >= 0 && page == last) {
      item->PlayReached();
    } else if (last >= 0 && page == passPage) {
      item->PlayNewPage();
      if (tp::Node* arrow = arrowObj.Get()) {
        arrow->SetActive(true);
        // Page 8 has slot (8 - 1) % 5 = 2, which puts the arrow at x = -500 + 500 = 0. This must
        // agree with the page positions set in BuildPicker.
        const int slot = (page - 1) % MapLines::kPagesPerScreen;
        Place(arrow, {-2 * kPageStep + slot * kPageStep, -205});
      }
    } else {
      item->Init(page, passPage, line);
    }
  }
  for (size_t g = 0; g < MapList.size(); ++g) SetActive(MapList[g], static_cast<int>(g) == screen - 1);
}

// The arrow belongs to one page change, so a picker that is hidden and shown again does not bring
// it back by itself.
void Map_BigImg::OnDisable() { SetActive(arrowObj, false); }

// --- A grid button -------------------------------------------------------------------------

void MapLittleItem::Init(int k, int screen, int passLevel, int maxLevel, LevelType line) {
  tp::Node* n = GetNode();
  tp::Node* stars = n->Find("Star");
  // Turned off first, so that a shut level does not keep the stars of the level this button showed
  // on another screen.
  if (stars) stars->SetActive(false);
  mapNumber = screen;
  const MapLines::GridButton b = MapLines::Grid(k, screen, passLevel, maxLevel, line);
  num = b.level;
  locked = b.locked;
  n->SetActive(!b.hidden);
  // A hidden button keeps its old text, lock and stars; they are set again when a later Init shows
  // it.
  if (b.hidden) return;
  SetActive(lockObj, b.locked);
  if (!b.locked && stars) {
    stars->SetActive(true);
    // Star j is earned when character 2j - 2 is '1', so the flags sit at 0, 2 and 4 and the
    // characters between them are not looked at. "1,1,0" shows the first two stars, and a string
    // too short for a flag leaves that star off.
    const std::string flags = UserData::DB_LevelStar(line, num);
    for (int j = 1; j <= 3; ++j)
      if (tp::Node* s = stars->Find("Star" + std::to_string(j)))
        s->SetActive(flags.size() >= static_cast<size_t>(2 * j - 1) && flags[2 * j - 2] == '1');
  }
  if (tp::Text* t = numberText.Get()) t->SetText(b.label);
}

void MapLittleItem::Click() {
  if (locked) {
    AudioManage::PlayME(Sound::Refusal(2));
    return;
  }
  if (MapSelectUI* ui = MapSelectUI::instance.Get()) ui->ClickPagePicture(num);
}

// --- The grid ------------------------------------------------------------------------------

void Map_LittleImg::Init(int passLevel, int screen, int maxLevel, LevelType line) {
  // Works once: the name is cleared after the picture is set, so later screen changes skip the
  // lookup. If there is no image to put it on, the name stays.
  if (!backSprite.empty())
    if (tp::Image* image = back.Alive() ? back->GetComponent<tp::Image>() : nullptr) {
      image->sprite = tp::Atlas::GetSprite(backSprite);
      backSprite.clear();
    }
  for (size_t k = 0; k < mapLittleItems.size(); ++k)
    if (MapLittleItem* item = mapLittleItems[k].Get())
      item->Init(static_cast<int>(k) + 1, screen, passLevel, maxLevel, line);
}

// --- The window ----------------------------------------------------------------------------

namespace {

// The fifteen page items of a picker, made from the one the template holds.
Map_BigImg* BuildPicker(tp::Node* root) {
  if (!root) return nullptr;
  tp::Node* list = root->Find("MapList");
  tp::Node* first = list ? list->Find("Group1") : nullptr;
  if (!first || !first->Find("Page1")) {
    tp::Log::Error("MapSelectUI: the page picker has no MapList/Group1/Page1");
    return nullptr;
  }
  auto* picker = root->AddComponent<Map_BigImg>();
  picker->arrowObj = root->Find("Arrow");
  const int screens = 15 / MapLines::kPagesPerScreen;
  std::vector<tp::Node*> groups{first};
  for (int g = 1; g < screens; ++g) {
    tp::Node* copy = first->Instantiate(list);
    copy->SetName("Group" + std::to_string(g + 1));
    groups.push_back(copy);
  }
  for (int g = 0; g < screens; ++g) {
    // Each group copy brings its own Page1, which is renamed below only after it has been found:
    // they end up as pages 1, 6 and 11.
    tp::Node* proto = groups[g]->Find("Page1");
    std::vector<tp::Node*> pages{proto};
    for (int k = 1; k < MapLines::kPagesPerScreen; ++k) pages.push_back(proto->Instantiate(groups[g]));
    for (int k = 0; k < MapLines::kPagesPerScreen; ++k) {
      // In the second group (g = 1) the third page (k = 2) is 1 * 5 + 2 + 1 = 8.
      const int page = g * MapLines::kPagesPerScreen + k + 1;
      tp::Node* n = pages[k];
      n->SetName("Page" + std::to_string(page));
      // Centres five pages on the group: x runs from -500 to 500 in steps of 250.
      Place(n, {(k - 2) * kPageStep, 40});
      SetLabel(n->Find("Number"), std::to_string(page));
      auto* item = n->AddComponent<MapSelectItem>();
      item->i = page;
      item->anim = n->Find("Rot");
      item->gouObj = n->Find("Gou");
      item->lockObj = n->Find("Lock");
      item->par = n->Find("Par");
      if (tp::Node* img = n->Find("Image"))
        if (auto* image = img->GetComponent<tp::Image>()) {
          image->sprite = PageSprite(page);
          item->coloreds.emplace_back(image);
        }
      // The listener holds a reference that can go dead instead of a bare pointer, so a tap after
      // the item is gone does nothing.
      tp::ComponentRef<MapSelectItem> ref(item);
      OnClick(n, [ref] {
        if (MapSelectItem* it = ref.Get()) it->Click();
      });
      picker->mapSelectItems.emplace_back(item);
    }
    picker->MapList.emplace_back(groups[g]);
  }
  return picker;
}

// The 24 level buttons of a grid, made from the one the template holds, over the background.
Map_LittleImg* BuildGrid(tp::Node* root, std::string backSprite) {
  tp::Node* proto = root ? root->Find("Item1") : nullptr;
  if (!proto) {
    tp::Log::Error("MapSelectUI: the level grid has no Item1");
    return nullptr;
  }
  auto* grid = root->AddComponent<Map_LittleImg>();
  grid->back = root->Find("Back");
  grid->backSprite = std::move(backSprite);
  std::vector<tp::Node*> nodes{proto};
  for (int k = 1; k < MapLines::kLevelsPerScreen; ++k) nodes.push_back(proto->Instantiate(root));
  for (int k = 0; k < MapLines::kLevelsPerScreen; ++k) {
    tp::Node* n = nodes[k];
    n->SetName("Item" + std::to_string(k + 1));
    const int col = k % kGridColumns, row = k / kGridColumns;
    // Eight columns are centred on 0 and the middle one of three rows lies at y = 0. Button k = 10
    // is column 2, row 1: x = (2 - 3.5) * 160 = -240, y = 165 - 165 = 0.
    Place(n, {(col - (kGridColumns - 1) / 2.0f) * kGridStepX, kGridStepY - row * kGridStepY});
    auto* item = n->AddComponent<MapLittleItem>();
    if (tp::Node* t = n->Find("Text")) item->numberText = t->GetComponent<tp::Text>();
    item->lockObj = n->Find("Lock");
    tp::ComponentRef<MapLittleItem> ref(item);
    OnClick(n, [ref] {
      if (MapLittleItem* it = ref.Get()) it->Click();
    });
    grid->mapLittleItems.emplace_back(item);
  }
  return grid;
}

}  // namespace

void MapSelectUI::Awake() {
  MyUIBase::Awake();
  UpBtnObj = FindPath("rect/Up");
  DownBtnObj = FindPath("rect/Down");
  OnClick(UpBtnObj.Get(), [this] { ClickUp(); });
  OnClick(DownBtnObj.Get(), [this] { ClickDown(); });
  OnClick(FindPath("rect/Close"), [this] { Close(); });
  OnClick(FindPath("rect/LockPanel/Buy"), [this] { ClickBuy(); });
  // The tab number is also the line index that ClickLine, LineOf and MapLines::Locked work with,
  // so the tabs in the template must keep this order.
  for (int k = 0; k < 4; ++k) {
    const std::string tab = "rect/Tabs/Tab" + std::to_string(k);
    selectLineObjs[k] = FindPath(tab + "/Select");
    lineIconObjs[k] = FindPath(tab + "/Lock");
    OnClick(FindPath(tab), [this, k] { ClickLine(k); });
  }
  // Both pickers are built with fifteen pages, and the loop below destroys those line b does not
  // have. Their references stay in mapSelectItems and go dead, which keeps page i at index i - 1
  // but means every user of the list must check Get().
  map_BigImg_a = BuildPicker(FindPath("rect/map_BigImg_a"));
  map_BigImg_b = BuildPicker(FindPath("rect/map_BigImg_b"));
  map_LittleImg_c = BuildGrid(FindPath("rect/map_LittleImg_c"), "bg_map_sea/bg_map_sea");
  map_LittleImg_d = BuildGrid(FindPath("rect/map_LittleImg_d"), "bg_map_sky/bg_map_sky");
  // Line b's map is a page shorter.
  if (Map_BigImg* b = map_BigImg_b.Get())
    for (const auto& item : b->mapSelectItems)
      if (item.Alive() && item->i > MapLines::Pages(LevelType::UI1)) item->GetNode()->Destroy();
  lockObj = FindPath("rect/LockPanel");
  if (tp::Node* n = FindPath("rect/LockPanel/Text")) buyText = n->GetComponent<tp::Text>();
  if (tp::Node* n = FindPath("rect/Screen")) screenText = n->GetComponent<tp::Text>();
}

void MapSelectUI::OnDestroy() {
  // Another window may have taken over instance in its own Show; only the current holder may clear
  // it.
  if (instance.Get() == this) instance.Reset();
}

// Opens on the line being played. ClickLine loads that line's data and draws it at rest, then the
// refresh with last draws it again with the page change, so the two calls cannot be swapped: the
// second needs currentPassLevelNum from the first.
void MapSelectUI::Show(const UIArgs& objs) {
  MyUIBase::Show(objs);
  instance = this;
  lineIndex = std::clamp(static_cast<int>(UserData::DB_LevelType()), 0, 3);
  const int* lastArg = UIArg<int>(objs, 0);
  // A missing, zero or negative argument becomes -1, which the drawing code takes as no page
  // change.
  const int last = lastArg && *lastArg > 0 ? *lastArg : -1;
  ClickLine(lineIndex);
  RefreshCurrentLine(last);
  // Finishing a line opens the next for free, the first time the window shows it.
  opened = MapLines::FinishedLineToOpen();
  if (opened) {
    UserData::DB_IsBuyMapLine(opened, true, true);
    // Redraws before the icon is touched, because RefreshCurrentLine sets every lock icon from
    // MapLines::Locked and would override the one turned on below.
    RefreshCurrentLine(-1);
    if (tp::Node* icon = lineIconObjs[opened].Get()) {
      icon->SetActive(true);
      icon->SetLocalScale({1, 1, 1});
      // The icon stays for 0.4 s and shrinks for 0.6 s. It is held by a NodeRef because the window
      // may be gone by the time the tween completes.
      icon->DOScale(0.0f, 0.6f).SetEase(tp::Ease::InBack).SetDelay(0.4f).OnComplete([ref = tp::NodeRef(icon)] {
        if (tp::Node* n = ref.Get()) {
          n->SetActive(false);
          // Back to full size, or the icon would stay invisible the next time it is switched on.
          n->SetLocalScale({1, 1, 1});
        }
      });
    }
  }
}

// Finds the page and screen that passLevel has reached on a big-map line, and writes each page's
// range of levels. If the page table cannot be read, the map is left empty and the labels keep
// their text.
void MapSelectUI::LoadMapData(LevelType line, int passLevel) {
  try {
    startBtNumber_Dic = UserData::MapPageStarts(MapLines::Pages(line));
  } catch (const std::exception& e) {
    tp::Log::Error(std::string("MapSelectUI: ") + e.what());
    startBtNumber_Dic.clear();
  }
  currentPassLevelNum = MapLines::PassPage(startBtNumber_Dic, passLevel);
  currentMapPages = MapLines::ScreenOfPage(currentPassLevelNum);
  // The range of levels each page holds, as the player reads them.
  Map_BigImg* picker = line == LevelType::UI1 ? map_BigImg_b.Get() : map_BigImg_a.Get();
  if (!picker) return;
  const int pages = MapLines::Pages(line);
  for (const auto& ref : picker->mapSelectItems) {
    MapSelectItem* item = ref.Get();
    // Checked with count, since operator[] would add a zero entry for a page the table does not
    // hold.
    if (!item || !startBtNumber_Dic.count(item->i)) continue;
    // The table holds the last level before each page. With starts 0 and 20 for pages 1 and 2,
    // page 1 reads 1 - 20 and page 2 begins at 21. The last page has no successor and ends one
    // below MaxLevel.
    const int from = startBtNumber_Dic[item->i] + 1;
    const int to = item->i < pages && startBtNumber_Dic.count(item->i + 1) ? startBtNumber_Dic[item->i + 1]
                                                                           : MapLines::MaxLevel(line) - 1;
    // Shifts only the text; the table and the pass level stay in the line's own numbering.
    const int offset = LineOffset(line);
    SetLabel(item->GetNode()->Find("Levels"), std::to_string(from + offset) + " - " + std::to_string(to + offset));
  }
}

// Selects a line and draws it on the screen of the player's progress. Both ways out settle the two
// arrow buttons switched on here: ShowLock hides them, ChangeMapIndexs sets them by screen.
void MapSelectUI::ClickLine(int index) {
  lineIndex = std::clamp(index, 0, 3);
  SetActive(lockObj, false);
  SetActive(UpBtnObj, true);
  SetActive(DownBtnObj, true);
  const LevelType line = LineOf(lineIndex);
  // Has to be set before ChangeMapIndexs, which clamps to it.
  maxMapPages = MapLines::Screens(line);
  if (MapLines::Locked(lineIndex)) {
    // For a shut line this only updates the tabs and hides the pickers and grids; the saved screen
    // is left alone.
    RefreshCurrentLine(-1);
    ShowLock();
    return;
  }
  if (line == LevelType::Gamel || line == LevelType::UI1) {
    LoadMapData(line, MapLines::PassLevel(line));
  } else {
    currentMapPages = MapLines::GridScreen(MapLines::PassLevel(line));
  }
  ChangeMapIndexs(currentMapPages);
}

void MapSelectUI::ClickUp() { ChangeMapIndexs(currentMapPages - 1); }
void MapSelectUI::ClickDown() { ChangeMapIndexs(currentMapPages + 1); }

// The one place that moves to another screen. The request is clamped, so with 3 screens a step
// down from the third stays there. maxMapPages must be at least 1, as std::clamp needs its bounds
// in order.
void MapSelectUI::ChangeMapIndexs(int screen) {
  currentMapPages = std::clamp(screen, 1, maxMapPages);
  SetActive(UpBtnObj, currentMapPages > 1);
  SetActive(DownBtnObj, currentMapPages < maxMapPages);
  // Stored before the redraw, because RefreshCurrentLine and Map_BigImg::Init read the screen from
  // UserData and would otherwise draw the previous one.
  UserData::DB_CurrentMapPages(currentMapPages);
  RefreshCurrentLine(-1);
}

void MapSelectUI::ShowLock() {
  SetActive(UpBtnObj, false);
  SetActive(DownBtnObj, false);
  SetActive(lockObj, true);
  if (tp::Text* t = buyText.Get()) t->SetText(MyUiManager::Translate(BuyMapUI::LockedText(lineIndex)));
  if (tp::Text* t = screenText.Get()) t->SetText("");
}

// Draws the tabs and the selected line from the current state. Pass a page in last to play the
// page change, or -1 to show everything at rest, which also stops a change still playing on that
// picker.
void MapSelectUI::RefreshCurrentLine(int last) {
  for (int k = 0; k < 4; ++k) {
    SetActive(selectLineObjs[k], k == lineIndex);
    // The selected tab hides its small lock because the lock panel already says the line is shut.
    if (k > 0) SetActive(lineIconObjs[k], k != lineIndex && MapLines::Locked(k));
  }
  const bool locked = MapLines::Locked(lineIndex);
  auto show = [&](auto& ref, bool on) {
    if (ref.Alive()) ref->GetNode()->SetActive(on && !locked);
  };
  show(map_BigImg_a, lineIndex == 0);
  show(map_BigImg_b, lineIndex == 1);
  show(map_LittleImg_c, lineIndex == 2);
  show(map_LittleImg_d, lineIndex == 3);
  if (locked) return;
  if (tp::Text* t = screenText.Get()) t->SetText(std::to_string(currentMapPages) + " / " + std::to_string(maxMapPages));
  const LevelType line = LineOf(lineIndex);
  const int screen = UserData::DB_CurrentMapPages();
  switch (line) {
    case LevelType::Gamel:
    case LevelType::UI1: {
      Map_BigImg* picker = line == LevelType::Gamel ? map_BigImg_a.Get() : map_BigImg_b.Get();
      if (!picker) return;
      // The page just reached is on show, even when the window opened on the screen before it.
      if (last >= 0 && MapLines::ScreenOfPage(currentPassLevelNum) != screen) {
        // ChangeMapIndexs saves the new screen and draws it at rest, so the animation has to be
        // started again by the call that follows. The repeat ends after one round because the
        // saved screen then matches, which relies on the page's screen lying within maxMapPages.
        ChangeMapIndexs(MapLines::ScreenOfPage(currentPassLevelNum));
        RefreshCurrentLine(last);
        return;
      }
      picker->Init(currentPassLevelNum, last, line);
      break;
    }
    case LevelType::UI2:
    case LevelType::UI3:
      if (Map_LittleImg* grid = line == LevelType::UI2 ? map_LittleImg_c.Get() : map_LittleImg_d.Get())
        grid->Init(MapLines::PassLevel(line), screen, MapLines::MaxLevel(line), line);
      break;
  }
}

// The line index is the argument that tells the shop window which line to sell.
void MapSelectUI::ClickBuy() { MyUiManager::OpenUIWindow("BuyMapUI", {lineIndex}); }

void MapSelectUI::ClickPagePicture(int num) {
  // A level number means something only within its line, so the line of the open tab is made
  // current before the level is chosen.
  MapLines::SwitchTo(LineOf(lineIndex));
  Route::Choose(num);
  PlayUI::Open();
}

void MapSelectUI::ClickPageChange() {
  MapLines::SwitchTo(LineOf(lineIndex));
  // The window stays open until the transition calls back, and it may be destroyed before then;
  // the reference makes the late call harmless. BaseClose is used because Close could start a
  // second scene load.
  tp::ComponentRef<MapSelectUI> self(this);
  Transition::LoadLevel("MainScene", 1, [self] {
    if (self.Alive()) self->BaseClose();
  });
}

// Over GameScene, closing leads back to the map: the scene load is started and its callback closes
// the window. When LoadLevel returns false, or in any other scene, the window closes at once.
void MapSelectUI::Close() {
  if (tp::SceneManager::Global().CurrentSceneName() == "GameScene") {
    tp::ComponentRef<MapSelectUI> self(this);
    if (Transition::LoadLevel("MainScene", 1, [self] {
          if (self.Alive()) self->BaseClose();
        }))
      return;
  }
  MyUIBase::Close();
}

void MapSelectUI::BaseClose() { MyUIBase::Close(); }

// --- The driver's view and registration ----------------------------------------------------

nlohmann::json MapSelectState() {
  MapSelectUI* ui = MapSelectUI::instance.Get();
  // No window, or one that is hidden, is reported as JSON null instead of as an object of stale
  // values.
  if (!ui || !ui->GetNode()->ActiveInHierarchy()) return nullptr;
  nlohmann::json j{{"tab", ui->lineIndex},
                   {"screen", ui->currentMapPages},
                   {"screens", ui->maxMapPages},
                   {"locked", MapLines::Locked(ui->lineIndex)},
                   {"passPage", ui->currentPassLevelNum}};
  if (tp::Text* t = ui->buyText.Get(); t && ui->lockObj.Get() && ui->lockObj->ActiveSelf())
    j["lockText"] = t->GetText();
  auto shown = [](const tp::NodeRef& n) { return n.Alive() && n->ActiveSelf(); };
  j["up"] = shown(ui->UpBtnObj);
  j["down"] = shown(ui->DownBtnObj);
  Map_BigImg* picker = ui->lineIndex == 0   ? ui->map_BigImg_a.Get()
                       : ui->lineIndex == 1 ? ui->map_BigImg_b.Get()
                                            : nullptr;
  // RefreshCurrentLine hides the picker of a shut line, so the state then has no "pages" or
  // "arrow" entry.
  if (picker && picker->GetNode()->ActiveSelf()) {
    nlohmann::json pages = nlohmann::json::array();
    // Only pages visible through their group are listed, at most the five of the current screen.
    // Pages destroyed in Awake drop out through the dead reference.
    for (const auto& ref : picker->mapSelectItems)
      if (const MapSelectItem* item = ref.Get(); item && item->GetNode()->ActiveInHierarchy())
        pages.push_back({{"page", item->i},
                         {"locked", item->locked},
                         {"checked", shown(item->gouObj)},
                         {"highlight", item->isAnimRot}});
    j["pages"] = pages;
    j["arrow"] = shown(picker->arrowObj);
  }
  Map_LittleImg* grid = ui->lineIndex == 2   ? ui->map_LittleImg_c.Get()
                        : ui->lineIndex == 3 ? ui->map_LittleImg_d.Get()
                                             : nullptr;
  if (grid && grid->GetNode()->ActiveSelf()) {
    nlohmann::json levels = nlohmann::json::array();
    for (const auto& ref : grid->mapLittleItems)
      if (const MapLittleItem* item = ref.Get(); item && item->GetNode()->ActiveSelf()) {
        // Counted from the star nodes switched on, not from the saved flags, so the state tells
        // what the player sees. A shut level has its Star node off and counts 0.
        int stars = 0;
        if (tp::Node* s = item->GetNode()->Find("Star"); s && s->ActiveSelf())
          for (int k = 1; k <= 3; ++k)
            if (tp::Node* star = s->Find("Star" + std::to_string(k))) stars += star->ActiveSelf();
        levels.push_back({{"level", item->num},
                          {"label", item->numberText.Alive() ? item->numberText->GetText() : ""},
                          {"locked", item->locked},
                          {"stars", stars}});
      }
    j["levels"] = levels;
  }
  return j;
}

void RegisterMapSelect() {
  // The map HUD's OpenByName looks for this registration and only writes a log line if the name is
  // unknown.
  MyUiManager::RegisterWindow<MapSelectUI>(MapSelectUI::kWindowName);
  tp::Driver::AddStateField("mapSelect", MapSelectState);
}

}  // namespace game
