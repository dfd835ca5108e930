// The five built-in tables and the language table as the content tool builds and checks them:
// the sources in content/tables and content/lang, the texts they become, and the key check that
// keeps the language table in step with the game's code and templates.
#pragma once
#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace tools {

// A table's columns in enumeration order (piece n of a row is column n).
struct TableLayout {
  std::string name;  // "DataTask": the source content/tables/DataTask.txt, the resource GameData/DataTask
  std::vector<std::string> columns;
};
const std::vector<TableLayout>& BuiltInTables();
const TableLayout& LanguageTableLayout();

// Rows of a table text (description line, header line, rows). Throws naming source and line when
// a row has fewer pieces than the table has columns (an empty line, a final line break too, has none).
std::vector<std::vector<std::string>> ParseTableRows(const std::string& text, size_t columnCount,
                                                     const std::string& source);

// Checks the meaning of a built-in table's cells (enumeration names, item values, products, row
// layout); throws naming the source and line of the first bad cell.
void CheckTableContent(const TableLayout& layout, const std::vector<std::vector<std::string>>& rows,
                       const std::string& source);

// Store product ids in shop-row order (row 0 .. 33).
const std::vector<std::string>& ProductIds();

// --- Language ---
constexpr size_t kLanguageCount = 7;  // English, French, Spanish, Portuguese, Italian, Russian, Chinese

struct LangRow {
  std::string key;
  std::array<std::string, kLanguageCount> texts;
  std::string source;  // file name and line, for messages
};

// Every content/lang/*.tsv file in name order; throws on a malformed row or a repeated key.
std::vector<LangRow> LoadLangSources(const std::filesystem::path& langDir);

// Keys whose text may be the same in another language as in English (names, numbers, symbols).
std::set<std::string> SameEverywhereKeys(const std::filesystem::path& langDir);

// Keys the game asks for: literals of GetKeyAndType("...") in game/**/*.{h,cpp}, "key" fields of
// template nodes in content/**/*.json, and the keys the code forms at run time (CodeFormedKeys).
std::set<std::string> RequiredKeys(const std::filesystem::path& sourceRoot);
std::vector<std::string> CodeFormedKeys();

// Problems of the language rows against the required keys: missing keys, empty cells, cells with
// "|" or line breaks, English copies outside the allow-list. Empty when all is well.
std::vector<std::string> CheckLanguage(const std::vector<LangRow>& rows, const std::set<std::string>& required,
                                       const std::set<std::string>& sameEverywhere);

std::string LanguageText(const std::vector<LangRow>& rows);

}  // namespace tools
