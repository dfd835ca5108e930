// The exit prompt of the card table: asked before a running game is left (Escape, the window's
// close button), it says what leaving costs. "Leave" ends the game as a loss through the table's
// own lost-game sequence; "stay" (or its close button) goes back to the game. The table's timer
// stands still while it is up. One optional argument, a bool: true when the window's close
// button asked, so that leaving also ends the program once the loss is recorded.
#pragma once
#include "game/ui/MyUIBase.h"

namespace game {

class ExitGameTipUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "ExitGameTipUI";

  void Show(const UIArgs& objs) override;
  // Leave: closes the level-1 walkthrough if it is up and loses the game.
  void CLickExit();
  // Stay: back to the game, the timer running again.
  void Replay();
  // However it goes (a scene change hides it too), the timer is given back.
  void Hide() override;
  // Leaving ends the program too (the window's close button asked while the prompt was up).
  void QuitAfterLeaving() { quitAfter_ = true; }
  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Resume();
  bool paused_ = false;     // this prompt holds the timer
  bool quitAfter_ = false;  // asked by closing the window
  bool wasPaused_ = false;  // the timer stood still before the prompt came
};

// Whether a game on the table could be lost by leaving now.
bool TableGameRunning();
// Opens the exit prompt while a game runs; true when it is up (opened now or already).
// `closing`: the window's close button asked, and leaving ends the program.
bool AskToLeaveRunningGame(bool closing = false);
void RegisterExitGameTip();

}  // namespace game
