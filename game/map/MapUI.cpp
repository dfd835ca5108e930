// Sections: the hooks, start and end, the buttons, the dots and the event button, the level and
// the coins, the first offer, the rules, registration.
#include "game/map/MapUI.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Driver.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/gfx/Button.h"
#include "engine/res/TemplateLoader.h"
#include "engine/scene/Node.h"
#include "game/audio/AudioManage.h"
#include "game/audio/SoundNames.h"
#include "game/data/DataTask.h"
#include "game/data/UserData.h"
#include "game/features/leaderboard/PHBWeek.h"
#include "game/features/lottery/LotteryManage.h"
#include "game/features/mail/MailBox.h"
#include "game/features/mail/MessageRewardUI.h"
#include "game/features/tasks/TaskRewardUI.h"
#include "game/map/MapRewardBoxUI.h"
#include "game/screens/LoadIng.h"
#include "game/table/GameManage.h"
#include "game/ui/CoinRefresh.h"
#include "game/ui/CoinText.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/WindowDriver.h"
#include "game/ui/WindowParts.h"

namespace game {

namespace {

// The buttons the driver lists, by the names tests and bots use.
struct HudButton {
  const char* name;
  // Looked up from the HUD's own node, whereas dot is looked up from the button this path finds.
  const char* path;
  const char* dot;  // child path of its red dot, or none
};
// DriverState walks this table in order and lists the buttons that are showing. A row here only
// reports a button; its press handler comes from the Bind calls in Awake.
constexpr HudButton kButtons[] = {
    {"Task", "Task", nullptr},
    {"Shop", "Shop", nullptr},
    {"Shop01", "Shop01", nullptr},
    {"Shop02", "Shop02", nullptr},
    {"Qiandao", "Qiandao", nullptr},
    {"FreeCoins", "FreeCoins", "RedPoint"},
    {"PaiHang", "PaiHang", nullptr},
    {"Message", "Message", "RedPoint"},
    {"MapSelect", "MapSelect", nullptr},
    {"Active", "Active", nullptr},
    {"Settings", "Settings", nullptr},
    {"Lottery", "Lottery", nullptr},
    {"MapRewardBox", "MapRewardBox", nullptr},
};

void Click() { AudioManage::PlayME(Sound::kButton); }

// An empty reference is skipped, so callers can pass parts without checking that Awake found them.
void Show(const tp::NodeRef& n, bool on) {
  if (tp::Node* node = n.Get()) node->SetActive(on);
}

// A window another part of the game provides: until it is there, a log line and nothing else.
void OpenByName(const std::string& name, const UIArgs& args = {}) {
  // Both tests must pass before the manager is asked to open anything; the template is only loaded
  // for a name that is registered.
  if (!MyUiManager::IsRegistered(name) || !tp::TemplateLoader::Load("UI/" + name)) {
    tp::Log::Info("map HUD: no window " + name + " yet");
    return;
  }
  MyUiManager::OpenUIWindow(name, args);
}

// The HUD shows the big-map lines' numbers: line b after a's, a and the grid lines as they are.

}  // namespace

// --- The hooks ------------------------------------------------------------------------------

void MapUI::CloseFreeCoinAnim() {
  // The hook can be called with no map HUD alive. The dots are then skipped, but ResetCoin still
  // runs.
  if (MapUI* ui = instance.Get()) ui->UpdateRedDots();
  ResetCoin();
}

void MapUI::CloseMsgRedPoint() {
  // Asked again rather than hidden: another message may still be waiting.
  if (MapUI* ui = instance.Get()) ui->UpdateRedDots();
  ResetCoin();
}

// Shows the task button while the task dictionary has at least one entry. Start calls it once, and
// closing the task window from the map calls it again.
void MapUI::IsTaskGet() {
  MapUI* ui = instance.Get();
  if (!ui) return;
  bool any = false;
  try {
    any = !DataTask::Instance().isTsak_Dic().empty();
  } catch (const std::exception& e) {
    // A broken task table hides the task button; the rest of the HUD works on.
    tp::Log::Error(std::string("map HUD: ") + e.what());
  }
  Show(ui->taskui, any);
}

// --- Start and end --------------------------------------------------------------------------

void MapUI::Awake() {
  instance = this;
  tp::Node* n = GetNode();
  coinText = FindPart<tp::Text>(n, "coinRect/coinText");
  levelText = FindPart<tp::Text>(n, "levelRect/levelText");
  fill_levelText = FindPart<tp::Text>(n, "MapRewardBox/fill_levelText");
  fillLevelImg = FindPart<tp::Image>(n, "MapRewardBox/fillLevelImg");
  shop01ActiveTimeText = FindPart<tp::Text>(n, "Shop01/Time/Text");
  lotteryLabel = FindPart<tp::Text>(n, "Lottery/Label");
  redPos_msg = n->Find("Message/RedPoint");
  redPos_free = n->Find("FreeCoins/RedPoint");
  phbui = n->Find("PaiHang");
  taskui = n->Find("Task");
  active534Obj = n->Find("Active");
  for (int i = 0; i < 3; ++i) _Active534Objs[i] = n->Find("Active/Icon" + std::to_string(i + 1));
  shop01ActiveObj = n->Find("Shop01");
  hand = n->Find("Hand");
  Bind("FreeCoins", &MapUI::OpenFreeCoinsUI);
  Bind("Shop", &MapUI::OpenShopUI);
  Bind("Shop01", &MapUI::OpenShop01UI);
  Bind("Shop02", &MapUI::clickopenshengdanlibao);
  Bind("MapSelect", &MapUI::OpenMapSelectUI);
  Bind("Settings", &MapUI::OpenSystemUserUI);
  Bind("Qiandao", &MapUI::OpenqiandaoUI);
  Bind("Message", &MapUI::OpenMessageRewardUI);
  Bind("Lottery", &MapUI::OpenGOChoujiang);
  Bind("PaiHang", &MapUI::OpenPaiHangBang);
  Bind("MapRewardBox", &MapUI::OpenMapRewardBoxUI);
  Bind("Task", &MapUI::OpenTaskUI);
  Bind("Active", &MapUI::ActiveClick);

  playMapHandAnim = [] {
    if (MapUI* ui = instance.Get()) ui->HandAnim();
  };
  setLevelText = [] {
    if (MapUI* ui = instance.Get()) ui->ShowLevelText();
  };
  resetCoin = [] {
    if (MapUI* ui = instance.Get()) ui->CountCoins();
  };
  // A credited reward refreshes the dots too: the gift or message it paid is gone.
  CoinRefresh::MapUI_ResetCoin = [] { CloseFreeCoinAnim(); };
  MessageRewardUI::onDailyClaimed = [] { CloseMsgRedPoint(); };
  TaskRewardUI::onClosedFromMap = [] { IsTaskGet(); };
}

void MapUI::Start() {
  anim = "mapui";
  shownCoins = static_cast<float>(UserData::DB_Coin());
  SetLabel(coinText, CoinText(UserData::DB_Coin()));
  // A map opened after midnight starts the new day as the loading scene would.
  LoadIng::OneEntryGameTest();
  LoadIng::MsgTest();
  UpdateRedDots();
  StartSequence(DotLoop());
  StartSequence(LotteryLabelLoop());
  Active534();
  active3_ie = Events::IsRunning(3);
  if (active3_ie) StartSequence(Event3Watcher());
  Show(phbui, PHBWeek::IsOpen());
  IsTaskGet();
  ShowLevelText();
  ShopOffer::RunTimer();
  const bool offer = ShopOffer::IsShopIng();
  Show(shop01ActiveObj, offer);
  if (offer) {
    SetLabel(shop01ActiveTimeText, UserData::FormatIntToStringDate(ShopOffer::TimeLeft()));
    StartSequence(FirstOfferCountdown());
  }
}

void MapUI::OnDestroy() {
  // If a newer HUD has already run Awake, instance and the hooks belong to it. Clearing them here
  // would cut the live HUD off from coin, dot and task updates.
  if (instance.Get() != this) return;
  instance = {};
  playMapHandAnim = setLevelText = resetCoin = nullptr;
  CoinRefresh::MapUI_ResetCoin = nullptr;
  MessageRewardUI::onDailyClaimed = nullptr;
  TaskRewardUI::onClosedFromMap = nullptr;
}

void MapUI::Bind(const char* path, void (MapUI::*fn)()) { BindPress(GetNode(), path, this, fn); }

// --- The buttons ----------------------------------------------------------------------------

void MapUI::Open(const char* window, bool sound, const UIArgs& args) {
  // While locked, a press is dropped before the click sound, so it gives no response at all.
  if (Locked()) return;
  if (sound) Click();
  OpenByName(window, args);
}

void MapUI::OpenFreeCoinsUI() { Open("FreeCoinsUI"); }
void MapUI::OpenShopUI() { Open("ShopUI"); }
void MapUI::OpenShop01UI() { Open("Shop01WindowsUI"); }
void MapUI::clickopenshengdanlibao() { Open("Shop02WindowsUI", false); }
void MapUI::OpenSystemUserUI() { Open("SystemUserUI"); }
void MapUI::OpenqiandaoUI() { Open("Qiandao_KaPaiUI"); }
void MapUI::OpenMessageRewardUI() { Open("MessageRewardUI"); }
void MapUI::OpenPaiHangBang() { Open("PaiHangUI"); }
void MapUI::OpenMapRewardBoxUI() { Open("MapRewardBoxUI"); }
void MapUI::OpenTaskUI() { Open("TaskRewardUI", false, {std::string("Close")}); }

// The one button that works while the hand points at it.
void MapUI::OpenMapSelectUI() {
  // Pressing this button ends the hand's lesson: it lifts the lock and stops the pending
  // ShowHandLater, which would otherwise bring the hand up after the press. It does not go through
  // Open, whose lock test would refuse it.
  if (MaskClick) {
    MaskClick = false;
    handLater_.Stop();
  }
  anim = "MapIdle";
  Show(hand, false);
  Click();
  OpenByName("MapSelectUI");
}

void MapUI::OpenGOChoujiang() {
  if (Locked()) return;
  // Plays the button sound itself; once today's free one is taken the label says when the next comes.
  if (!LotteryManage::Open()) SetLabel(lotteryLabel, LotteryManage::ButtonLabel());
}

void MapUI::ActiveClick() {
  if (Locked()) return;
  Click();
  const int s = WinActive();
  // Guards the index into winActiveNumber. With no slot in 1 to 3 there is no window to open, so
  // Active534 brings the button back in line with the current event state.
  if (s < 1 || s > 3) {
    Active534();
    return;
  }
  OpenByName("Active" + std::to_string(winActiveNumber[s]) + "UI");
}

// --- The dots and the event button -----------------------------------------------------------

void MapUI::UpdateRedDots() {
  const bool free = FreeCoinDotWanted();
  // The button's animation name changes together with its dot, so both follow one answer.
  animFreeBt = free ? "FreeCoin" : "FreeCoin1";
  Show(redPos_free, free);
  Show(redPos_msg, MessageDotWanted());
}

tp::Coroutine MapUI::DotLoop() {
  for (;;) {
    co_await tp::Wait(kDotPeriod);
    UpdateRedDots();
  }
}

void MapUI::Active534() {
  const std::optional<int> icon = EventIcon(WinActive());
  Show(active534Obj, icon.has_value());
  // An empty optional equals no index, so without an event all three icons are hidden. Slot 2
  // gives index 1, which shows Icon2 alone.
  for (int i = 0; i < 3; ++i) Show(_Active534Objs[i], icon == i);
}

tp::Coroutine MapUI::Event3Watcher() {
  while (Events::IsRunning(3)) co_await tp::Wait(1);
  // Asks for the current slot again instead of just hiding the button, so another event's icon can
  // take its place.
  Active534();
}

// --- The level and the coins ------------------------------------------------------------------

void MapUI::ShowLevelText() {
  const int p = UserData::DB_PassLevel();
  const int t = TcReward();
  SetLabel(levelText, std::to_string(p));
  // Until the map has placed the chest (0: not yet, this start) there is no goal to show; the
  // placement refreshes the bar.
  if (t <= 0) {
    SetLabel(fill_levelText, "");
    if (tp::Image* img = fillLevelImg.Get()) img->SetFillAmount(0);
    return;
  }
  const MapRewardBoxUI::Progress pr =
      MapRewardBoxUI::Compute(p, t, tcRewardLast, GameManage::levelType() == LevelType::UI1);
  SetLabel(fill_levelText, pr.fillText);
  // At or past the chest the bar is full, even when the chest sits on the baseline itself.
  if (tp::Image* img = fillLevelImg.Get()) img->SetFillAmount(p >= t ? 1.0f : pr.fill);
}

void MapUI::CountCoins() {
  // Two counts running together would both write the label. The stopped one leaves shownCoins at
  // the number on screen, so the new count carries on from there without a jump.
  coinCount_.Stop();
  coinCount_ = StartSequence(CountTo(shownCoins, static_cast<float>(UserData::DB_Coin())));
}

tp::Coroutine MapUI::CountTo(float from, float to) {
  float t = 0;
  while (t < kCoinCountTime) {
    co_await tp::NextFrame();
    t += tp::Engine::Current()->DeltaTime();
    shownCoins = from + (to - from) * std::min(1.0f, t / kCoinCountTime);
    SetLabel(coinText, CoinText(std::lround(shownCoins)));
  }
  shownCoins = to;
  SetLabel(coinText, CoinText(std::lround(to)));
}

void MapUI::HandAnim() {
  // Locks at once, not when the hand appears, so the other buttons are already refused during the
  // delay.
  MaskClick = true;
  handLater_.Stop();
  handLater_ = StartSequence(ShowHandLater());
}

tp::Coroutine MapUI::ShowHandLater() {
  co_await tp::Wait(kHandDelay);
  anim = "MapHand";
  tp::Node* h = hand.Get();
  if (!h) co_return;
  h->SetActive(true);
  // Swings between the hand's current height and 30 above it, half a second each way, without end:
  // from y 100 it moves to 130 and back.
  h->DOLocalMoveY(h->LocalPosition().y + 30, 0.5f).SetLoops(-1, tp::LoopType::Yoyo);
}

// --- The first offer ---------------------------------------------------------------------------

std::optional<int64_t> MapUI::FirstOfferSeconds() const {
  const tp::Node* badge = shop01ActiveObj.Get();
  if (!badge || !badge->ActiveSelf()) return std::nullopt;
  // The time left can drop below zero before the countdown's next tick hides the badge, so it is
  // held at 0.
  return std::max<int64_t>(0, ShopOffer::TimeLeft());
}

tp::Coroutine MapUI::FirstOfferCountdown() {
  for (;;) {
    co_await tp::Wait(1);
    // Read afresh on each tick instead of counted down, so late ticks do not add up to an error.
    const int64_t left = ShopOffer::TimeLeft();
    // Zero is still shown; the badge goes only once the time is below it.
    if (left < 0) {
      Show(shop01ActiveObj, false);
      co_return;
    }
    SetLabel(shop01ActiveTimeText, UserData::FormatIntToStringDate(left));
  }
}

tp::Coroutine MapUI::LotteryLabelLoop() {
  for (bool wasFree = true;; co_await tp::Wait(1)) {
    const bool free = LotteryManage::FreeToday();
    if (!free || !wasFree) SetLabel(lotteryLabel, LotteryManage::ButtonLabel());
    wasFree = free;
  }
}

// --- The rules ------------------------------------------------------------------------------

bool FreeCoinDotWanted() { return MapUI::IsFreeCoin() || UserData::DB_Props(PropsType::FreeZhuanPan) > 0; }

bool MessageDotWanted() { return MailBox::HasWaitingDaily(); }

std::optional<int> EventIcon(int slot) {
  if (slot < 1 || slot > 3) return std::nullopt;
  return slot - 1;
}

// --- Registration -------------------------------------------------------------------------------

nlohmann::json MapUI::DriverState() const {
  nlohmann::json buttons = nlohmann::json::array();
  for (const HudButton& b : kButtons) {
    tp::Node* n = GetNode()->Find(b.path);
    if (!n || !n->ActiveInHierarchy()) continue;
    const tp::Node* dot = b.dot ? n->Find(b.dot) : nullptr;
    buttons.push_back({{"name", b.name}, {"path", DriverPath(*n)}, {"dot", dot && dot->ActiveSelf()}});
  }
  const std::optional<int64_t> offer = FirstOfferSeconds();
  return {{"buttons", buttons},
          {"firstOfferSeconds", offer ? nlohmann::json(*offer) : nlohmann::json()},
          {"locked", MaskClick},
          {"chest",
           {{"text", fill_levelText.Get() ? fill_levelText->GetText() : std::string()},
            {"fill", fillLevelImg.Get() ? fillLevelImg->fill.amount : 0.0f}}},
          {"anim", anim}};
}

tp::Node* BuildMapHud(tp::Node& canvas) {
  tp::Node* hud = canvas.AddChild(tp::TemplateLoader::Instantiate("UI/MapUI"));
  // Added after the template is built, because Awake finds its parts by path among the template's
  // children.
  hud->AddComponent<MapUI>();
  return hud;
}

void RegisterMapHud() {
  tp::Driver::AddStateField("mapHud", []() -> nlohmann::json {
    const MapUI* ui = MapUI::instance.Get();
    return ui && ui->GetNode() ? ui->DriverState() : nlohmann::json();
  });
  // The task window's event tile: the running event's (3, 4, 5 are tiles 1, 2, 3).
  TaskRewardUI::winActivePosition = [] {
    for (int n = 3; n <= 5; ++n)
      if (Events::IsRunning(n)) return n - 2;
    return -1;
  };
  TaskRewardUI::eventTile = [](int num) {
    TaskRewardUI::EventTile tile;
    tile.secondsLeft = Events::SecondsLeft(num);
    const bool running = Events::IsRunning(num);
    if (num == 4) tile = {tile.secondsLeft, running ? UserData::DB_WinActive4TargetCount() : 0, Events::kWildGoal};
    if (num == 5) tile = {tile.secondsLeft, running ? UserData::DB_WinActive5TargetCount() : 0, Events::kCoinGoal};
    return tile;
  };
}

}  // namespace game
