/*
 * Runs a swinging percentage meter that the player stops. Show rewinds the value and sets isStop,
 * and while that flag is set Update moves the meter one step a frame, whatever the frame time.
 * Stop clears the flag, which freezes the value, and a second later End hands that value to the
 * callback and closes the window.
 */
#include "game/screens/WinAdsUI.h"

#include "engine/anim/Tween.h"
#include "engine/gfx/Button.h"
#include "engine/scene/Node.h"
#include "game/audio/AudioManage.h"
#include "game/audio/SoundNames.h"

namespace game {

void WinAdsUI::Awake() {
  MyUIBase::Awake();
  if (tp::Node* n = FindPath("rect/Value")) text = n->GetComponent<tp::Text>();
  if (tp::Node* n = FindPath("rect/Meter/Fill")) meter = n->GetComponent<tp::Image>();
  if (tp::Node* n = FindPath("rect/StopBtn")) {
    bts.push_back(n->Ref());
    if (auto* b = n->GetComponent<tp::Button>()) b->AddListener([this] { Stop(); });
  }
}

void WinAdsUI::Show(const UIArgs& objs) {
  const AdsValueEnd* fn = UIArg<AdsValueEnd>(objs, 0);
  adsValueEnd = fn ? *fn : nullptr;
  value = minValue;
  isAdd = true;
  isStop = true;
  for (const tp::NodeRef& b : bts)
    if (b.Alive()) b->SetActive(true);
  if (tp::Text* t = text.Get()) t->GetNode()->SetLocalScale({1, 1, 1});
  MyUIBase::Show(objs);
  ShowValue();
}

void WinAdsUI::Update(float dt) {
  (void)dt;
  if (isStop) Step();
}

// The step past an end is clamped and only turns the direction, so 50 and 100 each show for two
// frames and a full swing takes 102 steps.
void WinAdsUI::Step() {
  if (isAdd) {
    if (++value > maxValue) {
      value = maxValue;
      isAdd = false;
    }
  } else if (--value < minValue) {
    value = minValue;
    isAdd = true;
  }
  ShowValue();
}

void WinAdsUI::ShowValue() {
  if (tp::Text* t = text.Get()) t->SetText(std::to_string(value) + "%");
  if (tp::Image* m = meter.Get())
    m->SetFillAmount(static_cast<float>(value - minValue) / static_cast<float>(maxValue - minValue));
}

void WinAdsUI::Stop() {
  // A second tap (or a tap after the stop) changes nothing.
  if (!isStop) return;
  for (const tp::NodeRef& b : bts)
    if (b.Alive()) b->SetActive(false);
  isStop = false;
  ShowValue();
  if (tp::Text* t = text.Get()) t->GetNode()->DOScale(1.3f, 0.5f);
  tp::DelayedCall(1.0f, [this] { End(); }).SetLink(GetNode());
  AudioManage::PlayME(Sound::kWildSkill);
}

void WinAdsUI::End() {
  // The callback is taken out and the member cleared before the call, so running End again finds
  // nothing to call.
  AdsValueEnd fn = std::move(adsValueEnd);
  adsValueEnd = nullptr;
  if (fn) fn(value);
  Des();
}

}  // namespace game
