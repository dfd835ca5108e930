// Sections: the command registry, built-in commands, line handling.
#include "engine/app/Driver.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <limits>
#include <map>
#include <ostream>
#include <sstream>

#include "engine/app/Engine.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PreferenceStore.h"

namespace tp {

namespace {

// Upper bounds that keep one command from running for hours.
constexpr double kMaxAdvanceSeconds = 3600;
// The bound also fits an int, which the narrowing cast in `frames` relies on.
constexpr long long kMaxFrames = 108000;

// Command keys are words joined by single spaces, the form Execute builds for its lookup. State
// fields sit in a vector, so AddStateField searches it by name to avoid duplicates.
struct Registry {
  std::map<std::string, Driver::Command> commands;
  std::vector<std::pair<std::string, std::function<Driver::Json()>>> stateFields;
};

// Stream extraction skips runs of whitespace, so no token is empty and a blank line gives an empty
// vector. Quotes have no special meaning, which is why values with spaces go through RestAfter
// instead.
std::vector<std::string> Tokens(std::string_view line) {
  std::vector<std::string> out;
  std::istringstream in{std::string(line)};
  std::string t;
  while (in >> t) out.push_back(t);
  return out;
}

std::string Trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(b, e - b + 1));
}

// The raw text after the first `words` tokens.
std::string RestAfter(std::string_view line, size_t words) {
  // Each round skips the blanks before a word, then the word itself. For "prefs set k str a  b"
  // and 2 words, pos ends at 9 and the result is "k str a  b", with the inner spacing kept.
  size_t pos = 0;
  for (size_t w = 0; w < words; ++w) {
    pos = line.find_first_not_of(" \t", pos);
    if (pos == std::string_view::npos) return {};
    pos = line.find_first_of(" \t", pos);
    // The line ended with the last word to skip, so nothing follows it. `prefs set KEY str`
    // without a value therefore stores an empty string.
    if (pos == std::string_view::npos) return {};
  }
  return Trim(line.substr(pos));
}

// Demands the exact count. The throw reaches Execute, which puts the command's words in front of
// the usage text.
void Need(const Driver::Request& r, size_t count, const char* usage) {
  if (r.args.size() != count) throw DriverError(std::string("usage: ") + usage);
}

Driver::Json NotAvailable(const std::string& what) { return Driver::Error(what + " not available"); }

