#include "platform/foundation/UserDefaults.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"

namespace sys {

namespace {

bool isCorruption(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

void ensureParentFolder(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0) Paths::makeFolder(path.substr(0, slash));
}

struct FailureReporter {
  std::mutex mutex;
  std::function<void(const std::string&)> report;
  bool reported = false;
};
FailureReporter& failureReporter() {
  static FailureReporter r;
  return r;
}

// The first store of the process that cannot be written reaches the reporter.
void reportFailure(const std::string& path, const std::string& why) {
  std::function<void(const std::string&)> report;
  {
    FailureReporter& r = failureReporter();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.reported || !r.report) return;
    r.reported = true;
    report = r.report;
  }
  report("the settings store " + path + " cannot be written (" + why + ")");
}

// Every failed write is logged; the first failure reaches the reporter.
void reportWriteFailure(const std::string& path, const std::string& keys, const std::string& why) {
  logf("user defaults: write of %s failed: %s", keys.c_str(), why.c_str());
  reportFailure(path, why);
}

}  // namespace

struct UserDefaults::Impl {
  std::string path;
  sqlite3* db = nullptr;
  bool healthy = false;
  // Set once, when the store is constructed: a later reopen does not change it.
  bool sessionOnly = false;
  mutable std::mutex mutex;
  // Every committed row, decoded: reads never touch the file. A value that does not parse is
  // kept discarded, so reading it is refused (and logged) as before.
  std::unordered_map<std::string, Value> values;
  // Why the file could not be opened for writing.
  std::string openProblem;

  ~Impl() { close(); }

