/*
 * Lists the languages and switches the game's texts when one is pressed. A row hands its press to
 * the window with its language number; the window moves the tick, stores the language, then
 * refreshes the texts. Show sets the rows up afresh, so reopening the window follows the language
 * then in force.
 */
#include "game/features/settings/DuoYuYanUI.h"

#include <string>

#include "engine/gfx/Button.h"
#include "engine/res/TemplateLoader.h"
#include "engine/scene/Node.h"
#include "game/lang/DataLangauge.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/WindowParts.h"

namespace game {

void LanguageItem::Awake() {
  tick = GetNode()->Find("gou");
  if (tp::Node* n = GetNode()->Find("Text")) text = n->GetComponent<tp::Text>();
  BindPress(GetNode(), "", this, &LanguageItem::OnPress);
}

void LanguageItem::Init(int t, DuoYuYanUI* window, const std::string& str) {
  type = t;
  duoYuYanUI = window;
  if (tp::Text* label = text.Get()) label->SetText(str);
  // Rows start unticked, so Show must select the current one after Init, not before.
  Close();
}

void LanguageItem::Close() {
  if (tick.Alive()) tick->SetActive(false);
}

void LanguageItem::Select() {
  if (tick.Alive()) tick->SetActive(true);
}

void LanguageItem::OnPress() {
  if (DuoYuYanUI* w = duoYuYanUI.Get()) w->Click(this, type);
}

void DuoYuYanUI::Awake() {
  MyUIBase::Awake();
  for (int k = 1; k <= kLanguages; ++k)
    if (tp::Node* n = FindPath("rect/List/Item" + std::to_string(k)))
      languageItems.emplace_back(n->AddComponent<LanguageItem>());
  BindPress(GetNode(), "rect/Close", this, &DuoYuYanUI::Close);
}

void DuoYuYanUI::Open(const UIArgs& objs) {
  InitLanguageUI();
  Show(objs);
}

void DuoYuYanUI::Show(const UIArgs& objs) {
  MyUIBase::Show(objs);
  DataLangauge& table = DataLangauge::Instance();
  // With no language chosen (a device language the table lacks) the texts read English: tick it.
  const int current = table.languageKey == DataLangaugeType::Key ? static_cast<int>(DataLangaugeType::English)
                                                                 : static_cast<int>(table.languageKey);
  for (size_t i = 0; i < languageItems.size(); ++i) {
    LanguageItem* item = languageItems[i].Get();
    if (!item) continue;
    // Position 0 is language 1, so the rows must stay in the order of DataLangaugeType's values.
    const int key = static_cast<int>(i) + 1;
    item->Init(key, this, table.GetKeyAndType("L_Name", static_cast<DataLangaugeType>(key)));
    if (key == current) {
      item->Select();
      lastItem = item;
    }
  }
}

void DuoYuYanUI::Click(LanguageItem* item, int type) {
  // Untick before tick: when the ticked row is pressed again both calls act on the same row, and
  // the other order would leave it bare.
  if (LanguageItem* last = lastItem.Get()) last->Close();
  item->Select();
  lastItem = item;
  // The language must change before the refreshes, which would otherwise redo the texts in the old
  // one.
  DataLangauge::Instance().SetLanguageKey(static_cast<DataLangaugeType>(type));
  ++MyUiManager::langaugeIndex;
  RefreshLanguageUI();
  Langauge_Scene::RefreshText();
}

void Langauge_Scene::RefreshText() {
  // Every text built with a key, in the scene and in every window, open or kept for reuse.
  tp::TemplateLoader::RefreshTexts();
  MyUiManager::ResetUI();
}

}  // namespace game
