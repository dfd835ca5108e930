// The five events: the one-click gifts 1 and 2 offered when the next level cannot be afforded,
// and the timed events 3, 4 and 5 offered from level 20 one at a time, in a rotation that moves
// on once a day, each running 4 or 24 hours once joined.
//
// A timed event counts as running only while its end lies ahead by no more than its length, so
// a clock put back can never stretch one; joining is refused while any other timed event runs,
// so two never run at once however the clock moves.
#pragma once
#include <cstdint>
#include <string>

#include "game/core/Types.h"

namespace game {

class Events {
 public:
  static constexpr int kOpenLevel = 20;
  // Event number per rotation position; position 0 is only where a new save starts.
  static constexpr int winActiveNumber[] = {5, 5, 3, 4};
  static constexpr int kWildGoal = 2;
  static constexpr int kWildReward = 4;
  static constexpr int kCoinGoal = 50000;
  // What the two gifts give: event 1 coins and free plays once ever, event 2 free plays daily.
  static constexpr int GiftCoins(int num) { return num == 1 ? 20000 : 0; }
  static constexpr int GiftFreePlays(int num) { return num == 1 ? 5 : 2; }

  // Seconds an event runs once joined (3: 4 hours, 4 and 5: 24 hours).
  static int64_t Duration(int num);
  static bool IsRunning(int num);
  // Seconds left of a running event, else -1.
  static int64_t SecondsLeft(int num);
  // The rotation position on offer, or -1; the first call of a day with a pending step moves it.
  static int WinActive();
  // The event number on offer, or 0 when none.
  static int OfferedEvent();
  // Joins event num: refused (false) when it is not the one on offer or another one runs.
  static bool Join(int num);

  // The level-start dialog's test when the player leaves a won level for one costing `cost`:
  // opens the gift of event 1 or 2 when it applies; true when a window opened.
  static bool OfferGift(int cost);
  // Credits gift 1 or 2 and marks it taken, in one write; false when it was taken already.
  static bool ClaimGift(int num);
  // Claims the goal reward of event 4 or 5: ends it and credits its reward in one write; false
  // while the goal is open or the event does not run.
  static bool ClaimGoal(int num);
  // The wild-card goal counts the wild cards the table plays while it runs (from then on, for
  // the whole run).
  static void ListenToTheTable();
};

// Registers the event windows and the driver's "events" state field.
void RegisterEvents();

}  // namespace game
