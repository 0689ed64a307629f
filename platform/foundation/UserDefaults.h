#pragma once
// The standard user-defaults store: typed values (text, number, dictionary, list) kept in a
// SQLite file in the app's data folder. Every write is a committed transaction before the
// setter returns, so writes persist with or without synchronize().
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"

namespace sys {

class UserDefaults {
 public:
  // The store of the current data folder (Paths::dataDir()); opened on first use.
  static UserDefaults& standard();
  // Closes the standard store so the next standard() reopens it (tests: a new launch).
  static void resetStandard();

  // Opens (creating) the store at `path`. A file that SQLite finds corrupt or not a database, or
  // whose "defaults" table is not this store's (key TEXT PRIMARY KEY, value TEXT), is moved aside
  // (".corrupt-<time>"), logged and replaced by an empty store. A file that cannot be opened for
  // writing (a full disk, an I/O error, no permission, a read-only file) is left as it is: its
  // values are read where they can be, writes last until exit, and the reporter is told.
  explicit UserDefaults(const std::string& path);
  ~UserDefaults();
  UserDefaults(const UserDefaults&) = delete;
  UserDefaults& operator=(const UserDefaults&) = delete;

  // Null when absent or unreadable (also a value nested deeper than kMaxValueDepth). A text stays
  // a text ("0" reads back as a text).
  Value objectForKey(const std::string& key) const;
  // The text under the key, or "" when absent or not a text/number.
  std::string stringForKey(const std::string& key) const;
  // Stores the value; null removes the key. Nulls nested inside are dropped (a property list
  // cannot hold them). A write that does not reach the disk still holds in memory until exit.
  void setObject(const std::string& key, const Value& value);
  void removeObjectForKey(const std::string& key);
  // Stores every entry as setObject does (null removes), all in one committed transaction: after
  // a crash either all of them are on disk or none. Answers whether they reached the disk.
  using Entries = std::vector<std::pair<std::string, Value>>;
  bool setObjects(const Entries& entries);
  // As setObjects, but all or nothing in memory too: when the entries do not reach the disk,
  // reads go on seeing the values from before. Answers whether they were stored.
  bool commitObjects(const Entries& entries);

  // Called on the first store opened without its file or write of the process that does not
  // reach the disk, with why; later failures are only logged. Empty: none.
  static void setWriteFailureReporter(std::function<void(const std::string& why)> reporter);
  // Every write is already durable; answers whether the store is healthy.
  bool synchronize();
  // Whether the file could not be opened for writing when the store was opened (the reporter was
  // told): the whole session runs in memory and no write reaches the file.
  bool isSessionOnly() const;

  const std::string& path() const { return path_; }

 private:
  bool store(const Entries& entries, bool allOrNothing);
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string path_;
};

}  // namespace sys
