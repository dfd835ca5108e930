// Replays: a file of every input one run of the game received, with what the run started from,
// so that another run can play it back and end in the same state.
//
// The file is JSON, one object a line: a header (format, seed, the data folder's content hash,
// picture size, start time, the options that change play, the save as it stood), then one line
// per input with the frame it arrived in (a driver command, a frame's length, a pointer event,
// a key, a new window size), then an end line with the number of inputs and a checksum of everything before it.
// A file that is damaged anywhere or cut short is refused as a whole.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tp {

class PreferenceStore;

class ReplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ReplayHeader {
  uint64_t seed = 0;
  std::string content;  // ContentHash of the data folder the run played on
  int width = 1280, height = 720;
  int64_t clockMs = 0;  // the game's clock at the start (it then runs with the frames)
  int offsetSeconds = 0;
  bool developer = false;
  std::string host;
  std::optional<bool> winnableDeals;
  // The save at the start: every key with its integer or string.
  std::map<std::string, int32_t> ints;
  std::map<std::string, std::string> strings;
};

struct ReplayEvent {
  enum class Kind { Drive, Frame, Press, Release, Move, Scroll, Key, KeyName, Text, Resize };
  uint64_t frame = 0;  // the frame count when it arrived
  Kind kind = Kind::Drive;
  std::string text;       // Drive: the command line; Key: the key's name; KeyName, Text: as injected
  double x = 0, y = 0;    // pointer position; Frame: x is the frame's length in seconds; Resize: the size
  double sx = 0, sy = 0;  // Scroll: the steps
  int pointer = 0;
  bool operator==(const ReplayEvent&) const = default;
};

struct Replay {
  ReplayHeader header;
  std::vector<ReplayEvent> events;
};

// Reads a whole replay; throws ReplayError saying what is wrong with it.
Replay ParseReplay(std::string_view bytes);
Replay LoadReplay(const std::filesystem::path& file);

// A hash of every file of the data folder (names and bytes), as 16 hexadecimal digits.
std::string ContentHash(const std::filesystem::path& root);

// The save as it stands, for the header.
void SnapshotSave(PreferenceStore& store, ReplayHeader& header);
// Fills `store` (emptied first) with the header's save.
void RestoreSave(const ReplayHeader& header, PreferenceStore& store);

// Writes a replay as the run goes: each line is flushed at once, and Finish writes the end line
// (a run killed before it leaves a file that is refused).
class ReplayWriter {
 public:
  ReplayWriter(const std::filesystem::path& file, const ReplayHeader& header);  // throws ReplayError
  void Write(const ReplayEvent& e);
  void Finish();
  bool Finished() const { return finished_; }

 private:
  void Line(const nlohmann::json& j);
  std::ofstream out_;
  uint64_t check_;
  size_t count_ = 0;
  bool finished_ = false;
};

// `lines` (the header and `count` inputs, each ending in a newline) with their end line.
std::string WithEnd(const std::string& lines, size_t count);

// The text form of one event and of the header (what the writer puts on a line).
nlohmann::json ToJson(const ReplayEvent& e);
nlohmann::json ToJson(const ReplayHeader& h);

}  // namespace tp
