/*
 * Answers the bridge's questions from preset maps and records each call first, so a test can set
 * the answers and read back what was asked.
 */
#include "game/platform/RecordingNativeHost.h"

namespace game {

bool RecordingNativeHost::CallBool(const std::string& method, const HostArgs& args) {
  calls.push_back({method, args});
  // Looked up with find, not [], so asking a question adds no entry to the map.
  auto it = bools.find(method);
  return it == bools.end() ? true : it->second;
}

int RecordingNativeHost::CallInt(const std::string& method, const HostArgs& args) {
  calls.push_back({method, args});
  auto it = ints.find(method);
  return it == ints.end() ? 0 : it->second;
}

std::vector<RecordingNativeHost::CallRecord> RecordingNativeHost::CallsOf(const std::string& method) const {
  std::vector<CallRecord> out;
  for (const CallRecord& c : calls)
    if (c.method == method) out.push_back(c);
  return out;
}

std::vector<std::string> RecordingNativeHost::UploadedLines() const {
  std::vector<std::string> lines;
  // A call without arguments, or whose first argument is a number, adds no line.
  for (const CallRecord& c : CallsOf("upaliyun_sdk"))
    if (!c.args.empty())
      if (const auto* s = std::get_if<std::string>(&c.args[0])) lines.push_back(*s);
  return lines;
}

}  // namespace game
