// --record and --replay: the run's inputs written down as they arrive, and a run played back
// from such a file (see engine/app/Replay.h for the file).
#pragma once
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "engine/app/Engine.h"
#include "engine/app/Replay.h"

namespace tp {
class Driver;
struct LaunchOptions;
}  // namespace tp

namespace app {

// Reads and checks the replay named by the options (the data folder must be set): a damaged
// file or one made with other content is refused with the reason on standard error. The
// header then takes over the options that change play (seed, size, developer, host, deals).
std::optional<tp::Replay> OpenReplay(tp::LaunchOptions& options);

// Starts writing the options' record file; the save, the seed and the clock must be in place.
// False (after saying why) when it cannot be written.
bool StartRecording(const tp::LaunchOptions& options);
void FinishRecording();

// The driver on standard input, each command also written down when recording.
void RunDriver(tp::Driver& driver, std::istream& in, const std::function<void(const std::string&)>& emit);

// Plays the replay's inputs: driver commands through `driver`, recorded frames with their inputs.
// `pace` runs after each recorded frame (a window waits for the frame's time there).
void PlayReplay(const tp::Replay& replay, tp::Driver& driver, const std::function<void()>& pace);

// The window's real-time loop, with every frame's length written down when recording.
void RunRealtime(tp::Engine& engine, const std::function<bool()>& keepGoing);
// One fixed headless frame, written down when recording.
void FixedFrame(tp::Engine& engine);
// The frame hooks with a change of the window's size written down when recording.
tp::FrameHooks RecordingHooks(tp::FrameHooks hooks);

}  // namespace app
