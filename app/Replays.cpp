#include "app/Replays.h"

#include <chrono>
#include <cstdio>
#include <istream>
#include <memory>
#include <sstream>
#include <thread>

#include "engine/app/Driver.h"
#include "engine/app/Engine.h"
#include "engine/app/LaunchOptions.h"
#include "engine/core/Clock.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Random.h"
#include "engine/gfx/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/Keys.h"
#include "engine/store/PreferenceStore.h"

namespace app {
namespace {

using tp::ReplayEvent;

std::unique_ptr<tp::ReplayWriter> gWriter;
// Inputs a driver command or the replay itself makes are not written down again: the command
// (or the replayed input) stands for them.
bool gQuiet = false;
tp::Vec2 gRecordedSize;  // the window size last written down

uint64_t Frame() { return tp::Engine::Current() ? tp::Engine::Current()->FrameCount() : 0; }

void Write(ReplayEvent e) {
  if (!gWriter || gQuiet) return;
  e.frame = Frame();
  gWriter->Write(e);
}

// Commands a replay does not run: the end of the run, and what writes files (screenshots go to the
// paths the file names, the level editor saves into the data folder), so a file from elsewhere
// can only change the throw-away save.
bool Skipped(const std::string& line) {
  std::istringstream words(line);
  std::string first, second;
  words >> first >> second;
  return first == "quit" || first == "screenshot" || first == "editor" || (first == "scene" && second == "EditorScene");
}

std::string FirstWord(const std::string& line) {
  std::istringstream words(line);
  std::string first;
  words >> first;
  return first;
}

void Inject(const ReplayEvent& e) {
  const tp::Vec2 p{static_cast<float>(e.x), static_cast<float>(e.y)};
  switch (e.kind) {
    case ReplayEvent::Kind::Press: tp::Input::InjectPress(p, e.pointer); break;
    case ReplayEvent::Kind::Release: tp::Input::InjectRelease(p, e.pointer); break;
    case ReplayEvent::Kind::Move: tp::Input::InjectMove(p, e.pointer); break;
    case ReplayEvent::Kind::Scroll:
      tp::Input::InjectScroll(p, {static_cast<float>(e.sx), static_cast<float>(e.sy)});
      break;
    case ReplayEvent::Kind::KeyName: tp::Input::InjectKey(e.text); break;
    case ReplayEvent::Kind::Text: tp::Input::InjectText(e.text); break;
    case ReplayEvent::Kind::Key:
      if (auto key = tp::Keys::FromName(e.text)) tp::Keys::Inject(*key);
      break;
    case ReplayEvent::Kind::Resize: tp::Screen::SetOverride({static_cast<float>(e.x), static_cast<float>(e.y)}); break;
    case ReplayEvent::Kind::Drive:
    case ReplayEvent::Kind::Frame: break;
  }
}

// The frame's inputs arrive inside it (the input hook), so its length is written first.
void RecordedFrame(tp::Engine& engine, double dt) {
  ReplayEvent e;
  e.kind = ReplayEvent::Kind::Frame;
  e.x = dt;
  Write(e);
  engine.Frame(dt);
}

void ObserveInput() {
  tp::Input::SetObserver([](const tp::Input::Injected& in) {
    if (gQuiet) return true;
    ReplayEvent e;
    e.x = in.pos.x, e.y = in.pos.y, e.pointer = in.pointer, e.text = in.text;
    switch (in.kind) {
      case tp::Input::Injected::Kind::Press: e.kind = ReplayEvent::Kind::Press; break;
      case tp::Input::Injected::Kind::Release: e.kind = ReplayEvent::Kind::Release; break;
      case tp::Input::Injected::Kind::Move: e.kind = ReplayEvent::Kind::Move; break;
      case tp::Input::Injected::Kind::Scroll:
        e.kind = ReplayEvent::Kind::Scroll, e.sx = in.steps.x, e.sy = in.steps.y;
        break;
      case tp::Input::Injected::Kind::Key: e.kind = ReplayEvent::Kind::KeyName; break;
      case tp::Input::Injected::Kind::Text: e.kind = ReplayEvent::Kind::Text; break;
    }
    Write(e);
    return true;
  });
  tp::Keys::SetObserver([](tp::Key key) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Key;
    e.text = std::string(tp::Keys::Name(key));
    Write(e);
    return true;
  });
}

}  // namespace

std::optional<tp::Replay> OpenReplay(tp::LaunchOptions& o) {
  tp::Replay r;
  try {
    r = tp::LoadReplay(o.replay);
  } catch (const tp::ReplayError& e) {
    std::fprintf(stderr, "tripeaks: cannot replay %s: %s\n", o.replay.c_str(), e.what());
    return std::nullopt;
  }
  const std::string here = tp::ContentHash(tp::DataFolder::Root());
  if (r.header.content != here) {
    std::fprintf(stderr,
                 "tripeaks: cannot replay %s: it was recorded with other game content (content %s, this data "
                 "folder has %s); play it with the version that made it\n",
                 o.replay.c_str(), r.header.content.c_str(), here.c_str());
    return std::nullopt;
  }
  o.seed = r.header.seed;
  o.width = r.header.width;
  o.height = r.header.height;
  o.developer = r.header.developer;
  o.host = r.header.host;
  o.winnableDeals = r.header.winnableDeals;
  return r;
}

