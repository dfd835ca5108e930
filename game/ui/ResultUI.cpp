/*
 * Gives the result screens their shared parts: Awake finds texts, stars and buttons by path, and
 * the helpers animate or hide them. A path that is missing leaves its reference empty, which the
 * helpers check before use. Derived screens supply the video click and its reward, and leave
 * through BackToMap.
 */
#include "game/ui/ResultUI.h"

#include "engine/anim/Tween.h"
#include "engine/gfx/Button.h"
#include "engine/scene/Node.h"
#include "game/audio/AudioManage.h"
#include "game/audio/SoundNames.h"
#include "game/data/LevelManage.h"
#include "game/data/UserData.h"
#include "game/platform/PlatformSettings.h"
#include "game/platform/SDKVarnel.h"
#include "game/table/GameManage.h"
#include "game/ui/Transition.h"

namespace game {

int ResultUI::ChooseLevel() {
  // Zero or less means that no level was chosen in this run, so the saved choice is used.
  return LevelManage::chooseLevel > 0 ? LevelManage::chooseLevel : UserData::DB_ChooseLevel();
}

LevelType ResultUI::Line() { return GameManage::levelType(); }

int ResultUI::StartCoin() { return GameManage::instance ? GameManage::instance->startCoin : UserData::DB_Coin(); }

void ResultUI::StarAnim(int i, tp::Node* star, float delay) {
  if (!star) return;
  star->SetActive(false);
  tp::NodeRef ref = star->Ref();
  tp::DelayedCall(delay, [ref, i] {
    // The star may have been destroyed during the delay.
    if (!ref.Alive()) return;
    AudioManage::PlayME(Sound::WinStar(i));
    ref->SetActive(true);
    // The star appears at double size and shrinks to its normal size in 0.3 seconds.
    ref->SetLocalScale({2, 2, 1});
    ref->DOScale(1.0f, 0.3f);
  }).SetLink(star);
}

void ResultUI::Awake() {
  MyUIBase::Awake();
  auto text = [this](const std::string& path) -> tp::Text* {
    tp::Node* n = FindPath(path);
    return n ? n->GetComponent<tp::Text>() : nullptr;
  };
  levelText = text("rect/levelText");
  coalBonusText = text("rect/Lines/coal/Value");
  streakBonusText = text("rect/Lines/streak/Value");
  speedBonusText = text("rect/Lines/speed/Value");
  totalBonusText = text("rect/Lines/total/Value");
  for (int i = 0; i < 3; ++i) stars[i] = FindPath("rect/Stars/Star" + std::to_string(i) + "/On");
  nextObjs = FindPath("rect/nextObjs");
  winAdsObj = FindPath("rect/WinAdsBtn");
  Bind("rect/WinAdsBtn", [this] { WinAdsClick(); });
}

void ResultUI::Bind(const std::string& path, std::function<void()> fn) {
  if (tp::Node* n = FindPath(path))
    if (auto* b = n->GetComponent<tp::Button>()) b->AddListener(std::move(fn));
}

void ResultUI::HideChoices() {
  if (nextObjs.Alive()) nextObjs->SetActive(false);
  if (winAdsObj.Alive()) winAdsObj->SetActive(false);
}

void ResultUI::AnimateStars(const std::map<int, bool>& reached) {
  for (const tp::NodeRef& star : stars)
    if (star.Alive()) star->SetActive(false);
  int c = 1;
  for (const auto& [index, on] : reached)
    if (index >= 0 && index < 3) {
      // Delay and sound follow the running count, not the star's position: entries 0 and 2 pop at
      // 0.5 and 1.0 seconds with sounds 1 and 2.
      StarAnim(c, stars[index].Get(), c * 0.5f);
      ++c;
    }
}

void ResultUI::PlayVideo(const char* placement) {
  SDKVarnel* b = SDKVarnel::Instance.Get();
  if (!b) return;
  // A desktop build for development has no video to show: the reward comes at once.
  if (PlatformSettings::IsDevelopmentBuild() && !PlatformSettings::IsAndroid()) {
    WinADsReward();
    return;
  }
  b->ShowVideoAd(placement);
}

void ResultUI::BackToMap(const char* adName, Arrival arrival) {
  // The callback runs later, when the window may be gone, so it holds a checked reference and not
  // `this`. When LoadLevel returns false, the interstitial is skipped as well.
  tp::ComponentRef<ResultUI> self = this;
  if (!Transition::LoadLevel(
          "MainScene", 0.5f,
          [self] {
            if (self.Alive()) self->BaseClose();
          },
          true, std::move(arrival)))
    return;
  if (SDKVarnel* b = SDKVarnel::Instance.Get()) b->showinsads(adName);
}

}  // namespace game
