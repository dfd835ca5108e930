// Sections: shared result pieces, set-up, showing, the count-ups, the buttons, the video
// multiplier, the map-page hand-off.
#include "game/screens/WinUI.h"

#include <cmath>
#include <vector>

#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/gfx/Atlas.h"
#include "engine/scene/Node.h"
#include "game/audio/AudioManage.h"
#include "game/audio/SoundNames.h"
#include "game/core/TableEvents.h"
#include "game/data/DataTask.h"
#include "game/data/RecordBatch.h"
#include "game/data/UserData.h"
#include "game/data/WinRecord.h"
#include "game/guide/GuideControl.h"
#include "game/platform/SDKVarnel.h"
#include "game/screens/PlayUI.h"
#include "game/screens/WinAdsUI.h"
#include "game/ui/AddCoinUI.h"
#include "game/ui/Bursts.h"
#include "game/ui/CoinRefresh.h"
#include "game/ui/CoinText.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/Route.h"
#include "game/ui/Transition.h"

namespace game {

namespace {

constexpr float kCountSeconds = 0.8f;
// The order is the line index shared by CountStep and Shown. Index 3, the total, has no badge or
// coin burst, so Awake's loop stops at 3.
constexpr const char* kLineNames[4] = {"coal", "streak", "speed", "total"};

tp::ParticleBurst* CoinBurst(tp::Node* n) { return AddBurst(n, bursts::kResultLineCoins); }

}  // namespace

// --- Set-up ----------------------------------------------------------------------------------

void WinUI::Awake() {
  ResultUI::Awake();
  for (int i = 0; i < 3; ++i) {
    const std::string line = std::string("rect/Lines/") + kLineNames[i];
    starsx2[i] = FindPath(line + "/x2");
    coinPSs[i] = CoinBurst(FindPath(line + "/Coin"));
  }
  Bind("rect/nextObjs/NextBtn", [this] { Next(); });
  Bind("rect/nextObjs/ReplayBtn", [this] { Replay(); });
  Bind("rect/nextObjs/ContinueBtn", [this] { Close(); });
}

// --- Showing ---------------------------------------------------------------------------------

void WinUI::Show(const UIArgs& objs) {
  TakeGame(objs);
  const LevelType line = Line();
  HideChoices();
  extraPaid_ = false;
  next_ = false;
  MyUIBase::Show(objs);
  if (tp::Text* t = levelText.Get())
    t->SetText(MyUiManager::Translate("LEVEL") + " " + std::to_string(chooseLevel + LineOffset(line)));

  // The table writes a win with its coins the moment the last card leaves; a win screen
  // opened without one writes it here, with the power-up's coins, in one batch as well.
  reached_ = game_.stars;
  _coin2 = 1;
  const bool recorded = game_.recorded;
  const auto coin2 = UserData::dic.find(PropsType::Coin2);
  // For a recorded game the doubling comes with the game's figures; only an unrecorded one looks
  // at the power-up in the user data. A missing entry counts as not doubled.
  const bool doubled = recorded ? game_.doubled : coin2 != UserData::dic.end() && coin2->second;
  WinRecord record;
  if (recorded) {
    record = WinRecord{.newStars = game_.newStars, .stars = game_.storedStars};
  } else {
    RecordBatch batch;
    {
      // The inner braces end the capture before Commit runs, so stars, coins and whatever the
      // event's listeners record meanwhile are gathered first.
      RecordBatch::Capture capture(batch);
      record = WinRecord::Write(chooseLevel, reached_);
      if (doubled) UserData::DB_Coin(UserData::DB_Coin() + game_.totalBonus);
      TableEvents::starsCollected.Emit(record.newStars);
    }
    (void)batch.Commit();  // the notice says when the record cannot take it
  }
  newStars = record.newStars;
  const std::string& stored = record.stars;
  AnimateStars(reached_);

  for (const tp::NodeRef& badge : starsx2)
    if (badge.Alive()) badge->SetActive(doubled);
  if (doubled) {
    // Set before the resource events and CountUp below, because both multiply the lines by it.
    _coin2 = 2;
    MyUiManager::OpenUI<AddCoinUI>({AddCoinUI::Paid{game_.totalBonus}});
    CoinRefresh::Call(CoinRefresh::GameUI_ResetCoin);
  }
  const std::string itemid = "Lv." + std::to_string(chooseLevel);
  if (SDKVarnel* b = Bridge())
    for (int amount : {game_.coal, game_.streak, game_.speed})
      b->AaddResourceEventWithFlowType(1, "金币", _coin2 * amount, "胜利结算", itemid);
  CountUp();
  if (SDKVarnel* b = Bridge())
    b->GACompletelevel(chooseLevel, game_.totalBonus, game_.startCoin + game_.totalBonus - UserData::DB_Coin(),
                       game_.stockCashed, UserData::DB_Coin(), line);
  if (UserData::WinActiveIsStart(kWinEvent))
    UserData::DB_WinActive5TargetCount(UserData::DB_WinActive5TargetCount() + game_.totalBonus);
  tp::Log::Info("WinUI: level " + std::to_string(chooseLevel) + " won, stars " + stored + ", " +
                std::to_string(newStars) + " new");
}

void WinUI::HideAnim() {
  // The window comes in as a parameter, not a capture: a coroutine copies its parameters into its
  // own frame, while the captures of this temporary lambda would be gone when it resumes after the
  // frame ends.
  StartClose([](WinUI* self) -> tp::Coroutine {
    co_await tp::EndOfFrame();
    self->Des();
  }(this));
}

// --- The count-ups ---------------------------------------------------------------------------

std::array<int, 4> WinUI::Shown() const {
  return {_coin2 * game_.coal, _coin2 * game_.streak, _coin2 * game_.speed, _coin2 * game_.totalBonus};
}

void WinUI::CoinEffect(int line) {
  AudioManage::PlayME(Sound::kCoinsPop);
  if (tp::ParticleBurst* p = coinPSs[line].Get()) p->Play();
}

// Counts one line and starts the next from its completion, so the four run one after another and
// ShowNext follows the total. The first pass counts from 0 to the win's figure; a multiplied pass
// goes on from that figure. With coal 120, _coin2 2 and scale 1.75 it runs from 240 to 420. Each
// line is truncated by itself, so at 1.5 three lines of 1 stay 1 while a total of 3 becomes 4.
void WinUI::CountStep(int line, float scale, bool multiplied) {
  std::array<tp::Text*, 4> labels{coalBonusText.Get(), streakBonusText.Get(), speedBonusText.Get(),
                                  totalBonusText.Get()};
  const std::array<int, 4> base = Shown();
  const int from = multiplied ? base[line] : 0;
  const int to = multiplied ? static_cast<int>(std::trunc(scale * base[line])) : base[line];
  tp::Text* label = labels[line];
  auto write = [label](int v) {
    if (label) label->SetText(GetStr(v));
  };
  write(from);
  // The completion can come after the window is gone, so it holds a reference it can test instead
  // of a bare this.
  tp::ComponentRef<WinUI> self = this;
  tp::DOCount(from, to, kCountSeconds, write)
      .OnComplete([self, line, scale, multiplied] {
        if (!self.Alive()) return;
        WinUI* w = self.Get();
        if (line == 3) {
          w->ShowNext();
          return;
        }
        // The first pass bursts coins only on lines whose index is a key in reached_; the
        // multiplied pass does so on all three.
        if (multiplied || w->reached_.count(line)) w->CoinEffect(line);
        w->CountStep(line + 1, scale, multiplied);
      })
      .SetLink(GetNode());
}

void WinUI::CountUp() { CountStep(0, 1, false); }

// Runs at the end of both passes. After the second one extraPaid_ is set, so the video is not
// offered again; no bridge or no ready video hides it too.
void WinUI::ShowNext() {
  if (UserData::DB_PassLevel() < kAdsLastPassLevel && winAdsObj.Alive()) {
    SDKVarnel* b = Bridge();
    winAdsObj->SetActive(!extraPaid_ && b && b->checkVideoad());
  }
  if (nextObjs.Alive()) nextObjs->SetActive(true);
  TableEvents::resultShown.Emit(true, game_.entryCost);
}

// --- The buttons -----------------------------------------------------------------------------

void WinUI::Next() {
  // Set before Close, which copies it into the arrival for the map.
  next_ = true;
  // Early in this line the next level opens straight away, without the map or the task window.
  if (Line() == LevelType::Gamel && UserData::DB_PassLevel() <= 10) {
    if (GuideControl::isLevelGuide) GuideControl::CloseLevel1Item();
    chooseLevel += 1;
    Route::Choose(chooseLevel);
    PlayUI::Open();
    BaseClose();
    return;
  }
  Close();
}

void WinUI::Replay() {
  BaseClose();
  // Line and level are copied out because the replay may start only after the task window closes;
  // the lambda then needs nothing from this window.
  const LevelType line = Line();
  const int level = chooseLevel;
  if (ShowTasksFirst("PlayUI", [line, level] { ReplayLevel(true, line, level); })) {
    AudioManage::PlayME(Sound::kButton);
    return;
  }
  ReplayLevel(true, line, level);
}

// Leaves by one of three ways: the task window first when it has something to show, the plain map
// when the win opens no new page, or the map-pages window. The arrival is built up front and
// captured by value, since the first way goes on after this window has closed.
void WinUI::Close() {
  if (GuideControl::isLevelGuide) GuideControl::CloseLevel1Item();
  const Arrival arrival{
      .from = From::Table, .line = Line(), .level = chooseLevel, .result = GameResult::Won, .next = next_};
  const LevelType line = Line();
  if (ShowTasksFirst("MainScene", [line, arrival] {
        ContinueToMap(line, arrival);
        if (SDKVarnel* b = SDKVarnel::Instance.Get()) b->showinsads("胜利");
      })) {
    BaseClose();
    return;
  }
  if (!MapSelect(line, chooseLevel) || !MyUiManager::IsRegistered("MapSelectUI")) {
    BackToMap("胜利", arrival);
    return;
  }
  ContinueToMap(line, arrival);
  BaseClose();
}

// On false `then` is dropped without being run, so the caller must carry on by itself.
bool WinUI::ShowTasksFirst(const char* mode, std::function<void()> then) {
  if (!MyUiManager::IsRegistered("TaskRewardUI") || !DataTask::Instance().isTsak()) return false;
  MyUiManager::OpenUIWindow("TaskRewardUI", {std::string(mode), std::move(then)});
  return true;
}

// Checks for a new page again because the way through the task window comes here without having
// checked.
void WinUI::ContinueToMap(LevelType line, Arrival arrival) {
  if (!MapSelect(line, arrival.level) || !MyUiManager::IsRegistered("MapSelectUI")) {
    Transition::LoadLevel("MainScene", 0.5f, std::move(arrival));
    return;
  }
  // The map-pages window shows the page change; no "next" reaches the map after it.
  MyUiManager::OpenUIWindow("MapSelectUI", {MapSelectGetLast(line, arrival.level)});
}

// --- The video multiplier --------------------------------------------------------------------

void WinUI::WinAdsClick() { PlayVideo("WinAdsUI"); }

void WinUI::WinADsReward() {
  // One video per win: a second callback finds the offer gone.
  if (extraPaid_ || !GetNode()->ActiveSelf()) return;
  // Set before the meter opens, so a repeated callback cannot open a second one while the first
  // still swings.
  extraPaid_ = true;
  HideChoices();
  tp::ComponentRef<WinUI> self = this;
  MyUiManager::OpenUI<WinAdsUI>({WinAdsUI::AdsValueEnd([self](int value) {
    if (self.Alive()) self->WinAdsValue(value);
  })});
}

// Only the part above what the win already paid. For value 75, coin2 2 and total 200 it is
// trunc(1.75 * 400) - 400 = 300.
int WinUI::AdsExtra(int value, int coin2, int total) {
  const double scale = 1.0 + value / 100.0;
  return static_cast<int>(std::trunc(scale * coin2 * total)) - coin2 * total;
}

void WinUI::WinAdsValue(int value) {
  // Paid the moment the meter stops; the count-up that follows only shows it.
  const int extra = AdsExtra(value, _coin2, game_.totalBonus);
  UserData::DB_Coin(UserData::DB_Coin() + extra);
  CoinRefresh::Call(CoinRefresh::GameUI_ResetCoin);
  if (SDKVarnel* b = Bridge())
    b->AaddResourceEventWithFlowType(1, "金币", extra, "胜利广告", "Lv." + std::to_string(chooseLevel));
  tp::Log::Info("WinUI: video multiplier " + std::to_string(value) + "%, " + std::to_string(extra) + " coins");
  CountStep(0, 1.0f + value / 100.0f, true);
}

// --- The map-page hand-off -------------------------------------------------------------------

namespace {
// The page whose earlier pages hold exactly `level` levels: the level was the last of the page before.
int PageAfter(int level) {
  for (const auto& [page, before] : UserData::startBtNumber_Dic)
    if (before == level) return page;
  // 0 stands for "no page starts after this level", and both callers below test for it.
  return 0;
}
bool PagedLine(LevelType line) { return line == LevelType::Gamel || line == LevelType::UI1; }
}  // namespace

// Only reads, so it can be asked repeatedly, but it must be asked before MapSelectGetLast: once
// that has stored the page, the answer here is false.
bool WinUI::MapSelect(LevelType line, int level) {
  if (!PagedLine(line)) return false;
  const int p = PageAfter(level);
  return p != 0 && UserData::DB_MapPassNumber() < p;
}

int WinUI::MapSelectGetLast(LevelType line, int level) {
  if (!PagedLine(line)) return 0;
  const int p = PageAfter(level);
  if (p == 0) return 0;
  // The selected page moves even when the page was opened before; only the passed page below is
  // kept from going back. With passed page 3 and p 4 it stores 4 and returns 3; a second call
  // returns 0.
  UserData::DB_MapSelectNumber(p);
  if (UserData::DB_MapPassNumber() < p) {
    const int old = UserData::DB_MapPassNumber();
    UserData::DB_MapPassNumber(p);
    return old;
  }
  return 0;
}

// Text that does not start with a number, or one too large for long long, comes back unchanged
// instead of throwing.
std::string WinUI::GetStr(const std::string& coinCount) {
  try {
    return CoinText(std::stoll(coinCount));
  } catch (const std::exception&) {
    return coinCount;
  }
}

}  // namespace game