bool StartRecording(const tp::LaunchOptions& o) {
  tp::ReplayHeader h;
  h.seed = tp::Random::Global().CurrentSeed();
  h.content = tp::ContentHash(tp::DataFolder::Root());
  h.width = o.width;
  h.height = o.height;
  h.clockMs = tp::Clock::UtcNowMs();
  h.offsetSeconds = tp::Clock::LocalOffsetSeconds(h.clockMs);
  h.developer = o.developer;
  h.host = o.host;
  h.winnableDeals = o.winnableDeals;
  tp::SnapshotSave(tp::PreferenceStore::Current(), h);
  try {
    gWriter = std::make_unique<tp::ReplayWriter>(o.record, h);
  } catch (const tp::ReplayError& e) {
    std::fprintf(stderr, "tripeaks: cannot record: %s\n", e.what());
    return false;
  }
  gRecordedSize = tp::Screen::OutputSize();
  ObserveInput();
  return true;
}

void FinishRecording() {
  if (gWriter) gWriter->Finish();
  gWriter.reset();
  tp::Input::SetObserver(nullptr);
  tp::Keys::SetObserver(nullptr);
}

void RunDriver(tp::Driver& driver, std::istream& in, const std::function<void(const std::string&)>& emit) {
  std::string line;
  while (!driver.QuitRequested() && !driver.GetEngine().QuitRequested() && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (FirstWord(line) != "quit") {
      ReplayEvent e;
      e.kind = ReplayEvent::Kind::Drive;
      e.text = line;
      Write(e);
    }
    gQuiet = true;
    const std::string answer = driver.Execute(line);
    gQuiet = false;
    emit(answer);
  }
}

void PlayReplay(const tp::Replay& replay, tp::Driver& driver, const std::function<void()>& pace) {
  tp::Engine& engine = driver.GetEngine();
  const auto& events = replay.events;
  // Inputs of a frame come before its length in the file: queue them, then run the frame.
  gQuiet = true;
  // The real mouse and keys stay out while the file plays.
  tp::Input::SetObserver([](const tp::Input::Injected&) { return gQuiet; });
  tp::Keys::SetObserver([](tp::Key) { return gQuiet; });
  auto isStep = [](const ReplayEvent& e) {
    return e.kind == ReplayEvent::Kind::Drive || e.kind == ReplayEvent::Kind::Frame;
  };
  for (size_t i = 0; i < events.size() && !driver.QuitRequested() && !engine.QuitRequested();) {
    const ReplayEvent& e = events[i++];
    if (e.kind == ReplayEvent::Kind::Drive) {
      if (!Skipped(e.text)) driver.Execute(e.text);
      continue;
    }
    // A frame's inputs were written after its length (they arrive inside it): queue them first.
    for (; i < events.size() && !isStep(events[i]); ++i) Inject(events[i]);
    if (e.kind != ReplayEvent::Kind::Frame) continue;
    gQuiet = false;
    engine.Frame(e.x);
    gQuiet = true;
    if (pace) pace();
  }
  gQuiet = false;
  tp::Input::SetObserver(nullptr);
  tp::Keys::SetObserver(nullptr);
  // From here the window's own size counts again (a replayed resize held it at the recorded one).
  tp::Screen::SetOverride({0, 0});
}

void RunRealtime(tp::Engine& engine, const std::function<bool()>& keepGoing) {
  if (!gWriter) {
    engine.RunRealtime(keepGoing);
    return;
  }
  using SteadyClock = std::chrono::steady_clock;
  auto last = SteadyClock::now();
  while (!engine.QuitRequested() && keepGoing()) {
    const auto now = SteadyClock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    if (dt > tp::Engine::kMaxFrameTime) dt = tp::Engine::kMaxFrameTime;
    RecordedFrame(engine, dt);
    std::this_thread::sleep_until(now + std::chrono::duration_cast<SteadyClock::duration>(
                                            std::chrono::duration<double>(1.0 / engine.TargetFrameRate())));
  }
}

void FixedFrame(tp::Engine& engine) { RecordedFrame(engine, tp::Engine::kFixedStep); }

tp::FrameHooks RecordingHooks(tp::FrameHooks hooks) {
  hooks.pollInput = [poll = std::move(hooks.pollInput)] {
    if (poll) poll();
    // A window made larger or smaller in this frame's events: its layout changes from this frame.
    const tp::Vec2 size = tp::Screen::OutputSize();
    if (!gWriter || gQuiet || (size.x == gRecordedSize.x && size.y == gRecordedSize.y)) return;
    gRecordedSize = size;
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Resize;
    e.x = size.x, e.y = size.y;
    Write(e);
  };
  return hooks;
}

}  // namespace app
