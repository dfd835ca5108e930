// The event windows: the gifts (Active1UI, Active2UI), the timed events (Active3UI: doubled
// lottery prizes; Active4UI: use the wild card twice; Active5UI: earn 50000 coins) and a plain
// notice (ActiveOKUI). Arguments: none.
#pragma once
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "game/ui/MyUIBase.h"

namespace game {

// A window with a main button ("rect/Click") and a close button ("rect/Close").
class ActiveUIBase : public MyUIBase {
 public:
  virtual void Click() = 0;
  // The close button (and Escape): leaves the window.
  virtual void OnClose() { Des(); }
  // Plays the button sound and destroys the window.
  void Des() override;

 protected:
  void Awake() override;
};

// The two gifts show what they give. The first comes once ever, so closing it asks first: the
// first close turns the message into the question, a second close leaves the gift.
class GiftUI : public ActiveUIBase {
 public:
  void Show(const UIArgs& objs) override;
  void OnClose() override;
  bool askedToLeave = false;

 protected:
  virtual int Number() const = 0;
};

class Active1UI : public GiftUI {
 public:
  static constexpr const char* kWindowName = "Active1UI";
  void Click() override;
  std::string TypeName() const override { return kWindowName; }

 protected:
  int Number() const override { return 1; }
};

class Active2UI : public GiftUI {
 public:
  static constexpr const char* kWindowName = "Active2UI";
  void Click() override;
  std::string TypeName() const override { return kWindowName; }

 protected:
  int Number() const override { return 2; }
};

class ActiveOKUI : public ActiveUIBase {
 public:
  static constexpr const char* kWindowName = "ActiveOKUI";
  void Click() override;
  std::string TypeName() const override { return kWindowName; }
};

// The timed events' windows: the time left refreshed every 0.2 s, the join part while the event
// does not run, the joined part while it does.
class TimedActiveUI : public ActiveUIBase {
 public:
  tp::ComponentRef<tp::Text> timeText, countText;
  tp::ComponentRef<tp::Image> fillImg;
  tp::NodeRef gameJoin, gameOk;

  void Show(const UIArgs& objs) override;
  void Click() override;
  virtual int EventNumber() const = 0;

 protected:
  void Awake() override;

 private:
  void ShowCount();
  // Returns false once the time has run out.
  bool ShowTime();
  tp::Coroutine RefreshLoop();
  tp::SequenceHandle refresh_;
};

class Active3UI : public TimedActiveUI {
 public:
  static constexpr const char* kWindowName = "Active3UI";
  tp::NodeRef chestFigure;
  int EventNumber() const override { return 3; }
  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;
};

class Active4UI : public TimedActiveUI {
 public:
  static constexpr const char* kWindowName = "Active4UI";
  int EventNumber() const override { return 4; }
  std::string TypeName() const override { return kWindowName; }
};

class Active5UI : public TimedActiveUI {
 public:
  static constexpr const char* kWindowName = "Active5UI";
  int EventNumber() const override { return 5; }
  std::string TypeName() const override { return kWindowName; }
};

}  // namespace game
