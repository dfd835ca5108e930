/*
 * Turns a run's inputs into lines of JSON and back, refusing whatever does not fit exactly.
 * ParseReplay takes the bytes line by line, gives the first to ParseHeader and the inputs to
 * ParseEvent, and hashes the raw bytes as it goes; ReplayWriter hashes the same text as it writes,
 * so the two sums meet at the end line. Both directions name the kinds of input from one table,
 * kKinds. SnapshotSave and RestoreSave carry the stored preferences into and out of the header,
 * and ContentHash uses the same hash to identify a data folder.
 */
#include "engine/app/Replay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/DataFolder.h"
#include "engine/store/PreferenceStore.h"

namespace tp {
namespace {

using Json = nlohmann::json;

// ToJson writes this number and ParseHeader accepts no other, so raising it makes files with the
// old number refused.
constexpr int kFormat = 1;
constexpr size_t kMaxLine = 1 << 16;  // a driver command is one short line
// The first line holds the whole save, which grows by a few keys every day played: years of
// play are far below this, and a file is read whole anyway.
constexpr size_t kMaxHeaderLine = size_t{1} << 28;
constexpr double kFar = 1e6;                // pointer positions: far beyond any screen
// A double holds whole numbers exactly up to 2^53, so a frame up to 2^50 passes through Number
// without rounding.
constexpr uint64_t kMaxFrame = 1ull << 50;  // years of frames, well inside a double

// FNV-1a, 64 bits. Passing the last result back in as `h` continues the hash, so hashing line by
// line gives the same value as hashing the joined text; the parser, the writer and WithEnd rely on
// that. The bytes are taken as unsigned so that those above 127 are not sign-extended.
uint64_t Fnv(uint64_t h, std::string_view bytes) {
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001B3ull;
  }
  return h;
}
constexpr uint64_t kFnvStart = 0xCBF29CE484222325ull;

// Padded with zeros to 16 digits, because checksums are compared as text; the 17th char is the
// terminator.
std::string Hex(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

struct Names {
  ReplayEvent::Kind kind;
  const char* name;
};
// Read by ParseEvent and ToJson alike. A new kind needs its row here as well as a case in both
// switches: without the row, ToJson would write it under "drive".
constexpr Names kKinds[] = {{ReplayEvent::Kind::Drive, "drive"}, {ReplayEvent::Kind::Frame, "dt"},
                            {ReplayEvent::Kind::Press, "press"}, {ReplayEvent::Kind::Release, "release"},
                            {ReplayEvent::Kind::Move, "move"},   {ReplayEvent::Kind::Scroll, "scroll"},
                            {ReplayEvent::Kind::Key, "key"},     {ReplayEvent::Kind::KeyName, "keyname"},
                            {ReplayEvent::Kind::Text, "text"},   {ReplayEvent::Kind::Resize, "resize"}};

[[noreturn]] void Fail(size_t line, const std::string& why) {
  throw ReplayError("line " + std::to_string(line) + ": " + why);
}

// The range is checked before any caller casts the result, since converting a double that does not
// fit an integer type is undefined.
double Number(const Json& j, size_t line, const char* what, double lo, double hi) {
  if (!j.is_number()) Fail(line, std::string(what) + " is not a number");
  const double v = j.get<double>();
  if (!std::isfinite(v) || v < lo || v > hi) Fail(line, std::string(what) + " is out of range");
  return v;
}

std::string Text(const Json& j, size_t line, const char* what) {
  if (!j.is_string()) Fail(line, std::string(what) + " is not a string");
  return j.get<std::string>();
}

// The reference points into `obj`, which must outlive it. Looking the name up with find lets a
// missing field be reported with its line.
const Json& Field(const Json& obj, const char* name, size_t line) {
  auto it = obj.find(name);
  if (it == obj.end()) Fail(line, std::string("no \"") + name + "\"");
  return *it;
}

// Every field read here must be present, even one that may be null; extra fields are ignored. The
// line given to Fail is 1 throughout because the header is always the first line.
ReplayHeader ParseHeader(const Json& j) {
  ReplayHeader h;
  if (Number(Field(j, "tripeaksReplay", 1), 1, "the format", 0, 1e9) != kFormat)
    Fail(1, "a replay format this version does not know");
  // The seed travels as a string of digits: it may use all 64 bits, and Number goes through a
  // double, which would round large ones. The largest 64-bit value has 20 digits. The digit check
  // also keeps out the signs and spaces that strtoull would accept.
  const std::string seed = Text(Field(j, "seed", 1), 1, "the seed");
  char* end = nullptr;
  if (seed.empty() || seed.size() > 20 || seed.find_first_not_of("0123456789") != std::string::npos)
    Fail(1, "the seed is not a whole number");
  h.seed = std::strtoull(seed.c_str(), &end, 10);
  h.content = Text(Field(j, "content", 1), 1, "the content hash");
  const Json& size = Field(j, "size", 1);
  if (!size.is_array() || size.size() != 2) Fail(1, "the size is not [width, height]");
  h.width = static_cast<int>(Number(size[0], 1, "the width", 320, 8192));
  h.height = static_cast<int>(Number(size[1], 1, "the height", 240, 8192));
  h.clockMs = static_cast<int64_t>(Number(Field(j, "clock", 1), 1, "the clock", -1e15, 1e15));
  h.offsetSeconds = static_cast<int>(Number(Field(j, "offset", 1), 1, "the clock's offset", -86400, 86400));
  const Json& dev = Field(j, "developer", 1);
  if (!dev.is_boolean()) Fail(1, "developer is not true or false");
  h.developer = dev.get<bool>();
  h.host = Text(Field(j, "host", 1), 1, "the host");
  // Null stands for "not set" and leaves the optional empty, which differs from false.
  const Json& wd = Field(j, "winnableDeals", 1);
  if (wd.is_boolean()) h.winnableDeals = wd.get<bool>();
  else if (!wd.is_null()) Fail(1, "winnableDeals is not true, false or null");
  const Json& save = Field(j, "save", 1);
  if (!save.is_object()) Fail(1, "the save is not an object");
  // The JSON type alone decides which map a key goes to, undoing the merge in ToJson. Fractions,
  // booleans and nested values are refused, and a long key is cut to 40 bytes in the message.
  for (auto it = save.begin(); it != save.end(); ++it) {
    if (it.value().is_number_integer())
      h.ints[it.key()] = static_cast<int32_t>(Number(it.value(), 1, "a saved number", INT32_MIN, INT32_MAX));
    else if (it.value().is_string()) h.strings[it.key()] = it.value().get<std::string>();
    else Fail(1, "the saved key \"" + it.key().substr(0, 40) + "\" is neither a number nor a string");
  }
  return h;
}

ReplayEvent ParseEvent(const Json& j, size_t line) {
  ReplayEvent e;
  e.frame = static_cast<uint64_t>(Number(Field(j, "f", line), line, "the frame", 0, double(kMaxFrame)));
  // "f" is known to be there by now, so a size of two leaves room for exactly one other key, and
  // the search below cannot meet two kinds at once.
  if (j.size() != 2) Fail(line, "an input is its frame and one kind");
  const Names* kind = nullptr;
  for (const Names& n : kKinds)
    if (j.contains(n.name)) kind = &n;
  if (!kind) Fail(line, "an input of no known kind");
  e.kind = kind->kind;
  const Json& v = j[kind->name];
  // `n` is the length of the whole array, not just the point: 3 for x, y, pointer and 4 for x, y
  // and two scroll steps. Checking it here is what makes v[2] and v[3] valid afterwards.
  auto point = [&](size_t n) {
    if (!v.is_array() || v.size() != n) Fail(line, std::string("\"") + kind->name + "\" has the wrong shape");
    e.x = Number(v[0], line, "x", -kFar, kFar);
    e.y = Number(v[1], line, "y", -kFar, kFar);
  };
  switch (e.kind) {
    case ReplayEvent::Kind::Drive:
    case ReplayEvent::Kind::Key:
    case ReplayEvent::Kind::KeyName:
    case ReplayEvent::Kind::Text:
      e.text = Text(v, line, kind->name);
      // JSON can carry a line break as an escape within one line, so the decoded text is what has
      // to be checked.
      if (e.text.find_first_of("\r\n") != std::string::npos) Fail(line, "a line break inside an input");
      break;
    case ReplayEvent::Kind::Frame: e.x = Number(v, line, "the frame's length", 0, 1); break;
    case ReplayEvent::Kind::Press:
    case ReplayEvent::Kind::Release:
    case ReplayEvent::Kind::Move:
      point(3);
      e.pointer = static_cast<int>(Number(v[2], line, "the pointer", 0, 64));
      break;
    case ReplayEvent::Kind::Resize:
      if (!v.is_array() || v.size() != 2) Fail(line, "\"resize\" is not [width, height]");
      e.x = Number(v[0], line, "the width", 1, 16384);
      e.y = Number(v[1], line, "the height", 1, 16384);
      break;
    case ReplayEvent::Kind::Scroll:
      point(4);
      e.sx = Number(v[2], line, "the scroll", -kFar, kFar);
      e.sy = Number(v[3], line, "the scroll", -kFar, kFar);
      break;
  }
  return e;
}

}  // namespace

// Gives the two-key object ParseEvent expects: a press of pointer 0 at (100, 50) in frame 12
// becomes {"f":12,"press":[100.0,50.0,0]}.
Json ToJson(const ReplayEvent& e) {
  const char* name = "drive";
  for (const Names& n : kKinds)
    if (n.kind == e.kind) name = n.name;
  Json j{{"f", e.frame}};
  switch (e.kind) {
    case ReplayEvent::Kind::Drive:
    case ReplayEvent::Kind::Key:
    case ReplayEvent::Kind::KeyName:
    case ReplayEvent::Kind::Text: j[name] = e.text; break;
    case ReplayEvent::Kind::Frame: j[name] = e.x; break;
    case ReplayEvent::Kind::Press:
    case ReplayEvent::Kind::Release:
    case ReplayEvent::Kind::Move: j[name] = {e.x, e.y, e.pointer}; break;
    case ReplayEvent::Kind::Scroll: j[name] = {e.x, e.y, e.sx, e.sy}; break;
    case ReplayEvent::Kind::Resize: j[name] = {e.x, e.y}; break;
  }
  return j;
}

Json ToJson(const ReplayHeader& h) {
  // Starts as an explicit object so that an empty save is written as {} and not as null, which
  // ParseHeader would refuse.
  Json save = Json::object();
  for (const auto& [k, v] : h.ints) save[k] = v;
  for (const auto& [k, v] : h.strings) save[k] = v;
  return Json{{"tripeaksReplay", kFormat},
              {"seed", std::to_string(h.seed)},
              {"content", h.content},
              {"size", {h.width, h.height}},
              {"clock", h.clockMs},
              {"offset", h.offsetSeconds},
              {"developer", h.developer},
              {"host", h.host},
              {"winnableDeals", h.winnableDeals ? Json(*h.winnableDeals) : Json()},
              {"save", save}};
}

Replay ParseReplay(std::string_view bytes) {
  Replay r;
  uint64_t check = kFnvStart;
  size_t pos = 0, lineNo = 0;
  bool ended = false;
  uint64_t lastFrame = 0;
  while (pos < bytes.size()) {
    // Even the last line must end in a newline, so a file cut off in the middle of a line stops
    // here.
    const size_t nl = bytes.find('\n', pos);
    if (nl == std::string_view::npos) Fail(lineNo + 1, "cut short (no end of line)");
    const std::string_view line = bytes.substr(pos, nl - pos);
    ++lineNo;
    if (ended) Fail(lineNo, "something after the end line");
    if (line.size() > (lineNo == 1 ? kMaxHeaderLine : kMaxLine)) Fail(lineNo, "a line far too long");
    // With exceptions off, bad JSON comes back as a discarded value, and the error can name the
    // line.
    Json j = Json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) Fail(lineNo, "not a JSON object");
    if (lineNo == 1) {
      r.header = ParseHeader(j);
    } else if (j.contains("end")) {
      // The checksum is compared before this line is added to it, so it covers the header and the
      // inputs but not the end line itself.
      const double n = Number(j["end"], lineNo, "the input count", 0, 1e12);
      if (static_cast<size_t>(n) != r.events.size()) Fail(lineNo, "the input count does not match: inputs are missing");
      if (Text(Field(j, "check", lineNo), lineNo, "the checksum") != Hex(check))
        Fail(lineNo, "the checksum does not match: the file was changed or damaged");
      ended = true;
    } else {
      ReplayEvent e = ParseEvent(j, lineNo);
      // Equal frames are fine, as several inputs can arrive in one frame; their order in the file
      // is kept.
      if (e.frame < lastFrame) Fail(lineNo, "an input earlier than the one before it");
      lastFrame = e.frame;
      r.events.push_back(std::move(e));
    }
    // The newline is hashed too, matching ReplayWriter::Line.
    check = Fnv(check, bytes.substr(pos, nl + 1 - pos));
    pos = nl + 1;
  }
  if (lineNo == 0) throw ReplayError("the file is empty");
  if (!ended) throw ReplayError("cut short: the end line is missing");
  return r;
}

