// The card table's keys on the desktop: Space or Enter turns the stock, Z or Backspace undoes,
// H shows the hint, Escape with no window open asks to leave. A key is the tap it stands for, made only where the
// player could tap: a window over the stock or the undo button keeps the key from it.
#pragma once
#include "engine/input/KeyListener.h"

namespace game {

// Escape on the table with no window open: the exit prompt, while a game runs.
void AskToLeaveTable();

class TableKeys : public tp::KeyListener {
 public:
  std::string TypeName() const override { return "TableKeys"; }

 protected:
  bool OnKey(tp::Key key) override;
};

}  // namespace game
