// The settings window's switches and options, the support mails, and the language window's
// switch that translates the open texts at once.
#include <gtest/gtest.h>

#include "engine/gfx/Text.h"
#include "engine/scene/Node.h"
#include "game/audio/AudioManage.h"
#include "game/data/PlayerOptions.h"
#include "game/features/settings/DuoYuYanUI.h"
#include "game/features/settings/SystemUserUI.h"
#include "game/lang/DataLangauge.h"
#include "tests/game/features/MetaFeatureSupport.h"

namespace game::metatest {
namespace {

using Settings = MetaFeatureTest;

TEST_F(Settings, FaceSpritesSwapBetweenTheTwoAndFourColourSetsOnly) {
  struct Case {
    const char* from;
    bool four;
    const char* to;
  };
  // Going to four colours changes both the folder and the stem, as in cards/face_12 to
  // cards4/face4_12, and going back undoes both. A name already in the wanted set, or a card such
  // as golden that is in neither swap, comes back unchanged.
  const Case cases[] = {
      {"cards/face_12", true, "cards4/face4_12"},       {"cards4/face4_12", false, "cards/face_12"},
      {"cards/coinface_3", true, "cards4/coinface4_3"}, {"cards/face_12", false, "cards/face_12"},
      {"cards/golden", true, "cards/golden"},           {"cards/back", false, "cards/back"},
  };
  for (const Case& c : cases) EXPECT_EQ(PlayerOptions::FaceSpriteName(c.from, c.four), c.to) << c.from;
}

TEST_F(Settings, SwitchesAndOptionsAreStoredAndMarked) {
  auto* ui = MyUiManager::OpenUI<SystemUserUI>();
  ASSERT_TRUE(ui);
  // These clicks are toggles, and each test starts on an empty memory store, so one click moves
  // each switch away from its default.
  ui->ClickMG();
  EXPECT_FALSE(AudioManage::orMusic());
  EXPECT_TRUE(ui->mgObj->ActiveSelf()) << "the music-off mark";
  ui->ClickM();
  EXPECT_FALSE(AudioManage::orMusicEffect());
  ui->ClickFourColour();
  ui->ClickLeftHanded();
  EXPECT_TRUE(PlayerOptions::DB_FourColourSuits());
  EXPECT_TRUE(PlayerOptions::DB_LeftHanded());
  // This mark works the other way round from the option: it is hidden while four colours are on.
  EXPECT_FALSE(ui->fourObj->ActiveSelf());
  // The cycle starts from the default, Normal, so the third click has to wrap round to it.
  const AnimationSpeed order[] = {AnimationSpeed::Fast, AnimationSpeed::Instant, AnimationSpeed::Normal};
  for (AnimationSpeed s : order) {
    ui->ClickSpeed();
    EXPECT_EQ(PlayerOptions::DB_AnimationSpeed(), s);
  }
}

TEST_F(Settings, SupportMailsAreEscapedLinks) {
  auto* ui = MyUiManager::OpenUI<SystemUserUI>();
  ui->ClickBugReport();
  // The star is escaped as its three UTF-8 bytes, E2 98 85, and each space as %20.
  EXPECT_NE(SystemUserUI::lastUrl.find("?subject=%E2%98%85Report%20a%20bug%E2%98%85%20&body="), std::string::npos)
      << SystemUserUI::lastUrl;
  // Searching backwards from position 0 can match only at the start, so this checks the prefix.
  EXPECT_EQ(SystemUserUI::lastUrl.rfind("mailto:", 0), 0u);
  EXPECT_EQ(SystemUserUI::lastUrl.find(' '), std::string::npos) << "a URL holds no bare space";
  EXPECT_NE(SystemUserUI::lastUrl.find("%0D%0A"), std::string::npos);
  // The plus must be escaped as well, since some readers of a URL take a bare plus for a space.
  EXPECT_EQ(SystemUserUI::MyEscapeURL("a+b c"), "a%2Bb%20c");
}

TEST_F(Settings, ChoosingALanguageStoresItAndTranslatesOpenTextsAtOnce) {
  MyUiManager::SetTranslator(nullptr);  // the real language table
  DataLangauge::Instance().SetLanguageKey(DataLangaugeType::English);
  auto* settings = MyUiManager::OpenUI<SystemUserUI>();
  // The title is fetched before the language window opens and read again after the switch, so the
  // last check covers a text that already existed when the language changed.
  tp::Text* title = settings->GetNode()->Find("rect/Ribbon/Title")->GetComponent<tp::Text>();
  ASSERT_EQ(title->GetText(), "Settings");
  settings->ClickLanguage();
  auto* languages = MyUiManager::GetUI<DuoYuYanUI>();
  ASSERT_TRUE(languages);
  ASSERT_EQ(languages->languageItems.size(), 7u);
  EXPECT_EQ(languages->languageItems[6]->text->GetText(), "中文");
  EXPECT_TRUE(languages->languageItems[0]->tick->ActiveSelf()) << "English is ticked";
  languages->languageItems[6]->OnPress();
  // The stored key is one more than the item's index: item 6 stores 7.
  EXPECT_EQ(UserData::DB_LanguageKey(), 7);
  EXPECT_TRUE(languages->languageItems[6]->tick->ActiveSelf());
  EXPECT_FALSE(languages->languageItems[0]->tick->ActiveSelf());
  EXPECT_EQ(languages->GetNode()->Find("rect/Ribbon/Title")->GetComponent<tp::Text>()->GetText(), "语言");
  EXPECT_EQ(title->GetText(), "设置") << "a window kept for reuse is translated too";
  // The language table is a shared instance, so English is restored for the tests that follow.
  DataLangauge::Instance().SetLanguageKey(DataLangaugeType::English);
}

// A device language the table has no column for leaves no choice stored; the texts read English,
// and the window ticks English rather than nothing.
TEST_F(Settings, WithNoLanguageChosenTheLanguageWindowTicksTheEnglishItReads) {
  MyUiManager::SetTranslator(nullptr);
  // Key serves here as the state with no language chosen.
  DataLangauge::Instance().SetLanguageKey(DataLangaugeType::Key);
  auto* languages = MyUiManager::OpenUI<DuoYuYanUI>();
  ASSERT_TRUE(languages);
  ASSERT_EQ(languages->languageItems.size(), 7u);
  EXPECT_EQ(DataLangauge::Instance().GetKeyAndType("Settings"), "Settings");
  // Checking each item, not just the first, also proves that no second tick is shown.
  for (size_t i = 0; i < languages->languageItems.size(); ++i)
    EXPECT_EQ(languages->languageItems[i]->tick->ActiveSelf(), i == 0) << "item " << i;
  DataLangauge::Instance().SetLanguageKey(DataLangaugeType::English);
}

}  // namespace
}  // namespace game::metatest
