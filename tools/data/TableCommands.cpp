// Subcommands "table show" (one table, rows by key, columns by name) and "table check" (every
// table of a data folder loads).
#include "engine/core/DataFolder.h"
#include "engine/nrbf/Nrbf.h"
#include "game/data/DataPHB.h"
#include "game/data/DataQianDao.h"
#include "game/data/DataShop.h"
#include "game/data/DataTask.h"
#include "game/data/DataZhuanPan.h"
#include "game/lang/DataLangauge.h"
#include "tools/cli/Command.h"
#include "tools/data/DataFiles.h"

namespace tools::data {
namespace {
namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Rows must be iterable as key and row pairs, and each row needs at least as many cells as there
// are columns, because cells are indexed without a check. Columns keep their order in the output.
template <class Rows, class Columns>
ordered_json RowsJson(const Rows& rows, const Columns& columns) {
  ordered_json out = ordered_json::object();
  // The keys are unique already: appending skips the ordered object's linear look-up per row,
  // which made large tables quadratic.
  auto& members = out.get_ref<ordered_json::object_t&>();
  members.reserve(rows.size());
  for (auto& [key, row] : rows) {
    ordered_json cells = ordered_json::object();
    for (size_t i = 0; i < columns.size(); ++i) cells[columns[i]] = row[i];
    // JSON member names are strings, so int keys are converted: 12 becomes "12". The test is made
    // at compile time because std::to_string has no overload for text keys.
    if constexpr (std::is_same_v<std::decay_t<decltype(key)>, int>)
      members.emplace_back(std::to_string(key), std::move(cells));
    else members.emplace_back(key, std::move(cells));
  }
  return out;
}

// What the commands need to know of a table class. The name serves both as the file stem that
// selects the kind and as the file name under GameData; languageFile marks the one kind stored in
// the NRBF wrapper.
struct TableKind {
  const char* name;
  bool languageFile;
  ordered_json (*parse)(const std::string& text);
};

// Gives table classes one function signature, so that kTables can hold them as plain pointers. T
// needs a static Parse and kColumns.
template <class T>
ordered_json ParseAs(const std::string& text) {
  return RowsJson(T::Parse(text), T::kColumns);
}

const TableKind kTables[] = {
    {"DataLangauge", true, &ParseAs<game::DataLangauge>},  {"DataTask", false, &ParseAs<game::DataTask>},
    {"DataShop", false, &ParseAs<game::DataShop>},         {"DataQianDao", false, &ParseAs<game::DataQianDao>},
    {"DataZhuanPan", false, &ParseAs<game::DataZhuanPan>}, {"DataPHB", false, &ParseAs<game::DataPHB>},
};

// Matches the file name without directory and last extension, case included: "x/DataShop.txt" and
// "DataShop" both give DataShop. The reference points into kTables and stays valid.
const TableKind& KindOf(const fs::path& p) {
  std::string stem = p.stem().string();
  for (auto& k : kTables)
    if (stem == k.name) return k;
  throw std::runtime_error(p.string() +
                           ": not a table name (DataLangauge, DataTask, DataShop, DataQianDao, DataZhuanPan, DataPHB)");
}

std::string Unwrap(const std::string& bytes, const std::string& source) {
  try {
    return tp::nrbf::ReadDTData(std::string_view(bytes));
  } catch (const tp::nrbf::NrbfError& e) {
    throw std::runtime_error(source + ": " + e.what());
  }
}

// The table text of a kind in a data folder, where the game looks for it.
std::pair<std::string, fs::path> TextIn(const TableKind& k) {
  fs::path p = k.languageFile ? tp::DataFolder::File(std::string("GameData/") + k.name + ".data")
                              : tp::DataFolder::Resource(std::string("GameData/") + k.name, ".txt");
  std::string bytes = ReadWhole(p);
  return {k.languageFile ? Unwrap(bytes, p.string()) : bytes, p};
}

int ShowTable(std::vector<std::string> args) {
  std::string data = TakeOption(args, "--data");
  Usage(args, 1, "table show FILE|RESOURCE [--data DIR]");
  const fs::path arg = args[0];
  // The kind comes from the name alone, so an existing file with another name is refused before it
  // is read.
  const TableKind& kind = KindOf(arg);
  std::string text;
  fs::path source = arg;
  if (fs::is_regular_file(arg)) {
    std::string bytes = ReadWhole(arg);
    // For a file given directly the extension decides about unwrapping, not the kind: a
    // DataLangauge.txt is parsed as plain text.
    text = arg.extension() == ".data" ? Unwrap(bytes, arg.string()) : bytes;
  } else {
    // The data folder matters only when the argument is no regular file; with one, --data has no
    // effect.
    if (!data.empty()) tp::DataFolder::SetRoot(data);
    std::tie(text, source) = TextIn(kind);
  }
  ordered_json rows;
  try {
    rows = kind.parse(text);
  } catch (const game::TableError& e) {
    throw std::runtime_error(source.string() + ": " + e.what());
  }
  return Print({{"table", kind.name}, {"source", source.string()}, {"rowCount", rows.size()}, {"rows", rows}});
}

int Check(std::vector<std::string> args) {
  Usage(args, 1, "table check DIR");
  tp::DataFolder::SetRoot(args[0]);
  ordered_json tables = ordered_json::object();
  std::string problems;
  for (auto& k : kTables) {
    try {
      auto [text, path] = TextIn(k);
      tables[k.name] = k.parse(text).size();
    } catch (const std::exception& e) {
      // Failures are collected rather than thrown at once, so one run names every table that does
      // not load.
      problems += (problems.empty() ? "" : "; ") + std::string(e.what());
    }
  }
  if (!problems.empty()) throw std::runtime_error(problems);
  return Print({{"ok", true}, {"dir", args[0]}, {"rowCounts", tables}});
}

CommandRegistrar gShowTable("table show", "table show FILE|RESOURCE [--data DIR]",
                            [](const auto& a) { return ShowTable(a); });
CommandRegistrar gCheck("table check", "table check DIR", [](const auto& a) { return Check(a); });

}  // namespace
}  // namespace tools::data
