#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <sqlite3.h>
#include <fstream>
#include <iterator>

#include "logic/core/signin/SaveInfo.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "testing/FullDisk.h"
#include "tests/logic/CoreTest.h"

namespace {

using core::SaveInfo;

class SaveInfoTest : public CoreTest {
 protected:
  SaveInfo& info = SaveInfo::shareSaveInfo();

  // A new launch: the store is reopened from disk.
  void relaunch() { sys::UserDefaults::resetStandard(); }

  std::vector<Value> all() const {
    return {info.loginName(), info.passWord(),  info.token(),        info.user_id(),
            info.userInfo(),  info.shop_name(), info.userImageUrl(), info.pushFlag()};
  }

  void signIn() {
    info.setLoginName("13800000000");
    info.setPassWord("pw123456");
    info.setToken("tok");
    info.setUser_id(42);
    info.setUserInfo({{"member_id", 42}});
    info.setShop_name("农家小店");
    info.setUserImageUrl("http://img/a.png");
    info.setPushFlag("1");
  }
};

TEST_F(SaveInfoTest, ValuesSurviveARelaunchAsTheyWereGiven) {
  signIn();
  info.setPushFlag("0");
  relaunch();
  EXPECT_EQ(info.loginName(), "13800000000");
  EXPECT_EQ(info.token(), "tok");
  EXPECT_EQ(info.user_id(), 42);  // a number stays a number
  EXPECT_EQ(info.shop_name(), "农家小店");
  EXPECT_EQ(info.userImageUrl(), "http://img/a.png");
  EXPECT_EQ(info.pushFlag(), "0");  // a text stays a text
  EXPECT_EQ(info.userInfo(), (Value{{"member_id", 42}}));
  info.setUser_id("42");
  EXPECT_EQ(info.user_id(), "42");
}

TEST_F(SaveInfoTest, KeysAreThoseOfTheUserDefaults) {
  signIn();
  auto& defaults = sys::UserDefaults::standard();
  EXPECT_EQ(defaults.objectForKey("loginName"), "13800000000");
  EXPECT_EQ(defaults.objectForKey("token"), "tok");
  EXPECT_EQ(defaults.objectForKey("user_id"), 42);
  EXPECT_EQ(defaults.objectForKey("userInfo"), (Value{{"member_id", 42}}));
  EXPECT_EQ(defaults.objectForKey("shop_name"), "农家小店");
  EXPECT_EQ(defaults.objectForKey("userImage_url"), "http://img/a.png");
  EXPECT_EQ(defaults.objectForKey("push_flag"), "1");
}

TEST_F(SaveInfoTest, PasswordStaysInMemoryOnly) {
  info.setPassWord("pw-never-on-disk");
  EXPECT_EQ(info.passWord(), "pw-never-on-disk");
  EXPECT_TRUE(sys::UserDefaults::standard().objectForKey("password").is_null());
  std::string path = sys::UserDefaults::standard().path();
  relaunch();
  for (const std::string& file : {path, path + "-wal", path + "-journal"}) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("pw-never-on-disk"), std::string::npos) << file;
  }
}

TEST_F(SaveInfoTest, LogoutClearsAllEight) {
  signIn();
  info.logout();
  for (const auto& v : all()) EXPECT_TRUE(v.is_null()) << v;
  relaunch();
  for (const auto& v : all()) EXPECT_TRUE(v.is_null()) << v;
}

TEST_F(SaveInfoTest, NullsNeverFailTheStore) {
  signIn();
  info.setShop_name(nullptr);
  EXPECT_TRUE(info.shop_name().is_null());
  EXPECT_TRUE(sys::UserDefaults::standard().objectForKey("shop_name").is_null());
  info.setUserInfo({{"member_id", 42},
                    {"member_avatar", nullptr},
                    {"store", {{"id", nullptr}, {"name", "店"}}},
                    {"tags", {1, nullptr, "a"}}});
  relaunch();
  EXPECT_EQ(info.userInfo(), (Value{{"member_id", 42}, {"store", {{"name", "店"}}}, {"tags", {1, "a"}}}));
}

