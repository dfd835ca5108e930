// Generator "lang": content/lang/*.tsv -> GameData/DataLangauge.data (MS-NRBF around the table
// text). The generate step fails when the game asks for a key that has no row, or a row lacks a
// proper translation.
#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "tools/cli/Command.h"
#include "tools/content/ContentTables.h"

#include "engine/nrbf/Nrbf.h"

namespace tools {
namespace fs = std::filesystem;
namespace {

// Binary mode keeps carriage returns on Windows too, so LoadLangSources can detect them.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error(p.string() + ": cannot read");
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Keeps empty lines in the middle, so index + 1 is the line number in the file. A final line break
// adds no extra line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// A missing folder gives an empty list. Extensions include the dot and match by exact case.
std::vector<fs::path> FilesBelow(const fs::path& dir, const std::vector<std::string>& extensions) {
  std::vector<fs::path> out;
  if (!fs::is_directory(dir)) return out;
  for (auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    auto ext = e.path().extension().string();
    if (std::find(extensions.begin(), extensions.end(), ext) != extensions.end()) out.push_back(e.path());
  }
  // Directory iteration has no defined order; sorting makes the row order, and with it the
  // generated bytes, repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

// "key" fields of template nodes: the root node and its children, recursively.
void NodeKeys(const nlohmann::json& node, std::set<std::string>& keys) {
  if (!node.is_object()) return;
  auto k = node.find("key");
  // A node without a usable key is passed over, but its children are still searched.
  if (k != node.end() && k->is_string() && !k->get<std::string>().empty()) keys.insert(k->get<std::string>());
  auto c = node.find("children");
  if (c != node.end() && c->is_array())
    for (auto& child : *c) NodeKeys(child, keys);
}

// Indexed like LangRow::texts, so the order here must match the columns of the .tsv files.
const char* const kLanguageNames[kLanguageCount] = {"English", "French",  "Spanish", "Portuguese",
                                                    "Italian", "Russian", "Chinese"};

// Loads, checks, then writes: any problem throws before the output is touched. Malformed rows stop
// at the first one, while the problems CheckLanguage finds are reported together.
void GenerateLanguage(const GenerateContext& ctx) {
  auto langDir = ctx.contentDir / "lang";
  auto rows = LoadLangSources(langDir);
  // RequiredKeys searches "game" and "content" below the root it is given, so the content folder
  // has to sit directly beside the game sources.
  auto problems = CheckLanguage(rows, RequiredKeys(ctx.contentDir.parent_path()), SameEverywhereKeys(langDir));
  if (!problems.empty()) {
    std::string msg = "content/lang: " + std::to_string(problems.size()) + " problem(s):";
    for (auto& p : problems) msg += "\n  " + p;
    throw std::runtime_error(msg);
  }
  std::string text = LanguageText(rows);
  auto bytes = tp::nrbf::WriteDTData(text);
  WriteFileIfChanged(ctx.outDir / "GameData" / "DataLangauge.data", std::string(bytes.begin(), bytes.end()));
}

GeneratorRegistrar gLanguage("lang", 6, GenerateLanguage);

}  // namespace

std::vector<LangRow> LoadLangSources(const fs::path& langDir) {
  std::vector<LangRow> rows;
  std::map<std::string, std::string> seen;  // key -> where
  for (auto& file : FilesBelow(langDir, {".tsv"})) {
    std::string name = "content/lang/" + file.filename().string();
    auto lines = Lines(ReadAll(file));
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      std::string where = name + ":" + std::to_string(i + 1);
      // Comments and blank lines are skipped but still counted in the line number. A blank line
      // ending in CR LF holds a '\r', so it is not empty and is rejected below.
      if (line.empty() || line[0] == '#') continue;
      // Left in, it would become part of the last text, the Chinese one.
      if (line.find('\r') != std::string::npos) throw std::runtime_error(where + ": carriage return in the row");
      std::vector<std::string> cells;
      size_t start = 0;
      for (;;) {
        size_t p = line.find('\t', start);
        cells.push_back(line.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
      }
      // An empty text still counts as a cell, so it passes here and CheckLanguage reports it. A
      // trailing tab after a full row makes a ninth cell and fails.
      if (cells.size() != 1 + kLanguageCount)
        throw std::runtime_error(where + ": needs a key and 7 texts separated by tabs, has " +
                                 std::to_string(cells.size()) + " cells");
      // The map spans all files, so a key repeated in another file is caught too. emplace keeps
      // the earlier entry, which lets the message name the first place.
      auto [it, fresh] = seen.emplace(cells[0], where);
      if (!fresh) throw std::runtime_error(where + ": key '" + cells[0] + "' repeats " + it->second);
      LangRow row;
      row.key = cells[0];
      std::copy(cells.begin() + 1, cells.end(), row.texts.begin());
      row.source = where;
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

// Without the list file no key is exempt, and every text equal to the English one becomes a
// problem.
std::set<std::string> SameEverywhereKeys(const fs::path& langDir) {
  std::set<std::string> keys;
  auto path = langDir / "same_everywhere.txt";
  if (!fs::exists(path)) return keys;
  for (auto& line : Lines(ReadAll(path)))
    if (!line.empty() && line[0] != '#') keys.insert(line);
  return keys;
}

std::set<std::string> RequiredKeys(const fs::path& sourceRoot) {
  std::set<std::string> keys;
  // Whitespace may include line breaks, so a wrapped call is found, and an escaped quote does not
  // end the literal. A call given a variable does not match; such keys have to come from
  // CodeFormedKeys.
  static const std::regex literal(R"re(GetKeyAndType\s*\(\s*"((?:[^"\\]|\\.)*)")re");
  for (auto& file : FilesBelow(sourceRoot / "game", {".h", ".cpp"})) {
    std::string code = ReadAll(file);
    for (std::sregex_iterator m(code.begin(), code.end(), literal), end; m != end; ++m) {
      // The shop's look-up by product id has the same name; product ids are no text keys.
      const auto& ids = ProductIds();
      if (std::find(ids.begin(), ids.end(), (*m)[1].str()) == ids.end()) keys.insert((*m)[1].str());
    }
  }
  for (auto& file : FilesBelow(sourceRoot / "content", {".json"})) {
    // With exceptions off, bad JSON yields a discarded value that is no object, so the file is
    // skipped, as is one without "root".
    nlohmann::json doc = nlohmann::json::parse(ReadAll(file), nullptr, false);
    if (doc.is_object() && doc.contains("root")) NodeKeys(doc["root"], keys);
  }
  for (auto& k : CodeFormedKeys()) keys.insert(k);
  return keys;
}

std::vector<std::string> CheckLanguage(const std::vector<LangRow>& rows, const std::set<std::string>& required,
                                       const std::set<std::string>& sameEverywhere) {
  std::vector<std::string> problems;
  std::set<std::string> present;
  for (auto& r : rows) {
    present.insert(r.key);
    if (r.key.empty()) problems.push_back(r.source + ": empty key");
    if (r.key.find('|') != std::string::npos) problems.push_back(r.source + ": '|' in the key");
    bool placeholder = r.texts[0].find('@') != std::string::npos;
    for (size_t l = 0; l < kLanguageCount; ++l) {
      const std::string& t = r.texts[l];
      std::string what = r.source + ": '" + r.key + "' " + kLanguageNames[l];
      if (t.empty()) problems.push_back(what + " is empty");
      // LanguageText joins cells with '|', so one inside a text would shift the columns after it.
      if (t.find('|') != std::string::npos) problems.push_back(what + " holds '|'");
      // The game replaces "@" with a number; a translation without it would lose the number.
      if (placeholder && !t.empty() && t.find('@') == std::string::npos)
        problems.push_back(what + " lacks the '@' of the English text");
      // Column 0 is English itself and is not compared.
      if (l > 0 && t == r.texts[0] && !sameEverywhere.count(r.key))
        problems.push_back(what + " is the English text (translate it, or list the key in same_everywhere.txt)");
    }
  }
  // Works one way only: a row whose key is not required is no problem.
  for (auto& k : required)
    if (!present.count(k)) problems.push_back("missing key '" + k + "'");
  return problems;
}

// Builds the description line, the header and one line per row, such as "\nPlay|" followed by the
// seven texts. The line break comes before each line, so the text does not end in one, which
// ParseTableRows would take for a row without cells.
std::string LanguageText(const std::vector<LangRow>& rows) {
  std::string text = "languages";
  for (auto& c : LanguageTableLayout().columns) text += (c == "Key" ? "\n" : "|") + c;
  for (auto& r : rows) {
    text += "\n" + r.key;
    for (auto& t : r.texts) text += "|" + t;
  }
  return text;
}

}  // namespace tools
