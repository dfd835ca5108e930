/*
 * Keeps the latest log lines in memory, tags included and whatever the echo switches say, so Lines
 * and Contains also find messages that never reached standard error.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <deque>

namespace tp {
namespace {
// Built on first use, so a line logged during another file's static initialisation finds it ready.
std::deque<std::string>& Ring() {
  static std::deque<std::string> ring;
  return ring;
}
bool gEcho = true;
bool gVerbose = false;
constexpr size_t kMaxLines = 2000;
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
  const bool quiet = level == LogLevel::Info || level == LogLevel::Debug;
  const char* tag = quiet ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
  std::string full = std::string(tag) + std::string(line);
  // Info needs both switches on; Debug reaches only the ring.
  if (gEcho && (!quiet || (gVerbose && level == LogLevel::Info))) std::fprintf(stderr, "%s\n", full.c_str());
  auto& ring = Ring();
  ring.push_back(std::move(full));
  if (ring.size() > kMaxLines) ring.pop_front();
}

std::vector<std::string> Log::Lines() { return {Ring().begin(), Ring().end()}; }

bool Log::Contains(std::string_view fragment) {
  for (const auto& l : Ring())
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

void Log::Clear() { Ring().clear(); }
void Log::SetEcho(bool toStderr) { gEcho = toStderr; }
void Log::SetVerbose(bool echoInfo) { gVerbose = echoInfo; }

}  // namespace tp
