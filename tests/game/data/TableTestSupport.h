// A throw-away data folder and memory store for the table tests.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/DataFolder.h"
#include "engine/store/MemoryStore.h"

namespace game::testing {

// Fixture that points the static data root and preference store at throw-away ones. A derived
// TearDown must call this one last, or the root stays on a deleted or stale folder.
class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto s = std::make_unique<tp::MemoryStore>();
    // Taken before the move leaves s empty; the pointer does not own the store.
    store = s.get();
    tp::PreferenceStore::Install(std::move(s));
    dir = std::filesystem::temp_directory_path() /
          (std::string("tp_tables_") + ::testing::UnitTest::GetInstance()->current_test_suite()->name() + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    previousRoot = tp::DataFolder::Root();
    tp::DataFolder::SetRoot(dir);
  }
  void TearDown() override {
    tp::DataFolder::SetRoot(previousRoot);
    std::filesystem::remove_all(dir);
    tp::PreferenceStore::Install(nullptr);
  }
  // Creates missing parent folders and replaces an existing file, so a test can change a table
  // between loads.
  void Put(const std::string& relative, const std::string& bytes) {
    auto p = dir / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  tp::MemoryStore* store = nullptr;
  std::filesystem::path dir, previousRoot;
};

}  // namespace game::testing