// Binary mode keeps the bytes as written; translated line ends would change the checksum.
Replay LoadReplay(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ReplayError("cannot read " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  return ParseReplay(text.str());
}

std::string ContentHash(const std::filesystem::path& root) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // The tests link parts of a data folder in; their files count too.
  for (auto it = std::filesystem::recursive_directory_iterator(
           root, std::filesystem::directory_options::follow_directory_symlink, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(std::filesystem::relative(it->path(), root, ec));
  // Directory order is unspecified, so the paths are sorted; being relative, they hash the same
  // wherever the folder lies.
  std::sort(files.begin(), files.end());
  uint64_t h = kFnvStart;
  for (const auto& rel : files) {
    const std::string name = rel.generic_string();
    h = Fnv(h, name);
    // The zero byte marks where the name ends: without it, name "ab" with bytes "c" would hash
    // like name "a" with bytes "bc".
    h = Fnv(h, std::string_view("\0", 1));
    if (auto bytes = DataFolder::ReadBytes(root / rel)) h = Fnv(h, *bytes);
  }
  return Hex(h);
}

void SnapshotSave(PreferenceStore& store, ReplayHeader& header) {
  header.ints.clear();
  header.strings.clear();
  // Each key is read as an integer with two different defaults to learn its kind. A stored 7 reads
  // 7 and 7, and a stored 1 reads 1 and 1, so both are integers; only a key that is no integer
  // echoes the defaults, 1 and 2.
  for (const std::string& key : store.Keys()) {
    // A key of the other kind reads as the default, whatever it is.
    const int32_t a = store.GetInt(key, 1), b = store.GetInt(key, 2);
    if (a == 1 && b == 2) header.strings[key] = store.GetString(key);
    else header.ints[key] = a;
  }
}

void RestoreSave(const ReplayHeader& header, PreferenceStore& store) {
  store.DeleteAll();
  for (const auto& [k, v] : header.ints) store.SetInt(k, v);
  for (const auto& [k, v] : header.strings) store.SetString(k, v);
}

// An existing file is emptied. The header is written and hashed at once, so it is in place before
// the first Write.
ReplayWriter::ReplayWriter(const std::filesystem::path& file, const ReplayHeader& header)
    : out_(file, std::ios::binary | std::ios::trunc), check_(kFnvStart) {
  if (!out_) throw ReplayError("cannot write " + file.string());
  Line(ToJson(header));
}

// The string that is hashed is the very one written, so the sum matches the file even where
// invalid UTF-8 was replaced; by default dump would throw on such text.
void ReplayWriter::Line(const Json& j) {
  const std::string text = j.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
  check_ = Fnv(check_, text);
  out_ << text;
  out_.flush();
}

// Inputs after Finish are dropped, because the parser refuses anything behind the end line. The
// count leaves out the header, as the parser compares it with the number of events.
void ReplayWriter::Write(const ReplayEvent& e) {
  if (finished_) return;
  Line(ToJson(e));
  ++count_;
}

// Hashes `lines` from the start and gives the same end line as Finish would for the same text and
// count.
std::string WithEnd(const std::string& lines, size_t count) {
  return lines + Json{{"end", count}, {"check", Hex(Fnv(kFnvStart, lines))}}.dump() + "\n";
}

// Writes straight to the stream instead of through Line, since the end line is not part of its own
// checksum. A second call does nothing.
void ReplayWriter::Finish() {
  if (finished_) return;
  finished_ = true;
  out_ << Json{{"end", count_}, {"check", Hex(check_)}}.dump() << "\n";
  out_.flush();
}

}  // namespace tp