// Takes the registry as a parameter because it runs inside the initialiser of Reg()'s static;
// calling Reg() or AddCommand from here would re-enter that unfinished initialisation.
void RegisterBuiltIns(Registry& reg) {
  using Json = Driver::Json;
  // emplace keeps an entry that is already there, unlike AddCommand, which overwrites. The words
  // must be written with single spaces, since they are not normalised here.
  auto add = [&reg](const char* words, Driver::Command fn) { reg.commands.emplace(words, std::move(fn)); };

  add("state", [](Driver& d, const Driver::Request& r) {
    Need(r, 0, "state");
    return d.State();
  });
  add("advance", [](Driver& d, const Driver::Request& r) {
    Need(r, 1, "advance SECONDS");
    double s = Driver::ParseNumber(r.args[0], "SECONDS", 0, kMaxAdvanceSeconds);
    int n = d.GetEngine().Advance(s);
    return Json{{"ok", true}, {"frames", n}, {"frame", d.GetEngine().FrameCount()}, {"time", d.GetEngine().Time()}};
  });
  add("frames", [](Driver& d, const Driver::Request& r) {
    Need(r, 1, "frames N");
    long long n = Driver::ParseInteger(r.args[0], "N", 0, kMaxFrames);
    d.GetEngine().StepFrames(static_cast<int>(n));
    return Json{{"ok", true}, {"frame", d.GetEngine().FrameCount()}, {"time", d.GetEngine().Time()}};
  });
  add("clock", [](Driver&, const Driver::Request& r) {
    Need(r, 1, "clock ISO-TIME (2026-12-23T10:00:00, optional .fff and Z or +hh:mm)");
    int64_t ms = 0;
    int offset = 0;
    // Throwing here comes before SetManual, so a malformed time leaves the clock as it was.
    if (!Clock::ParseIso(r.args[0], ms, offset))
      throw DriverError("malformed or impossible time: " + Driver::Quote(r.args[0]));
    Clock::SetManual(ms, offset);
    return Json{{"ok", true}, {"utcMs", ms}, {"offsetSeconds", offset}};
  });
  add("seed", [](Driver&, const Driver::Request& r) {
    Need(r, 1, "seed N");
    // The lower bound of 0 keeps the cast to uint64_t from wrapping a negative seed into a huge
    // one.
    long long n = Driver::ParseInteger(r.args[0], "N", 0, std::numeric_limits<long long>::max());
    Random::Global().Seed(static_cast<uint64_t>(n));
    return Driver::Ok();
  });
  add("log", [](Driver&, const Driver::Request& r) {
    Need(r, 0, "log");
    return Json{{"lines", Log::Lines()}};
  });
  add("scene", [](Driver& d, const Driver::Request& r) {
    Need(r, 1, "scene NAME");
    auto& scenes = SceneManager::Global();
    if (!scenes.HasScene(r.args[0])) throw DriverError("unknown scene: " + Driver::Quote(r.args[0]));
    scenes.LoadScene(r.args[0]);
    d.GetEngine().StepFrames(1);  // the load happens at the end of a frame
    return Json{{"ok", true}, {"scene", scenes.CurrentSceneName()}};
  });
  add("prefs get", [](Driver&, const Driver::Request& r) {
    Need(r, 1, "prefs get KEY");
    auto& store = PreferenceStore::Current();
    const std::string& key = r.args[0];
    if (!store.HasKey(key)) return Json{{"key", key}, {"absent", true}};
    // The store has no type query: an integer reads back whatever default is offered.
    int32_t a = store.GetInt(key, std::numeric_limits<int32_t>::min());
    // Reading with two different defaults tells the types apart. A stored 7 comes back as 7 both
    // times; a value that yields the offered default gives two different numbers and is read as a
    // string. A stored INT32_MIN still counts as an integer, because both reads return it.
    int32_t b = store.GetInt(key, std::numeric_limits<int32_t>::max());
    if (a == b) return Json{{"key", key}, {"int", a}};
    return Json{{"key", key}, {"str", store.GetString(key)}};
  });
  add("prefs set", [](Driver&, const Driver::Request& r) {
    const char* usage = "prefs set KEY int|str VALUE";
    // Just a minimum here: a `str` value may be empty or span many tokens. The `int` branch checks
    // its exact count itself.
    if (r.args.size() < 2) throw DriverError(std::string("usage: ") + usage);
    auto& store = PreferenceStore::Current();
    const std::string& key = r.args[0];
    if (r.args[1] == "int") {
      Need(r, 3, usage);
      long long v = Driver::ParseInteger(r.args[2], "VALUE", std::numeric_limits<int32_t>::min(),
                                         std::numeric_limits<int32_t>::max());
      store.SetInt(key, static_cast<int32_t>(v));
    } else if (r.args[1] == "str") {
      // The value is the rest of the line, spaces included.
      std::string value = RestAfter(r.rest, 2);
      store.SetString(key, value);
    } else {
      throw DriverError(std::string("usage: ") + usage);
    }
    return Driver::Ok();
  });
  // For tests of a save that cannot be written: every write fails as on a full disk until "off".
  add("prefs full", [](Driver&, const Driver::Request& r) {
    if (r.args.size() != 1 || (r.args[0] != "on" && r.args[0] != "off")) throw DriverError("usage: prefs full on|off");
    PreferenceStore::Current().RefuseWrites(r.args[0] == "on");
    return Json{{"ok", true}, {"failedWrites", PreferenceStore::Current().FailedWrites()}};
  });
  add("quit", [](Driver& d, const Driver::Request&) {
    d.RequestQuit();
    return Driver::Ok();
  });
  // Holding the registry by reference is sound because Reg() never deletes it. The names are read
  // at call time, so commands added later are listed too, in the map's sorted order.
  add("help", [&reg](Driver&, const Driver::Request&) {
    Json names = Json::array();
    for (const auto& [words, fn] : reg.commands) names.push_back(words);
    return Json{{"commands", names}};
  });
  // Answered by the subsystems that provide them once they register; until then, a clear
  // refusal.
  for (const char* words : {"screenshot", "tap screen", "tap ui", "sounds"}) {
    std::string name = words;
    add(words, [name](Driver&, const Driver::Request&) { return NotAvailable(name); });
  }
}

// Built on first use, so a subsystem may register before any Driver exists. It is deliberately not
// destroyed, which keeps it usable while other statics are torn down at exit.
Registry& Reg() {
  static Registry* reg = [] {
    auto* r = new Registry();
    RegisterBuiltIns(*r);
    return r;
  }();
  return *reg;
}

}  // namespace

// Keeps a reference, so the engine must outlive the driver. Commands and state fields are shared
// by all drivers; the quit flag belongs to each one.
Driver::Driver(Engine& engine) : engine_(engine) {}

// Replaces a command with the same words, including a built-in such as the "not available"
// placeholders. Execute tries at most four leading words, so a longer name would not be matched.
void Driver::AddCommand(std::string words, Command fn) {
  // Normalise spacing so "tap  card" and "tap card" are the same command.
  std::string key;
  for (auto& t : Tokens(words)) key += (key.empty() ? "" : " ") + t;
  Reg().commands[key] = std::move(fn);
}

void Driver::AddStateField(std::string name, std::function<Json()> fn) {
  auto& fields = Reg().stateFields;
  for (auto& f : fields)
    if (f.first == name) {
      f.second = std::move(fn);
      return;
    }
  fields.emplace_back(std::move(name), std::move(fn));
}

bool Driver::HasCommand(const std::string& words) { return Reg().commands.count(words) != 0; }

