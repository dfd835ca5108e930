// Where a scene change comes from and what it brings: the route. The scene that starts a change
// hands its arrival to Transition::LoadLevel (or Route::Load for a load without the cover), and
// the scene it opens reads it from Route::Here(). An arrival belongs to the one scene load it was
// made for: a change that is refused drops it (giving back what its caller took for it), and a
// scene reached any other way arrives from nowhere. Static flags carry no messages between scenes.
#pragma once
#include <functional>
#include <string>

#include "game/core/Types.h"

namespace game {

enum class From { Nowhere, Loading, Map, Table, Lottery, Wheel, Editor };
enum class GameResult { None, Won, Lost };

struct Arrival {
  From from = From::Nowhere;
  LevelType line = LevelType::Gamel;
  int level = 0;  // the level played (or chosen) within its line; 0: none
  GameResult result = GameResult::None;
  bool next = false;           // after a win: the player asked for the next level
  bool replayRefused = false;  // after a loss: the replay the coins did not cover
  // Undoes what the caller took for this change (an entry paid), run when the change is refused.
  std::function<void()> giveBack;

  bool WinNext() const { return result == GameResult::Won && next; }
  bool LoseNext() const { return result == GameResult::Lost && replayRefused; }
};

class Route {
 public:
  // The arrival of the scene now showing; an empty one when it was reached without a route.
  // The scene may consume parts of it (a pending "next" answered once).
  static Arrival& Here();
  // Hands `arrival` to the next load of `scene`, which this asks for at once (no cover).
  static void Load(const std::string& scene, Arrival arrival);
  // The caller's effects for a change that will not happen are given back; the route is gone.
  static void Drop(Arrival& arrival);
  // Where a change asked for now comes from: the scene on show.
  static From FromScene();
  // The level the scene on show plays or has chosen, within the current line: its arrival's, or
  // the line's current level when it brought none (kept from then on, so a win that moves the
  // line's progress does not move the level of the table that won it).
  static int Level();
  // The scene on show chooses `level` of the current line (a node on the map, the next level).
  static void Choose(int level);
};

}  // namespace game
