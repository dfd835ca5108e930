// What the fuzz harnesses share: the input as text, quiet logs, and a failed check that the
// fuzzer reports as a crash with its input.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// Log lines pile up in memory over millions of runs; nobody reads them here.
inline void QuietLog() {
  tp::Log::SetEcho(false);
  tp::Log::Clear();
}

inline void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace fuzz
