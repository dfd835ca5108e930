// The language file in the data folder and the key check that guards it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/cli/SourceFiles.h"
#include "tools/content/ContentTables.h"

#include "engine/nrbf/Nrbf.h"

namespace {
namespace fs = std::filesystem;

using tools::Split;

// Key -> its eight cells, from a language table text.
std::map<std::string, std::vector<std::string>> Table(const std::string& text) {
  std::map<std::string, std::vector<std::string>> rows;
  auto lines = Split(text, '\n');
  // Rows start at the third line; the second is the header with the column names. Cell 0 is the
  // key and cells 1 to 7 are the languages in header order.
  for (size_t i = 2; i < lines.size(); ++i) {
    auto cells = Split(lines[i], '|');
    // emplace refuses a key it already has, so a repeat is reported and the first row stays.
    EXPECT_TRUE(rows.emplace(cells[0], cells).second) << "repeated key " << cells[0];
  }
  return rows;
}

std::string Decode(const fs::path& p) {
  // EXPECT, because gtest's ASSERT macros need a function that returns void. A missing file is
  // therefore reported with its path and the read below is still tried.
  EXPECT_TRUE(fs::exists(p)) << p;
  return tp::nrbf::ReadDTData(tools::ReadTextFile(p));
}

TEST(LangFile, HoldsEveryKeyTheGameUsesInAllSevenLanguages) {
  std::string text = Decode(fs::path(TP_DATA_DIR) / "GameData" / "DataLangauge.data");
  auto lines = Split(text, '\n');
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1], "Key|English|French|Spanish|Portuguese|Italian|Russian|Chinese");
  EXPECT_NE(text.back(), '\n');
  auto rows = Table(text);
  // Keys whose text may be the same in every language; they are exempt from the copy check below.
  auto same = tools::SameEverywhereKeys(fs::path(TP_SOURCE_DIR) / "content" / "lang");
  for (const auto& key : tools::RequiredKeys(TP_SOURCE_DIR)) {
    SCOPED_TRACE(key);
    auto it = rows.find(key);
    // Stops at the first missing key, since the iterator is dereferenced next.
    ASSERT_NE(it, rows.end()) << "missing";
    const auto& cells = it->second;
    ASSERT_GE(cells.size(), 8u);
    // Column 1 is English, so it is only checked for being filled; columns 2 to 7 must also differ
    // from it.
    for (size_t l = 1; l <= 7; ++l) {
      EXPECT_FALSE(cells[l].empty()) << "language " << l;
      if (l > 1 && !same.count(key)) {
        EXPECT_NE(cells[l], cells[1]) << "language " << l << " copies English";
      }
    }
  }
  // The language window reads each language's own name from this row; its spelling matches the
  // file a .NET build shipped.
  auto dotnet = Table(Decode(fs::path(TP_FIXTURES_DIR) / "dotnet" / "DataLangauge.data"));
  // Compares the whole row, the key and every language cell.
  EXPECT_EQ(rows.at("L_Name"), dotnet.at("L_Name"));
}

TEST(LangFile, ChineseAndRussianAreWrittenInTheirOwnScripts) {
  auto rows = Table(Decode(fs::path(TP_DATA_DIR) / "GameData" / "DataLangauge.data"));
  auto same = tools::SameEverywhereKeys(fs::path(TP_SOURCE_DIR) / "content" / "lang");
  // Looks for one UTF-8 lead byte in the given range; a single match is enough. Continuation bytes
  // lie between 0x80 and 0xBF, below both ranges, so they cannot match by accident. The bytes must
  // be unsigned, or 0xD0 would be negative where char is signed. For example "П" is D0 9F, and "赢"
  // starts with E8.
  auto hasScript = [](const std::string& s, unsigned char lead0, unsigned char lead1) {
    for (unsigned char c : s)
      if (c >= lead0 && c <= lead1) return true;
    return false;
  };
  for (auto& [key, cells] : rows) {
    SCOPED_TRACE(key);
    if (same.count(key)) continue;  // signs and numbers may be written alike everywhere
    EXPECT_TRUE(hasScript(cells[6], 0xD0, 0xD1)) << "Russian: " << cells[6];  // Cyrillic lead bytes
    EXPECT_TRUE(hasScript(cells[7], 0xE3, 0xEF)) << "Chinese: " << cells[7];  // CJK lead bytes
  }
}

