// The language window: the seven languages, each in its own name; a choice is stored and every
// text on the screen is translated again at once.
// Arguments: none.
#pragma once
#include <vector>

#include "engine/gfx/Text.h"
#include "game/ui/MyUIBase.h"

namespace game {

class DuoYuYanUI;

// One language of the window.
class LanguageItem : public tp::Component {
 public:
  int type = 0;
  tp::ComponentRef<DuoYuYanUI> duoYuYanUI;
  tp::NodeRef tick;
  tp::ComponentRef<tp::Text> text;

  void Init(int type, DuoYuYanUI* window, const std::string& str);
  void Close();   // untick
  void Select();  // tick
  void OnPress();
  std::string TypeName() const override { return "LanguageItem"; }

 protected:
  void Awake() override;
};

class DuoYuYanUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "DuoYuYanUI";
  static constexpr int kLanguages = 7;

  std::vector<tp::ComponentRef<LanguageItem>> languageItems;
  tp::ComponentRef<LanguageItem> lastItem;

  void Open(const UIArgs& objs) override;
  void Show(const UIArgs& objs) override;
  void Click(LanguageItem* item, int type);
  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;
};

// Re-translates every marked text of the scene and of the open windows in the current language.
class Langauge_Scene {
 public:
  static void RefreshText();
};

}  // namespace game