Driver::Json Driver::State() {
  Json s{{"scene", SceneManager::Global().CurrentSceneName()},
         {"frame", engine_.FrameCount()},
         {"time", engine_.Time()},
         {"utcMs", Clock::UtcNowMs()},
         {"seed", Random::Global().CurrentSeed()}};
  // Runs after the built-in fields are set, so a registered field named "scene" or "time" replaces
  // the built-in value. An empty function gives null.
  for (const auto& [name, fn] : Reg().stateFields) {
    try {
      s[name] = fn ? fn() : Json();
    } catch (const std::exception& e) {
      // The failure stays inside its own field, so one broken subsystem does not cost the rest of
      // the state.
      s[name] = Json{{"error", e.what()}};
    }
  }
  return s;
}

namespace {
constexpr size_t kMaxQuoted = 80;        // bytes of a quoted argument
constexpr size_t kMaxErrorBytes = 1024;  // bytes of a whole error answer

// The first `max` bytes of `text`, never cutting a UTF-8 character in two.
std::string_view Cut(std::string_view text, size_t max) {
  if (text.size() <= max) return text;
  // text[n] is the first byte to be dropped. While it is a continuation byte (10xxxxxx) the cut
  // would split a character, so it moves back. With max 80 and a three-byte character at 79 to 81,
  // n becomes 79 and the whole character goes.
  size_t n = max;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return text.substr(0, n);
}
}  // namespace

std::string Driver::Quote(std::string_view text) {
  std::string_view head = Cut(text, kMaxQuoted);
  std::string q = "\"" + std::string(head) + "\"";
  // Gives the full length, not the cut one: 200 letters come back as 80 in quotes, then "... (200
  // bytes)".
  if (head.size() < text.size()) q += "... (" + std::to_string(text.size()) + " bytes)";
  return q;
}

double Driver::ParseNumber(const std::string& text, const char* what, double lo, double hi) {
  // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
  // reject a good number.
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  // Text left at `end` rejects input such as "1.5x". strtod also accepts "nan", which passes both
  // range comparisons, so isfinite has to catch it.
  if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(v) || v < lo || v > hi) {
    std::ostringstream m;
    m << what << " must be a number from " << lo << " to " << hi << ", not " << Quote(text);
    throw DriverError(m.str());
  }
  return v;
}

long long Driver::ParseInteger(const std::string& text, const char* what, long long lo, long long hi) {
  errno = 0;
  char* end = nullptr;
  // Base 10 is fixed: "010" is ten and "0x10" is refused at the x. On overflow the result is
  // clamped to the long long limit, so for `seed`, whose upper bound is that limit, just ERANGE
  // reveals it.
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno == ERANGE || v < lo || v > hi)
    throw DriverError(std::string(what) + " must be a whole number from " + std::to_string(lo) + " to " +
                      std::to_string(hi) + ", not " + Quote(text));
  return v;
}

std::string Driver::Execute(std::string_view line) {
  Json answer;
  std::vector<std::string> tokens = Tokens(line);
  if (tokens.empty()) {
    answer = Error("empty command");
  } else {
    auto& commands = Reg().commands;
    const Command* found = nullptr;
    size_t used = 0;
    // The longest registered run of leading words wins ("tap card 3" over "tap").
    for (size_t n = std::min<size_t>(tokens.size(), 4); n >= 1 && !found; --n) {
      std::string key;
      for (size_t i = 0; i < n; ++i) key += (i ? " " : "") + tokens[i];
      if (auto it = commands.find(key); it != commands.end()) {
        // Points into the map rather than copying. Map nodes stay put, so a command may add others
        // while it runs, but it must not replace itself.
        found = &it->second;
        // For "prefs get coins" the three-word key misses and "prefs get" matches, so used is 2
        // and args holds "coins".
        used = n;
      }
    }
    if (!found) {
      answer = Error("unknown command: " + Quote(tokens[0]));
    } else {
      Request req;
      for (size_t i = 0; i < used; ++i) req.words += (i ? " " : "") + tokens[i];
      req.args.assign(tokens.begin() + static_cast<long>(used), tokens.end());
      req.rest = RestAfter(line, used);
      try {
        answer = (*found)(*this, req);
        // A command that returns a default Json counts as successful.
        if (answer.is_null()) answer = Ok();
      } catch (const std::exception& e) {
        answer = Error(req.words + ": " + e.what());
      }
    }
  }
  // However a command words its error, the answer stays one short line.
  if (auto e = answer.find("error");
      e != answer.end() && e->is_string() && e->get<std::string>().size() > kMaxErrorBytes)
    *e = std::string(Cut(e->get<std::string>(), kMaxErrorBytes)) + "...";
  // Bad bytes in a text must not cost the answer: they are replaced.
  return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void Driver::Run(std::istream& in, std::ostream& out) {
  Run(in, [&out](const std::string& answer) {
    out << answer << '\n';
    // Flushed per answer so that a program waiting on the other end of a pipe gets it before
    // sending its next line.
    out.flush();
  });
}

void Driver::Run(std::istream& in, const std::function<void(const std::string&)>& emit) {
  std::string line;
  // Both quit checks come before getline, so after `quit` is answered the loop ends without
  // blocking on another read.
  while (!quit_ && !engine_.QuitRequested() && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank lines are passed on too and answered with an error, which keeps answers paired one to
    // one with lines.
    emit(Execute(line));
  }
}

}  // namespace tp