// CheckLanguage on small rows: each case breaks one rule.
struct LangCase {
  const char* name;
  // There is no key cell here, so indexes are one lower than in a table row: 0 is English, 3
  // Portuguese, 6 Chinese.
  std::array<std::string, 7> texts;
  const char* required;  // a further required key
  const char* expected;  // fragment of the problem, "" for none
};

class LangCheck : public ::testing::TestWithParam<LangCase> {};

TEST_P(LangCheck, FindsTheBrokenRule) {
  const auto& c = GetParam();
  tools::LangRow row{"Win_Task", c.texts, "t.tsv:1"};
  // Where c.required is "Win_Task" it repeats the row's own key and demands nothing more; only the
  // "missing" case asks for a key that has no row.
  auto problems = tools::CheckLanguage({row}, {"Win_Task", c.required}, {"OK"});
  std::string all;
  for (auto& p : problems) all += p + "\n";
  if (std::string(c.expected).empty()) {
    EXPECT_TRUE(problems.empty()) << all;
  } else {
    // Exactly one problem: the emptied Portuguese text has no '@' either, and that must not be
    // reported a second time.
    ASSERT_EQ(problems.size(), 1u) << all;
    EXPECT_NE(all.find(c.expected), std::string::npos) << all;
  }
}

// Each text has the '@' and differs from the English one, so a case breaks only the rule that its
// one replaced text breaks.
const std::array<std::string, 7> kGood = {"Win @ levels",    "Gagnez @ niveaux",   "Gana @ niveles", "Vença @ níveis",
                                          "Vinci @ livelli", "Пройдите уровни: @", "赢得@个关卡"};
// Works on a copy, so the cases do not affect each other.
std::array<std::string, 7> With(size_t l, std::string text) {
  auto t = kGood;
  t[l] = std::move(text);
  return t;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LangCheck,
    ::testing::Values(LangCase{"good", kGood, "Win_Task", ""},
                      LangCase{"missing", kGood, "Play_Task", "missing key 'Play_Task'"},
                      LangCase{"empty", With(3, ""), "Win_Task", "Portuguese is empty"},
                      LangCase{"copy", With(4, "Win @ levels"), "Win_Task", "Italian is the English text"},
                      LangCase{"placeholder", With(5, "Пройдите уровни"), "Win_Task", "Russian lacks the '@'"},
                      LangCase{"bar", With(6, "赢得@|关卡"), "Win_Task", "Chinese holds '|'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LangKeys, ComeFromCodeLiteralsTemplateNodesAndFormedNames) {
  fs::path root = fs::path(TP_BINARY_DIR) / "scratch" / ("lang_keys_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "game" / "ui");
  fs::create_directories(root / "content" / "ui");
  fs::create_directories(root / "content" / "audio");
  // The first two calls must yield keys, whatever the receiver or the space after the bracket. The
  // DataShop call has the same method name and a quoted string, but its text must not be taken for
  // a key.
  std::ofstream(root / "game" / "ui" / "X.cpp")
      << "auto a = DataLangauge::Instance().GetKeyAndType(\"Hello there\");\n"
         "auto b = lang.GetKeyAndType( \"L_Name\", 2);\nauto c = DataTask::Instance().GetKeyAndType(3, t);\n"
         "int row = DataShop::Instance().GetKeyAndType(\"varnel.tripeaks.christmas.1\");\n";
  std::ofstream(root / "content" / "ui" / "W.json")
      << R"({"name":"W","root":{"name":"W","children":[{"name":"T","type":"text","key":"Window title",
             "children":[{"name":"U","key":"Nested label"}]}]}})";
  // Not a template: a "key" here is no text id.
  std::ofstream(root / "content" / "audio" / "tune.json") << R"({"key":"C minor","notes":[]})";
  // The keys are collected before the folder is removed and the checks follow, so a failed check
  // leaves nothing on disk.
  auto keys = tools::RequiredKeys(root);
  fs::remove_all(root);
  // The first four come from the files written above, including a node nested inside another. The
  // other five occur in none of them, so RequiredKeys has to add them itself. The double space in
  // the last one is part of the key.
  for (const char* k : {"Hello there", "L_Name", "Window title", "Nested label", "Day 7", "Coin2_Data", "Wild_Guide",
                        "UseGoBack_Task", "you got  a reward - wood chest"})
    EXPECT_TRUE(keys.count(k)) << k;
  EXPECT_FALSE(keys.count("C minor"));
  EXPECT_FALSE(keys.count("varnel.tripeaks.christmas.1"));
}

}  // namespace