  void close() {
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  // SQLite's text for `rc`: the connection's own message when it is about that failure.
  std::string messageOf(int rc) const {
    return db && sqlite3_errcode(db) == rc ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  }

  // Why the file could not be used: the database itself found it corrupt, not a database or not
  // a store of ours (it is moved aside), or it could not be opened or written as it is (a full
  // disk, an I/O error, no permission, a read-only file: it is left as it is).
  enum class Open { Ok, Corrupt, Unusable };

  // Closes the failed connection; keeps why for the report. `rc` is SQLite's answer, or
  // SQLITE_CORRUPT for a check that found the file unusable.
  Open failure(int rc) {
    openProblem = messageOf(rc);
    logf("user defaults: %s", openProblem.c_str());
    close();
    return isCorruption(rc) ? Open::Corrupt : Open::Unusable;
  }

  // Opens the file for reading and writing and checks it.
  Open tryOpen() {
    ensureParentFolder(path);
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
      openProblem = std::strerror(errno);
      logf("user defaults: cannot open %s: %s", path.c_str(), openProblem.c_str());
      return Open::Unusable;
    }
    ::fchmod(fd, 0600);
    ::close(fd);
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) return failure(rc);
    sqlite3_busy_timeout(db, 2000);
    // WAL with synchronous=NORMAL: a commit is in the log file when the statement returns, so it
    // survives the process being killed; only a power loss can take back the last commits.
    const char* setup =
        "PRAGMA synchronous=NORMAL;"
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE IF NOT EXISTS defaults (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);";
    if ((rc = sqlite3_exec(db, setup, nullptr, nullptr, nullptr)) != SQLITE_OK) return failure(rc);
    if ((rc = quickCheck()) != SQLITE_OK) return failure(rc);
    if ((rc = schemaCheck()) != SQLITE_OK) {
      if (rc == SQLITE_CORRUPT) log("user defaults: the defaults table is not a key-value table of texts");
      return failure(rc);
    }
    if ((rc = load()) != SQLITE_OK) return failure(rc);
    return Open::Ok;
  }

  // Reads what a file that cannot be opened for writing still holds, without changing it:
  // read-only first (sees the write-ahead log), then as an unchanging file (when not even the
  // log's index can be made). Answers whether its rows were read.
  bool readAsItIs() {
    const std::string uri = "file:" + percentEncode(path, "/");
    for (const std::string& name : {uri + "?mode=ro", uri + "?immutable=1"}) {
      values.clear();
      int rc =
          sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX, nullptr);
      if (rc == SQLITE_OK) rc = schemaCheck();
      if (rc == SQLITE_OK) rc = load();
      if (rc != SQLITE_OK) logf("user defaults: reading %s: %s", name.c_str(), db ? sqlite3_errmsg(db) : "");
      close();
      if (rc == SQLITE_OK) return true;
    }
    values.clear();
    return false;
  }

  // Reads every row into `values`: SQLITE_OK, or why the table cannot be read through.
  int load() {
    values.clear();
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM defaults", -1, &st, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
      rc = SQLITE_OK;
      auto key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      auto text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
      if (!key || !text) continue;
      std::string_view body(text, static_cast<size_t>(sqlite3_column_bytes(st, 1)));
      values[std::string(key, static_cast<size_t>(sqlite3_column_bytes(st, 0)))] = parseValue(body);
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  // The table this store reads and writes: exactly a text "key" that is the primary key and a
  // text "value". Another table of that name would make every read and write fail: SQLITE_CORRUPT
  // for such a table, another code when the file could not be asked.
  int schemaCheck() {
    sqlite3_stmt* st = nullptr;
    int columns = 0;
    bool keyOk = false, valueOk = false, otherKey = false;
    int rc = sqlite3_prepare_v2(db, "PRAGMA table_info(defaults)", -1, &st, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
      rc = SQLITE_OK;
      ++columns;
      auto text = [&](int i) {
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return std::string(p ? p : "");
      };
      std::string name = text(1), type = text(2);
      int pk = sqlite3_column_int(st, 5);
      bool isText = type == "TEXT" || type == "text";
      if (name == "key") keyOk = isText && pk == 1;
      else if (name == "value") valueOk = isText && pk == 0;
      if (pk != 0 && name != "key") otherKey = true;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return rc;
    if (columns != 2 || !keyOk || !valueOk || otherKey) return SQLITE_CORRUPT;
    // A view or a virtual table of that name passes table_info but is no table of ours.
    bool isTable = false;
    rc = sqlite3_prepare_v2(
        db, "SELECT type = 'table' AND sql NOT LIKE 'CREATE VIRTUAL%' FROM sqlite_master WHERE name = 'defaults'", -1,
        &st, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
      rc = SQLITE_OK;
      isTable = sqlite3_column_int(st, 0) == 1;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_OK && rc != SQLITE_DONE) return rc;
    return isTable ? SQLITE_OK : SQLITE_CORRUPT;
  }

  // SQLITE_OK when the file checks out, SQLITE_CORRUPT when the check finds faults.
  int quickCheck() {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
      auto text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      rc = text && std::string(text) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
    }
    sqlite3_finalize(st);
    return rc;
  }

  // Moves the unusable file (and its journal files) aside so a fresh store can start.
  void moveAside() {
    std::string suffix = ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    for (const char* extra : {"", "-wal", "-shm"}) {
      std::string from = path + extra;
      if (::access(from.c_str(), F_OK) != 0) continue;
      std::string to = path + suffix + extra;
      if (std::rename(from.c_str(), to.c_str()) != 0) ::unlink(from.c_str());
    }
    logf("user defaults: the store at %s could not be read; moved aside with suffix %s, starting empty", path.c_str(),
         suffix.c_str());
  }

  void open() {
    Open result = tryOpen();
    if (result == Open::Corrupt) {
      moveAside();
      result = tryOpen();
    }
    if (result == Open::Ok) {
      healthy = true;
      return;
    }
    // The file stays as it is for a later start: this one runs on what could be read of it.
    healthy = false;
    const bool read = result == Open::Unusable && readAsItIs();
    logf("user defaults: cannot write the store at %s (%s); %s, values last until exit", path.c_str(),
         openProblem.c_str(), read ? "its values read" : "nothing read");
    if (sqlite3_open(":memory:", &db) == SQLITE_OK)
      sqlite3_exec(db, "CREATE TABLE defaults (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);", nullptr, nullptr,
                   nullptr);
    reportFailure(path, openProblem);
  }

  // One row to store (a value) or to remove (none), with the value as it reads back.
  struct Write {
    std::string key;
    std::optional<std::string> value;
    Value decoded;
  };

  // The committed writes, as reads see them from now on.
  void remember(std::vector<Write>& writes) {
    for (auto& w : writes) {
      if (w.value) values[w.key] = std::move(w.decoded);
      else values.erase(w.key);
    }
  }

  int step(const Write& w) {
    const char* sql = w.value ? "INSERT OR REPLACE INTO defaults (key, value) VALUES (?1, ?2)"
                              : "DELETE FROM defaults WHERE key = ?1";
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_bind_text(st, 1, w.key.data(), static_cast<int>(w.key.size()), SQLITE_TRANSIENT);
      if (w.value) sqlite3_bind_text(st, 2, w.value->data(), static_cast<int>(w.value->size()), SQLITE_TRANSIENT);
      rc = sqlite3_step(st);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return rc;
  }

  // The writes as one committed transaction (a single statement is one by itself).
  int write(const std::vector<Write>& writes) {
    if (!db) return SQLITE_MISUSE;
    // Writes to a file that was removed or renamed would be lost at exit.
    int moved = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved)
      return SQLITE_READONLY_DBMOVED;
    if (writes.size() == 1) return step(writes.front());
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    for (const auto& w : writes) {
      rc = step(w);
      if (rc != SQLITE_OK) break;
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
  }

  static std::string keysOf(const std::vector<Write>& writes) {
    std::string keys;
    for (const auto& w : writes) keys += (keys.empty() ? "" : ",") + w.key;
    return keys;
  }

  std::string why(int rc) const {
    if (rc == SQLITE_READONLY_DBMOVED) return "its file was moved or removed";
    if (!healthy) return "no store on disk";
    if (!db) return "no store";
    // A failed commit is rolled back: the message is the commit's, not the rollback's.
    return messageOf(rc);
  }

  // Answers whether the writes reached the disk. Reads see them either way unless `allOrNothing`.
  bool writeWithRecovery(std::vector<Write>& writes, bool allOrNothing) {
    int rc = write(writes);
    if (rc == SQLITE_OK && healthy) {
      remember(writes);
      return true;
    }
    if (rc != SQLITE_OK && healthy && isCorruption(rc)) {
      logf("user defaults: write of %s failed: %s", keysOf(writes).c_str(), sqlite3_errmsg(db));
      close();
      moveAside();
      healthy = false;
      open();
      rc = write(writes);
      if (rc == SQLITE_OK && healthy) {
        remember(writes);
        return true;
      }
    }
    reportWriteFailure(path, keysOf(writes), why(rc));
    if (!allOrNothing) remember(writes);
    return false;
  }
};

