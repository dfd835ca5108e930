// The automation driver: one command a line in, exactly one JSON object a line out.
// Subsystems extend it: AddCommand("tap card", fn) adds or replaces a command (the longest
// matching run of words wins), AddStateField("coins", fn) adds a field to `state`.
// A command answers its JSON object; throwing DriverError (or any std::exception) answers
// {"error": message} and the driver goes on.
#pragma once
#include <functional>
#include <iosfwd>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tp {

class Engine;

class DriverError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Driver {
 public:
  using Json = nlohmann::json;
  struct Request {
    std::string words;              // the command's words, as registered ("prefs get")
    std::vector<std::string> args;  // the tokens after them
    std::string rest;               // the raw text after them, trimmed (for values with spaces)
  };
  using Command = std::function<Json(Driver& driver, const Request& request)>;

  explicit Driver(Engine& engine);

  static void AddCommand(std::string words, Command fn);
  static void AddStateField(std::string name, std::function<Json()> fn);
  static bool HasCommand(const std::string& words);

  // Runs one line and returns its answer (one JSON line, without the newline).
  std::string Execute(std::string_view line);
  // Reads lines until EOF or `quit`, answering each, flushing after every answer.
  void Run(std::istream& in, std::ostream& out);
  // The same, handing each answer line (without the newline) to `emit`.
  void Run(std::istream& in, const std::function<void(const std::string&)>& emit);

  bool QuitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }
  Engine& GetEngine() { return engine_; }
  Json State();

  static Json Ok() { return Json{{"ok", true}}; }
  static Json Error(std::string message) { return Json{{"error", std::move(message)}}; }
  // The one parse of every number a command takes: the whole text must be a number within
  // [lo, hi], else DriverError says what was expected. The default ranges are what a float and
  // an int hold, so a caller's cast never overflows or wraps.
  static double ParseNumber(const std::string& text, const char* what, double lo = -std::numeric_limits<float>::max(),
                            double hi = std::numeric_limits<float>::max());
  static long long ParseInteger(const std::string& text, const char* what,
                                long long lo = std::numeric_limits<int>::min(),
                                long long hi = std::numeric_limits<int>::max());
  // `text` in double quotes for an error answer, cut short when long: a line of megabytes
  // must not come back whole.
  static std::string Quote(std::string_view text);

 private:
  Engine& engine_;
  bool quit_ = false;
};

}  // namespace tp
