/*
 * Runs the dialog between choosing a level and playing it. Awake binds the nodes and buttons, Show
 * loads the level's figures into chooseLevel and entryCost, and ClickPlayer takes the entry from
 * those fields before StartLevel asks for the scene change. isPlay is the lock between the two: it
 * is set once the entry is taken, and shuts the play button and the slots until a refused change
 * or the next Show clears it. The slots pass their choices on through UserData::dic, while
 * shownCoins_ follows the amount on screen so that a count can start from it.
 */
#include "game/screens/PlayUI.h"
#include "game/ui/WindowParts.h"

#include "engine/core/Log.h"
#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/AudioManage.h"
#include "game/audio/SoundNames.h"
#include "game/data/LevelManage.h"
#include "game/data/UserData.h"
#include "game/features/freecoins/FreeCoins.h"
#include "game/guide/GuideControl.h"
#include "game/platform/SDKVarnel.h"
#include "game/screens/ShopUI.h"
#include "game/table/BuySkillUI.h"
#include "game/table/CardResources.h"
#include "game/ui/CoinRefresh.h"
#include "game/ui/CoinText.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/Route.h"
#include "game/ui/Transition.h"

namespace game {

namespace {

// A label that the layout lacks stays null and is skipped here, so callers need no check.
void SetText(tp::Text* t, const std::string& s) {
  if (t) t->SetText(s);
}

std::string LevelId(int level) { return "Lv." + std::to_string(level); }

}  // namespace

// --- The slots -----------------------------------------------------------------------------

void PlayUIItem::SetSelected(bool on) {
  isActive = on;
  SetActive(chooseObj, on);
  SetActive(wenHaoObj, !on);
  // Written for false as well as true, so a slot reset by Init leaves no old choice behind in the
  // shared map.
  UserData::dic[propsType] = on;
}

// Runs from Show and again after a purchase. isRest drops a choice left from another level;
// without it the choice survives while the prop is still owned, so a chosen slot whose count fell
// from 1 to 0 comes back unchosen.
void PlayUIItem::Init(int i, PropsType type, bool isRest, PlayUI* ui) {
  index = i;
  propsType = type;
  playUI = ui;
  if (tp::Node* n = img.Get())
    if (auto* image = n->GetComponent<tp::Image>()) image->sprite = CardResources::Instance().GetPropsSprite(type);
  const int owned = UserData::DB_Props(type);
  SetActive(numberObj, owned > 0);
  SetText(numberText.Get(), std::to_string(owned));
  SetSelected(owned > 0 && !isRest && isActive);
  const int level = ui ? ui->chooseLevel : 0;
  const bool hint = (level == 44 && type == PropsType::Fish) || (level == 36 && type == PropsType::Bomb);
  SetActive(arrowAnimObj, false);
  // The flag is stored as soon as the arrow appears, so Fish on level 44 gets it on the first
  // opening and not on the second.
  if (hint && !UserData::DB_PlayArrowWarn(type)) {
    SetActive(arrowAnimObj, true);
    StartSequence(HideArrowLater());
    UserData::DB_PlayArrowWarn(type, true, true);
  }
}

tp::Coroutine PlayUIItem::HideArrowLater() {
  co_await tp::Wait(5.0);
  SetActive(arrowAnimObj, false);
}

// A tap selects but does not deselect: a chosen slot returns early, as does any slot once the
// entry is taken. With none owned the tap leads to the purchase instead.
void PlayUIItem::Click() {
  AudioManage::PlayME(Sound::kButton);
  const PlayUI* ui = playUI.Get();
  if ((ui && ui->isPlay) || isActive) return;
  if (UserData::DB_Props(propsType) <= 0) {
    OpenBuySkill();
    return;
  }
  SetSelected(true);
}

void PlayUIItem::OpenBuySkill() {
  // The slot may be gone when the purchase ends, hence the checked reference. Click comes here
  // only for an unchosen slot and Init keeps that state, so a bought prop shows its new count but
  // still waits for a tap.
  const tp::ComponentRef<PlayUIItem> self(this);
  BuySkillUI::Callback done = [self] {
    if (PlayUIItem* item = self.Get()) item->Init(item->index, item->propsType, false, item->playUI.Get());
  };
  MyUiManager::OpenUI<BuySkillUI>({propsType, done});
}

// --- The dialog ----------------------------------------------------------------------------

void PlayUI::Open(bool replay, int level) {
  if (level <= 0) level = Route::Level();
  // If the window is not registered or does not open, the scene change below starts the level.
  // Nothing is charged on that path, so its arrival carries no giveBack.
  if (MyUiManager::IsRegistered(kWindowName) && MyUiManager::OpenUI<PlayUI>({level, replay})) return;
  Transition::LoadLevel("GameScene", 0.5f, Arrival{.line = UserData::DB_LevelType(), .level = level});
}

void PlayUI::Awake() {
  MyUIBase::Awake();
  instance = this;
  auto text = [this](const char* path) -> tp::Text* {
    tp::Node* n = FindPath(path);
    return n ? n->GetComponent<tp::Text>() : nullptr;
  };
  auto button = [this](const char* path, std::function<void()> fn) {
    if (tp::Node* n = FindPath(path))
      if (auto* b = n->GetComponent<tp::Button>()) b->AddListener(std::move(fn));
  };
  levelText = text("rect/Ribbon/levelText");
  needNumberCoin = text("rect/Cost/needNumberCoin");
  _needNumberCoin = text("rect/Play/_needNumberCoin");
  haveCoin = text("rect/Coins/haveCoin");
  freePlayText = text("rect/Cost/freePlay/freePlayText");
  freePlayObj = FindPath("rect/Cost/freePlay");
  phbui = FindPath("rect/PaiHang");
  freeBoj = FindPath("rect/FreeCoins");
  redPos_free = FindPath("rect/FreeCoins/redPos");
  // Node names count from 1 and the arrays from 0: Star1 fills stars[0], as Item1 fills
  // playUIItems[0] below.
  for (int j = 0; j < 3; ++j) stars[j] = FindPath("rect/Stars/Star" + std::to_string(j + 1) + "/Star");
  // The listeners hold this checked reference instead of `this`, so a tap that comes after the
  // dialog is gone does nothing.
  const tp::ComponentRef<PlayUI> self(this);
  for (int k = 0; k < 3; ++k) {
    tp::Node* n = FindPath("rect/Items/Item" + std::to_string(k + 1));
    if (!n) continue;
    auto* item = n->AddComponent<PlayUIItem>();
    item->img = n->Find("img");
    item->chooseObj = n->Find("choose");
    item->wenHaoObj = n->Find("wenHao");
    item->numberObj = n->Find("number");
    if (tp::Node* t = n->Find("number/numberText")) item->numberText = t->GetComponent<tp::Text>();
    item->arrowAnimObj = n->Find("arrow");
    playUIItems[k] = item;
    if (auto* b = n->GetComponent<tp::Button>())
      b->AddListener([ref = tp::ComponentRef<PlayUIItem>(item)] {
        if (PlayUIItem* i = ref.Get()) i->Click();
      });
  }
  button("rect/Play", [self] {
    if (PlayUI* p = self.Get()) p->ClickPlayer();
  });
  button("rect/Close", [self] {
    if (PlayUI* p = self.Get()) p->Close();
  });
  button("rect/FreeCoins", [self] {
    if (PlayUI* p = self.Get()) p->OpenFreeUI();
  });
  button("rect/PaiHang", [self] {
    if (PlayUI* p = self.Get()) p->OpenPaiHangBang();
  });
}

void PlayUI::OnDestroy() {
  // Another dialog may have put itself in instance since, so only the own entry is cleared.
  if (instance.Get() == this) instance = {};
}

void PlayUI::Show(const UIArgs& objs) {
  const int* asked = UIArg<int>(objs, 0);
  const bool* replay = UIArg<bool>(objs, 1);
  chooseLevel = asked ? *asked : Route::Level();
  std::shared_ptr<const MyGameData> level;
  try {
    level = LevelManage::GetLevelData(chooseLevel);
  } catch (const std::exception& e) {
    // A level that cannot be read cannot be played: no dialog for it.
    tp::Log::Error(std::string("PlayUI: ") + e.what());
    MyUiManager::CloseUI(this);
    return;
  }
  replayclickTemp = replay && *replay;
  entryCost = level ? level->entryGameCoin : 0;
  SetActive(phbui, UserData::DB_PassLevel() >= 20);
  isPlay = false;
  ResetUI();
  MyUIBase::Show(objs);
  const int shown = chooseLevel + LineOffset(UserData::DB_LevelType());
  SetText(levelText.Get(), MyUiManager::Translate("LEVEL") + " " + std::to_string(shown));
  const std::string flags = UserData::DB_LevelStar(chooseLevel);
  // The flags sit at positions 0, 2 and 4 and what stands between them is ignored: "1,0,1" lights
  // the first and third star. The length check leaves stars dark for a short or empty string.
  for (int j = 0; j < 3; ++j) SetActive(stars[j], flags.size() > static_cast<size_t>(2 * j) && flags[2 * j] == '1');
  const int tickets = UserData::DB_Props(PropsType::FreePlay);
  if (tickets <= 0) {
    SetText(needNumberCoin.Get(), CoinText(entryCost));
    SetText(_needNumberCoin.Get(), "-" + CoinText(entryCost));
    SetActive(freePlayObj, false);
    SetText(freePlayText.Get(), "");
  } else {
    SetActive(freePlayObj, true);
    SetText(freePlayText.Get(), std::to_string(tickets));
    SetText(needNumberCoin.Get(), MyUiManager::Translate("Free"));
  }
  // ResetUI above started a count from the old amount, but an opening dialog shows the balance at
  // once. Without this stop the next step of that count would write an older figure over the
  // label.
  coinCount_.Stop();
  SetText(haveCoin.Get(), CoinText(UserData::DB_Coin()));
  shownCoins_ = UserData::DB_Coin();
  UserData::RestPropsList();
  // lastLevel still holds the level shown before, so opening the same level again keeps the chosen
  // slots and another level clears them. It starts at -1, which clears them on the first opening,
  // and must not be updated until this loop is done.
  for (int k = 0; k < 3; ++k)
    if (PlayUIItem* item = playUIItems[k].Get()) item->Init(k, UserData::list_Props[k], chooseLevel != lastLevel, this);
  lastLevel = chooseLevel;
}

void PlayUI::ResetUI() {
  // Two counts at once would overwrite each other's label and shownCoins_. The new one starts from
  // the amount on screen, even when the old one was halfway.
  coinCount_.Stop();
  coinCount_ = StartSequence(CountCoins(shownCoins_, UserData::DB_Coin()));
  if (UserData::DB_PassLevel() < 3) {
    SetActive(freeBoj, false);
  } else {
    SetActive(freeBoj, true);
    SetActive(redPos_free, FreeCoins::IsFreeCoin() || UserData::DB_Props(PropsType::FreeZhuanPan) > 0);
  }
}

tp::Coroutine PlayUI::CountCoins(int from, int to) {
  const int steps = 8;  // 0.25 s at 30 frames a second
  for (int i = 1; i <= steps; ++i) {
    co_await tp::Wait(0.25 / steps);
    // Multiplying before dividing makes the last step land exactly on `to`: from 100 to 50 the
    // first step gives 100 + (-50 * 1 / 8) = 94 and the eighth gives 50.
    shownCoins_ = from + (to - from) * i / steps;
    SetText(haveCoin.Get(), CoinText(shownCoins_));
  }
}

void PlayUI::ClickPlayer() {
  AudioManage::PlayME(Sound::kButton);
  if (isPlay) return;
  SDKVarnel* bridge = SDKVarnel::Instance.Get();
  // A ticket goes before coins, whatever the balance. The answer is kept because the count drops
  // at once: with one ticket left, asking again further down would find none and charge coins as
  // well.
  const bool ticket = UserData::DB_Props(PropsType::FreePlay) > 0;
  if (ticket) {
    UserData::DB_Props(PropsType::FreePlay, -1);
    if (bridge) bridge->AaddResourceEventWithFlowType(0, "FreePlay", 1, "玩", LevelId(chooseLevel));
    SetText(freePlayText.Get(), std::to_string(UserData::DB_Props(PropsType::FreePlay)));
  } else if (UserData::DB_Coin() < entryCost) {
    if (bridge) bridge->Upmylog("PlayUI_NoCoins", chooseLevel);
    // The prompt tells why before it leads to the shop; a build without it opens the shop.
    if (MyUiManager::IsRegistered("GOShopTipUI")) MyUiManager::OpenUIWindow("GOShopTipUI", {});
    else MyUiManager::OpenUI<ShopUI>();
    return;
  }
  if (GuideControl::isLevelGuide) GuideControl::CloseLevel1Item();
  if (!ticket) {
    UserData::DB_Coin(UserData::DB_Coin() - entryCost);
    if (bridge) bridge->AaddResourceEventWithFlowType(0, "金币", entryCost, "关卡消耗", LevelId(chooseLevel));
    // Comes after the new balance is written, so the label counts down from the old amount to it.
    ResetUI();
  }
  // Set before the half-second wait in StartLevel, so a second tap during it cannot charge again.
  isPlay = true;
  StartSequence(StartLevel(ticket));
}

tp::Coroutine PlayUI::StartLevel(bool ticket) {
  co_await tp::Wait(0.5);
  AudioManage::PlayME(Sound::kLevelStart);
  // Copied for the callback below, which captures values and not the dialog, because the dialog
  // may be gone or show another level when it runs.
  const int level = chooseLevel, cost = entryCost;
  Arrival arrival{.line = UserData::DB_LevelType(), .level = level};
  // Only a level that starts keeps its entry: a change refused (another one runs) gives it back.
  arrival.giveBack = [ticket, cost, level] {
    if (ticket) UserData::DB_Props(PropsType::FreePlay, 1);
    else UserData::DB_Coin(UserData::DB_Coin() + cost);
    // The spend was reported; the gain that undoes it is reported as well.
    if (SDKVarnel* bridge = SDKVarnel::Instance.Get())
      bridge->AaddResourceEventWithFlowType(1, ticket ? "FreePlay" : "金币", ticket ? 1 : cost,
                                            ticket ? "玩" : "关卡消耗", LevelId(level));
    tp::Log::Info("PlayUI: level " + std::to_string(level) + " did not start, its entry is given back");
  };
  // On a refusal the refund is left to giveBack; this branch only frees the lock, has the coin
  // labels refreshed and hides the dialog if it is still open after the wait.
  if (!Transition::LoadLevel("GameScene", 1, std::move(arrival))) {
    isPlay = false;
    CoinRefresh::Call(CoinRefresh::GameUI_ResetCoinText);
    CoinRefresh::Call(CoinRefresh::MapUI_ResetCoin);
    if (GetNode()->ActiveSelf()) MyUIBase::Close();
    co_return;
  }
  if (replayclickTemp) {
    replayclickTemp = false;
    if (SDKVarnel* bridge = SDKVarnel::Instance.Get()) bridge->showinsads("重玩");
  }
  MyUiManager::CloseUI("MapSelectUI");
  if (chooseLevel == UserData::DB_PassLevel()) UserData::DB_MapLastQiQiuBtNumber(UserData::DB_PassLevel());
  // Both counters belong to repeated tries at one level: going from level 11 to 12 clears them,
  // playing 12 again keeps them. A refused start returns earlier and leaves them alone.
  if (UserData::DB_LastLevel() != chooseLevel) {
    UserData::DB_LastLevel(chooseLevel);
    UserData::DB_SameLevelContinuousFail(0);
    UserData::DB_SameLevelBuyMoreCard(0);
  }
  // The base version, because this class's own Close would ask for MainScene when the dialog
  // stands over the table.
  MyUIBase::Close();
}

// Over the table or the lottery, closing also leaves for the map scene; in other scenes the dialog
// just hides.
void PlayUI::Close() {
  AudioManage::PlayME(Sound::kButton);
  if (GuideControl::isLevelGuide) GuideControl::CloseLevel1Item();
  const std::string& scene = tp::SceneManager::Global().CurrentSceneName();
  if (scene == "GameScene" || scene == "LotteryScene") {
    Transition::LoadLevel("MainScene", 1);
    MyUiManager::CloseUI("MapSelectUI");
  }
  MyUIBase::Close();
}

void PlayUI::OpenShop() { MyUiManager::OpenUI<ShopUI>(); }
void PlayUI::OpenFreeUI() { MyUiManager::OpenUIWindow("FreeCoinsUI", {}); }
void PlayUI::OpenPaiHangBang() {
  if (MyUiManager::IsRegistered("PaiHangUI")) MyUiManager::OpenUIWindow("PaiHangUI", {});
}
// Unlike Close, hides the dialog without the button sound or a scene change.
void PlayUI::EntryLottry() { MyUIBase::Close(); }

void RegisterPlayUI() { MyUiManager::RegisterWindow<PlayUI>(PlayUI::kWindowName); }

}  // namespace game
