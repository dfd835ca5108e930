#include "engine/store/SqliteStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <variant>

#include "engine/core/Log.h"

namespace tp {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
struct TempFolder {
  fs::path path;
  TempFolder() {
    static int counter = 0;
    path = fs::temp_directory_path() / ("tp-store-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    fs::remove_all(path);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path File() const { return path / std::string(SqliteStore::kFileName); }
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string IntegrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    else verdict = sqlite3_errmsg(db);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return verdict;
}

using Value = std::variant<int32_t, std::string>;
struct Entry {
  std::string key;
  Value value;
};

// Keys and values that would break a store that pasted them into SQL or cut them at a NUL.
const std::vector<Entry> kOddEntries = {
    {"Coin", 10000},
    {"min", INT32_MIN},
    {"max", INT32_MAX},
    {"empty", std::string()},
    {"", std::string("empty key")},
    {"it's", std::string("O'Brien said \"hi\"")},
    {"x'); DROP TABLE prefs; --", 7},
    {"金币", std::string("金币 ♠♥ Ωmega")},
    {"nul", std::string("a\0b", 3)},
    {"digits", std::string("42")},  // a string of digits stays a string
    {"LevelStarUI1_Star12", std::string("0,1,0")},
};

void ExpectEntries(PreferenceStore& store) {
  for (const auto& e : kOddEntries) {
    SCOPED_TRACE(e.key);
    if (const auto* i = std::get_if<int32_t>(&e.value)) {
      EXPECT_EQ(store.GetInt(e.key, -99), *i);
      EXPECT_EQ(store.GetString(e.key, "default"), "default");  // other kind: the caller's default
    } else {
      const auto& s = std::get<std::string>(e.value);
      EXPECT_EQ(store.GetString(e.key, "default"), s);
      EXPECT_EQ(store.GetInt(e.key, -99), -99);
    }
  }
}

TEST(SqliteStore, ValuesSurviveReopenWithKindAndOddCharacters) {
  TempFolder dir;
  {
    SqliteStore store(dir.path);
    EXPECT_TRUE(store.DamagedCopy().empty());
    EXPECT_EQ(store.GetInt("absent", 5), 5);
    EXPECT_EQ(store.GetString("absent", "x"), "x");
    for (const auto& e : kOddEntries) {
      // Write the other kind first: a later write replaces both value and kind.
      if (std::holds_alternative<int32_t>(e.value)) {
        store.SetString(e.key, "first");
        store.SetInt(e.key, std::get<int32_t>(e.value));
      } else {
        store.SetInt(e.key, 1);
        store.SetString(e.key, std::get<std::string>(e.value));
      }
    }
    ExpectEntries(store);
  }
  SqliteStore reopened(dir.path);
  ExpectEntries(reopened);
  EXPECT_EQ(reopened.Keys().size(), kOddEntries.size());
  EXPECT_EQ(reopened.FailedWrites(), 0u);
}

TEST(SqliteStore, DeleteOneAndDeleteAllPersist) {
  TempFolder dir;
  {
    SqliteStore store(dir.path);
    store.SetInt("b", 2);
    store.SetString("a", "1");
    store.SetInt("c'", 3);
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "b", "c'"}));
    store.DeleteKey("b");
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("b", -1), -1);
  }
  {
    SqliteStore store(dir.path);
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "c'"}));
    store.DeleteAll();
    EXPECT_TRUE(store.Keys().empty());
    store.SetInt("after", 1);  // the store stays usable after clearing
  }
  SqliteStore store(dir.path);
  EXPECT_EQ(store.Keys(), (std::vector<std::string>{"after"}));
}

TEST(SqliteStore, SecondOpenOfTheSameFileIsRefused) {
  TempFolder dir;
  SqliteStore(dir.path).SetInt("k", 1);
  SqliteStore first(dir.path);  // holds the file from opening on, even before it writes
  EXPECT_THROW(SqliteStore second(dir.path), std::runtime_error);
  first.SetInt("k", 2);
  EXPECT_EQ(first.GetInt("k"), 2);
}

// A child writes keys 0, 1, 2, ... and reports each write on a pipe once it has returned; the
// parent kills it at some moment in the burst. Every reported write must be in the file.
TEST(SqliteStore, EveryFinishedWriteSurvivesSigkill) {
  struct Case {
    int killAfterAcks;
    int delayMicros;
  };
  for (const Case c : {Case{1, 0}, Case{57, 150}, Case{800, 0}, Case{3000, 700}}) {
    SCOPED_TRACE(c.killAfterAcks);
    TempFolder dir;
    fs::create_directories(dir.path);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      Log::SetEcho(false);
      SqliteStore store(dir.path);
      for (int i = 0; i < 1000000; ++i) {
        if (i % 3 == 0) store.SetString("s" + std::to_string(i), "value " + std::to_string(i));
        else store.SetInt("i" + std::to_string(i), i);
        if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
      }
      _exit(0);
    }
    close(fds[1]);
    int last = -1, got = 0;
    while (last + 1 < c.killAfterAcks && read(fds[0], &got, sizeof got) == sizeof got) last = got;
    if (c.delayMicros) usleep(c.delayMicros);
    kill(pid, SIGKILL);
    while (read(fds[0], &got, sizeof got) == sizeof got) last = got;  // acknowledged before it died
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child finished before it was killed";
    ASSERT_GE(last + 1, c.killAfterAcks);

    EXPECT_EQ(IntegrityCheck(dir.File()), "ok");
    SqliteStore store(dir.path);
    EXPECT_TRUE(store.DamagedCopy().empty());
    int missing = 0;
    for (int i = 0; i <= last; ++i) {
      const bool ok = i % 3 == 0 ? store.GetString("s" + std::to_string(i)) == "value " + std::to_string(i)
                                 : store.GetInt("i" + std::to_string(i), -1) == i;
      missing += ok ? 0 : 1;
    }
    EXPECT_EQ(missing, 0) << "of " << last + 1 << " acknowledged writes";
  }
}

