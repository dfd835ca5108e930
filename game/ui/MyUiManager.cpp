/*
 * Opens, reuses and hides windows through one manager node that survives scene changes. A request
 * runs from OpenUIWindow, which finds the template, to SetUIData, which picks the routine for the
 * template's layer; that routine shows a window it already has or builds a new one with
 * CreateWindow. The window tables, the template copies and the last-opened references are static,
 * so they outlive a manager object, and their entries have to pass Alive() before use. A window
 * class must be registered under its template's name before the first opening. Hiding a window
 * leaves its table entry in place, while DesUI removes the entry and destroys the node.
 */
#include "game/ui/MyUiManager.h"

#include <nlohmann/json.hpp>

#include "engine/app/Driver.h"
#include "engine/core/Log.h"
#include "engine/gfx/Canvas.h"
#include "engine/gfx/CanvasGroup.h"
#include "engine/gfx/RectTransform.h"
#include "engine/gfx/Text.h"
#include "engine/scene/SceneManager.h"
#include "game/lang/DataLangauge.h"
#include "game/ui/AddCoinTextUI.h"
#include "game/ui/AddCoinUI.h"
#include "game/ui/RewardUI.h"
#include "game/ui/SaveDamagedUI.h"
#include "game/ui/SceneWindows.h"
#include "game/ui/WarnUI.h"
#include "game/ui/WindowDriver.h"
#include "game/ui/WindowKeys.h"

