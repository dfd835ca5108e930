// The persistent key-value store of the player's progress, shaped like a phone's preference
// store: 32-bit integers and strings, absent keys read as the caller's default, every change
// written through at once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tp {

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;
  // Reading a key stored as the other kind returns the default.
  virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") = 0;
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Every key, sorted; for the driver and the tests.
  virtual std::vector<std::string> Keys() = 0;

  // Writes refused (a full disk, an I/O error) since the store opened. A refused write leaves
  // the stored value as it was, so a caller that must know whether something was saved compares
  // the count before and after.
  size_t FailedWrites() const { return failedWrites_; }
  // From now on every write is refused as on a full disk, until called with false: for tests of
  // what the game does when it cannot save.
  void RefuseWrites(bool refuse) { refuseWrites_ = refuse; }
  bool RefusesWrites() const { return refuseWrites_; }

  // The store the game uses. Tests install a MemoryStore; the program an SqliteStore.
  static PreferenceStore& Current();
  static void Install(std::unique_ptr<PreferenceStore> store);
  // Installs `store` and hands back the one it replaces, for a store that wraps the current one.
  static std::unique_ptr<PreferenceStore> Exchange(std::unique_ptr<PreferenceStore> store);

 protected:
  // Counts a refused write; true when the store must refuse this one.
  bool RefuseThisWrite() {
    if (refuseWrites_) ++failedWrites_;
    return refuseWrites_;
  }
  void CountFailedWrite() { ++failedWrites_; }

 private:
  size_t failedWrites_ = 0;
  bool refuseWrites_ = false;
};

}  // namespace tp
