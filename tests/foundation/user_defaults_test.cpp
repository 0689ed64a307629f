/*
 * Checks a settings store kept in a SQLite file inside a fresh temporary directory. The tests
 * cover values that keep their kind across reopening, writes that survive a killed process, and
 * corrupt or foreign files that are moved aside with a log line. They also cover private
 * permissions for the standard store's folders, batches that are kept whole or not at all, and
 * write failures that hold values in memory and are reported once. execOn edits the file from
 * outside the store, while movedAsideIn and modeOf inspect the results.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "testing/FullDisk.h"

namespace fs = std::filesystem;

namespace {

class UserDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the XXXXXX in place, which is why the pattern is a writable array rather
    // than a literal.
    char pattern[] = "/tmp/defaults-test-XXXXXX";
    dir = mkdtemp(pattern);
    path = dir + "/defaults.sqlite";
  }
  void TearDown() override {
    // The standard store and the data directory are process-wide. Resetting them stops one test's
    // settings from reaching the next before the directory is removed.
    sys::UserDefaults::resetStandard();
    sys::Paths::setDataDir("");
    fs::remove_all(dir);
  }
  std::string dir;
  std::string path;
};

// Runs SQL on the file directly, as another program would.
void execOn(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // ASSERT_* in a void helper returns from the helper, not from the test that called it.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  std::string text = message ? message : "";
  // The message is copied before it is freed. sqlite3_free accepts a null pointer, so a run
  // without an error needs no check.
  sqlite3_free(message);
  sqlite3_close(db);
  // The check comes after the close, so a failed statement does not leave the handle open.
  ASSERT_EQ(rc, SQLITE_OK) << text << "\n" << sql;
}

// rfind(prefix, 0) == 0 is a starts-with test on each file name in the directory.
bool movedAsideIn(const std::string& dir) {
  for (auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().rfind("defaults.sqlite.corrupt-", 0) == 0) return true;
  return false;
}

unsigned modeOf(const std::string& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  // Only the permission bits are returned. If stat fails, st stays zeroed and the mode reads 0.
  return st.st_mode & 0777;
}

TEST_F(UserDefaultsTest, ValuesKeepTheirTypeAcrossReopen) {
  struct Case {
    const char* key;
    Value stored;
    Value readBack;
  };
  // Nulls inside objects and lists are dropped when stored ("b", the nested "d", and the list's
  // null). The text "0" stays text and 5 stays a number.
  const std::vector<Case> cases = {
      {"zero-text", "0", "0"},
      {"number", 5, 5},
      {"fraction", 2.5, 2.5},
      {"empty", "", ""},
      {"chinese", "王小二的店", "王小二的店"},
      {"dict", Value::parse(R"({"a":"1","b":null,"c":{"d":null,"e":2}})"), Value::parse(R"({"a":"1","c":{"e":2}})")},
      {"list", Value::parse(R"(["x",null,3])"), Value::parse(R"(["x",3])")},
  };
  {
    sys::UserDefaults store(path);
    for (auto& c : cases) store.setObject(c.key, c.stored);
    store.setObject("gone", "soon");
    // Setting a key to null removes it, so "gone" reads as absent after reopening.
    store.setObject("gone", nullptr);
  }
  sys::UserDefaults store(path);
  for (auto& c : cases) {
    Value v = store.objectForKey(c.key);
    EXPECT_EQ(v, c.readBack) << c.key;
    EXPECT_EQ(v.is_string(), c.readBack.is_string()) << c.key;
    EXPECT_EQ(v.is_number(), c.readBack.is_number()) << c.key;
  }
  EXPECT_TRUE(store.objectForKey("gone").is_null());
  EXPECT_TRUE(store.objectForKey("never-set").is_null());
  EXPECT_EQ(store.stringForKey("number"), "5");
  EXPECT_EQ(store.stringForKey("zero-text"), "0");
  // An object has no text form, so stringForKey gives "", the same as for a key never set.
  EXPECT_EQ(store.stringForKey("dict"), "");
  EXPECT_EQ(store.stringForKey("never-set"), "");
  EXPECT_TRUE(store.synchronize());
}

TEST_F(UserDefaultsTest, WriteSurvivesAChildKilledRightAfterTheSetterReturns) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child writes through its own store, reports through the pipe, then blocks until it is
  // killed. No destructor or exit code runs, so only the setters themselves can have made the
  // values durable.
  if (child == 0) {
    ::close(fds[0]);
    sys::UserDefaults store(path);
    store.setObject("token", "abc123");
    store.setObject("userInfo", Value{{"member_id", "42"}, {"shop_name", "小店"}});
    char done = 1;
    if (::write(fds[1], &done, 1) != 1) ::_exit(2);
    for (;;) ::pause();
  }
  ::close(fds[1]);
  char done = 0;
  // The parent waits for the byte before killing, so the kill lands only after both setters have
  // returned.
  ASSERT_EQ(::read(fds[0], &done, 1), 1);
  ::close(fds[0]);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  // This confirms the child died from the signal rather than leaving by _exit(2) after a failed
  // write.
  ASSERT_TRUE(WIFSIGNALED(status));

  sys::UserDefaults store(path);
  EXPECT_EQ(store.objectForKey("token"), "abc123");
  EXPECT_EQ(store.objectForKey("userInfo"), (Value{{"member_id", "42"}, {"shop_name", "小店"}}));
}

TEST_F(UserDefaultsTest, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
  {
    sys::UserDefaults store(path);
    store.setObject("token", "old");
  }
  // The -wal and -shm files are removed, so only the overwritten main file is left to open.
  fs::remove(path + "-wal");
  fs::remove(path + "-shm");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // The phrase is written 512 times, about 11.7 KB of text with no database header.
    for (int i = 0; i < 512; ++i) out << "this is not a database ";
  }
  // The log is cleared, so the later search sees only messages from this open.
  sys::clearLoggedLines();
  sys::UserDefaults store(path);
  EXPECT_TRUE(store.objectForKey("token").is_null());
  store.setObject("token", "new");
  EXPECT_EQ(store.objectForKey("token"), "new");
  EXPECT_TRUE(store.synchronize());

  bool movedAside = false;
  for (auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().rfind("defaults.sqlite.corrupt-", 0) == 0) movedAside = true;
  EXPECT_TRUE(movedAside);
  bool logged = false;
  for (auto& line : sys::loggedLines())
    if (line.find("moved aside") != std::string::npos) logged = true;
  EXPECT_TRUE(logged);
}

TEST_F(UserDefaultsTest, StandardStoreIsPrivateAndSurvivesARelaunch) {
  std::string data = dir + "/app/data";
  sys::Paths::setDataDir(data);
  sys::UserDefaults::standard().setObject("push_flag", "1");
  EXPECT_EQ(sys::UserDefaults::standard().path(), data + "/defaults.sqlite");
  // The data folder and the two folders under it are 0700, and the store file is 0600.
  EXPECT_EQ(modeOf(data), 0700u);
  EXPECT_EQ(modeOf(data + "/defaults.sqlite"), 0600u);
  EXPECT_EQ(modeOf(sys::Paths::documentsDir()), 0700u);
  EXPECT_EQ(sys::Paths::documentsDir(), data + "/Documents");
  EXPECT_EQ(modeOf(sys::Paths::cachesDir()), 0700u);

  // Dropping the standard instance makes the next standard() reopen from disk, as a relaunch
  // would.
  sys::UserDefaults::resetStandard();
  EXPECT_EQ(sys::UserDefaults::standard().objectForKey("push_flag"), "1");
}

// A "defaults" table that is not this store's would make every read and write fail quietly:
// such a file is moved aside like a corrupt one and the store starts empty and works.
TEST_F(UserDefaultsTest, ForeignDefaultsTableIsMovedAside) {
  struct Case {
    const char* name;
    const char* schema;
    bool foreign;
  };
  const std::vector<Case> cases = {
      {"ours", "CREATE TABLE defaults (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);", false},
      {"ours beside another table",
       "CREATE TABLE defaults (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL); CREATE TABLE other (x);", false},
      {"other column names", "CREATE TABLE defaults (k TEXT PRIMARY KEY, v TEXT);", true},
      {"no primary key", "CREATE TABLE defaults (key TEXT, value TEXT);", true},
      {"a third column", "CREATE TABLE defaults (key TEXT PRIMARY KEY, value TEXT, at INTEGER);", true},
      {"value as the key", "CREATE TABLE defaults (key TEXT, value TEXT PRIMARY KEY);", true},
      {"integer keys", "CREATE TABLE defaults (key INTEGER PRIMARY KEY, value TEXT);", true},
      {"binary values", "CREATE TABLE defaults (key TEXT PRIMARY KEY, value BLOB);", true},
      {"a view", "CREATE TABLE t (key TEXT PRIMARY KEY, value TEXT); CREATE VIEW defaults AS SELECT * FROM t;", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty directory that holds only the given schema.
    fs::remove_all(dir);
    fs::create_directories(dir);
    execOn(path, c.schema);
    sys::clearLoggedLines();
    {
      sys::UserDefaults store(path);
      store.setObject("token", "t1");
      store.setObject("push_flag", "0");
      EXPECT_EQ(store.objectForKey("token"), "t1");
      EXPECT_TRUE(store.synchronize());
    }
    // The value is read back after reopening, which shows the writes reached disk whether the file
    // was kept or replaced.
    sys::UserDefaults reopened(path);
    EXPECT_EQ(reopened.objectForKey("push_flag"), "0");
    // Only a two-column table with a text key as primary key and a text value is kept. Every other
    // shape, a view included, is moved aside.
    EXPECT_EQ(movedAsideIn(dir), c.foreign);
  }
}

// The batch is one transaction: when any of its writes fails, none of them reaches the disk.
// setObjects keeps the batch in memory until exit; commitObjects keeps nothing of it.
TEST_F(UserDefaultsTest, SetObjectsKeepsAllOrNone) {
  struct Case {
    const char* name;
    bool commit;
  };
  for (const Case c : {Case{"kept in memory", false}, Case{"committed or nothing", true}}) {
    SCOPED_TRACE(c.name);
    fs::remove(path);
    {
      sys::UserDefaults store(path);
      EXPECT_TRUE(store.setObjects({{"token", "old"}, {"user_id", 7}, {"shop_name", "旧店"}}));
    }
    // The trigger refuses only inserts of shop_name, which comes last in the batch, so the earlier
    // writes must be rolled back with it.
    execOn(path,
           "CREATE TRIGGER refuse BEFORE INSERT ON defaults WHEN NEW.key = 'shop_name' "
           "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    {
      sys::UserDefaults store(path);
      const sys::UserDefaults::Entries batch = {{"token", "new"},
                                                {"user_id", 8},
                                                {"userInfo", Value{{"a", 1}}},
                                                {"shop_name", "新店"}};
      EXPECT_FALSE(c.commit ? store.commitObjects(batch) : store.setObjects(batch));
      // After the failure, setObjects still shows the new values in memory, while commitObjects
      // shows the old ones.
      EXPECT_EQ(store.objectForKey("token"), c.commit ? "old" : "new");
      EXPECT_EQ(store.objectForKey("user_id"), c.commit ? 7 : 8);
      EXPECT_EQ(store.objectForKey("userInfo").is_null(), c.commit);
      // This batch removes shop_name rather than inserting it, so the trigger stays quiet and the
      // batch commits.
      EXPECT_TRUE(store.setObjects({{"token", "new"}, {"user_id", 8}, {"shop_name", nullptr}}));
    }
    sys::UserDefaults store(path);
    EXPECT_EQ(store.objectForKey("token"), "new");
    EXPECT_EQ(store.objectForKey("user_id"), 8);
    EXPECT_TRUE(store.objectForKey("shop_name").is_null());
    EXPECT_TRUE(store.objectForKey("userInfo").is_null());
    // A refused write is not corruption, so nothing is moved aside.
    EXPECT_FALSE(movedAsideIn(dir));
  }
}

// A store whose folder goes away while the app runs (removed, or a file put in its place) can no
// longer keep anything: writes say so, hold in memory until exit, and the first failure of the
// process is reported once, however many follow.
TEST_F(UserDefaultsTest, WritesAfterTheFolderIsGoneFailAndAreReportedOnce) {
  struct Case {
    const char* name;
    bool fileInPlace;
  };
  for (const Case c : {Case{"folder removed", false}, Case{"a file in place of the folder", true}}) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> reports;
    // The reporter captures reports by reference, which is why it is set anew in each round and
    // cleared at 677.
    sys::UserDefaults::setWriteFailureReporter([&](const std::string& why) { reports.push_back(why); });
    fs::create_directories(dir);
    {
      sys::UserDefaults store(path);
      EXPECT_TRUE(store.setObjects({{"push_flag", "1"}}));
      fs::remove_all(dir);
      // A file with the folder's name replaces it, so the folder cannot be made again.
      if (c.fileInPlace) std::ofstream(dir) << "not a folder";
      EXPECT_FALSE(store.setObjects({{"push_flag", "0"}}));
      store.setObject("cityName", "北京");
      EXPECT_FALSE(store.commitObjects({{"token", "t1"}}));
      // setObjects and setObject keep their values in memory, but the failed commitObjects keeps
      // nothing.
      EXPECT_EQ(store.objectForKey("push_flag"), "0");
      EXPECT_EQ(store.objectForKey("cityName"), "北京");
      EXPECT_TRUE(store.objectForKey("token").is_null());
    }
    // Three writes fail, but only one report is made.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "the settings store " + path + " cannot be written (its file was moved or removed)");
    // A file left at dir would make create_directories fail in the next round.
    fs::remove_all(dir);
  }
  sys::UserDefaults::setWriteFailureReporter(nullptr);
}

// A store file that cannot be written (the disk full, so not even its write-ahead files can be
// made) is no corrupt store: each start on the full disk reads its values, keeps its writes in
// memory and says so once, and the file stays as it is, so the first start with space back has
// every value as it was.
TEST_F(UserDefaultsTest, FullDiskAtStartLeavesTheStoreAsItIs) {
  {
    sys::UserDefaults store(path);
    ASSERT_TRUE(store.setObjects({{"token", "t1"}, {"user_id", 42}, {"push_flag", "0"}}));
  }
  // Two starts on the full disk show that the first start leaves the file as the second finds it.
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    std::vector<std::string> reports;
    sys::UserDefaults::setWriteFailureReporter([&](const std::string& why) { reports.push_back(why); });
    {
      shoptest::FullDisk full;
      sys::UserDefaults store(path);
      EXPECT_FALSE(store.synchronize());
      // The store opens as session-only, but its stored values are still readable.
      EXPECT_TRUE(store.isSessionOnly());
      EXPECT_EQ(store.objectForKey("token"), "t1");
      EXPECT_EQ(store.objectForKey("user_id"), 42);
      EXPECT_FALSE(store.commitObjects({{"token", nullptr}, {"user_id", nullptr}}));
      EXPECT_EQ(store.objectForKey("token"), "t1");
      EXPECT_FALSE(store.setObjects({{"push_flag", "1"}}));
      EXPECT_EQ(store.objectForKey("push_flag"), "1");  // until exit
    }
    ASSERT_EQ(reports.size(), 1u);
    // Only the prefix is compared, because the reason in the parentheses depends on what failed.
    EXPECT_EQ(reports[0].rfind("the settings store " + path + " cannot be written (", 0), 0u) << reports[0];
    EXPECT_FALSE(movedAsideIn(dir));
  }
  sys::UserDefaults::setWriteFailureReporter(nullptr);
  sys::UserDefaults store(path);
  EXPECT_TRUE(store.synchronize());
  EXPECT_EQ(store.objectForKey("token"), "t1");
  EXPECT_EQ(store.objectForKey("user_id"), 42);
  // push_flag is back to "0", because the "1" from each full-disk start stayed in memory.
  EXPECT_EQ(store.objectForKey("push_flag"), "0");
}

// A disk that fills while the store is open fails the write and moves nothing aside.
TEST_F(UserDefaultsTest, FullDiskWhileOpenFailsTheWriteAndKeepsTheFile) {
  sys::UserDefaults store(path);
  ASSERT_TRUE(store.setObjects({{"token", "t1"}, {"push_flag", "0"}}));
  {
    shoptest::FullDisk full;
    EXPECT_FALSE(store.commitObjects({{"token", nullptr}, {"push_flag", nullptr}}));
    EXPECT_EQ(store.objectForKey("token"), "t1");
    // A store opened before the disk filled stays file-backed, so the write at 727 reaches disk
    // once space is back.
    EXPECT_FALSE(store.isSessionOnly());
  }
  EXPECT_TRUE(store.setObjects({{"push_flag", "1"}}));
  EXPECT_FALSE(movedAsideIn(dir));
  sys::UserDefaults reopened(path);
  EXPECT_EQ(reopened.objectForKey("token"), "t1");
  EXPECT_EQ(reopened.objectForKey("push_flag"), "1");
}

// An immutable store file in a writable folder is read, left as it is and not moved aside.
TEST_F(UserDefaultsTest, ImmutableFileIsReadAndLeftAsItIs) {
  {
    sys::UserDefaults store(path);
    ASSERT_TRUE(store.setObjects({{"token", "t1"}}));
  }
  auto setImmutable = [&](bool on) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    // Setting the immutable flag usually needs privilege; if the ioctl fails, the test is skipped.
    bool ok = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    // Only the immutable bit is changed, and the file's other flags are kept.
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0) ::close(fd);
    return ok;
  };
  if (!setImmutable(true)) GTEST_SKIP() << "this file system or user cannot make a file immutable";
  {
    sys::UserDefaults store(path);
    EXPECT_EQ(store.objectForKey("token"), "t1");
    EXPECT_FALSE(store.synchronize());
    EXPECT_TRUE(store.isSessionOnly());
    EXPECT_FALSE(store.commitObjects({{"token", nullptr}}));
    EXPECT_EQ(store.objectForKey("token"), "t1");
  }
  EXPECT_FALSE(movedAsideIn(dir));
  // The flag must be cleared, because TearDown cannot remove an immutable file.
  ASSERT_TRUE(setImmutable(false));
  sys::UserDefaults store(path);
  EXPECT_TRUE(store.synchronize());
  EXPECT_EQ(store.objectForKey("token"), "t1");
}

// A value stored by an older build, nested too deep to copy safely, reads as absent.
TEST_F(UserDefaultsTest, StoredValueNestedTooDeepReadsAsAbsent) {
  // The value is 10000 nested empty lists, written straight into the table past the store.
  std::string deep = std::string(10000, '[') + std::string(10000, ']');
  execOn(path,
         "CREATE TABLE defaults (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
         "INSERT INTO defaults VALUES ('token', '" +
             deep + "'), ('user_id', '7');");
  sys::UserDefaults store(path);
  EXPECT_TRUE(store.objectForKey("token").is_null());
  // The other key in the same table still reads normally.
  EXPECT_EQ(store.objectForKey("user_id"), 7);
}

}  // namespace
