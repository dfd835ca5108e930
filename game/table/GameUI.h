// The card table's head-up display: timer, streak meter, stars, prop strip and end-of-stock
// panel. The table calls these at fixed points; the display itself comes later, so each call
// only keeps what the table reads back.
#pragma once

namespace game {

class GameUI {
 public:
  static inline bool isPause = false;
  static inline bool readyEndCard = false;  // the end-of-stock panel is up
  static inline float levelTime = 0;        // seconds the level timer started with

  static void StartTimes(float times, int totalCardCount) { levelTime = times; (void)totalCardCount; isPause = false; }
  static void InitUseProps() {}
  static void Last(bool o, int count) { (void)o; (void)count; }
  static void ResetCount(int count) { (void)count; }
  static void Star() {}
  static void ReadyEndCard(bool o) { readyEndCard = o; }
  static void OutObj() {}
  static void GameOverClearUI() {}
  static void ResetCoinText() {}
  // Seconds left on the level timer; nothing counts down yet.
  static float GetTime() { return 0; }
};

}  // namespace game
