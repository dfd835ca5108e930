// Shared set-up of the player-record tests: a fresh memory store, a manual clock and the record's
// statics back at their start values.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/store/MemoryStore.h"
#include "game/data/UserData.h"

namespace game::testing {

// Puts the manual clock at a local wall time with the given offset from universal time.
inline void SetLocalTime(int year, int month, int day, int hour, int minute, int second, int millisecond = 0,
                         int offsetSeconds = 3600) {
  const int64_t local = ((tp::Clock::DaysFromCivil(year, month, day) * 24 + hour) * 60 + minute) * 60 + second;
  tp::Clock::SetManual((local - offsetSeconds) * 1000 + millisecond, offsetSeconds);
}

class RecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto s = std::make_unique<tp::MemoryStore>();
    store = s.get();
    tp::PreferenceStore::Install(std::move(s));
    SetLocalTime(2026, 12, 23, 10, 0, 0);
    UserData::MaxMapNumber = 15;
    UserData::playId = -100;
    UserData::startBtNumber_Dic.clear();
    UserData::InitPropsListObj();
  }
  void TearDown() override {
    tp::Clock::UseSystem();
    tp::PreferenceStore::Install(nullptr);
  }
  tp::MemoryStore* store = nullptr;
};

}  // namespace game::testing
