// The window manager: opens, reuses, hides and destroys every pop-up window by its class name.
// Windows come from the templates "UI/<Name>"; the class of each name is registered with
// RegisterWindow<T>(name). The manager object lives under the persistent root, one instance
// for the whole run; its node holds the window canvas with the four layer parents.
//
// Sections: the manager object, registration, opening, lookup, closing and destroying.
#pragma once
#include <cassert>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/res/TemplateLoader.h"
#include "game/ui/MyUIBase.h"
#include "game/ui/UILayerstruct.h"

namespace tp {
class Canvas;
}

namespace game {

class MyUiManager : public tp::Component {
 public:
  using WindowRef = tp::ComponentRef<MyUIBase>;
  using Factory = std::function<std::unique_ptr<MyUIBase>()>;
  using Translator = std::function<std::string(const std::string& key)>;

  UILayerstruct uILayerDatas;

  static inline tp::ComponentRef<MyUiManager> action;
  static inline std::map<std::string, tp::TemplateInfo>
      gameUIPool;  // kept copies: a loader cache reset cannot pull them away
  // Open windows by name, one table per layer, and the last opened of each single-window layer.
  static inline std::map<std::string, WindowRef> menuWindows;
  static inline WindowRef lastMenu;
  static inline std::map<std::string, WindowRef> normalWindows;
  static inline WindowRef lastNormal;
  static inline std::map<std::string, WindowRef> multipleWindows;
  static inline WindowRef lastMultiple;
  static inline std::map<std::string, std::vector<WindowRef>> pooledWindows;
  static inline int langaugeIndex = 0;

  // --- The manager object ------------------------------------------------------------------
  // The live manager, made under the persistent root when the scenes have not made one.
  static MyUiManager& Instance();
  // What a scene builder calls to author the manager into its scene (a second one destroys
  // itself at once, so this is safe on every scene load).
  static void AddToScene(tp::Node& sceneRoot);
  void SetCamSize(float f);
  tp::Node* GetLayer_Transform(MyUILayer uILayer) const;
  tp::Canvas* GetCanvas() const;
  // Canvas units per world unit, by the window camera's size (1080 tall reference canvas).
  float CanvasUnitsPerWorldUnit() const;

  // --- Registration ------------------------------------------------------------------------
  template <class T>
  static void RegisterWindow(const std::string& name) {
    Registry()[name] = [] { return std::make_unique<T>(); };
  }
  static bool IsRegistered(const std::string& name);
  // Forgets the class of a name (tests that stand in a window of their own for it).
  static void UnregisterWindow(const std::string& name) { Registry().erase(name); }
  // The windows of this folder (RewardUI, AddCoinUI, AddCoinTextUI, WarnUI, ShopUI).
  static void RegisterBuiltInWindows();
  // The texts of keys; DataLangauge by default (tests put in their own).
  static void SetTranslator(Translator fn);
  static std::string Translate(const std::string& key);

  // --- Opening -----------------------------------------------------------------------------
  template <class T>
  static T* OpenUI(const UIArgs& objs = {}) {
    MyUIBase* ui = OpenUIWindow(ClassName<T>(), objs);
    if (!ui) return nullptr;
    T* t = dynamic_cast<T*>(ui);
    assert(t && "MyUiManager::OpenUI: the template's window is of another class");
    return t;
  }
  static MyUIBase* OpenUIWindow(const std::string& UIName, const UIArgs& objs);
  static MyUIBase* SetUIData(const tp::TemplateInfo& ui, const std::string& uiName, const UIArgs& objs);
  static MyUIBase* Set_MeunLayerUI(const tp::TemplateInfo& ui, const std::string& uiName, const UIArgs& objs);
  static MyUIBase* Set_1LayerUI(const tp::TemplateInfo& ui, const std::string& uiName, const UIArgs& objs);
  static MyUIBase* Set_2LayerUI(const tp::TemplateInfo& ui, const std::string& uiName, const UIArgs& objs);
  static MyUIBase* Set_3LayerUI(const tp::TemplateInfo& ui, const std::string& uiName, const UIArgs& objs);

  // --- Lookup ------------------------------------------------------------------------------
  static MyUIBase* GetLastUi(MyUILayer layer);
  static MyUIBase* GetUI(const std::string& uiName);
  template <class T>
  static T* GetUI() {
    return dynamic_cast<T*>(GetUI(ClassName<T>()));
  }
  // The driver's "windows" field (done by the manager object too; the app may call it early so
  // that the field is there before the first window opens).
  static void RegisterDriverFields();
  // Open (active) windows in drawing order, layer by layer: what the driver reports.
  static std::vector<MyUIBase*> OpenWindows();
  // Hides every window that steps aside while a window opened after it is on show, and shows it
  // again once none is (run every frame, and at once when a window opens or closes).
  static void StepAside();

  // --- Closing and destroying --------------------------------------------------------------
  static void CloseUI(MyUIBase* UI);
  static void CloseUI(const std::string& uiName);
  template <class T>
  static void CloseUI() {
    CloseUI(ClassName<T>());
  }
  static void DesUI(MyUIBase* UI);
  static void RemoveData(MyUIBase* ui);
  static void ResetUI();
  static void SetUIName(MyUIBase* ui, const std::string& uiName);

  // Forgets every window and template and the manager (tests, engine restarts).
  static void ResetForTests();

  template <class T>
  static std::string ClassName() {
    return T::kWindowName;
  }

  std::string TypeName() const override { return "MyUiManager"; }

 protected:
  void Awake() override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  static std::map<std::string, Factory>& Registry();
  static MyUIBase* CreateWindow(const tp::TemplateInfo& ui, const std::string& uiName, MyUILayer layer);
  static MyUIBase* SetSingleLayerUI(std::map<std::string, WindowRef>& table, const tp::TemplateInfo& ui,
                                    const std::string& uiName, const UIArgs& objs);
  void BuildLayers();
};

}  // namespace game
