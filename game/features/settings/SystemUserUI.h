// The settings window: music and sound switches, the language window, the social sign-in, the
// terms and privacy pages, two mails to support, the version, the give-up button on the table,
// and the player's table options (four-colour suits, left-handed table, animation speed).
// Arguments: none.
#pragma once
#include <functional>
#include <string>

#include "engine/gfx/Text.h"
#include "game/ui/MyUIBase.h"

namespace game {

class SystemUserUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "SystemUserUI";

  tp::NodeRef exitbtn, mgObj, meObj, fbObj, fourObj, leftObj;
  tp::ComponentRef<tp::Text> VersionText, fbtext, fbname, speedText;

  // Opens a web page or a mail link in the system; false when it cannot. The app sets it; without
  // it the address is only logged.
  static inline std::function<bool(const std::string& url)> openUrl;
  // The address last handed to the system (for the driver and the tests).
  static inline std::string lastUrl;

  void Show(const UIArgs& objs) override;
  void clickFbLogin();
  void ClickLanguage();
  void ClickTerms();
  void ClickPrivacy();
  void ClickContact();
  void ClickBugReport();
  static std::string MyEscapeURL(const std::string& url);
  void ClickExit();
  void ClickMG();
  void ClickM();
  void ClickFourColour();
  void ClickLeftHanded();
  void ClickSpeed();
  void RefreshMarks();

  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;
  void Update(float dt) override;

 private:
  static void OpenAddress(const std::string& url);
  static std::string MailLink(const std::string& subject);
};

}  // namespace game