UserDefaults::UserDefaults(const std::string& path) : impl_(std::make_unique<Impl>()), path_(path) {
  impl_->path = path;
  impl_->open();
  impl_->sessionOnly = !impl_->healthy;
}

UserDefaults::~UserDefaults() = default;

namespace {
std::mutex& standardMutex() {
  static std::mutex m;
  return m;
}
std::unique_ptr<UserDefaults>& standardRef() {
  static std::unique_ptr<UserDefaults> store;
  return store;
}
}  // namespace

UserDefaults& UserDefaults::standard() {
  std::lock_guard<std::mutex> lock(standardMutex());
  auto& store = standardRef();
  if (!store) store = std::make_unique<UserDefaults>(Paths::dataDir() + "/defaults.sqlite");
  return *store;
}

void UserDefaults::resetStandard() {
  std::lock_guard<std::mutex> lock(standardMutex());
  standardRef().reset();
}

Value UserDefaults::objectForKey(const std::string& key) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return nullptr;
  if (it->second.is_discarded()) {
    logf("user defaults: unreadable value under %s", key.c_str());
    return nullptr;
  }
  return it->second;
}

std::string UserDefaults::stringForKey(const std::string& key) const {
  Value v = objectForKey(key);
  if (v.is_string() || v.is_number()) return textValue(v);
  return "";
}

void UserDefaults::setObject(const std::string& key, const Value& value) { setObjects({{key, value}}); }

void UserDefaults::removeObjectForKey(const std::string& key) { setObjects({{key, nullptr}}); }

bool UserDefaults::setObjects(const Entries& entries) { return store(entries, false); }

bool UserDefaults::commitObjects(const Entries& entries) { return store(entries, true); }

bool UserDefaults::store(const Entries& entries, bool allOrNothing) {
  if (entries.empty()) return true;
  std::vector<Impl::Write> writes;
  writes.reserve(entries.size());
  for (const auto& [key, value] : entries) {
    if (value.is_null()) {
      writes.push_back({key, std::nullopt, nullptr});
      continue;
    }
    std::string text = withoutNulls(value).dump(-1, ' ', false, Value::error_handler_t::replace);
    // Kept as a reopened store would read it (invalid UTF-8 replaced, too deep refused).
    Value kept = parseValue(text);
    writes.push_back({key, std::move(text), std::move(kept)});
  }
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->writeWithRecovery(writes, allOrNothing);
}

void UserDefaults::setWriteFailureReporter(std::function<void(const std::string&)> f) {
  FailureReporter& r = failureReporter();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.report = std::move(f);
  r.reported = false;
}

bool UserDefaults::synchronize() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->healthy;
}

bool UserDefaults::isSessionOnly() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->sessionOnly;
}

}  // namespace sys
