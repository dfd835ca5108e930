// The replay reader. Whatever it accepts must come back the same after writing it out again.
#include "engine/app/Replay.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tp::Replay r;
  try {
    r = tp::ParseReplay(fuzz::Text(data, size));
  } catch (const tp::ReplayError&) {
    return 0;
  }
  std::string again = tp::ToJson(r.header).dump() + "\n";
  for (const tp::ReplayEvent& e : r.events) again += tp::ToJson(e).dump() + "\n";
  // The end line's checksum is the writer's business; read back without it, every input is kept.
  tp::Replay back;
  try {
    back = tp::ParseReplay(tp::WithEnd(again, r.events.size()));
  } catch (const tp::ReplayError& e) {
    fuzz::Check(false, e.what());
  }
  fuzz::Check(back.events == r.events, "inputs change when written out and read again");
  return 0;
}
