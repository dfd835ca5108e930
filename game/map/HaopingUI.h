// The rating prompts: ask the player to rate the game in the platform's store. Haoping2UI is
// opened once by the map after the lottery from the second day of play; nothing opens
// Haoping1UI. Arguments: none.
#pragma once
#include "game/ui/MyUIBase.h"

namespace game {

// A prompt with its rate button ("rect/Click") and its close button ("rect/Close").
class HaopingUIBase : public MyUIBase {
 public:
  // Opens the platform's rating flow, then closes.
  void Click();
  // Plays the button sound and closes.
  void Close() override;

 protected:
  void Awake() override;
};

class Haoping1UI : public HaopingUIBase {
 public:
  static constexpr const char* kWindowName = "Haoping1UI";
  std::string TypeName() const override { return kWindowName; }
};

class Haoping2UI : public HaopingUIBase {
 public:
  static constexpr const char* kWindowName = "Haoping2UI";
  std::string TypeName() const override { return kWindowName; }
};

}  // namespace game
