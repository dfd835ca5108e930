// Generator "tables": content/tables/<Table>.txt -> resources/GameData/<Table>.txt, after checking
// every row has its pieces and every cell means something the game can use.
#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "game/core/Types.h"
#include "tools/cli/Command.h"
#include "tools/cli/SourceFiles.h"
#include "tools/content/ContentTables.h"

namespace tools {
namespace {

// Source lines: a final line break (editors add one) is dropped; "\r" is refused because the game
// would keep it as part of the row's last cell.
std::vector<std::string> SourceLines(const std::string& text, const std::string& source) {
  // One final break goes and no more: a text ending in two keeps the first of them.
  std::string t = text;
  if (!t.empty() && t.back() == '\n') t.pop_back();
  if (t.find('\r') != std::string::npos) throw std::runtime_error(source + ": carriage return in the text");
  return Split(t, '\n');
}

// Both ends of the range are included. For the shop, 0 to 10 gives 11 numbered names, so with the
// key in front PayStr sits at index 12, where CheckShop reads it.
std::vector<std::string> Columns(const char* first, int from, int to, const char* prefix,
                                 std::vector<std::string> tail) {
  std::vector<std::string> c{first};
  for (int i = from; i <= to; ++i) c.push_back(prefix + std::to_string(i));
  c.insert(c.end(), tail.begin(), tail.end());
  return c;
}

// CheckTableContent compares this list's size with the number of different targets in use. The
// names must therefore be unique, and adding one also requires a task row that uses it.
const std::vector<std::string> kTaskTypes = {"ClearHeartCard", "Win",         "WinCoin",    "CollectStar",
                                             "ClearQCard",     "Play",        "ClearACard", "UseBoosters",
                                             "ClearKCard",     "UseAdd5Card", "UseGoBack",  "ClearJCard"};
// "None" stands for the rows whose cell is a single character. CheckTask refuses the word itself
// in a cell, yet it counts as one of the kinds that need a task.
const std::vector<std::string> kTaskOpenTypes = {"None", "SameLevelContinuousFail", "SameLevelContinuousBuyMoreCard",
                                                 "BuyMoreCard", "WinCurrentCoinUnderNextCoin"};

// Holds the source name by reference, so it must not outlive that string. CheckTableContent makes
// a new one for each row.
struct CellError {
  const std::string& source;
  size_t line;
  [[noreturn]] void Fail(const std::string& column, const std::string& why) const {
    throw std::runtime_error(source + ":" + std::to_string(line) + ": " + column + ": " + why);
  }
};

// The whole cell must be the number. from_chars takes a minus sign but no leading space or plus,
// "12a" fails because parsing stops before the end, and a value too large for long long fails
// through ec.
long long Int(const CellError& at, const std::string& column, const std::string& cell) {
  long long v = 0;
  auto r = std::from_chars(cell.data(), cell.data() + cell.size(), v);
  if (cell.empty() || r.ec != std::errc() || r.ptr != cell.data() + cell.size())
    at.Fail(column, "'" + cell + "' is not a whole number");
  return v;
}

// Accepts 0 to 10. The range is tested on the long long, before the cast could cut off a large
// value.
int Item(const CellError& at, const std::string& column, const std::string& cell) {
  long long v = Int(at, column, cell);
  if (v < 0 || v > 10) at.Fail(column, "'" + cell + "' is no PropsType value");
  return static_cast<int>(v);
}

bool Contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// The indices follow the DataTask columns in BuiltInTables, so the two must change together.
// ParseTableRows has already made sure that the row is long enough.
void CheckTask(const CellError& at, const std::vector<std::string>& r) {
  Int(at, "Level", r[1]);
  if (Int(at, "Time", r[2]) < 0) at.Fail("Time", "negative time limit");
  Item(at, "RewradId", r[3]);
  if (Int(at, "Count", r[4]) <= 0) at.Fail("Count", "a task pays at least one");
  if (!Contains(kTaskTypes, r[5])) at.Fail("Target", "'" + r[5] + "' is no TaskType");
  if (Int(at, "TargetCount", r[6]) <= 0) at.Fail("TargetCount", "the goal must be above 0");
  Int(at, "OpenType_Count", r[8]);
  // A long cell names a condition; "None" would be parsed as one that never happens.
  if (r[9].size() > 1 && (!Contains(kTaskOpenTypes, r[9]) || r[9] == "None"))
    at.Fail("OpenType", "'" + r[9] + "' is no opening condition (a single character means none)");
}

// row counts data rows from 0 and decides which product the row must sell: rows 0 to 2 the plain
// ones, 3 to 10 coins, 11 to 18 wild, 19 to 26 joker, 27 to 33 the rest.
void CheckShop(const CellError& at, size_t row, const std::vector<std::string>& r) {
  for (int n = 0; n <= 10; ++n) Int(at, "RewardIndex" + std::to_string(n), r[1 + n]);
  const auto& ids = ProductIds();
  // Has to come before the comparison below, which indexes ids with row.
  if (row >= ids.size()) at.Fail("PayStr", "the shop has rows 0 to " + std::to_string(ids.size() - 1));
  if (r[12] != ids[row]) at.Fail("PayStr", "row " + std::to_string(row) + " must sell '" + ids[row] + "'");
}

void CheckQianDao(const CellError& at, const std::vector<std::string>& r) {
  long long reward = Int(at, "Reward", r[1]);
  // 1000 marks a mystery box and lies outside the range Item accepts, so it is singled out first.
  // The Count cell then holds a list instead of a number: "3_2,5_1" means two of item 3 and one of
  // item 5.
  if (reward == 1000) {
    int entries = 0;
    for (auto& e : Split(r[2], ',')) {
      // Empty pieces, such as one left by a trailing comma, are skipped and not counted, so a cell
      // of nothing but commas still fails as an empty box.
      if (e.empty()) continue;
      auto parts = Split(e, '_');
      if (parts.size() != 2) at.Fail("Count", "box entry '" + e + "' is not type_amount");
      Item(at, "Count", parts[0]);
      if (Int(at, "Count", parts[1]) <= 0) at.Fail("Count", "box entry '" + e + "' pays nothing");
      ++entries;
    }
    if (entries == 0) at.Fail("Count", "an empty mystery box");
  } else {
    Item(at, "Reward", r[1]);
    if (Int(at, "Count", r[2]) <= 0) at.Fail("Count", "a day pays at least one");
  }
}

// Rewards and amounts are matched by position: "3_5" with "1_2" offers one of item 3 or two of
// item 5. A weight of 0 is accepted.
void CheckZhuanPan(const CellError& at, const std::vector<std::string>& r) {
  auto types = Split(r[1], '_');
  auto counts = Split(r[2], '_');
  if (types.size() != counts.size()) at.Fail("rewardnum", "needs one amount per reward");
  for (auto& t : types) Item(at, "reward", t);
  for (auto& c : counts)
    if (Int(at, "rewardnum", c) <= 0) at.Fail("rewardnum", "pays nothing");
  if (Int(at, "Szie", r[3]) < 0) at.Fail("Szie", "negative weight");
}

// A rank must pay at least 1, while 0 is accepted for the stars and the icon.
void CheckPHB(const CellError& at, const std::vector<std::string>& r) {
  if (Int(at, "Reward", r[1]) <= 0) at.Fail("Reward", "every rank pays something, or its message would be empty");
  if (Int(at, "RedStar", r[2]) < 0) at.Fail("RedStar", "negative stars");
  if (r[3].empty()) at.Fail("Name", "empty name");
  if (Int(at, "Icon", r[4]) < 0) at.Fail("Icon", "negative icon");
}

// Handles one table after another and writes a table once its checks have passed. An exception
// stops the run, so tables earlier in the list may already be written by then.
void GenerateTables(const GenerateContext& ctx) {
  for (const auto& layout : BuiltInTables()) {
    auto path = ctx.contentDir / "tables" / (layout.name + ".txt");
    std::string source = "content/tables/" + layout.name + ".txt";
    auto lines = SourceLines(ReadTextFile(path), source);
    if (lines.size() < 2) throw std::runtime_error(source + ": needs a description and a header line");
    auto header = Split(lines[1], '|');
    // The size test comes first because std::equal reads as many header cells as the layout has
    // columns. Extra columns after those are allowed.
    if (header.size() < layout.columns.size() ||
        !std::equal(layout.columns.begin(), layout.columns.end(), header.begin()))
      throw std::runtime_error(source + ":2: the header must name the columns in enumeration order");
    // Joins the lines again without a final break. This text is what gets written; the parsed rows
    // serve the checks alone.
    std::string text = lines[0];
    for (size_t i = 1; i < lines.size(); ++i) text += "\n" + lines[i];
    auto rows = ParseTableRows(text, layout.columns.size(), source);
    CheckTableContent(layout, rows, source);
    WriteFileIfChanged(ctx.outDir / "resources" / "GameData" / (layout.name + ".txt"), text);
  }
}

GeneratorRegistrar gTables("tables", 5, GenerateTables);

}  // namespace

// The column order is a contract with the Check functions, which read cells by index. The static
// is built on first use and lives on, so callers may keep the reference.
const std::vector<TableLayout>& BuiltInTables() {
  static const std::vector<TableLayout> layouts = {
      {"DataTask",
       {"Key", "Level", "Time", "RewradId", "Count", "Target", "TargetCount", "ContentText", "OpenType_Count",
        "OpenType", "Unlimited"}},
      {"DataShop", Columns("Key", 0, 10, "RewardIndex", {"PayStr"})},
      {"DataQianDao", {"Key", "Reward", "Count"}},
      {"DataZhuanPan", {"Key", "reward", "rewardnum", "Szie", "Type"}},
      {"DataPHB", {"ID", "Reward", "RedStar", "Name", "Icon"}},
  };
  return layouts;
}

// Kept apart from BuiltInTables, so GenerateTables does not process this table.
const TableLayout& LanguageTableLayout() {
  static const TableLayout layout{"DataLangauge",
                                  {"Key", "English", "French", "Spanish", "Portuguese", "Italian", "Russian",
                                   "Chinese"}};
  return layout;
}

// The position in this list is the shop row. It has 3 + 3 * 8 + 7 = 34 entries, and inserting one
// moves the rows after it.
const std::vector<std::string>& ProductIds() {
  static const std::vector<std::string> ids = [] {
    std::vector<std::string> v = {"varnel.tripeaks.1", "varnel.tripeaks.2", "varnel.tripeaks.3"};
    for (const char* kind : {"coins", "wild", "joker"})
      for (int i = 1; i <= 8; ++i) v.push_back(std::string("varnel.tripeaks.") + kind + "." + std::to_string(i));
    for (const char* s : {"times.1", "times.2", "christmas.1", "christmas.2", "open.1", "open.2", "open.3"})
      v.push_back(std::string("varnel.tripeaks.") + s);
    return v;
  }();
  return ids;
}

std::vector<std::vector<std::string>> ParseTableRows(const std::string& text, size_t columnCount,
                                                     const std::string& source) {
  auto lines = Split(text, '\n');
  std::vector<std::vector<std::string>> rows;
  // Skips the description and the header, so result row k comes from file line k + 3. Surplus
  // pieces stay in the row, and an empty line is reported as having 0 pieces.
  for (size_t i = 2; i < lines.size(); ++i) {
    auto pieces = Split(lines[i], '|');
    if (lines[i].empty() || pieces.size() < columnCount)
      throw std::runtime_error(source + ":" + std::to_string(i + 1) + ": row has " +
                               std::to_string(lines[i].empty() ? 0 : pieces.size()) + " pieces, the table needs " +
                               std::to_string(columnCount));
    rows.push_back(std::move(pieces));
  }
  return rows;
}

// Checks the cells row by row first, then the rules that concern the table as a whole. A layout
// name not listed here passes without checks.
void CheckTableContent(const TableLayout& layout, const std::vector<std::vector<std::string>>& rows,
                       const std::string& source) {
  auto need = [&](bool ok, const std::string& why) {
    if (!ok) throw std::runtime_error(source + ": " + why);
  };
  for (size_t k = 0; k < rows.size(); ++k) {
    CellError at{source, k + 3};
    const auto& r = rows[k];
    if (layout.name == "DataTask") CheckTask(at, r);
    else if (layout.name == "DataShop") CheckShop(at, k, r);
    else if (layout.name == "DataQianDao") CheckQianDao(at, r);
    else if (layout.name == "DataZhuanPan") CheckZhuanPan(at, r);
    else if (layout.name == "DataPHB") CheckPHB(at, r);
  }
  // CheckShop has already refused surplus rows, so what is left to catch here is a table that is
  // too short.
  if (layout.name == "DataShop") need(rows.size() == ProductIds().size(), "the shop needs rows 0 to 33");
  if (layout.name == "DataQianDao") {
    need(rows.size() == 7, "the sign-in has seven days");
    need(rows.size() == 7 && rows[6][1] == "1000", "day 7 is a mystery box");
  }
  if (layout.name == "DataZhuanPan") {
    need(rows.size() == 10, "the wheel has ten segments");
    // The wheel's guard replaces rows 3 and 8 for players without skill items: they must be the choices.
    for (size_t r = 0; r < rows.size(); ++r)
      need((rows[r][1].find('_') != std::string::npos) == (r == 3 || r == 8),
           "rows 3 and 8, and only they, are skill-item choices");
  }
  if (layout.name == "DataPHB") need(rows.size() == 99, "the leaderboard has 99 opponents");
  if (layout.name == "DataTask") {
    // CheckTask has limited the cells to known names, so comparing set sizes is enough to show
    // that no name is missing.
    std::set<std::string> targets, opens;
    for (auto& r : rows) {
      targets.insert(r[5]);
      // Maps a cell of at most one character to "None", so at least one task must have no opening
      // condition.
      opens.insert(r[9].size() > 1 ? r[9] : "None");
    }
    need(targets.size() == kTaskTypes.size(), "every TaskType needs a task");
    need(opens.size() == kTaskOpenTypes.size(), "every TaskOpenType needs a task");
  }
}

}  // namespace tools
