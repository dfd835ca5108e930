/*
 * Keeps preferences in one SQLite table, through five statements prepared at open and reused by
 * the calls. The constructor opens and checks the file; a damaged one is renamed aside and a fresh
 * one started, while other open failures throw. Once open, failed SQL no longer throws: reads fall
 * back to the default, and failed writes are logged and counted.
 */
#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace tp {

namespace {

// One row per key. The value column has no declared type, so SQLite keeps each value's own kind
// (INTEGER or TEXT) and the reader can tell a string "5" from the integer 5.
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

bool IsDamage(int rc) {
  // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779
  // & 0xff gives 11, which is SQLITE_CORRUPT.
  rc &= 0xff;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// Resets the statement (and its bindings) however the use of it ends.
struct StmtUse {
  sqlite3_stmt* stmt;
  ~StmtUse() {
    // A SELECT left standing on a row would hold its read open, and SQLite refuses new bindings on
    // a statement that has not been reset.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the view need not outlive it;
  // the explicit length means it need not be null-terminated either.
  sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string Stamp() {
  const DateTime t = Clock::UtcNow();
  char buf[32];
  // Fixed-width UTC fields, largest unit first, make the names of kept files sort by time.
  std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return buf;
}

}  // namespace

SqliteStore::SqliteStore(const std::filesystem::path& folder) : path_(folder / std::string(kFileName)) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec)
    throw std::runtime_error("preference store " + path_.string() + ": cannot create the folder: " + ec.message());
  std::string reason;
  // SQLite would take an empty file for a new database, but ours is never empty once opened:
  // its header is written before the first value. An empty one lost what it held.
  if (std::filesystem::is_regular_file(path_, ec) && std::filesystem::file_size(path_, ec) == 0 && !ec)
    KeepAside("the file is empty");
  if (OpenAndPrepare(reason) == OpenResult::Damaged) {
    // A Damaged result leaves the handle open. It is closed before the move so that no connection
    // is still using the file or its journal when they are renamed.
    Close();
    KeepAside(reason);
    if (OpenAndPrepare(reason) == OpenResult::Damaged) {
      Close();
      throw std::runtime_error("preference store " + path_.string() + ": a fresh file is damaged too: " + reason);
    }
  }
}

SqliteStore::~SqliteStore() { Close(); }

void SqliteStore::Close() {
  // Statements go first, because sqlite3_close refuses to close a connection that still has some.
  // Finalizing null does nothing, so this also works after an open that stopped halfway, and when
  // called twice.
  for (sqlite3_stmt** s : {&get_, &put_, &delete_, &deleteAll_, &keys_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

SqliteStore::OpenResult SqliteStore::OpenAndPrepare(std::string& reason) {
  // NOMUTEX drops the connection's own lock, so two threads must not use the store at the same
  // time.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
  // Sorts a failure by rc, captured by reference and so holding the latest code: damage is
  // returned for the constructor to recover from, anything else throws.
  auto fail = [&](const std::string& what) -> OpenResult {
    const std::string message =
        "preference store " + path_.string() + ": " + what + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    if (IsDamage(rc)) {
      reason = what + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
      return OpenResult::Damaged;
    }
    // The destructor does not run for an object whose constructor throws, so the handle is
    // released here. The message was built first because sqlite3_errmsg needs the open handle.
    Close();
    throw std::runtime_error(message);
  };
  if (rc != SQLITE_OK) return fail("cannot open");
  sqlite3_extended_result_codes(db_, 1);

  // EXCLUSIVE before WAL: the WAL index then lives in our heap, not in a shared-memory file.
  const char* setup = "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";
  // In WAL mode, NORMAL does not sync at each commit: a power cut may lose the latest writes but
  // leaves the database consistent, and a crash of the program alone loses none.
  rc = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail("cannot set the journal up");

  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc != SQLITE_OK) return fail("cannot check the file");
  std::string verdict;
  // The check yields a single "ok" row, or a row for each problem, of which the first is kept.
  // Stepping on to SQLITE_DONE tells a finished check from one that broke off with an error.
  while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    if (text && verdict.empty()) verdict = text;
  }
  // Finalized before rc is judged, so none of the returns below leaves the statement open and
  // blocks the close.
  sqlite3_finalize(check);
  if (rc != SQLITE_DONE) return fail("cannot check the file");
  if (verdict != "ok") {
    reason = "integrity check: " + verdict;
    return OpenResult::Damaged;
  }

  rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail("cannot create the table");

  struct {
    sqlite3_stmt** slot;
    const char* sql;
  } statements[] = {
      {&get_, "SELECT value FROM prefs WHERE key = ?1"},
      {&put_, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&delete_, "DELETE FROM prefs WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM prefs"},
      {&keys_, "SELECT key FROM prefs ORDER BY key"},
  };
  // Each handle goes straight into its member, so if a later prepare fails, Close still finds and
  // finalizes the earlier ones.
  for (auto& s : statements) {
    rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.slot, nullptr);
    if (rc != SQLITE_OK) return fail(std::string("cannot prepare \"") + s.sql + "\"");
  }
  return OpenResult::Ok;
}

void SqliteStore::KeepAside(const std::string& reason) {
  std::filesystem::path target = path_.string() + ".damaged-" + Stamp();
  // Files set aside within the same second get -2, -3 and so on, so an earlier copy is not
  // overwritten.
  for (int n = 2; std::filesystem::exists(target); ++n)
    target = path_.string() + ".damaged-" + Stamp() + "-" + std::to_string(n);
  std::error_code ec;
  std::filesystem::rename(path_, target, ec);
  if (ec)
    throw std::runtime_error("preference store " + path_.string() + " is damaged (" + reason +
                             ") and cannot be moved aside: " + ec.message());
  // The journal files belong to the damaged file; a fresh database must not replay them.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    // The suffix is put after the new name, which is where SQLite looks for the journal if the
    // kept copy is opened later.
    const std::filesystem::path side = path_.string() + suffix;
    if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, target.string() + suffix, ec);
  }
  damagedCopy_ = target;
  Log::Error("preference store " + path_.string() + " is damaged (" + reason + "); kept aside as " + target.string() +
             ", starting empty");
}