// A full disk: the child runs under a small file-size limit and writes big and small values.
// Each write either reports success and is in the file afterwards, or is counted as failed and
// leaves no trace, in the running store and in the file.
TEST(SqliteStore, RefusedWritesAreReportedAndLeaveNoTrace) {
  TempFolder dir;
  SqliteStore(dir.path).SetString("w0", "before");
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    Log::SetEcho(false);
    signal(SIGXFSZ, SIG_IGN);  // over the limit, write() fails instead of killing the process
    SqliteStore store(dir.path);
    const rlimit limit{256 * 1024, 256 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    // Outcome of write i: 1 reported success, 0 counted as failed; 2 a read that disagrees with it.
    std::vector<char> outcome;
    for (int i = 0; i < 400; ++i) {
      const std::string key = "w" + std::to_string(i % 100);
      const std::string value = std::string(i % 3 == 2 ? 10 : 3000, static_cast<char>('a' + i % 26));
      const std::string old = store.GetString(key, "<none>");
      const size_t failedBefore = store.FailedWrites();
      store.SetString(key, value);
      const bool ok = store.FailedWrites() == failedBefore;
      outcome.push_back(store.GetString(key, "<none>") == (ok ? value : old) ? (ok ? 1 : 0) : 2);
    }
    if (write(fds[1], outcome.data(), outcome.size()) != static_cast<ssize_t>(outcome.size())) _exit(3);
    _exit(0);
  }
  close(fds[1]);
  std::vector<char> outcome(400);
  const bool got = read(fds[0], outcome.data(), outcome.size()) == static_cast<ssize_t>(outcome.size());
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  ASSERT_TRUE(got);
  EXPECT_EQ(std::count(outcome.begin(), outcome.end(), 2), 0) << "the running store disagreed with a write's outcome";
  ASSERT_GT(std::count(outcome.begin(), outcome.end(), 0), 0) << "the limit never bit";
  ASSERT_GT(std::count(outcome.begin(), outcome.end(), 1), 0);

  EXPECT_EQ(IntegrityCheck(dir.File()), "ok");
  // The file holds, for every key, the value of its last successful write.
  std::map<std::string, std::string> expected{{"w0", "before"}};
  for (int i = 0; i < 400; ++i)
    if (outcome[i] == 1)
      expected["w" + std::to_string(i % 100)] = std::string(i % 3 == 2 ? 10 : 3000, static_cast<char>('a' + i % 26));
  SqliteStore store(dir.path);
  EXPECT_EQ(store.Keys().size(), expected.size());
  for (const auto& [key, value] : expected) EXPECT_EQ(store.GetString(key), value) << key;
}

// Damage each way: not a database at all, a database whose pages are garbled, and an empty file
// (which SQLite alone would open as a new database).
TEST(SqliteStore, DamagedFileIsKeptAsideAndReported) {
  struct Case {
    const char* name;
    std::optional<size_t> garbleFrom;  // none: the whole file is garbage
    bool empty = false;
  };
  for (const Case c :
       {Case{"garbage", std::nullopt}, Case{"garbled pages", size_t{4096}}, Case{"empty", std::nullopt, true}}) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    fs::create_directories(dir.path);
    if (c.empty) {
      WriteAll(dir.File(), "");
    } else if (!c.garbleFrom) {
      WriteAll(dir.File(), std::string(3000, '\x5a') + "not a database");
    } else {
      {
        SqliteStore store(dir.path);
        for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(50, 'v'));
      }
      std::string bytes = ReadAll(dir.File());
      ASSERT_GT(bytes.size(), *c.garbleFrom + 8192);
      for (size_t i = *c.garbleFrom; i < *c.garbleFrom + 8192; ++i) bytes[i] = static_cast<char>(i * 37);
      WriteAll(dir.File(), bytes);
    }
    const std::string damaged = ReadAll(dir.File());

    Log::Clear();
    SqliteStore store(dir.path);
    ASSERT_FALSE(store.DamagedCopy().empty());
    EXPECT_EQ(store.DamagedCopy().parent_path(), dir.path);
    EXPECT_EQ(store.DamagedCopy().filename().string().rfind("prefs.sqlite.damaged-", 0), 0u);
    EXPECT_EQ(ReadAll(store.DamagedCopy()), damaged);  // kept byte for byte
    EXPECT_TRUE(Log::Contains(store.DamagedCopy().filename().string()));
    EXPECT_TRUE(store.Keys().empty());
    store.SetInt("fresh", 1);
    EXPECT_EQ(store.GetInt("fresh"), 1);
  }
}

TEST(SqliteStore, SecondDamageDoesNotOverwriteTheFirstCopy) {
  TempFolder dir;
  fs::create_directories(dir.path);
  std::vector<fs::path> copies;
  for (const char* junk : {"first junk", "second junk"}) {
    WriteAll(dir.File(), std::string(2048, 'j') + junk);
    SqliteStore store(dir.path);
    copies.push_back(store.DamagedCopy());
  }
  ASSERT_NE(copies[0], copies[1]);
  EXPECT_NE(ReadAll(copies[0]).find("first junk"), std::string::npos);
  EXPECT_NE(ReadAll(copies[1]).find("second junk"), std::string::npos);
}

}  // namespace
}  // namespace tp