TEST_F(SaveInfoTest, IsFistStartAnswersWhetherThisVersionStartedBefore) {
  auto& bundle = sys::Bundle::main();
  bundle.setInfoValue("CFBundleVersion", "1.0.0");
  EXPECT_FALSE(info.isFistStart());  // fresh installation
  EXPECT_EQ(sys::UserDefaults::standard().objectForKey("CFBundleVersion"), "1.0.0");
  EXPECT_TRUE(info.isFistStart());
  relaunch();
  EXPECT_TRUE(info.isFistStart());
  bundle.setInfoValue("CFBundleVersion", "1.0.1");  // an update
  EXPECT_FALSE(info.isFistStart());
  EXPECT_TRUE(info.isFistStart());
  bundle.setInfoValue("CFBundleVersion", "1.0.0");  // a downgrade counts as another version
  EXPECT_FALSE(info.isFistStart());
}

// A setter's value is on disk when it returns: a process killed right afterwards keeps it.
TEST_F(SaveInfoTest, SetterIsDurableAcrossSigkill) {
  info.setToken("before");
  relaunch();  // the child opens its own connection
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SaveInfo::shareSaveInfo().setToken("durable-token");
    SaveInfo::shareSaveInfo().setUserInfo({{"k", "v"}});
    kill(getpid(), SIGKILL);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);
  relaunch();
  EXPECT_EQ(info.token(), "durable-token");
  EXPECT_EQ(info.userInfo(), (Value{{"k", "v"}}));
}

// Logout clears the sign-in in one transaction: a process killed at any moment of it leaves
// either the whole sign-in or none, never a part that still reads as signed in. The child signs
// in (all at once) and logs out over and over; each round kills it at another moment.
TEST_F(SaveInfoTest, LogoutKilledAtAnyMomentLeavesTheWholeSignInOrNone) {
  const std::vector<std::pair<std::string, Value>> whole = {{"loginName", "13800000000"},
                                                            {"token", "tok"},
                                                            {"user_id", 42},
                                                            {"userInfo", {{"member_id", 42}}},
                                                            {"shop_name", "农家小店"},
                                                            {"userImage_url", "http://img/a.png"},
                                                            {"push_flag", "1"}};
  int none = 0, kept7 = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    relaunch();  // the child opens its own connection
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      auto& defaults = sys::UserDefaults::standard();
      defaults.setObjects(whole);
      char ready = 1;
      if (write(fds[1], &ready, 1) != 1) _exit(2);
      for (;;) {
        SaveInfo::shareSaveInfo().logout();
        defaults.setObjects(whole);
      }
    }
    close(fds[1]);
    char ready = 0;
    ASSERT_EQ(read(fds[0], &ready, 1), 1);
    close(fds[0]);
    const timespec wait{0, 200'000L + round * 97'000L};
    nanosleep(&wait, nullptr);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    relaunch();
    int kept = 0;
    for (const auto& entry : whole) kept += sys::UserDefaults::standard().objectForKey(entry.first).is_null() ? 0 : 1;
    EXPECT_TRUE(kept == 0 || kept == 7) << kept << " of 7 values kept";
    (kept == 0 ? none : kept7)++;
  }
  RecordProperty("killed_signed_out", none);
  RecordProperty("killed_signed_in", kept7);
}

