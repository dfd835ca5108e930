/*
 * Gives the win and lose screens their common steps, from reading the finished game to leaving the
 * table. TakeGame fills game_ and chooseLevel, so it has to run before Line is asked. PlayVideo
 * ends in the derived screen's WinADsReward, either directly or through the bridge. Two ways lead
 * out: BackToMap, and ReplayLevel, which decides by the coins between the map and the level
 * dialog.
 */
#include "game/screens/ResultUI.h"

#include "engine/anim/Tween.h"
#include "engine/gfx/Button.h"
#include "engine/scene/Node.h"
#include "game/audio/AudioManage.h"
#include "game/audio/SoundNames.h"
#include "game/data/LevelManage.h"
#include "game/data/UserData.h"
#include "game/features/freecoins/FreeCoins.h"
#include "game/platform/SDKVarnel.h"
#include "game/screens/PlayUI.h"
#include "game/ui/Route.h"
#include "game/ui/Transition.h"

namespace game {

SDKVarnel* ResultUI::Bridge() { return SDKVarnel::Instance.Get(); }

void ResultUI::TakeGame(const UIArgs& objs) {
  if (const FinishedGame* g = UIArg<FinishedGame>(objs, 0)) {
    game_ = *g;
  } else {
    game_ = FinishedGame{.line = UserData::DB_LevelType(), .level = Route::Level(), .startCoin = UserData::DB_Coin()};
  }
  chooseLevel = game_.level;
}

void ResultUI::ReplayLevel(bool isWin, LevelType line, int level) {
  AudioManage::PlayME(Sound::kButton);
  // Without level data the entry counts as 0; no balance of 0 or more is below that, so the dialog
  // opens.
  const int entry = LevelManage::templeveldata ? LevelManage::templeveldata->entryGameCoin : 0;
  const bool broke = UserData::DB_PassLevel() >= kShopOffersOpenLevel && UserData::DB_Coin() < entry;
  // A waiting gift sends the player to the map well before the coins run out: at an entry of 500 a
  // balance below 2500 is enough, while `broke` needs one below 500.
  const bool giftWaits = (FreeCoins::IsFreeADSCoin() || FreeCoins::IsFreeCoin()) && UserData::DB_Coin() < 5 * entry;
  if (broke || giftWaits) {
    // Back to the map, where the coins are.
    if (SDKVarnel* bridge = SDKVarnel::Instance.Get()) bridge->showinsads("退出");
    Transition::LoadLevel("MainScene", 1.0f,
                          Arrival{.from = From::Table,
                                  .line = line,
                                  .level = level,
                                  .result = isWin ? GameResult::Won : GameResult::Lost,
                                  .replayRefused = !isWin});
    return;
  }
  PlayUI::Open(true, level);
}

void ResultUI::StarAnim(int i, tp::Node* star, float delay) {
  if (!star) return;
  star->SetActive(false);
  tp::NodeRef ref = star->Ref();
  // The star may be destroyed during the delay, so the call is linked to it and checks the
  // reference as well. The star then appears at double size and shrinks to normal in 0.3 s.
  tp::DelayedCall(delay, [ref, i] {
    if (!ref.Alive()) return;
    AudioManage::PlayME(Sound::WinStar(i));
    ref->SetActive(true);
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
  // Node names count from 0 here, unlike those of the level dialog.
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
  // The beat `c` counts popped stars, not positions: with keys 0 and 2, the first star pops at 0.5
  // s with sound 1 and the third at 1.0 s with sound 2.
  for (const auto& [index, on] : reached)
    if (index >= 0 && index < 3) {
      StarAnim(c, stars[index].Get(), c * 0.5f);
      ++c;
    }
}

// Without a bridge nothing happens. Otherwise `placement` must be a name registered through
// SetVideoReward, whose handler pays only while the window is showing.
void ResultUI::PlayVideo(const char* placement) {
  SDKVarnel* b = SDKVarnel::Instance.Get();
  if (!b) return;
  if (SDKVarnel::VideoWatchedAtOnce()) {
    WinADsReward();
    return;
  }
  b->ShowVideoAd(placement);
}

void ResultUI::BackToMap(const char* adName, Arrival arrival) {
  tp::ComponentRef<ResultUI> self = this;
  // BaseClose skips the derived screen's own Close. If the change is refused, the window stays
  // open and no interstitial is shown.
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
