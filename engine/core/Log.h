// Diagnostic log: every line goes into a ring that the driver and the tests can read; warnings
// and errors also go to standard error (unless silenced), and so do information lines, such as
// the bridge's analytics lines, when verbose. Never shown to the player.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tp {

// Debug lines (a loader's trace) stay in the ring, even when verbose.
enum class LogLevel { Info, Warning, Error, Debug };

class Log {
 public:
  static void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
  static void Info(std::string_view line) { Write(LogLevel::Info, line); }
  static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
  static void Error(std::string_view line) { Write(LogLevel::Error, line); }
  static void Write(LogLevel level, std::string_view line);

  // Lines kept since the last Clear, oldest first (at most the last 2000).
  static std::vector<std::string> Lines();
  static bool Contains(std::string_view fragment);
  static void Clear();
  static void SetEcho(bool toStderr);
  static void SetVerbose(bool echoInfo);
};

}  // namespace tp