// An answered sign-in is stored only when its token is a bounded text without control characters
// and its user id a whole number (or a text of digits); otherwise nothing changes.
TEST_F(SaveInfoTest, AnsweredSignInIsStoredOnlyWhenUsable) {
  struct Case {
    const char* name;
    Value token;
    Value memberId;
    bool stored;
  };
  const std::string longest(SaveInfo::kMaxTokenBytes, 'a');
  const std::vector<Case> cases = {
      {"text token, number id", "t1", 8, true},
      {"text token, text id", "t1", "42", true},
      {"longest token", longest, 8, true},
      {"twenty-digit id", "t1", "12345678901234567890", true},
      {"Chinese token", "令牌", 8, true},
      {"token one byte too long", longest + "a", 8, false},
      {"a megabyte of token", std::string(1 << 20, 'x'), 8, false},
      {"empty token", "", 8, false},
      {"object token", Value{{"a", 1}}, 8, false},
      {"list token", Value{1, 2}, 8, false},
      {"true token", true, 8, false},
      {"number token", 1e308, 8, false},
      {"null token", nullptr, 8, false},
      {"line break in token", "t\n1", 8, false},
      {"escape sequence in token", "\x1b[2Jt1", 8, false},
      {"bell in token", "t\a", 8, false},
      {"delete in token", "t\x7f", 8, false},
      {"C1 control in token", "t\u0085", 8, false},
      {"object id", "t1", Value{{"id", 8}}, false},
      {"list id", "t1", Value{8}, false},
      {"true id", "t1", true, false},
      {"huge id", "t1", 1e308, false},
      {"fractional id", "t1", 8.5, false},
      {"negative id", "t1", -8, false},
      {"signed text id", "t1", "-8", false},
      {"text id with letters", "t1", "8a", false},
      {"empty text id", "t1", "", false},
      {"twenty-one-digit id", "t1", "123456789012345678901", false},
      {"no id", "t1", nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    info.logout();
    info.setToken("old");
    info.setUser_id(1);
    Value data = {{"token", c.token}, {"member_id", c.memberId}, {"member_phone", "13900000000"}, {"shop_name", "店"}};
    EXPECT_EQ(info.storeAnsweredSignIn(data), c.stored);
    relaunch();
    EXPECT_EQ(info.token(), c.stored ? c.token : Value("old"));
    EXPECT_EQ(info.user_id(), c.stored ? c.memberId : Value(1));
    EXPECT_EQ(info.loginName(), c.stored ? Value("13900000000") : Value());
    EXPECT_EQ(info.userInfo().is_object(), c.stored);
  }
}

// The five values of a sign-in go to disk together: when one of them cannot be written, none is
// (a kill in the middle can no longer leave a token without its user id).
TEST_F(SaveInfoTest, AnsweredSignInIsWrittenInOneTransaction) {
  info.setToken("old");
  info.setUser_id(1);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(sys::UserDefaults::standard().path().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TRIGGER refuse BEFORE INSERT ON defaults WHEN NEW.key = 'shop_name' "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  info.storeAnsweredSignIn({{"token", "new"}, {"member_id", 8}, {"member_phone", "139"}, {"shop_name", "店"}});
  relaunch();
  EXPECT_EQ(info.token(), "old");
  EXPECT_EQ(info.user_id(), 1);
  EXPECT_TRUE(info.loginName().is_null());
  EXPECT_TRUE(info.userInfo().is_null());
}

}  // namespace

namespace {

// A store that could not be written from the start (the person is told once) runs the session in
// memory, its sign-ins and logouts too; one that stops taking writes while open takes neither, so
// what the session uses is what the next start reads. The file stays as it was either way.
TEST_F(SaveInfoTest, SignInAndLogoutOnAFullDiskDependOnWhenItFilled) {
  struct Case {
    const char* name;
    bool fullAtStart;
  };
  for (const Case c : {Case{"full at the start", true}, Case{"filled while open", false}}) {
    SCOPED_TRACE(c.name);
    signIn();
    relaunch();
    if (!c.fullAtStart) info.token();  // opened before the disk fills
    {
      shoptest::FullDisk full;
      EXPECT_EQ(info.storeAnsweredSignIn({{"token", "t2"}, {"member_id", 8}}), c.fullAtStart);
      EXPECT_EQ(info.token(), c.fullAtStart ? "t2" : "tok");
      EXPECT_EQ(info.user_id(), c.fullAtStart ? Value(8) : Value(42));
      EXPECT_EQ(info.logout(), c.fullAtStart);
      EXPECT_EQ(info.token().is_null(), c.fullAtStart);
    }
    relaunch();
    EXPECT_EQ(info.token(), "tok");
    EXPECT_EQ(info.user_id(), 42);
  }
}

}  // namespace