namespace game {

namespace {

// A function-local static is built on first use, so the order in which static objects are
// initialised does not matter. While the slot is empty, Translate reads the language table.
MyUiManager::Translator& TranslatorSlot() {
  static MyUiManager::Translator fn;
  return fn;
}

// An unknown layer name stops a build with asserts; without them the window falls back to the _nor
// layer.
MyUILayer LayerOf(const tp::TemplateInfo& ui) {
  auto layer = ParseMyUILayer(ui.layer);
  assert(layer && "MyUiManager: a window template names an unknown layer");
  return layer.value_or(MyUILayer::_nor);
}

tp::Node* AddStretchedChild(tp::Node* parent, const char* name) {
  tp::Node* n = parent->AddChild(name);
  auto* rt = n->AddComponent<tp::RectTransform>();
  // Anchors at opposite corners with a zero sizeDelta make the child exactly as large as its
  // parent, so the layers follow the canvas when it is resized.
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  return n;
}

}  // namespace

// --- The manager object --------------------------------------------------------------------

MyUiManager& MyUiManager::Instance() {
  // The return below reads `action`, which Awake sets, so AddComponent must have run Awake by
  // then.
  if (!action.Alive()) {
    tp::Node* n = tp::SceneManager::Global().PersistentRoot().AddChild("MyUiManager");
    n->AddComponent<MyUiManager>();
  }
  return *action.Get();
}

void MyUiManager::AddToScene(tp::Node& sceneRoot) {
  sceneRoot.AddChild("MyUiManager")->AddComponent<MyUiManager>();
  // The manager stays; the windows shown over this scene go with it.
  sceneRoot.AddChild("SceneWindows")->AddComponent<SceneWindows>();
}

void MyUiManager::Awake() {
  // A second manager stops here, before it builds layers or touches the registrations, so the
  // first one keeps its canvas and the windows on it.
  if (action.Alive() && action.Get() != this) {
    GetNode()->Destroy();
    return;
  }
  action = this;
  auto& scenes = tp::SceneManager::Global();
  // Instance() already creates the node under the persistent root; one authored by AddToScene
  // still has to be moved out of its scene.
  if (GetNode()->Root() != &scenes.PersistentRoot()) scenes.DontDestroyOnLoad(GetNode());
  BuildLayers();
  RegisterBuiltInWindows();
  RegisterDriverFields();
  GetNode()->AddComponent<WindowKeys>();
}

void MyUiManager::Update(float dt) {
  (void)dt;
  // DesUI does not work out the covering itself, so a window that stepped aside for a destroyed
  // one comes back through this call.
  StepAside();
}

void MyUiManager::OnDestroy() {
  // A duplicate manager passes through here too; the comparison keeps it from clearing the
  // reference to the surviving one.
  if (action.Get() == this) action.Reset();
}

void MyUiManager::BuildLayers() {
  tp::Node* camNode = GetNode()->AddChild("UICamera");
  auto* cam = camNode->AddComponent<tp::Camera>();
  cam->depth = 100;
  // The camera stays disabled; what this class takes from it is orthographicSize, for
  // CanvasUnitsPerWorldUnit.
  cam->SetEnabled(false);
  uILayerDatas._Camera = cam;
  tp::Node* canvasNode = GetNode()->AddChild("UICanvas");
  // Above the scenes' own canvases (the table and map HUDs).
  canvasNode->AddComponent<tp::Canvas>()->sortingOrder = 100;
  // The layers are created in drawing order, and OpenWindows walks them in the same order.
  // Changing one means changing the other.
  uILayerDatas._meun = AddStretchedChild(canvasNode, "_meun");
  uILayerDatas._nor = AddStretchedChild(canvasNode, "_nor");
  uILayerDatas._multiple = AddStretchedChild(canvasNode, "_multiple");
  uILayerDatas._mul = AddStretchedChild(canvasNode, "_mul");
}

void MyUiManager::SetCamSize(float f) {
  if (tp::Camera* c = uILayerDatas._Camera.Get()) c->orthographicSize = f;
}

tp::Node* MyUiManager::GetLayer_Transform(MyUILayer uILayer) const {
  switch (uILayer) {
    case MyUILayer::_meun: return uILayerDatas._meun.Get();
    case MyUILayer::_nor: return uILayerDatas._nor.Get();
    case MyUILayer::_Multiple: return uILayerDatas._multiple.Get();
    default: return uILayerDatas._mul.Get();
  }
}

// The four layers share one canvas, so the parent of _nor stands for them all. The result is null
// before BuildLayers has run.
tp::Canvas* MyUiManager::GetCanvas() const {
  tp::Node* layer = uILayerDatas._nor.Get();
  return layer ? layer->GetComponentInParent<tp::Canvas>() : nullptr;
}

// The camera sees twice its orthographicSize in height, so size 5 on a canvas 1080 high gives 1080
// / 10 = 108 units. The same figures stand in when the camera or canvas is missing or the size is
// not positive.
float MyUiManager::CanvasUnitsPerWorldUnit() const {
  const tp::Camera* c = uILayerDatas._Camera.Get();
  const float size = c && c->orthographicSize > 0 ? c->orthographicSize : 5.0f;
  const tp::Canvas* canvas = GetCanvas();
  const float height = canvas ? canvas->Size().y : 1080.0f;
  return height / (2 * size);
}

// --- Registration --------------------------------------------------------------------------

std::map<std::string, MyUiManager::Factory>& MyUiManager::Registry() {
  static std::map<std::string, Factory> registry;
  return registry;
}

bool MyUiManager::IsRegistered(const std::string& name) { return Registry().count(name) > 0; }

// Registering assigns by name, so running this again is harmless, but it also replaces a class
// that was registered under one of these names before the manager awoke.
void MyUiManager::RegisterBuiltInWindows() {
  RegisterWindow<RewardUI>(RewardUI::kWindowName);
  RegisterWindow<AddCoinUI>(AddCoinUI::kWindowName);
  RegisterWindow<AddCoinTextUI>(AddCoinTextUI::kWindowName);
  RegisterWindow<WarnUI>(WarnUI::kWindowName);
  RegisterWindow<SaveDamagedUI>(SaveDamagedUI::kWindowName);
}

void MyUiManager::SetTranslator(Translator fn) { TranslatorSlot() = std::move(fn); }

std::string MyUiManager::Translate(const std::string& key) {
  // A translator that has been set takes precedence over the table, and its exceptions pass
  // through to the caller; only those of the language table are caught below.
  if (TranslatorSlot()) return TranslatorSlot()(key);
  try {
    return DataLangauge::Instance().GetKeyAndType(key);
  } catch (const std::exception& e) {
    // Without a language table the keys themselves are the best text there is.
    static bool logged = false;
    // The flag is never cleared, so a missing table is logged once and not for each text looked
    // up.
    if (!logged) tp::Log::Error(std::string("MyUiManager: language table unavailable: ") + e.what());
    logged = true;
    return key;
  }
}

void MyUiManager::RegisterDriverFields() { RegisterWindowDriver(); }

// The field is there from the start (an empty list before the first window opens).
namespace {
// The comma expression runs the registration during static initialisation and gives the constant
// its value. Awake registers again later, so RegisterWindowDriver must allow repeated calls.
[[maybe_unused]] const bool kDriverFieldsRegistered = (MyUiManager::RegisterDriverFields(), true);
}

// --- Opening -------------------------------------------------------------------------------

MyUIBase* MyUiManager::OpenUIWindow(const std::string& UIName, const UIArgs& objs) {
  // Called for its side effects: the layer nodes and the built-in registrations must exist before
  // a window is created.
  Instance();
  if (auto it = gameUIPool.find(UIName); it != gameUIPool.end()) return SetUIData(it->second, UIName, objs);
  const tp::TemplateInfo* t = tp::TemplateLoader::Load("UI/" + UIName);
  assert(t && "MyUiManager::OpenUIWindow: no window template of that name");
  if (!t) return nullptr;
  // Windows of the _Mul layer are not kept in gameUIPool, so GetUI finds nothing under their names
  // and each opening asks the loader again.
  if (LayerOf(*t) == MyUILayer::_Mul) return SetUIData(*t, UIName, objs);
  auto [it, _] = gameUIPool.emplace(UIName, *t);
  // The template is passed on by reference while opening hooks may add further entries; a std::map
  // keeps its elements in place when others are inserted.
  return SetUIData(it->second, UIName, objs);
}

MyUIBase* MyUiManager::SetUIData(const tp::TemplateInfo& ui, const std::string& uiName, const UIArgs& objs) {
  MyUIBase* result = nullptr;
  switch (LayerOf(ui)) {
    case MyUILayer::_meun:
      result = Set_MeunLayerUI(ui, uiName, objs);
      // Recorded after Show or Open has returned, so a window that calls GetLastUi from its
      // opening hook still gets the previous one. The same holds for the two layers below.
      lastMenu = result;
      break;
    case MyUILayer::_nor:
      result = Set_1LayerUI(ui, uiName, objs);
      lastNormal = result;
      break;
    case MyUILayer::_Multiple:
      result = Set_2LayerUI(ui, uiName, objs);
      lastMultiple = result;
      break;
    case MyUILayer::_Mul: result = Set_3LayerUI(ui, uiName, objs); break;
  }
  StepAside();
  return result;
}

MyUIBase* MyUiManager::CreateWindow(const tp::TemplateInfo& ui, const std::string& uiName, MyUILayer layer) {
  // The class is looked up before a node is built, so a missing registration leaves no empty
  // window behind in the layer.
  auto factory = Registry().find(uiName);
  assert(factory != Registry().end() && "MyUiManager: no window class registered under the template's name");
  if (factory == Registry().end()) return nullptr;
  // Built straight from the parsed template: a floating coin window is made for every streak coin.
  tp::Node* node = Instance().GetLayer_Transform(layer)->AddChild(
      tp::TemplateLoader::Build(ui, tp::TemplateSpace::Canvas, "UI/" + uiName));
  std::unique_ptr<MyUIBase> window = factory->second();
  MyUIBase* raw = window.get();
  // Set before attaching, so that code run by AttachComponent already finds the right layer.
  raw->myUILayer = layer;
  node->AttachComponent(std::move(window));
  // RemoveData uses the node's name as the table key, so the two must stay equal.
  SetUIName(raw, uiName);
  return raw;
}

// Keeps one window per name. A live one, hidden or not, is shown again with the new arguments; a
// dead reference is overwritten by the fresh window.
MyUIBase* MyUiManager::SetSingleLayerUI(std::map<std::string, WindowRef>& table, const tp::TemplateInfo& ui,
                                        const std::string& uiName, const UIArgs& objs) {
  if (auto it = table.find(uiName); it != table.end() && it->second.Alive()) {
    MyUIBase* live = it->second.Get();
    live->Show(objs);
    return live;
  }
  MyUIBase* fresh = CreateWindow(ui, uiName, LayerOf(ui));
  if (!fresh) return nullptr;
  // Entered before Open, so a hook that asks for this name during opening gets this window and
  // does not build a second one.
  table[uiName] = fresh;
  fresh->Open(objs);
  return fresh;
}

MyUIBase* MyUiManager::Set_MeunLayerUI(const tp::TemplateInfo& ui, const std::string& uiName, const UIArgs& objs) {
  // The last menu is closed even when it is the one being asked for; if it is still alive, the
  // call below shows it again.
  if (MyUIBase* last = GetLastUi(MyUILayer::_meun)) last->Close();
  return SetSingleLayerUI(menuWindows, ui, uiName, objs);
}

MyUIBase* MyUiManager::Set_1LayerUI(const tp::TemplateInfo& ui, const std::string& uiName, const UIArgs& objs) {
  return SetSingleLayerUI(normalWindows, ui, uiName, objs);
}

MyUIBase* MyUiManager::Set_2LayerUI(const tp::TemplateInfo& ui, const std::string& uiName, const UIArgs& objs) {
  return SetSingleLayerUI(multipleWindows, ui, uiName, objs);
}

// Takes the first live window of the name whose node is inactive, and adds one when there is none.
// With three coin windows of which the second is hidden, the next opening reuses the second; with
// all three on show it builds a fourth.
MyUIBase* MyUiManager::Set_3LayerUI(const tp::TemplateInfo& ui, const std::string& uiName, const UIArgs& objs) {
  if (auto it = pooledWindows.find(uiName); it != pooledWindows.end())
    for (const WindowRef& w : it->second)
      if (w.Alive() && !w->GetNode()->ActiveSelf()) {
        // Show may open another window of this name and so grow the vector. The pointer is copied
        // out first and the loop is left at once, because `w` may dangle afterwards.
        MyUIBase* reused = w.Get();
        reused->Show(objs);
        return reused;
      }
  MyUIBase* fresh = CreateWindow(ui, uiName, MyUILayer::_Mul);
  if (!fresh) return nullptr;
  pooledWindows[uiName].emplace_back(fresh);
  fresh->Open(objs);
  return fresh;
}

// --- Lookup --------------------------------------------------------------------------------

MyUIBase* MyUiManager::GetLastUi(MyUILayer layer) {
  const WindowRef* ref = nullptr;
  switch (layer) {
    case MyUILayer::_meun: ref = &lastMenu; break;
    case MyUILayer::_nor: ref = &lastNormal; break;
    case MyUILayer::_Multiple: ref = &lastMultiple; break;
    case MyUILayer::_Mul: return nullptr;
  }
  // Alive does not mean visible: a window that was merely hidden is still returned.
  return ref->Alive() ? ref->Get() : nullptr;
}

// The layer comes from the kept template, so a name that has not been opened gives null. A hidden
// window is returned like a visible one.
MyUIBase* MyUiManager::GetUI(const std::string& uiName) {
  auto pooled = gameUIPool.find(uiName);
  if (pooled == gameUIPool.end()) return nullptr;
  std::map<std::string, WindowRef>* table = nullptr;
  switch (LayerOf(pooled->second)) {
    case MyUILayer::_meun: table = &menuWindows; break;
    case MyUILayer::_nor: table = &normalWindows; break;
    case MyUILayer::_Multiple: table = &multipleWindows; break;
    case MyUILayer::_Mul: return nullptr;
  }
  auto it = table->find(uiName);
  return it != table->end() && it->second.Alive() ? it->second.Get() : nullptr;
}

std::vector<MyUIBase*> MyUiManager::OpenWindows() {
  std::vector<MyUIBase*> out;
  // Asking for the list does not create a manager, unlike opening a window.
  if (!action.Alive()) return out;
  for (MyUILayer layer : {MyUILayer::_meun, MyUILayer::_nor, MyUILayer::_Multiple, MyUILayer::_Mul}) {
    tp::Node* parent = action->GetLayer_Transform(layer);
    if (!parent) continue;
    for (const auto& child : parent->Children())
      if (child->ActiveSelf() && !child->IsDestroyed())
        if (auto* ui = child->GetComponent<MyUIBase>()) out.push_back(ui);
  }
  return out;
}

// A higher ShownOrder means opened later. A window that steps aside with order 4 is hidden while
// an ordinary one with order 6 is open, and returns as soon as that one starts closing. Two
// windows that both step aside do not hide each other.
void MyUiManager::StepAside() {
  const std::vector<MyUIBase*> open = OpenWindows();
  for (MyUIBase* guide : open) {
    if (!guide->stepsAside) continue;
    bool covered = false;
    for (const MyUIBase* other : open)
      covered = covered || (other != guide && !other->stepsAside && !other->IsClosing() &&
                            other->ShownOrder() > guide->ShownOrder());
    auto* group = guide->GetNode()->GetComponent<tp::CanvasGroup>();
    if (!group) {
      // The CanvasGroup is added the first time a window is covered; one that never was needs no
      // change.
      if (!covered) continue;
      group = guide->GetNode()->AddComponent<tp::CanvasGroup>();
    }
    // Hidden by alpha and not by SetActive: OpenWindows skips inactive nodes, so a deactivated
    // window would not be found here again to be restored.
    group->alpha = covered ? 0 : 1;
    group->blocksRaycasts = !covered;
  }
}

// --- Closing and destroying ----------------------------------------------------------------

void MyUiManager::CloseUI(MyUIBase* UI) {
  if (!UI) return;
  UI->Hide();
  ResetUI();
  StepAside();
}

void MyUiManager::CloseUI(const std::string& uiName) {
  if (MyUIBase* ui = GetUI(uiName)) CloseUI(ui);
}

void MyUiManager::DesUI(MyUIBase* UI) {
  if (!UI) return;
  // Must come before Destroy, since the key is read from the node, and before ResetUI, which would
  // otherwise still meet the window in its table.
  RemoveData(UI);
  UI->GetNode()->Destroy();
  ResetUI();
}

void MyUiManager::RemoveData(MyUIBase* ui) {
  const std::string& name = ui->GetNode()->Name();
  switch (ui->myUILayer) {
    case MyUILayer::_meun: menuWindows.erase(name); break;
    case MyUILayer::_nor: normalWindows.erase(name); break;
    case MyUILayer::_Multiple: multipleWindows.erase(name); break;
    case MyUILayer::_Mul: {
      auto it = pooledWindows.find(name);
      if (it == pooledWindows.end()) break;
      // Dead references are swept out along with the window itself, so the list does not keep
      // growing.
      std::erase_if(it->second, [ui](const WindowRef& w) { return !w.Get() || w.Get() == ui; });
      if (it->second.empty()) pooledWindows.erase(it);
      break;
    }
  }
}

// Refreshes the visible windows of the _nor layer; the other layers are left alone.
void MyUiManager::ResetUI() {
  // A snapshot: a refresh hook may open or close windows.
  std::vector<WindowRef> open;
  for (const auto& [name, w] : normalWindows)
    if (w.Alive() && w->GetNode()->ActiveSelf()) open.push_back(w);
  for (const WindowRef& w : open) {
    if (!w.Alive()) continue;
    w->ResetUI();
    // ResetUI may have destroyed its own window, so the reference is checked again between the two
    // hooks.
    if (w.Alive()) w->RefreshLanguageUI();
  }
}

void MyUiManager::SetUIName(MyUIBase* ui, const std::string& uiName) { ui->GetNode()->SetName(uiName); }

// Registered classes stay in the registry. `action` is cleared at once so that the next Instance()
// builds a new manager, and the check in OnDestroy keeps the old one from clearing that new
// reference.
void MyUiManager::ResetForTests() {
  if (action.Alive()) action->GetNode()->Destroy();
  action.Reset();
  gameUIPool.clear();
  menuWindows.clear();
  normalWindows.clear();
  multipleWindows.clear();
  pooledWindows.clear();
  lastMenu.Reset();
  lastNormal.Reset();
  lastMultiple.Reset();
  langaugeIndex = 0;
  TranslatorSlot() = nullptr;
}

}  // namespace game
