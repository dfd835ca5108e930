// Sections: the shared buttons; the gifts and the notice; the timed windows; registration.
#include "game/features/events/ActiveUI.h"
#include "game/ui/WindowParts.h"

#include <algorithm>

#include "engine/app/Driver.h"
#include "engine/gfx/Button.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/AudioManage.h"
#include "game/audio/SoundNames.h"
#include "game/data/UserData.h"
#include "game/features/events/Events.h"
#include "game/ui/CoinText.h"
#include "game/ui/MyUiManager.h"

namespace game {

// ---- The shared buttons -----------------------------------------------------------------------

void ActiveUIBase::Awake() {
  // The base builds the window first; the two handlers are then bound to virtual calls, so each
  // subclass decides what its main button and its close button do.
  MyUIBase::Awake();
  OnButton(FindPath("rect/Click"), [this] { Click(); });
  OnButton(FindPath("rect/Close"), [this] { OnClose(); });
}

void ActiveUIBase::Des() {
  AudioManage::Play2DME(Sound::kButton);
  MyUIBase::Des();
}

// ---- The gifts and the notice -----------------------------------------------------------------

void GiftUI::Show(const UIArgs& objs) {
  // Each showing starts with the question unasked; a flag kept from an earlier showing would let
  // the first close leave at once.
  askedToLeave = false;
  const int num = Number();
  std::string prize;
  // Gift 1 reads as 20000 coins followed by 5 free plays. GiftCoins is 0 for gift 2, so its label
  // is the 2 free plays alone, without a "+0".
  if (Events::GiftCoins(num) > 0)
    prize = "+" + CoinText(Events::GiftCoins(num)) + " " + MyUiManager::Translate("Coins") + "   ";
  prize += "+" + std::to_string(Events::GiftFreePlays(num)) + " " + MyUiManager::Translate("FreePlay");
  SetLabel(TextAt(FindPath("rect/Prize")), prize);
  SetLabel(TextAt(FindPath("rect/Text")), MyUiManager::Translate("Short of coins? Take this gift and keep playing!"));
  MyUIBase::Show(objs);
}

void GiftUI::OnClose() {
  // The daily gift comes again tomorrow; the first one never does, so leaving it is asked once.
  if (Number() != 1 || askedToLeave) {
    Des();
    return;
  }
  askedToLeave = true;
  // Des() plays this sound on the leaving path; it is not reached here, because the window stays
  // open with the question.
  AudioManage::Play2DME(Sound::kButton);
  SetLabel(TextAt(FindPath("rect/Text")), MyUiManager::Translate("Leave this gift? It will not be offered again."));
}

void Active1UI::Click() {
  AudioManage::Play2DME(Sound::kButton);
  // The window closes whatever ClaimGift answers. A gift already marked as taken, or one that
  // cannot be saved, credits nothing and opens no reward window.
  Events::ClaimGift(1);
  Des();
}

void Active2UI::Click() {
  AudioManage::Play2DME(Sound::kButton);
  Events::ClaimGift(2);
  Des();
}

// No sound call here: Des() plays the button sound itself.
void ActiveOKUI::Click() { Des(); }

// ---- The timed windows ------------------------------------------------------------------------

void TimedActiveUI::Awake() {
  ActiveUIBase::Awake();
  if (tp::Node* n = FindPath("rect/Time")) timeText = n->GetComponent<tp::Text>();
  if (tp::Node* n = FindPath("rect/Bar/Count")) countText = n->GetComponent<tp::Text>();
  if (tp::Node* n = FindPath("rect/Bar/Fill")) fillImg = n->GetComponent<tp::Image>();
  gameJoin = FindPath("rect/Click/Join");
  gameOk = FindPath("rect/Click/Ok");
}

void Active3UI::Awake() {
  TimedActiveUI::Awake();
  chestFigure = FindPath("rect/Chest");
}

void TimedActiveUI::Show(const UIArgs& objs) {
  // Filled in before the window shows, since the loop waits 0.2 s before its first look at the
  // time. The count is set only here; the loop refreshes the time alone.
  ShowCount();
  ShowTime();
  // Ends the loop of an earlier showing, so that two never work on the same labels.
  refresh_.Stop();
  refresh_ = StartSequence(RefreshLoop());
  MyUIBase::Show(objs);
}

void TimedActiveUI::ShowCount() {
  const int num = EventNumber();
  // Event 3 has no goal to count towards.
  if (num == 3) return;
  const bool running = Events::IsRunning(num);
  const int goal = num == 4 ? Events::kWildGoal : Events::kCoinGoal;
  // An event that is not running shows 0, whatever count its last run left in the record. One wild
  // card played in event 4 gives "1/2" and a half-filled bar.
  const int count = !running   ? 0
                    : num == 4 ? UserData::DB_WinActive4TargetCount()
                               : UserData::DB_WinActive5TargetCount();
  SetLabel(countText, std::to_string(count) + "/" + std::to_string(goal));
  if (tp::Image* img = fillImg.Get()) img->SetFillAmount(static_cast<float>(count) / goal);
}

bool TimedActiveUI::ShowTime() {
  // SecondsLeft gives -1 for an event that is not running, so the label then shows the full length
  // on offer, matching Duration: 14400 s for event 3, 86400 s for the others.
  const int64_t left = Events::SecondsLeft(EventNumber());
  const bool running = left >= 0;
  SetLabel(timeText, running ? UserData::FormatIntToStringDate(left) : EventNumber() == 3 ? "4:00:00" : "24:00:00");
  SetActive(gameJoin, !running);
  SetActive(gameOk, running);
  return running;
}

tp::Coroutine TimedActiveUI::RefreshLoop() {
  // Taken once at the start, to tell two cases apart: a window opened to offer the event stays
  // open, while one whose event ends during the showing closes itself.
  const bool wasRunning = Events::IsRunning(EventNumber());
  for (;;) {
    co_await tp::Wait(0.2);
    if (!ShowTime() && wasRunning) {
      MyUIBase::Close();
      co_return;
    }
  }
}

void TimedActiveUI::Click() {
  AudioManage::Play2DME(Sound::kButton);
  const int num = EventNumber();
  // One button does both jobs. ClaimGoal refuses while the goal is open, so the click then only
  // closes the window, as it does for a running event 3.
  if (!Events::IsRunning(num)) Events::Join(num);
  else if (num != 3) Events::ClaimGoal(num);
  // Stopped before the close: a claim sets the end time to 0, which the loop would take for time
  // run out and close the window a second time.
  refresh_.Stop();
  MyUIBase::Close();
}

// ---- Registration -----------------------------------------------------------------------------

void RegisterEvents() {
  MyUiManager::RegisterWindow<Active1UI>(Active1UI::kWindowName);
  MyUiManager::RegisterWindow<Active2UI>(Active2UI::kWindowName);
  MyUiManager::RegisterWindow<Active3UI>(Active3UI::kWindowName);
  MyUiManager::RegisterWindow<Active4UI>(Active4UI::kWindowName);
  MyUiManager::RegisterWindow<Active5UI>(Active5UI::kWindowName);
  MyUiManager::RegisterWindow<ActiveOKUI>(ActiveOKUI::kWindowName);
  tp::Driver::AddStateField("events", []() -> nlohmann::json {
    // The map's view: asking is what the map does when it shows its event button.
    if (tp::SceneManager::Global().CurrentSceneName() != "MainScene") return nullptr;
    // This can step the rotation and save it, so reading the field is not a pure read.
    const int offered = Events::OfferedEvent();
    // Stays null when none of the events 3 to 5 runs.
    nlohmann::json running = nullptr;
    for (int n = 3; n <= 5; ++n)
      if (Events::IsRunning(n)) running = {{"id", n}, {"secondsLeft", Events::SecondsLeft(n)}};
    return {{"offered", offered ? nlohmann::json(offered) : nlohmann::json()}, {"running", running}};
  });
}

}  // namespace game
