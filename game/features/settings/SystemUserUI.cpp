/*
 * Runs the settings window: option switches, language, sign-in, legal pages, mail links and
 * leaving a game. The options live in AudioManage and PlayerOptions, not in the window; a press
 * stores the new value there, and RefreshMarks reads them back to redraw the marks. Sign-in works
 * differently, as Update polls the SDK's state. The links go through OpenAddress.
 */
#include "game/features/settings/SystemUserUI.h"

#include <cctype>
#include <cstdio>

#include "engine/core/BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/gfx/Button.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/AudioManage.h"
#include "game/data/PlayerOptions.h"
#include "game/data/UserData.h"
#include "game/features/settings/DuoYuYanUI.h"
#include "game/platform/SDKVarnel.h"
#include "game/table/GameManage.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/WindowParts.h"

namespace game {

namespace {
// What the settings window shows as the version (the stores' version of the build).
constexpr const char* kVersion = "1.0.0";
}  // namespace

void SystemUserUI::Awake() {
  MyUIBase::Awake();
  exitbtn = FindPath("rect/Exit");
  mgObj = FindPath("rect/Music/Button/Off");
  meObj = FindPath("rect/Sound/Button/Off");
  fourObj = FindPath("rect/FourColour/Button/Off");
  leftObj = FindPath("rect/LeftHanded/Button/Off");
  fbObj = FindPath("rect/fbObj");
  VersionText = FindPart<tp::Text>(GetNode(), "rect/VersionText");
  fbtext = FindPart<tp::Text>(GetNode(), "rect/fbObj/Login/Text");
  fbname = FindPart<tp::Text>(GetNode(), "rect/fbObj/Name");
  speedText = FindPart<tp::Text>(GetNode(), "rect/Speed/Button/Text");
  auto bind = [this](const char* path, void (SystemUserUI::*fn)()) { BindPress(GetNode(), path, this, fn); };
  bind("rect/Close", &SystemUserUI::Close);
  bind("rect/Music/Button", &SystemUserUI::ClickMG);
  bind("rect/Sound/Button", &SystemUserUI::ClickM);
  bind("rect/FourColour/Button", &SystemUserUI::ClickFourColour);
  bind("rect/LeftHanded/Button", &SystemUserUI::ClickLeftHanded);
  bind("rect/Speed/Button", &SystemUserUI::ClickSpeed);
  bind("rect/Language", &SystemUserUI::ClickLanguage);
  bind("rect/fbObj/Login", &SystemUserUI::clickFbLogin);
  bind("rect/Exit", &SystemUserUI::ClickExit);
  bind("rect/Terms", &SystemUserUI::ClickTerms);
  bind("rect/Privacy", &SystemUserUI::ClickPrivacy);
  bind("rect/Contact", &SystemUserUI::ClickContact);
  bind("rect/Bug", &SystemUserUI::ClickBugReport);
}

void SystemUserUI::Show(const UIArgs& objs) {
  MyUIBase::Show(objs);
  if (tp::Text* v = VersionText.Get()) v->SetText(MyUiManager::Translate("Version") + " " + kVersion);
  if (exitbtn.Alive()) exitbtn->SetActive(tp::SceneManager::Global().CurrentSceneName() != "MainScene");
  RefreshMarks();
}

void SystemUserUI::Update(float) {
  // Sign-in can change while the window is open, so both texts are set on each update. Without an
  // SDK instance the player counts as signed out and the name is blank.
  SDKVarnel* sdk = SDKVarnel::Instance.Get();
  const bool signedIn = sdk && sdk->fbloginstates();
  if (tp::Text* t = fbtext.Get()) t->SetText(MyUiManager::Translate(signedIn ? "Sign out" : "log in"));
  if (tp::Text* t = fbname.Get()) t->SetText(signedIn ? UserData::DB_PlayName() : std::string());
}

void SystemUserUI::RefreshMarks() {
  // These nodes are the "Off" marks, so each is active while its option is false.
  if (mgObj.Alive()) mgObj->SetActive(!AudioManage::orMusic());
  if (meObj.Alive()) meObj->SetActive(!AudioManage::orMusicEffect());
  if (fourObj.Alive()) fourObj->SetActive(!PlayerOptions::DB_FourColourSuits());
  if (leftObj.Alive()) leftObj->SetActive(!PlayerOptions::DB_LeftHanded());
  // Indexed by the stored speed, so order and length must match AnimationSpeed's values and the
  // modulo in ClickSpeed.
  static constexpr const char* kSpeedKeys[] = {"Normal", "Fast", "Instant"};
  if (tp::Text* t = speedText.Get())
    t->SetText(MyUiManager::Translate(kSpeedKeys[static_cast<int>(PlayerOptions::DB_AnimationSpeed())]));
}

void SystemUserUI::clickFbLogin() {
  SDKVarnel* sdk = SDKVarnel::Instance.Get();
  if (!sdk) return;
  // The button's text is not touched here; Update picks up the new state.
  if (sdk->fbloginstates()) sdk->ClickOut();
  else sdk->ClickLogin();
}

void SystemUserUI::ClickLanguage() {
  Close();
  MyUiManager::OpenUI<DuoYuYanUI>();
}

void SystemUserUI::OpenAddress(const std::string& url) {
  // Set before the attempt, so lastUrl holds the address even when opening fails. openUrl may be
  // unset, so it is tested before the call; either failure is only logged.
  lastUrl = url;
  if (!openUrl || !openUrl(url)) tp::Log::Info("settings: cannot open " + url);
}

void SystemUserUI::ClickTerms() { OpenAddress(tp::BuildSettings::kTermsUrl); }
void SystemUserUI::ClickPrivacy() { OpenAddress(tp::BuildSettings::kPrivacyUrl); }

std::string SystemUserUI::MyEscapeURL(const std::string& url) {
  std::string out;
  // Escapes byte by byte, so ★ in UTF-8 becomes %E2%98%85. The unsigned type matters: such bytes
  // could be negative as plain char, which isalnum does not accept and which would print as more
  // than two hex digits.
  for (unsigned char c : url) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += "%20";  // the form escaping's "+" becomes %20
    } else {
      // Room for the percent sign, two digits and the closing zero.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

// Subject and body are escaped separately, so an "&" inside one cannot end its field. The body's
// line end becomes %0D%0A.
std::string SystemUserUI::MailLink(const std::string& subject) {
  // No space after the address: a link with a bare space is not a URL, and mail programs refuse it.
  return std::string("mailto:") + tp::BuildSettings::kSupportMail + "?subject=" + MyEscapeURL(subject) +
         "&body=" + MyEscapeURL("------------------------------ --\r\n");
}

void SystemUserUI::ClickContact() { OpenAddress(MailLink("★varnel★ ")); }
void SystemUserUI::ClickBugReport() { OpenAddress(MailLink("★Report a bug★ ")); }

void SystemUserUI::ClickExit() {
  Close();
  // Where there is no GameManage instance, the press only closes the window.
  if (GameManage* gm = GameManage::instance) gm->SpeedLose();
}

void SystemUserUI::ClickMG() {
  AudioManage::orMusic(!AudioManage::orMusic());
  RefreshMarks();
}

void SystemUserUI::ClickM() {
  AudioManage::orMusicEffect(!AudioManage::orMusicEffect());
  RefreshMarks();
}

void SystemUserUI::ClickFourColour() {
  PlayerOptions::DB_FourColourSuits(!PlayerOptions::DB_FourColourSuits());
  RefreshMarks();
}

void SystemUserUI::ClickLeftHanded() {
  PlayerOptions::DB_LeftHanded(!PlayerOptions::DB_LeftHanded());
  RefreshMarks();
}

void SystemUserUI::ClickSpeed() {
  // Steps through 0, 1, 2 and back: from Instant, (2 + 1) % 3 = 0 gives Normal.
  const int next = (static_cast<int>(PlayerOptions::DB_AnimationSpeed()) + 1) % 3;
  PlayerOptions::DB_AnimationSpeed(static_cast<AnimationSpeed>(next));
  RefreshMarks();
}

}  // namespace game
