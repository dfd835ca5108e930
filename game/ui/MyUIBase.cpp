/*
 * Runs the life of a window from opening to close. Open captures the label keys and goes on to
 * Show, which cancels a pending close, activates the node, starts the dimmer and panel animations
 * and translates the labels. Close starts HideAnim, whose sequence hands the window back to
 * MyUiManager at its end. Derived windows replace ShowAnim and HideAnim but start their sequences
 * through StartOpenSequence and StartClose, since IsClosing and the cancelling in Show depend on
 * the handles kept there.
 */
#include "game/ui/MyUIBase.h"

#include "engine/anim/Tween.h"
#include "engine/gfx/Button.h"
#include "engine/gfx/CanvasGroup.h"
#include "engine/gfx/Image.h"
#include "engine/scene/Node.h"
#include "game/ui/MyUiManager.h"

namespace game {

void MyUIBase::Awake() {
  tp::Node* n = GetNode();
  bg = n->Find("bg");
  tp::Node* panel = n->Find("rect");
  rect = panel ? panel : n;
  // "Opacity 1" of the dimmer is its authored opacity (a translucent image stays translucent).
  if (bg.Alive()) {
    if (auto* g = bg->GetComponent<tp::CanvasGroup>()) bgOpacity_ = g->GetAlpha();
    else if (auto* img = bg->GetComponent<tp::Image>()) bgOpacity_ = img->GetAlpha();
  }
  // Every keyed label of the template; keyless ones stay as their code sets them.
  languageText.clear();
  language_DefText.clear();
  for (tp::Text* t : n->GetComponentsInChildren<tp::Text>(true))
    if (!t->key.empty()) language_DefText.emplace_back(t);
}

tp::Node* MyUIBase::FindPath(std::string_view path) const { return GetNode()->Find(path); }

void MyUIBase::Open(const UIArgs& objs) {
  InitLanguageUI();
  Show(objs);
}

void MyUIBase::Show(const UIArgs& objs) {
  (void)objs;
  // One counter for the windows of every class, so orders compare across them; the first showing
  // gets 1, and 0 means never shown.
  static unsigned long long openings = 0;
  shownOrder_ = ++openings;
  // A close still pending (reopened during the closing animation) must not hide the window.
  closeSeq_.Stop();
  if (bg.Alive()) bg->KillTweens();
  // HideAnimSequence may have switched the panel off before the close was cancelled.
  if (rect.Alive()) rect->SetActive(true);
  GetNode()->SetActive(true);
  GetNode()->SetAsLastSibling();
  BgAnim();
  ShowAnim();
  RefreshLanguageUI();
}

void MyUIBase::InitLanguageUI() {
  // Keys sit at the same index as their labels; a dead label leaves an empty key, which
  // RefreshLanguageUI skips.
  languageStr.assign(languageText.size(), {});
  for (size_t i = 0; i < languageText.size(); ++i)
    if (tp::Text* t = languageText[i].Get()) languageStr[i] = t->key;
  languageDefStr.assign(language_DefText.size(), {});
  for (size_t i = 0; i < language_DefText.size(); ++i)
    if (tp::Text* t = language_DefText[i].Get()) languageDefStr[i] = t->key;
}

void MyUIBase::RefreshLanguageUI() {
  // The number starts at -1 and is stored even when no keys were captured, so InitLanguageUI has
  // to run first, or the labels stay untranslated until the language changes.
  if (langaugeNumber == MyUiManager::langaugeIndex) return;
  langaugeNumber = MyUiManager::langaugeIndex;
  auto apply = [](const std::vector<tp::ComponentRef<tp::Text>>& labels, const std::vector<std::string>& keys) {
    for (size_t i = 0; i < labels.size() && i < keys.size(); ++i)
      if (tp::Text* t = labels[i].Get(); t && !keys[i].empty()) t->SetText(MyUiManager::Translate(keys[i]));
  };
  apply(languageText, languageStr);
  apply(language_DefText, languageDefStr);
}

void MyUIBase::ShowAnim() { StartOpenSequence(ShowAnimSequence()); }

tp::Coroutine MyUIBase::ShowAnimSequence() {
  // The callbacks hold their own copy of the reference, because this sequence ends after one frame
  // while the pulse lasts 0.24 s; each checks that the panel still lives.
  tp::NodeRef panel = rect;
  if (panel.Alive()) {
    panel->KillTweens();
    panel->DOScale(1.005f, 0.1f).OnComplete([panel] {
      if (!panel.Alive()) return;
      panel->DOScale(0.995f, 0.08f).OnComplete([panel] {
        if (panel.Alive()) panel->DOScale(1.0f, 0.06f);
      });
    });
  }
  co_await tp::EndOfFrame();
}

void MyUIBase::Hide() { GetNode()->SetActive(false); }

void MyUIBase::Des() { MyUiManager::DesUI(this); }

bool MyUIBase::BackKey() {
  if (IsClosing()) return false;
  for (tp::Button* b : GetNode()->GetComponentsInChildren<tp::Button>())
    if (b->GetNode()->Name() == "Close" && b->IsInteractable()) {
      b->Click();
      return true;
    }
  return bg.Alive();
}

void MyUIBase::Close() {
  if (!GetNode()->ActiveSelf() || IsClosing()) return;
  HideAnim();
}

void MyUIBase::HideAnim() { StartClose(HideAnimSequence()); }

tp::Coroutine MyUIBase::HideAnimSequence() {
  if (bg.Alive()) {
    // Without a "rect" child, rect is the window node itself, and switching that off would hide
    // the dimmer before it could fade.
    if (rect.Alive() && rect.Get() != GetNode()) rect->SetActive(false);
    FadeBg(0.0f, 0.2f);
    co_await tp::Wait(0.2);
  }
  co_await tp::EndOfFrame();
  MyUiManager::CloseUI(this);
}

void MyUIBase::BgAnim() {
  if (!bg.Alive()) return;
  SetBgAlpha(0);
  FadeBg(bgOpacity_, 0.3f);
}

// The dimmer fades as a group when it is one (its image keeps its own translucency), else as
// its image.
void MyUIBase::SetBgAlpha(float alpha) {
  if (!bg.Alive()) return;
  if (auto* g = bg->GetComponent<tp::CanvasGroup>()) g->SetAlpha(alpha);
  else if (auto* img = bg->GetComponent<tp::Image>()) img->SetAlpha(alpha);
}

void MyUIBase::FadeBg(float to, float duration) {
  if (!bg.Alive()) return;
  if (auto* g = bg->GetComponent<tp::CanvasGroup>()) tp::DOFade(g, to, duration);
  else if (auto* img = bg->GetComponent<tp::Image>()) tp::DOFade(img, to, duration);
}

// Leaves the opening sequence alone: some windows call Close from inside theirs, so it may be the
// one running now.
void MyUIBase::StartClose(tp::Coroutine sequence) {
  closeSeq_.Stop();
  closeSeq_ = StartSequence(std::move(sequence));
}

void MyUIBase::StartOpenSequence(tp::Coroutine sequence) {
  openSeq_.Stop();
  openSeq_ = StartSequence(std::move(sequence));
}

}  // namespace game
