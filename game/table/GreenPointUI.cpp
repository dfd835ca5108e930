#include "game/table/GreenPointUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Tween.h"
#include "engine/gfx/Graphic.h"
#include "engine/gfx/Text.h"
#include "engine/scene/Node.h"
#include "game/ui/MyUiManager.h"

namespace game {

void GreenPointUI::Awake() {
  MyUIBase::Awake();
  for (tp::Graphic* g : GetNode()->GetComponentsInChildren<tp::Graphic>(true)) g->raycastTarget = false;
}

namespace {

// The template's size for the short banners; a longer text ("No winning move left: ...", or a
// long translation) shrinks until it fits the ribbon's body on one line.
constexpr float kBannerFont = 70, kMinFont = 28, kBodyWidth = 900;

float BannerFontSize(const std::string& text) {
  // Widths in ems, roughly: CJK glyphs are square, Latin and Cyrillic ones a little over half.
  float ems = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte
    ems += c >= 0xE3 ? 1.0f : 0.56f;   // a lead byte from U+3000 on
  }
  return ems <= 0 ? kBannerFont : std::clamp(std::floor(kBodyWidth / ems), kMinFont, kBannerFont);
}

}  // namespace

void GreenPointUI::Show(const UIArgs& objs) {
  if (const auto* key = UIArg<std::string>(objs, 0))
    if (tp::Node* t = GetNode()->Find("rect/Text"))
      if (auto* text = t->GetComponent<tp::Text>()) {
        text->SetText(MyUiManager::Translate(*key));
        text->fontSize = BannerFontSize(text->GetText());
      }
  MyUIBase::Show(objs);
}

void GreenPointUI::ShowAnim() {
  if (tp::Node* r = GetNode()->Find("rect")) {
    r->SetLocalScale({0.6f, 0.6f, 1});
    r->DOScale(1.0f, 0.25f).SetEase(tp::Ease::OutBack);
  }
  StartOpenSequence(CloseNextFrame());
}

// Closing is the banner's hold: a banner shown again starts its three seconds over.
tp::Coroutine GreenPointUI::CloseNextFrame() {
  co_await tp::NextFrame();
  HideAnim();
}

void GreenPointUI::HideAnim() { StartClose(HoldThenGo()); }

tp::Coroutine GreenPointUI::HoldThenGo() {
  co_await tp::Wait(2.0);
  co_await tp::Wait(1.0);
  co_await tp::NextFrame();
  MyUiManager::DesUI(this);
}

}  // namespace game