// False means either no more rows or a logged error, so readers treat a failed read like an absent
// key.
bool SqliteStore::Step(sqlite3_stmt* stmt, std::string_view what) {
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE)
    Log::Error("preference store " + path_.string() + ": " + std::string(what) + " failed: " + sqlite3_errmsg(db_));
  return false;
}

void SqliteStore::Write(sqlite3_stmt* stmt, std::string_view what) {
  if (RefuseThisWrite()) {
    Log::Error("preference store " + path_.string() + ": " + std::string(what) + " failed: database or disk is full");
    return;
  }
  // These statements return no rows, so SQLITE_DONE is the one success code; deleting an absent
  // key gives it too.
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_DONE) return;
  CountFailedWrite();
  Log::Error("preference store " + path_.string() + ": " + std::string(what) + " failed: " + sqlite3_errmsg(db_));
}

int32_t SqliteStore::GetInt(std::string_view key, int32_t defaultValue) {
  StmtUse use{get_};
  BindText(get_, 1, key);
  if (!Step(get_, "read") || sqlite3_column_type(get_, 0) != SQLITE_INTEGER) return defaultValue;
  const sqlite3_int64 v = sqlite3_column_int64(get_, 0);
  // The column can hold 64-bit integers. One outside the range, such as 3000000000, reads as the
  // default rather than being cut to a different number.
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return defaultValue;
  return static_cast<int32_t>(v);
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) {
  StmtUse use{get_};
  BindText(get_, 1, key);
  if (!Step(get_, "read") || sqlite3_column_type(get_, 0) != SQLITE_TEXT) return std::string(defaultValue);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
  // The byte count keeps text with embedded zeros whole. The copy is made before StmtUse resets
  // the statement, which would invalidate the pointer.
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(get_, 0)));
}

void SqliteStore::SetInt(std::string_view key, int32_t value) {
  StmtUse use{put_};
  BindText(put_, 1, key);
  sqlite3_bind_int64(put_, 2, value);
  Write(put_, "write");
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
  StmtUse use{put_};
  BindText(put_, 1, key);
  BindText(put_, 2, value);
  Write(put_, "write");
}

bool SqliteStore::HasKey(std::string_view key) {
  StmtUse use{get_};
  BindText(get_, 1, key);
  // A row is enough, whatever kind of value it holds.
  return Step(get_, "read");
}

void SqliteStore::DeleteKey(std::string_view key) {
  StmtUse use{delete_};
  BindText(delete_, 1, key);
  Write(delete_, "delete");
}

void SqliteStore::DeleteAll() {
  StmtUse use{deleteAll_};
  Write(deleteAll_, "delete all");
}

std::vector<std::string> SqliteStore::Keys() {
  StmtUse use{keys_};
  std::vector<std::string> keys;
  while (Step(keys_, "list keys")) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(keys_, 0));
    keys.emplace_back(text, static_cast<size_t>(sqlite3_column_bytes(keys_, 0)));
  }
  return keys;
}

std::filesystem::path SqliteStore::DefaultSaveFolder() {
  // A variable set to an empty string counts as unset. With neither variable usable, the folder is
  // relative to the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "tripeaks";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "tripeaks";
  return std::filesystem::path("tripeaks-save");
}

}  // namespace tp
