// The purchase window reads its title and description from the language table, whatever the
// device's language is.
#include "SkillTableFixture.h"
#include "engine/gfx/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/lang/DataLangauge.h"
#include "game/lang/SystemLanguage.h"
#include "game/table/BuySkillUI.h"

namespace game::testing {
namespace {

// Each row sets a device language, deals a one-card table, opens the purchase window for one item
// and reads the two texts back from its nodes. The language source and the loaded table are
// static, so they outlive a fixture and must be cleared between rows.
class BuySkillText : public SpecialTable {
 protected:
  void TearDown() override {
    SystemLanguage::SetSource(nullptr);
    DataLangauge::Release();
    SpecialTable::TearDown();
  }
  // A missing node or a node without a Text gives a message naming the path, so a failed
  // comparison shows where the lookup ended instead of crashing.
  static std::string TextAt(MyUIBase* w, const std::string& path) {
    tp::Node* n = w->GetNode()->Find(path);
    auto* t = n ? n->GetComponent<tp::Text>() : nullptr;
    return t ? t->GetText() : "(no text at " + path + ")";
  }
};

TEST_F(BuySkillText, ShowsTheItemsTranslatedNameAndDescription) {
  struct Case {
    const char* system;  // the device's language
    PropsType item;
    // A null title or description means that text is not compared for the row; the general checks
    // on the description still run.
    const char* title;
    const char* description;
  };
  const Case cases[] = {
      {"English", PropsType::Wild, "Wild", "A wild card matches any card on the table."},
      {"French", PropsType::Wild, nullptr, "Un joker va sur n'importe quelle carte de la table."},
      // A language the table lacks reads English, not the texts' ids.
      {"German", PropsType::Wild, "Wild", "A wild card matches any card on the table."},
      {"Unknown", PropsType::Volcano, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system);
    // The first pass closes the table gtest's own SetUp opened, later passes the previous row's.
    // The last row is closed by gtest.
    TearDown();
    SetUp();
    std::string system = c.system;
    // The lambda keeps its own copy of the string, so it does not depend on this loop pass. The
    // source is set before the release and the deal, so the texts are read under the new language.
    SystemLanguage::SetSource([system] { return system; });
    DataLangauge::Release();
    Start({{0, 0, {}, FaceValue::Queen, Suit::Club}});
    auto* w = MyUiManager::OpenUI<BuySkillUI>({c.item, BuySkillUI::Callback()});
    ASSERT_NE(w, nullptr);
    engine->StepFrames(1);
    const std::string key(Name(c.item));
    const std::string title = TextAt(w, "rect/Ribbon/tText"), text = TextAt(w, "rect/conText");
    if (c.title) {
      EXPECT_EQ(title, c.title);
    }
    if (c.description) {
      EXPECT_EQ(text, c.description);
    }
    EXPECT_NE(text, key + "_Data") << "the description shows its id";
    // rfind with position 0 matches only at the very start, so npos means the text does not begin
    // with "Null_".
    EXPECT_EQ(text.rfind("Null_", 0), std::string::npos) << text;
    EXPECT_FALSE(text.empty());
  }
}

}  // namespace
}  // namespace game::testing
