// The real preference store: one SQLite file (prefs.sqlite) in the save folder.
//
// Durability: WAL journal with synchronous=NORMAL, one transaction per write. A write that has
// returned is in the WAL file through the operating system, so it survives the process being
// killed at any instant (not a power cut: that would need an fsync per write, far too slow for a
// store written on every change). The connection holds the file's lock exclusively, so no other
// process can change it behind our back while the game runs; a second copy of the game fails to
// open it instead of interleaving writes.
//
// A file SQLite reports as damaged is never replaced silently: it is moved aside as
// "prefs.sqlite.damaged-<yyyyMMdd-HHmmss>" (with its journal files), logged, reported through
// DamagedCopy(), and the store starts empty.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tp {

class SqliteStore : public PreferenceStore {
 public:
  static constexpr std::string_view kFileName = "prefs.sqlite";

  // Opens or creates folder/prefs.sqlite, creating the folder. Throws std::runtime_error naming
  // the file when it cannot be opened at all (no permission, locked by another process).
  explicit SqliteStore(const std::filesystem::path& folder);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) override;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") override;
  void SetInt(std::string_view key, int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<std::string> Keys() override;

  const std::filesystem::path& Path() const { return path_; }
  // Where a damaged file was kept aside when this store opened; empty when the file was sound.
  const std::filesystem::path& DamagedCopy() const { return damagedCopy_; }
  // FailedWrites() counts the writes SQLite refused (disk full, I/O error) since opening. Each
  // is logged; the stored value stays what it was, so reads never claim a write that did not
  // happen.

  // $XDG_DATA_HOME/tripeaks, else ~/.local/share/tripeaks, else ./tripeaks-save.
  static std::filesystem::path DefaultSaveFolder();

 private:
  enum class OpenResult { Ok, Damaged };
  OpenResult OpenAndPrepare(std::string& reason);
  void Close();
  void KeepAside(const std::string& reason);
  bool Step(sqlite3_stmt* stmt, std::string_view what);
  void Write(sqlite3_stmt* stmt, std::string_view what);

  std::filesystem::path path_;
  std::filesystem::path damagedCopy_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* keys_ = nullptr;
};

}  // namespace tp
